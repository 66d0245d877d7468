// Who may drive the server: which Host a request may name and which web
// origins may use it from a browser, and the CORS headers of the origins
// let in.
//
// A page of any site can make a browser send a simple POST to a server on
// 127.0.0.1, and a page whose name is re-pointed at 127.0.0.1 (DNS
// rebinding) can read the answers. The Host check stops the second: only
// the address listened on, "localhost" and names given by --allow-host
// reach the routes. The Origin check stops the first: a browser names the
// page's origin on every request that could change something, and only
// the server's own origin (http:// and the Host the request reached it
// by) and those given by --allow-origin are served.
//
// Cost: a few string comparisons per request.

#ifndef QUILLET_SERVER_ORIGIN_POLICY_H_
#define QUILLET_SERVER_ORIGIN_POLICY_H_

#include <boost/asio/ip/address.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "server/server_options.h"

namespace quillet::server {

// An origin as browsers write it, "scheme://host[:port]" in lower case
// with the scheme's default port left out (80 for http, 443 for https);
// empty when origin is not one (a path, "null", no scheme).
std::string NormalOrigin(std::string_view origin);

class OriginPolicy {
 public:
  explicit OriginPolicy(const ServerOptions& options);

  // Whether a request whose Host (or absolute target's authority) is host
  // may be served. An empty host (HTTP/1.0 may send none) is taken.
  bool HostAllowed(std::string_view host) const;

  enum class Verdict {
    kNone,     // no Origin: not a browser's cross-site request
    kSame,     // the server's own origin
    kAllowed,  // another origin, named by --allow-origin: answered with CORS
    kRefused,
  };
  // The verdict on a request's Origin field, host being as for HostAllowed.
  Verdict Judge(std::string_view origin, std::string_view host) const;

  // Whether any origin was allowed, so that answers vary by Origin.
  bool HasAllowedOrigins() const { return !origins_.empty(); }

 private:
  boost::asio::ip::address address_;
  bool any_address_;
  std::vector<std::string> hosts_;    // lower case
  std::vector<std::string> origins_;  // normal
};

}  // namespace quillet::server

#endif  // QUILLET_SERVER_ORIGIN_POLICY_H_
