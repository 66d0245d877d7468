// The options of quillet-server and their parsing (CLI11).
//
//   quillet-server [--listen ADDR:PORT] [--jobs N] [--token-file FILE]
//                  [--max-body BYTES]
//
// The server listens on ADDR:PORT (port 0 takes a free one), summarises on
// --jobs threads, asks for a bearer token when --token-file names one, and
// refuses request bodies over --max-body. Parsing is linear in the
// arguments; reading the token file is the only input it does.

#ifndef QUILLET_SERVER_SERVER_OPTIONS_H_
#define QUILLET_SERVER_SERVER_OPTIONS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillet::server {

struct ServerOptions {
  std::string address = "127.0.0.1";  // an IPv4 or IPv6 address, without brackets
  std::uint16_t port = 8080;
  int jobs = 0;                         // 0 for one per core
  std::optional<std::string> token;     // from --token-file
  std::size_t max_body = std::size_t{16} << 20;
};

// What parsing the command line came to: options to run with, or a text
// to print and the exit status to end with (help and version on standard
// output with status 0; a usage error, or a token file that cannot be
// read or holds no token, as one line for standard error with status 2).
struct ParseOutcome {
  std::optional<ServerOptions> options;
  std::string output;
  std::string error;
  int exit_status = 0;
};

ParseOutcome ParseServerOptions(int argc, const char* const* argv);

// The token of a token file's bytes: the first line without blanks at
// either end; empty when there is none.
std::string TokenOf(std::string_view bytes);

}  // namespace quillet::server

#endif  // QUILLET_SERVER_SERVER_OPTIONS_H_
