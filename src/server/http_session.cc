#include "server/http_session.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "front/jsonl_batch.h"
#include "front/result_v2.h"
#include "server/batch_pipe.h"

namespace quillet::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kHeaderTimeout = std::chrono::seconds(30);
constexpr auto kBodyReadTimeout = std::chrono::seconds(30);
constexpr auto kWriteTimeout = std::chrono::seconds(60);
constexpr auto kLingerTimeout = std::chrono::seconds(2);
constexpr std::uint32_t kHeaderLimit = 16 * 1024;
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kBatchChunk = 64 * 1024;
constexpr std::size_t kBatchInputLimit = std::size_t{1} << 20;
// Large enough that a client that sends all of a batch before it reads
// the answer (as most simple HTTP clients do) gets an answer of up to
// this size; a larger one needs a client that reads while it sends, as
// curl does.
constexpr std::size_t kBatchOutputLimit = std::size_t{64} << 20;
// Batches run at once. Each takes threads of its own and up to the two
// limits above in memory, so a client that opens many cannot take the
// machine; one over the cap gets a 503 and may try again.
constexpr int kMaxBatches = 8;

// The answer of a summary; a run that throws (out of memory, most likely)
// fails this request only.
Response AnswerSafely(const Routes& routes, Route route, const Request& request) {
  try {
    return routes.Answer(route, request);
  } catch (const std::exception& e) {
    return ErrorResponse(http::status::internal_server_error,
                         std::string("internal error: ") + e.what());
  }
}

}  // namespace

// What a session holds while it streams a batch.
struct BatchState {
  std::shared_ptr<BatchPipe> pipe;
  std::optional<http::request_parser<http::buffer_body>> parser;
  std::string chunk = std::string(kBatchChunk, '\0');
  std::string sending;
  bool reading = false;       // a body read is pending
  bool paused = false;        // the input is full: reading waits for room
  bool writing = false;       // a write is pending
  bool header_sent = false;
  bool body_done = false;
  std::optional<bool> ended;  // the batch run returned: whether it went well
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, ServerContext& context)
      : stream_(std::move(socket)), context_(context) {}

  void Start(bool refuse);
  void Stop();
  void Abort();

 private:
  void ReadHeader();
  void OnHeader(beast::error_code ec);
  void ContinueThenRead();
  void ReadBody();
  void OnBody(beast::error_code ec);
  void Dispatch(Request request);
  void Send(Response response);
  void OnSent(beast::error_code ec);
  void Finish(unsigned status);
  void Linger();
  void Drain();
  void Close();

  // The batch.
  void StartBatch();
  void ReadBatchBody();
  void OnBatchBody(beast::error_code ec);
  void SendBatchOutput();
  void OnBatchWritten(beast::error_code ec);
  void EndBatch(bool ok);

  beast::tcp_stream stream_;
  ServerContext& context_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> header_parser_;
  std::optional<http::request_parser<http::string_body>> body_parser_;
  std::optional<Response> response_;
  bool waiting_ = false;  // for a request's header
  bool keep_alive_ = true;
  bool closed_ = false;
  Route route_ = Route::kUnknown;
  unsigned version_ = 11;
  Clock::time_point started_;

  std::optional<BatchState> batch_;
};

void Session::Start(bool refuse) {
  if (refuse) {
    started_ = Clock::now();
    keep_alive_ = false;
    Send(ErrorResponse(http::status::service_unavailable,
                       "too many connections; try again later"));
    return;
  }
  ReadHeader();
}

void Session::Stop() {
  keep_alive_ = false;
  if (waiting_) Close();
}

void Session::Abort() {
  if (batch_) batch_->pipe->Close();
  Close();
}

void Session::ReadHeader() {
  if (context_.stopping.load()) return Close();
  waiting_ = true;
  header_parser_.emplace();
  header_parser_->header_limit(kHeaderLimit);
  // The parser would refuse a Content-Length over its default of 1 MB as
  // a bad header; the routes judge sizes themselves, each by its own limit.
  // (No limit is the largest one: Boost 1.74 compares a Content-Length
  // with an empty limit as if that were below every number.)
  header_parser_->body_limit(kNoLimit);
  stream_.expires_after(kHeaderTimeout);
  http::async_read_header(stream_, buffer_, *header_parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            self->OnHeader(ec);
                          });
}

void Session::OnHeader(beast::error_code ec) {
  waiting_ = false;
  if (ec) {
    // A client that leaves between requests, or stays silent too long, is
    // simply let go; a header that cannot be read gets one answer.
    if (ec == http::error::end_of_stream || ec == http::error::partial_message ||
        ec == beast::error::timeout || closed_ ||
        ec == asio::error::operation_aborted || ec == asio::error::connection_reset) {
      return Close();
    }
    started_ = Clock::now();
    keep_alive_ = false;
    if (ec == http::error::header_limit) {
      return Send(ErrorResponse(http::status::request_header_fields_too_large,
                                "the request header is over " +
                                    std::to_string(kHeaderLimit) + " bytes"));
    }
    return Send(ErrorResponse(http::status::bad_request,
                              "not an HTTP/1.1 request: " + ec.message()));
  }
  started_ = Clock::now();
  const RequestHeader& header = header_parser_->get();
  version_ = header.version();
  keep_alive_ = header_parser_->keep_alive() && !context_.stopping.load();
  route_ = RouteOf(header.target());
  if (std::optional<Response> refusal = context_.routes.Refusal(header, route_)) {
    // The body, if any, is not read: the connection cannot be used again.
    if (!header_parser_->is_done()) keep_alive_ = false;
    return Send(std::move(*refusal));
  }
  if (route_ == Route::kBatch || route_ == Route::kBatchV2) return StartBatch();
  body_parser_.emplace(std::move(*header_parser_));
  header_parser_.reset();
  body_parser_->body_limit(context_.routes.max_body());
  ContinueThenRead();
}

// Answers "Expect: 100-continue" (as curl sends for a large body), which
// asks the server to say it wants the body before the client sends it.
void Session::ContinueThenRead() {
  const auto& header = body_parser_ ? body_parser_->get().base() : batch_->parser->get().base();
  if (!beast::iequals(header[http::field::expect], "100-continue")) {
    return batch_ ? ReadBatchBody() : ReadBody();
  }
  static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  stream_.expires_after(kWriteTimeout);
  asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      if (ec) return self->Close();
                      self->batch_ ? self->ReadBatchBody() : self->ReadBody();
                    });
}

void Session::ReadBody() {
  if (body_parser_->is_done()) return Dispatch(body_parser_->release());
  stream_.expires_after(kBodyReadTimeout);
  http::async_read_some(stream_, buffer_, *body_parser_,
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                          self->OnBody(ec);
                        });
}

void Session::OnBody(beast::error_code ec) {
  if (ec == http::error::body_limit) {
    keep_alive_ = false;
    return Send(ErrorResponse(http::status::payload_too_large,
                              "the body is over the limit of " +
                                  std::to_string(context_.routes.max_body()) + " bytes"));
  }
  if (ec) return Close();  // the client went away, or stalled
  ReadBody();
}

void Session::Dispatch(Request request) {
  body_parser_.reset();
  if (route_ != Route::kSummarize && route_ != Route::kSummarizeV2) {
    return Send(context_.routes.Answer(route_, request));
  }
  context_.metrics.AddBytes(request.body().size());
  context_.metrics.SummaryStarted();
  asio::post(context_.pool, [self = shared_from_this(), route = route_,
                             request = std::move(request)]() mutable {
    Response response = AnswerSafely(self->context_.routes, route, request);
    self->context_.metrics.SummaryEnded();
    const auto executor = self->stream_.get_executor();
    asio::post(executor,
               [self = std::move(self), response = std::move(response)]() mutable {
                 self->Send(std::move(response));
               });
  });
}

void Session::Send(Response response) {
  response.version(version_);
  response.keep_alive(keep_alive_ && !context_.stopping.load());
  response.prepare_payload();
  response_ = std::move(response);
  stream_.expires_after(kWriteTimeout);
  http::async_write(stream_, *response_,
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      self->OnSent(ec);
                    });
}

void Session::OnSent(beast::error_code ec) {
  const unsigned status = response_->result_int();
  const bool keep_alive = response_->keep_alive();
  response_.reset();
  Finish(status);
  if (ec) return Close();
  if (!keep_alive) return Linger();
  ReadHeader();
}

void Session::Finish(unsigned status) {
  const std::chrono::duration<double> elapsed = Clock::now() - started_;
  context_.metrics.CountRequest(RouteName(route_), status, elapsed.count());
  route_ = Route::kUnknown;
}

void Session::Linger() {
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  // One deadline for the whole drain, so that a client that keeps sending
  // cannot keep the connection.
  stream_.expires_after(kLingerTimeout);
  Drain();
}

void Session::Drain() {
  stream_.async_read_some(asio::buffer(buffer_.prepare(4096)),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec) return self->Close();
                            self->Drain();
                          });
}

void Session::Close() {
  if (batch_) batch_->pipe->Close();
  if (closed_) return;
  closed_ = true;
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
  stream_.close();
}

void Session::StartBatch() {
  {
    // Only this thread starts batches, so the count cannot pass the cap
    // between this test and the start below.
    std::lock_guard lock(context_.batch_mutex);
    if (context_.batches >= kMaxBatches) {
      keep_alive_ = false;  // its body is not read
      return Send(ErrorResponse(http::status::service_unavailable,
                                "too many batches at once; try again later"));
    }
  }
  batch_.emplace();
  batch_->parser.emplace(std::move(*header_parser_));
  header_parser_.reset();
  // A batch streams: its body is never held whole, so it has no limit.
  batch_->parser->body_limit(kNoLimit);
  const std::weak_ptr<Session> weak = weak_from_this();
  const auto executor = stream_.get_executor();
  const auto on_room = [weak, executor] {
    asio::post(executor, [weak] {
      if (const auto self = weak.lock(); self && self->batch_ && self->batch_->paused) {
        self->batch_->paused = false;
        self->ReadBatchBody();
      }
    });
  };
  const auto on_output = [weak, executor] {
    asio::post(executor, [weak] {
      if (const auto self = weak.lock(); self && self->batch_) self->SendBatchOutput();
    });
  };
  batch_->pipe = std::make_shared<BatchPipe>(kBatchInputLimit, kBatchOutputLimit, on_room,
                                             on_output);
  context_.metrics.SummaryStarted();
  {
    std::lock_guard lock(context_.batch_mutex);
    ++context_.batches;
  }
  front::BatchOptions options;
  options.jobs = context_.jobs;
  if (route_ == Route::kBatchV2) options.schema = front::kResultSchema;
  std::thread([self = shared_from_this(), pipe = batch_->pipe, options]() mutable {
    std::string error;
    const bool ok = front::RunJsonlBatch(pipe, "the request body", *pipe, "the connection",
                                         options, &error);
    ServerContext& context = self->context_;
    context.metrics.SummaryEnded();
    // The last hold on the session goes with the handler, on the I/O
    // thread (or with the I/O context, when it has stopped).
    const auto executor = self->stream_.get_executor();
    asio::post(executor, [self = std::move(self), ok] { self->EndBatch(ok); });
    std::lock_guard lock(context.batch_mutex);
    --context.batches;
    context.batch_done.notify_all();
  }).detach();
  ContinueThenRead();
}

void Session::ReadBatchBody() {
  BatchState& batch = *batch_;
  if (closed_ || batch.reading) return;
  if (batch.parser->is_done()) {
    batch.body_done = true;
    batch.pipe->EndInput();
    return;
  }
  auto& body = batch.parser->get().body();
  body.data = batch.chunk.data();
  body.size = batch.chunk.size();
  batch.reading = true;
  stream_.expires_after(kBodyReadTimeout);
  http::async_read_some(stream_, buffer_, *batch.parser,
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                          self->OnBatchBody(ec);
                        });
}

void Session::OnBatchBody(beast::error_code ec) {
  BatchState& batch = *batch_;
  batch.reading = false;
  if (ec == http::error::need_buffer) ec = {};
  if (ec) return Close();  // the client went away mid-body: the batch ends too
  const std::size_t got = batch.chunk.size() - batch.parser->get().body().size;
  context_.metrics.AddBytes(got);
  if (!batch.pipe->Push(std::string_view(batch.chunk.data(), got))) {
    batch.paused = true;
    return;
  }
  ReadBatchBody();
}

void Session::SendBatchOutput() {
  BatchState& batch = *batch_;
  if (closed_ || batch.writing) return;
  if (!batch.header_sent) {
    batch.header_sent = true;
    auto response = std::make_shared<http::response<http::empty_body>>(http::status::ok, version_);
    response->set(http::field::content_type, "application/x-ndjson");
    // HTTP/1.0 knows no chunks: the end of the connection ends the answer.
    if (version_ < 11) keep_alive_ = false;
    response->keep_alive(keep_alive_);
    response->chunked(version_ >= 11);
    auto serializer = std::make_shared<http::response_serializer<http::empty_body>>(*response);
    batch.writing = true;
    stream_.expires_after(kWriteTimeout);
    http::async_write_header(stream_, *serializer,
                             [self = shared_from_this(), response, serializer](
                                 beast::error_code ec, std::size_t) { self->OnBatchWritten(ec); });
    return;
  }
  batch.pipe->TakeOutput(&batch.sending);
  if (!batch.sending.empty()) {
    batch.writing = true;
    stream_.expires_after(kWriteTimeout);
    const auto written = [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->OnBatchWritten(ec);
    };
    if (version_ < 11) {
      asio::async_write(stream_, asio::buffer(batch.sending), written);
    } else {
      asio::async_write(stream_, http::make_chunk(asio::buffer(batch.sending)), written);
    }
    return;
  }
  if (!batch.ended) return;
  if (!*batch.ended || !batch.body_done) return Close();
  if (version_ < 11) {
    batch_.reset();
    Finish(200);
    return Linger();
  }
  // The last chunk: the answer is whole.
  batch.writing = true;
  batch.ended.reset();
  stream_.expires_after(kWriteTimeout);
  asio::async_write(stream_, http::make_chunk_last(),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      self->batch_.reset();
                      self->Finish(200);
                      if (ec) return self->Close();
                      if (!self->keep_alive_ || self->context_.stopping.load()) {
                        return self->Linger();
                      }
                      self->ReadHeader();
                    });
}

void Session::OnBatchWritten(beast::error_code ec) {
  batch_->writing = false;
  if (ec) return Close();
  SendBatchOutput();
}

void Session::EndBatch(bool ok) {
  if (!batch_) return;
  batch_->ended = ok;
  SendBatchOutput();
}

std::shared_ptr<Session> StartSession(tcp::socket socket, ServerContext& context, bool refuse) {
  auto session = std::make_shared<Session>(std::move(socket), context);
  session->Start(refuse);
  return session;
}

void StopSession(Session& session) { session.Stop(); }

void AbortSession(Session& session) { session.Abort(); }

}  // namespace quillet::server
