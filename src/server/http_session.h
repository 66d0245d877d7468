// One client connection of quillet-server: reads requests one after the
// other (keep-alive), refuses what its header already rules out, reads
// bodies under the size limit, runs summaries on the pool and sends the
// answers, and streams a batch through a BatchPipe.
//
// Every socket operation is asynchronous on the I/O thread, so a client
// that is slow or idle costs a socket and a few buffers, never a thread:
// a summary thread only ever computes, and the answer is written after.
// Every phase has a deadline (the options'): a whole request header (also
// the keep-alive idle time); a whole body held for a summary (else 408); a
// least rate for a batch's body; each slice of an answer (at most 64 KiB,
// so that a slow reader that keeps reading gets all of it). Bodies held
// whole take their memory from the server's budget as they grow. A
// connection closed after an answer is shut down for sending and drained
// briefly first, so that unread request bytes do not make the kernel
// reset the connection before the client reads the answer.

#ifndef QUILLET_SERVER_HTTP_SESSION_H_
#define QUILLET_SERVER_HTTP_SESSION_H_

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <semaphore>

#include "server/memory_budget.h"
#include "server/metrics.h"
#include "server/routes.h"
#include "server/server_options.h"

namespace quillet::server {

// What every session of a server shares. The counts are read by the
// server to know when it may end.
struct ServerContext {
  ServerContext(const ServerOptions& options, const Routes& routes, Metrics& metrics,
                boost::asio::thread_pool& pool, int jobs)
      : options(options), routes(routes), metrics(metrics), pool(pool), jobs(jobs),
        budget(BodyMemory(options)), article_slots(jobs) {}

  const ServerOptions& options;
  const Routes& routes;
  Metrics& metrics;
  boost::asio::thread_pool& pool;
  int jobs;                           // threads of each batch
  MemoryBudget budget;                // bodies and batch answers held
  // Articles summarised at once, by the summary pool and every batch
  // together: --jobs of them, so that their memory is --jobs articles'.
  std::counting_semaphore<> article_slots;
  std::atomic<bool> stopping{false};  // no new requests; close when idle

  // Batch threads still running, for the shutdown to wait on.
  std::mutex batch_mutex;
  std::condition_variable batch_done;
  int batches = 0;
};

class Session;

// Starts serving a connection. With refuse set the server is full: the
// client gets one 503 and the connection is closed.
std::shared_ptr<Session> StartSession(boost::asio::ip::tcp::socket socket, ServerContext& context,
                                      bool refuse);

// Ends a session as the server stops: at once when it waits for a request,
// else after the request in flight is answered. Call on the I/O thread.
void StopSession(Session& session);

// Ends a session at once, its batch included. Call with the I/O thread
// stopped.
void AbortSession(Session& session);

}  // namespace quillet::server

#endif  // QUILLET_SERVER_HTTP_SESSION_H_
