// The checks of a request's framing that Boost.Beast's parser leaves to
// its user, made on the header before any byte of the body is read: how
// the body is delimited (Transfer-Encoding, Content-Length), the Host, and
// the request target's form. A request that fails one is answered and its
// connection closed, since where its body ends cannot be trusted.
//
// Cost: one pass over the few header fields named; no allocation but the
// target's path when the target is in absolute form.

#ifndef QUILLET_SERVER_REQUEST_CHECKS_H_
#define QUILLET_SERVER_REQUEST_CHECKS_H_

#include <boost/beast/http.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace quillet::server {

namespace http = boost::beast::http;

struct FramingFault {
  http::status status;  // 400, or 501 for a transfer coding not implemented
  std::string message;
};

// The fault of a header's framing, or nullopt when the body (if any) is
// delimited by exactly one of "Transfer-Encoding: chunked" or a
// Content-Length, an HTTP/1.1 request has exactly one well-formed Host,
// and the target is in origin form ("/path?query"), absolute form
// ("http://authority/path") or "*" (OPTIONS only).
std::optional<FramingFault> FramingFaultOf(const http::request_header<>& header);

// Whether the header says a body follows: chunked, or a Content-Length
// above 0. Call on a header that passed FramingFaultOf.
bool HasBody(const http::request_header<>& header);

// The target and host a request is served by: the path and query of an
// absolute-form target and its authority, which then stands for the Host
// (as HTTP/1.1 asks of a server); else the target as sent and the Host
// field.
struct Destination {
  std::string target;
  std::string host;
};
Destination DestinationOf(const http::request_header<>& header);

// Whether text is a Host value: host[:port], the host a name, an IPv4
// address or a bracketed IPv6 one.
bool IsHostValue(std::string_view text);

}  // namespace quillet::server

#endif  // QUILLET_SERVER_REQUEST_CHECKS_H_
