// The routes of quillet-server as functions from a request to a response,
// apart from the sockets: which route a path names, what refuses a request
// on its header alone (token, method, content type, size), and the answer
// of each route to a whole request. The session (http_session.h) decides
// where each runs: a summary on the pool, the rest on the I/O thread, and
// the batch, which streams, by itself.
//
// Costs: a summary costs one run of the article; the samples are
// converted once, when the Routes are made; the other answers are small.

#ifndef QUILLET_SERVER_ROUTES_H_
#define QUILLET_SERVER_ROUTES_H_

#include <boost/beast/http.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "front/document_input.h"
#include "front/read_input.h"
#include "server/metrics.h"
#include "server/server_options.h"

namespace quillet::server {

namespace http = boost::beast::http;

using Request = http::request<http::string_body>;
using RequestHeader = http::request_header<>;
using Response = http::response<http::string_body>;

enum class Route { kPage, kHealth, kMetrics, kSamples, kSummarize, kBatch, kUnknown };

// The route of a request target (any query is ignored).
Route RouteOf(std::string_view target);

// The route's name in the metrics.
std::string_view RouteName(Route route);

// {"error": message} with the status, as every error goes out.
Response ErrorResponse(http::status status, std::string_view message);

// The query of a raw summary: title=...&length_class=...&title_line=...&
// encoding=... (percent-encoded, "+" for a blank). Unknown names are
// ignored, as unknown members of a JSON line are.
struct RawQuery {
  std::string title;  // UTF-8
  int length_class = 0;
  bool title_line = false;
  front::Encoding encoding = front::Encoding::kAuto;
  // input_format=...; nullopt leaves it to the Content-Type (text/plain is
  // text, application/octet-stream is sniffed, a document type is that).
  std::optional<front::InputFormat> input_format;
};

// The query of target parsed, or false with error set.
bool ParseRawQuery(std::string_view target, RawQuery* query, std::string* error);

// The bytes of a percent-encoded query component; false when a "%" is not
// followed by two hex digits.
bool PercentDecode(std::string_view text, std::string* out);

// Whether a's and b's bytes are equal, in a time that does not depend on
// where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

class Routes {
 public:
  Routes(const ServerOptions& options, Metrics& metrics);

  // The refusal of a request by its header alone (token, unknown path,
  // method, content type, a Content-Length over the limit), or nullopt
  // when its body is to be read and the route run.
  std::optional<Response> Refusal(const RequestHeader& header, Route route) const;

  // The answer of a route but the batch to a request whose header passed
  // Refusal. A summary costs a run of the article: call it off the I/O
  // thread.
  Response Answer(Route route, const Request& request) const;

  std::size_t max_body() const { return max_body_; }

 private:
  Response Summarize(const Request& request) const;
  Response SummarizeRaw(const Request& request) const;
  // The raw route for a document already read: its title unless the query
  // gives one, and "format" and "title" before the result's members.
  Response SummarizeDocument(const RawQuery& query, const front::Document& document) const;

  std::optional<std::string> token_;
  std::size_t max_body_;
  Metrics& metrics_;
  std::string samples_;  // the answer of /v1/samples
};

}  // namespace quillet::server

#endif  // QUILLET_SERVER_ROUTES_H_
