// quillet-server: summaries over HTTP. Everything but the process set-up
// lives in http_server.cc and the files it uses.

#include <malloc.h>

#include <csignal>
#include <cstdio>

#include "server/http_server.h"
#include "server/server_options.h"

// Unlike quillet-cli, the server does not keep its heap grown: a process
// that lives for millions of requests wants its memory to stay level and
// to be given back after a long article, more than it wants a first
// summary without page faults. A fixed threshold makes every block of
// 256 KiB or more (a long body, a long article's tables) a mapping of its
// own, returned when freed; the C library would otherwise raise the
// threshold after the first such block is freed, and keep the next ones in
// the heap.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // A client that closes its end shows as a failed write on its socket.
  std::signal(SIGPIPE, SIG_IGN);
  const quillet::server::ParseOutcome parsed =
      quillet::server::ParseServerOptions(argc, argv);
  if (!parsed.options) {
    if (!parsed.error.empty()) std::fprintf(stderr, "quillet-server: %s\n", parsed.error.c_str());
    std::fputs(parsed.output.c_str(), stdout);
    return parsed.exit_status;
  }
  quillet::server::HttpServer server(*parsed.options);
  std::string error;
  if (!server.Listen(&error)) {
    std::fprintf(stderr, "quillet-server: %s\n", error.c_str());
    return 2;
  }
  std::printf("quillet-server: listening on %s\n", server.Url().c_str());
  std::fflush(stdout);
  return server.Run();
}
