// The whole of quillet-cli behind main: options, inputs, the summary runs
// (one per article file, on --jobs threads), and the plain or JSON output
// in argument order. Diagnostics go to standard error, one line each,
// prefixed "quillet-cli: ".
//
// Exit status: 0 after a run of every file (also when an article is empty
// or of neither language and so has no summary, and after a --jsonl batch
// whatever its error lines), 2 for a usage error, a failed write of the
// output, or any input that cannot be read or is refused (NUL byte, not
// text in its encoding, over 16 MiB); the other files are still summarised.
// SIGINT, SIGTERM and SIGHUP end a run between two results, with 128 plus
// the signal's number (see output_gate.h).

#ifndef QUILLET_CLI_CLI_MAIN_H_
#define QUILLET_CLI_CLI_MAIN_H_

#include "cli/output_gate.h"

namespace quillet::cli {

// Writes every result to standard output through gate. Expects SIGPIPE to
// be ignored, so that a closed output is an error to report rather than
// the end of the process.
int RunCommandLine(int argc, const char* const* argv, OutputGate& gate);

}  // namespace quillet::cli

#endif  // QUILLET_CLI_CLI_MAIN_H_
