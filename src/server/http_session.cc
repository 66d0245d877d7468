#include "server/http_session.h"

#include <malloc.h>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "front/jsonl_batch.h"
#include "front/result_v2.h"
#include "server/batch_pipe.h"
#include "server/bounded_body.h"

namespace quillet::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kLingerTimeout = std::chrono::seconds(2);
constexpr std::uint32_t kHeaderLimit = 16 * 1024;
// The read buffer of a connection: a whole header fits, and a body is read
// through it in pieces of at most this much.
constexpr std::size_t kReadBufferLimit = 64 * 1024;
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kBatchChunk = 64 * 1024;
constexpr std::size_t kBatchInputLimit = std::size_t{1} << 20;
// Lines a batch reads ahead of what it has written (one longer line is
// still taken alone): enough for its threads to keep busy on news
// articles, little beside the body memory.
constexpr std::size_t kBatchBytesAhead = std::size_t{4} << 20;
// Unsent answer a batch may hold, when the memory budget has room for it:
// a client that sends all of a batch before it reads the answer (as most
// simple HTTP clients do) gets an answer of up to this size; a larger one
// needs a client that reads while it sends, as curl does.
constexpr std::size_t kBatchOutputLimit = std::size_t{64} << 20;
// Batches run at once. Each takes threads of its own, so a client that
// opens many cannot take the machine; one over the cap gets a 503 and may
// try again.
constexpr int kMaxBatches = 8;
// Slices of an answer, each written under its own deadline.
constexpr std::size_t kWriteSlice = 64 * 1024;
// After a body this large, the memory its summary took is given back to
// the system at once, so that the resident size falls back.
constexpr std::size_t kTrimAfter = std::size_t{1} << 20;

// A summary's answer. A run that cannot get memory fails this request only,
// with a 503 (another try may find memory free); any other throw is a 500.
Response AnswerSafely(const Routes& routes, Route route, const Request& request) {
  try {
    return routes.Answer(route, request);
  } catch (const std::bad_alloc&) {
    return ErrorResponse(http::status::service_unavailable,
                         "out of memory for this request; try again later");
  } catch (const std::exception& e) {
    return ErrorResponse(http::status::internal_server_error,
                         std::string("internal error: ") + e.what());
  }
}

Clock::duration Span(Seconds seconds) {
  return std::chrono::duration_cast<Clock::duration>(seconds);
}

bool IsHttpError(const beast::error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_chunk).category();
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
  bool paused_in_window = false;
  bool writing = false;       // a write is pending
  bool header_sent = false;
  bool body_done = false;
  bool failed = false;        // answered otherwise (408): send nothing more
  std::size_t window_bytes = 0;  // body bytes since the rate was last checked
  std::optional<bool> ended;  // the batch run returned: whether it went well
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, ServerContext& context)
      : stream_(std::move(socket)),
        context_(context),
        buffer_(kReadBufferLimit),
        deadline_(stream_.get_executor()) {}

  void Start(bool refuse);
  void Stop();
  void Abort();

 private:
  void ReadHeader();
  void OnHeader(beast::error_code ec);
  void StartBody();
  void ContinueThenRead();
  void ReadBody();
  void OnBody(beast::error_code ec);
  void Dispatch(Request request, BudgetHold hold);
  void Send(Response response);
  void WriteSlice();
  void OnSent(beast::error_code ec);
  void Finish(unsigned status);
  void Linger();
  void Drain();
  void Close();
  void ArmDeadline(Seconds after);
  void OnDeadline();
  // The answer of a body that failed to arrive, or nullopt when the
  // connection is simply to be closed.
  std::optional<Response> BodyFailure(beast::error_code ec) const;

  // The batch.
  void StartBatch();
  void ReadBatchBody();
  void OnBatchBody(beast::error_code ec);
  void SendBatchOutput();
  void OnBatchWritten(beast::error_code ec);
  void EndBatch(bool ok);
  void CheckBatchRate();

  beast::tcp_stream stream_;
  ServerContext& context_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> header_parser_;
  std::optional<http::request_parser<BoundedStringBody>> body_parser_;
  std::optional<Response> response_;
  std::optional<http::response_serializer<http::string_body>> serializer_;
  // The deadline of a body (a summary's whole body, or a batch's rate):
  // Beast's own stream deadline would close the socket, where the client
  // is owed a 408.
  asio::steady_timer deadline_;
  bool deadline_passed_ = false;
  bool waiting_ = false;  // for a request's header
  bool keep_alive_ = true;
  bool closed_ = false;
  bool head_ = false;     // the request is a HEAD: headers only
  bool trim_ = false;     // give memory back once answered
  std::string cors_origin_;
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
  head_ = false;
  cors_origin_.clear();
  // An idle connection keeps no more buffer than a small header needs.
  if (buffer_.size() == 0 && buffer_.capacity() > 4096) buffer_.shrink_to_fit();
  header_parser_.emplace();
  header_parser_->header_limit(kHeaderLimit);
  // The parser would refuse a Content-Length over its default of 1 MB as
  // a bad header; the routes judge sizes themselves, each by its own limit.
  // (No limit is the largest one: Boost 1.74 compares a Content-Length
  // with an empty limit as if that were below every number.)
  header_parser_->body_limit(kNoLimit);
  stream_.expires_after(Span(context_.options.header_timeout));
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
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
      return Send(ErrorResponse(http::status::request_header_fields_too_large,
                                "the request header is over " +
                                    std::to_string(kHeaderLimit) + " bytes"));
    }
    return Send(ErrorResponse(http::status::bad_request,
                              "not an HTTP/1.1 request: " + ec.message()));
  }
  started_ = Clock::now();
  RequestHeader& header = header_parser_->get().base();
  version_ = header.version();
  head_ = header.method() == http::verb::head;
  keep_alive_ = header_parser_->keep_alive() && !context_.stopping.load();
  Screening screening = context_.routes.Screen(header);
  route_ = screening.route;
  cors_origin_ = std::move(screening.cors_origin);
  if (screening.answer) {
    if (screening.close) keep_alive_ = false;
    return Send(std::move(*screening.answer));
  }
  switch (RowOf(route_).body) {
    case BodyUse::kStream:
      return StartBatch();
    case BodyUse::kWhole:
      return StartBody();
    case BodyUse::kNone:
      break;
  }
  Request request(std::move(header_parser_->get().base()));
  header_parser_.reset();
  Dispatch(std::move(request), BudgetHold());
}

void Session::StartBody() {
  body_parser_.emplace(std::move(*header_parser_));
  header_parser_.reset();
  const std::size_t max_body = context_.routes.max_body();
  body_parser_->body_limit(max_body);
  BoundedStringBody::value_type& body = body_parser_->get().body();
  body.hold = BudgetHold(&context_.budget);
  body.limit = max_body;
  ArmDeadline(context_.options.body_timeout);
  ContinueThenRead();
}

void Session::ArmDeadline(Seconds after) {
  deadline_passed_ = false;
  deadline_.expires_after(Span(after));
  deadline_.async_wait([weak = weak_from_this()](beast::error_code ec) {
    if (ec) return;
    if (const auto self = weak.lock()) self->OnDeadline();
  });
}

void Session::OnDeadline() {
  if (batch_) return CheckBatchRate();
  if (!body_parser_) return;
  deadline_passed_ = true;
  stream_.socket().cancel();  // the pending read ends, and answers 408
}

// Answers "Expect: 100-continue" (as curl sends for a large body), which
// asks the server to say it wants the body before the client sends it.
void Session::ContinueThenRead() {
  const auto& header = body_parser_ ? body_parser_->get().base() : batch_->parser->get().base();
  if (!beast::iequals(header[http::field::expect], "100-continue")) {
    return batch_ ? ReadBatchBody() : ReadBody();
  }
  static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  stream_.expires_after(Span(context_.options.write_timeout));
  asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      if (ec) return self->Close();
                      self->batch_ ? self->ReadBatchBody() : self->ReadBody();
                    });
}

void Session::ReadBody() {
  if (body_parser_->is_done()) {
    deadline_.cancel();
    auto message = body_parser_->release();
    body_parser_.reset();
    BudgetHold hold = std::move(message.body().hold);
    trim_ = message.body().text.size() >= kTrimAfter;
    return Dispatch(Request(std::move(message.base()), std::move(message.body().text)),
                    std::move(hold));
  }
  stream_.expires_never();  // the body's deadline is deadline_
  http::async_read_some(stream_, buffer_, *body_parser_,
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                          self->OnBody(ec);
                        });
}

std::optional<Response> Session::BodyFailure(beast::error_code ec) const {
  if (deadline_passed_) {
    return ErrorResponse(http::status::request_timeout,
                         "the body did not arrive in time; the connection is closed");
  }
  if (ec == http::error::body_limit) {
    return ErrorResponse(http::status::payload_too_large,
                         "the body is over the limit of " +
                             std::to_string(context_.routes.max_body()) + " bytes");
  }
  if (ec == boost::system::errc::no_buffer_space) {
    return ErrorResponse(http::status::service_unavailable,
                         "the server holds too many request bodies at once; try again later");
  }
  if (ec == boost::system::errc::not_enough_memory) {
    return ErrorResponse(http::status::service_unavailable,
                         "out of memory for this request; try again later");
  }
  if (IsHttpError(ec) && ec != http::error::partial_message &&
      ec != http::error::end_of_stream) {
    return ErrorResponse(http::status::bad_request, "a malformed body: " + ec.message());
  }
  return std::nullopt;  // the client went away
}

void Session::OnBody(beast::error_code ec) {
  if (!ec) return ReadBody();
  deadline_.cancel();
  body_parser_.reset();  // and the bytes it held
  keep_alive_ = false;
  if (std::optional<Response> answer = BodyFailure(ec)) return Send(std::move(*answer));
  Close();
}

void Session::Dispatch(Request request, BudgetHold hold) {
  if (route_ != Route::kSummarize && route_ != Route::kSummarizeV2) {
    return Send(AnswerSafely(context_.routes, route_, request));
  }
  context_.metrics.AddBytes(request.body().size());
  context_.metrics.SummaryStarted();
  asio::post(context_.pool, [self = shared_from_this(), route = route_,
                             request = std::move(request), hold = std::move(hold)]() mutable {
    self->context_.article_slots.acquire();
    Response response = AnswerSafely(self->context_.routes, route, request);
    self->context_.article_slots.release();
    // The body is let go here, on the thread that ran it, before the
    // answer is sent; after a long one the free memory is given back here
    // too, off the I/O thread, as that walks the whole heap.
    request = Request();
    hold.Reset();
    if (self->trim_) malloc_trim(0);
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
  AddCommonHeaders(response.base(), cors_origin_);
  response.prepare_payload();
  // The answer to a HEAD is the GET's header: its length, no body.
  if (head_) response.body().clear();
  response_ = std::move(response);
  serializer_.emplace(*response_);
  serializer_->limit(kWriteSlice);
  WriteSlice();
}

// One slice of the answer, under a deadline of its own: a client that
// reads slowly but steadily gets all of it.
void Session::WriteSlice() {
  stream_.expires_after(Span(context_.options.write_timeout));
  http::async_write_some(stream_, *serializer_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                           if (!ec && !self->serializer_->is_done()) return self->WriteSlice();
                           self->OnSent(ec);
                         });
}

void Session::OnSent(beast::error_code ec) {
  const unsigned status = response_->result_int();
  const bool keep_alive = response_->keep_alive();
  serializer_.reset();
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
  buffer_.clear();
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
  deadline_.cancel();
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
                                             on_output, &context_.budget);
  context_.metrics.SummaryStarted();
  {
    std::lock_guard lock(context_.batch_mutex);
    ++context_.batches;
  }
  front::BatchOptions options;
  options.jobs = context_.jobs;
  if (route_ == Route::kBatchV2) options.schema = front::kResultSchema;
  options.bytes_in_flight = kBatchBytesAhead;
  options.article_slots = &context_.article_slots;
  std::thread([self = shared_from_this(), pipe = batch_->pipe, options]() mutable {
    std::string error;
    bool ok = false;
    try {
      ok = front::RunJsonlBatch(pipe, "the request body", *pipe, "the connection", options,
                                &error);
    } catch (const std::exception&) {
      // Out of memory, most likely: the answer is cut off without its
      // last chunk, which tells the client so; the server goes on.
      pipe->Close();
    }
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
  ArmDeadline(context_.options.batch_rate_window);
  ContinueThenRead();
}

// Every window of the rate, a body that is still coming must have brought
// enough; time the batch itself keeps it waiting does not count.
void Session::CheckBatchRate() {
  BatchState& batch = *batch_;
  if (batch.body_done || closed_ || batch.failed) return;
  const bool slow = !batch.paused && !batch.paused_in_window &&
                    batch.window_bytes < context_.options.batch_min_bytes;
  batch.window_bytes = 0;
  batch.paused_in_window = batch.paused;
  if (!slow) return ArmDeadline(context_.options.batch_rate_window);
  batch.pipe->Close();
  if (batch.header_sent || batch.writing) return Close();
  batch.failed = true;
  keep_alive_ = false;
  stream_.socket().cancel();  // the pending read
  Send(ErrorResponse(http::status::request_timeout,
                     "the batch's body came slower than " +
                         std::to_string(context_.options.batch_min_bytes) + " bytes in " +
                         std::to_string(context_.options.batch_rate_window.count()) +
                         " s; the connection is closed"));
}

void Session::ReadBatchBody() {
  BatchState& batch = *batch_;
  if (closed_ || batch.reading || batch.failed) return;
  if (batch.parser->is_done()) {
    batch.body_done = true;
    deadline_.cancel();
    batch.pipe->EndInput();
    return;
  }
  auto& body = batch.parser->get().body();
  body.data = batch.chunk.data();
  body.size = batch.chunk.size();
  batch.reading = true;
  stream_.expires_never();  // the body's pace is checked by CheckBatchRate
  http::async_read_some(stream_, buffer_, *batch.parser,
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                          self->OnBatchBody(ec);
                        });
}

void Session::OnBatchBody(beast::error_code ec) {
  BatchState& batch = *batch_;
  batch.reading = false;
  if (batch.failed) return;  // answered 408 meanwhile
  if (ec == http::error::need_buffer) ec = {};
  if (ec) {
    // A malformed chunk is answered when the answer has not begun;
    // otherwise, as when the client went away, the batch ends too.
    batch.pipe->Close();
    if (IsHttpError(ec) && ec != http::error::partial_message &&
        ec != http::error::end_of_stream && !batch.header_sent && !batch.writing) {
      batch.failed = true;
      keep_alive_ = false;
      return Send(ErrorResponse(http::status::bad_request, "a malformed body: " + ec.message()));
    }
    return Close();
  }
  const std::size_t got = batch.chunk.size() - batch.parser->get().body().size;
  batch.window_bytes += got;
  context_.metrics.AddBytes(got);
  if (!batch.pipe->Push(std::string_view(batch.chunk.data(), got))) {
    batch.paused = true;
    batch.paused_in_window = true;
    return;
  }
  ReadBatchBody();
}

void Session::SendBatchOutput() {
  BatchState& batch = *batch_;
  if (closed_ || batch.writing || batch.failed) return;
  if (!batch.header_sent) {
    batch.header_sent = true;
    auto response = std::make_shared<http::response<http::empty_body>>(http::status::ok, version_);
    response->set(http::field::content_type, "application/x-ndjson");
    AddCommonHeaders(response->base(), cors_origin_);
    // HTTP/1.0 knows no chunks: the end of the connection ends the answer.
    if (version_ < 11) keep_alive_ = false;
    response->keep_alive(keep_alive_);
    response->chunked(version_ >= 11);
    auto serializer = std::make_shared<http::response_serializer<http::empty_body>>(*response);
    batch.writing = true;
    stream_.expires_after(Span(context_.options.write_timeout));
    http::async_write_header(stream_, *serializer,
                             [self = shared_from_this(), response, serializer](
                                 beast::error_code ec, std::size_t) { self->OnBatchWritten(ec); });
    return;
  }
  // One block of the output at a time, each under its own deadline.
  batch.pipe->TakeOutput(&batch.sending);
  if (!batch.sending.empty()) {
    batch.writing = true;
    stream_.expires_after(Span(context_.options.write_timeout));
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
  stream_.expires_after(Span(context_.options.write_timeout));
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
