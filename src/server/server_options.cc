#include "server/server_options.h"

#include <CLI/CLI.hpp>

#include <charconv>

#include "front/read_input.h"

namespace quillet::server {

namespace {

constexpr int kUsageError = 2;
constexpr int kMaxJobs = 1024;

// "ADDR:PORT", the address of IPv6 in brackets, into options; a message
// otherwise.
std::string ParseListen(const std::string& value, ServerOptions* options) {
  const std::size_t colon = value.rfind(':');
  const std::string problem = "--listen: '" + value + "' is not ADDR:PORT";
  if (colon == std::string::npos || colon == 0) return problem;
  std::string address = value.substr(0, colon);
  if (address.front() == '[') {
    if (address.size() < 3 || address.back() != ']') return problem;
    address = address.substr(1, address.size() - 2);
  }
  const std::string port = value.substr(colon + 1);
  unsigned number = 0;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() ||
      number > 65535) {
    return problem;
  }
  options->address = std::move(address);
  options->port = static_cast<std::uint16_t>(number);
  return "";
}

std::string ReadToken(const std::string& path, ServerOptions* options) {
  std::string bytes;
  std::string error;
  if (!front::ReadInput(path, &bytes, &error)) return "--token-file: " + error;
  std::string token = TokenOf(bytes);
  if (token.empty()) return "--token-file: " + path + ": holds no token";
  options->token = std::move(token);
  return "";
}

}  // namespace

std::string TokenOf(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\n'));
  const std::size_t begin = bytes.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return "";
  const std::size_t end = bytes.find_last_not_of(" \t\r");
  return std::string(bytes.substr(begin, end - begin + 1));
}

ParseOutcome ParseServerOptions(int argc, const char* const* argv) {
  ServerOptions options;
  CLI::App app("Serves Quillet's summaries over HTTP: a JSON API and the page.",
               "quillet-server");
  std::string listen = options.address + ":" + std::to_string(options.port);
  std::string token_file;
  app.add_option("--listen", listen,
                 "the address and port to listen on (default 127.0.0.1:8080; "
                 "port 0 takes a free one; [ADDR]:PORT for IPv6)")
      ->type_name("ADDR:PORT");
  app.add_option("-j,--jobs", options.jobs,
                 "the number of articles summarised at once (default: one per core)")
      ->type_name("N")
      ->check(CLI::Range(1, kMaxJobs));
  app.add_option("--token-file", token_file,
                 "ask every request under /v1/ and /metrics for "
                 "\"Authorization: Bearer TOKEN\", TOKEN being the first line of FILE")
      ->type_name("FILE");
  app.add_option("--max-body", options.max_body,
                 "the largest request body taken, in bytes (default 16 MiB)")
      ->type_name("BYTES")
      ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 40));
  app.set_version_flag("--version", std::string("quillet-server ") + QUILLET_VERSION);

  ParseOutcome outcome;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    outcome.output = app.help();
    return outcome;
  } catch (const CLI::CallForVersion& e) {
    outcome.output = std::string(e.what()) + "\n";
    return outcome;
  } catch (const CLI::ParseError& e) {
    outcome.error = std::string(e.what()) + " (see --help)";
    outcome.exit_status = kUsageError;
    return outcome;
  }
  std::string problem = ParseListen(listen, &options);
  if (problem.empty() && !token_file.empty()) problem = ReadToken(token_file, &options);
  if (!problem.empty()) {
    outcome.error = problem;
    outcome.exit_status = kUsageError;
    return outcome;
  }
  outcome.options = std::move(options);
  return outcome;
}

}  // namespace quillet::server
