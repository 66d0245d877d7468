// quillet-cli: the extractive summary of one article from the command
// line. Everything but the process set-up lives in cli_main.cc.

#include <csignal>
#include <memory>

#include "cli/cli_main.h"
#include "front/process_heap.h"

int main(int argc, char** argv) {
  quillet::front::PrepareProcessHeap();
  // A closed output pipe shows as a failed write, reported and exited on.
  std::signal(SIGPIPE, SIG_IGN);
  // Before any other thread starts, so that every one leaves the signals
  // to the watching thread.
  const auto gate = std::make_shared<quillet::cli::OutputGate>();
  quillet::cli::WatchSignals(gate);
  const int status = quillet::cli::RunCommandLine(argc, argv, *gate);
  gate->Close();
  return status;
}
