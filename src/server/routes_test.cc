// The routes without sockets: the raw query, the token comparison and the
// refusals a header alone decides. The answers themselves, held to
// quillet-cli, are checked by the API tests in tests/.

#include "server/routes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillet::server {
namespace {

TEST(ParseRawQueryTest, ValuesOrTheMessage) {
  struct Case {
    std::string target;
    std::string title;
    int length_class;
    bool title_line;
    front::Encoding encoding;
    std::string error;  // non-empty: a part of the message
  };
  using E = front::Encoding;
  const Case cases[] = {
      {"/v1/summarize", "", 0, false, E::kAuto, ""},
      {"/v1/summarize?", "", 0, false, E::kAuto, ""},
      {"/v1/summarize?title=Rail+line%20%E2%82%AC&length_class=-1", "Rail line \u20ac", -1,
       false, E::kAuto, ""},
      {"/x?title_line=1&encoding=GBK&&unknown=5&flag", "", 0, true, E::kGbk, ""},
      {"/x?title_line=false&encoding=utf-16&length_class=3", "", 3, false, E::kUtf16, ""},
      {"/x?title=%26%3D%2b", "&=+", 0, false, E::kAuto, ""},
      {"/x?length_class=4", "", 0, false, E::kAuto, "length_class: '4'"},
      {"/x?length_class=", "", 0, false, E::kAuto, "length_class"},
      {"/x?title_line=yes", "", 0, false, E::kAuto, "title_line: 'yes'"},
      {"/x?encoding=latin-1", "", 0, false, E::kAuto, "unknown encoding 'latin-1'"},
      {"/x?title=%4", "", 0, false, E::kAuto, "percent"},
      {"/x?title=%zz", "", 0, false, E::kAuto, "percent"},
  };
  for (const Case& c : cases) {
    RawQuery query;
    std::string error;
    const bool ok = ParseRawQuery(c.target, &query, &error);
    if (!c.error.empty()) {
      EXPECT_FALSE(ok) << c.target;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.target << ": " << error;
      continue;
    }
    ASSERT_TRUE(ok) << c.target << ": " << error;
    EXPECT_EQ(query.title, c.title) << c.target;
    EXPECT_EQ(query.length_class, c.length_class) << c.target;
    EXPECT_EQ(query.title_line, c.title_line) << c.target;
    EXPECT_EQ(query.encoding, c.encoding) << c.target;
  }
}

TEST(ConstantTimeEqualsTest, EqualOnlyForTheSameBytes) {
  EXPECT_TRUE(ConstantTimeEquals("token", "token"));
  EXPECT_TRUE(ConstantTimeEquals("", ""));
  EXPECT_FALSE(ConstantTimeEquals("token", "tokeN"));
  EXPECT_FALSE(ConstantTimeEquals("token", "toke"));
  EXPECT_FALSE(ConstantTimeEquals("token", "token2"));
  EXPECT_FALSE(ConstantTimeEquals("token", ""));
  EXPECT_FALSE(ConstantTimeEquals(std::string("a\0b", 3), "a"));
}

TEST(RoutesTest, RefusalsByTheHeader) {
  ServerOptions options;
  options.token = "t0ken";
  options.max_body = 100;
  Metrics metrics;
  const Routes routes(options, metrics);
  struct Case {
    http::verb method;
    std::string target;
    std::string content_type;
    std::string authorization;
    std::string content_length;
    unsigned status;  // 0: not refused
  };
  const std::string bearer = "Bearer t0ken";
  const Case cases[] = {
      {http::verb::get, "/healthz", "", "", "", 0},
      {http::verb::head, "/healthz", "", "", "", 0},
      {http::verb::get, "/healthz", "", "", "0", 0},
      {http::verb::get, "/healthz", "", "", "5", 413},  // a route without a body
      {http::verb::get, "/", "", "", "", 0},
      {http::verb::get, "/index.html?x=1", "", "", "", 0},
      {http::verb::get, "http://127.0.0.1:8080/index.html", "", "", "", 0},
      {http::verb::get, "/nothing", "", "", "", 404},
      {http::verb::get, "/metrics", "", "", "", 401},
      {http::verb::get, "/metrics", "", "bearer t0ken", "", 0},
      {http::verb::get, "/v1/nothing", "", "", "", 401},
      {http::verb::get, "/v1/nothing", "", bearer, "", 404},
      {http::verb::get, "/v1/samples", "", "Bearer t0ke", "", 401},
      {http::verb::post, "/v1/samples", "", bearer, "", 405},
      {http::verb::get, "/v1/summarize", "", bearer, "", 405},
      {http::verb::head, "/v1/summarize", "", bearer, "", 405},
      {http::verb::post, "/v1/summarize", "application/json", bearer, "100", 0},
      {http::verb::post, "/v1/summarize", "Application/JSON; charset=utf-8", bearer, "1", 0},
      {http::verb::post, "/v1/summarize", "text/plain; charset=gbk", bearer, "", 0},
      {http::verb::post, "/v1/summarize", "text/html; charset=utf-8", bearer, "", 0},
      {http::verb::post, "/v1/summarize", "application/epub+zip", bearer, "", 0},
      {http::verb::post, "/v1/summarize", "application/pdf", bearer, "", 0},
      {http::verb::post, "/v1/summarize", "application/json", bearer, "101", 413},
      {http::verb::post, "/v1/summarize", "application/json", bearer,
       "99999999999999999999999", 413},
      {http::verb::post, "/v1/summarize", "", bearer, "", 415},
      {http::verb::post, "/v1/summarize", "application/x-ndjson", bearer, "", 415},
      {http::verb::post, "/v1/batch", "", bearer, "100000", 0},
      {http::verb::post, "/v1/batch", "application/x-ndjson", bearer, "", 0},
      {http::verb::post, "/v1/batch", "multipart/form-data", bearer, "", 415},
      {http::verb::options, "/v1/batch", "", "", "", 204},  // no token asked
      {http::verb::options, "*", "", "", "", 204},
      {http::verb::get, "*", "", "", "", 400},
      {http::verb::get, "healthz", "", "", "", 400},
      {http::verb::get, "ftp://127.0.0.1/healthz", "", "", "", 400},
      {http::verb::get, "http://evil.example/healthz", "", "", "", 421},
  };
  for (const Case& c : cases) {
    RequestHeader header;
    header.method(c.method);
    header.target(c.target);
    header.set(http::field::host, "127.0.0.1:8080");
    if (!c.content_type.empty()) header.set(http::field::content_type, c.content_type);
    if (!c.authorization.empty()) header.set(http::field::authorization, c.authorization);
    if (!c.content_length.empty()) header.set(http::field::content_length, c.content_length);
    const Screening screening = routes.Screen(header);
    const std::optional<Response>& answer = screening.answer;
    EXPECT_EQ(answer ? answer->result_int() : 0u, c.status) << c.target << " " << c.content_type;
    if (!answer || c.status == 204) continue;
    EXPECT_EQ((*answer)[http::field::content_type], "application/json");
    EXPECT_EQ(answer->body().find("{\"error\":\""), 0u) << answer->body();
    if (c.status == 401) {
      EXPECT_EQ((*answer)[http::field::www_authenticate], "Bearer");
    }
    if (c.status == 405) {
      EXPECT_FALSE((*answer)[http::field::allow].empty());
    }
  }
}

// Host and Origin: only names that cannot be re-pointed at the server by
// another site, and only pages of the server's own origin or of those
// named, with CORS for the latter.
TEST(RoutesTest, HostAndOrigin) {
  ServerOptions options;
  options.allow_hosts = {"quillet.example.org"};
  options.allow_origins = {"https://quillet.example.org"};
  Metrics metrics;
  const Routes routes(options, metrics);
  struct Case {
    std::string host;
    std::string origin;
    unsigned status;
    std::string cors;  // the Origin named back, if any
  };
  const Case cases[] = {
      {"127.0.0.1:8080", "", 0, ""},
      {"localhost", "", 0, ""},
      {"LOCALHOST:1", "", 0, ""},
      {"quillet.example.org", "", 0, ""},
      {"127.0.0.2:8080", "", 421, ""},
      {"[::1]:8080", "", 421, ""},
      {"rebound.example", "", 421, ""},
      {"127.0.0.1.nip.io", "", 421, ""},
      {"127.0.0.1:8080", "http://127.0.0.1:8080", 0, ""},
      {"localhost:8080", "http://LOCALHOST:8080", 0, ""},
      {"127.0.0.1:80", "http://127.0.0.1", 0, ""},
      {"127.0.0.1:8080", "http://127.0.0.1:8081", 403, ""},
      {"127.0.0.1:8080", "https://127.0.0.1:8080", 403, ""},
      {"127.0.0.1:8080", "http://evil.example", 403, ""},
      {"127.0.0.1:8080", "null", 403, ""},
      {"quillet.example.org", "https://quillet.example.org", 0, "https://quillet.example.org"},
      {"quillet.example.org", "https://quillet.example.org:443", 0,
       "https://quillet.example.org:443"},
      {"quillet.example.org", "http://quillet.example.org:8443", 403, ""},
      {"", "", 400, ""},
      {"a b", "", 400, ""},
  };
  for (const Case& c : cases) {
    RequestHeader header;
    header.method(http::verb::get);
    header.target("/healthz");
    if (!c.host.empty()) header.set(http::field::host, c.host);
    if (!c.origin.empty()) header.set(http::field::origin, c.origin);
    const Screening screening = routes.Screen(header);
    EXPECT_EQ(screening.answer ? screening.answer->result_int() : 0u, c.status)
        << c.host << " " << c.origin;
    EXPECT_EQ(screening.cors_origin, c.cors) << c.host << " " << c.origin;
  }
}

TEST(RoutesTest, PreflightOfAnAllowedOrigin) {
  ServerOptions options;
  options.allow_origins = {"https://quillet.example.org"};
  Metrics metrics;
  const Routes routes(options, metrics);
  RequestHeader header;
  header.method(http::verb::options);
  header.target("/v1/summarize");
  header.set(http::field::host, "localhost:8080");
  header.set(http::field::origin, "https://quillet.example.org");
  header.set(http::field::access_control_request_method, "POST");
  header.set(http::field::access_control_request_headers, "authorization, content-type");
  Screening screening = routes.Screen(header);
  ASSERT_TRUE(screening.answer);
  Response& answer = *screening.answer;
  EXPECT_EQ(answer.result_int(), 204u);
  EXPECT_EQ(answer[http::field::access_control_allow_methods], "POST, OPTIONS");
  EXPECT_EQ(answer[http::field::access_control_allow_headers], "Authorization, Content-Type");
  AddCommonHeaders(answer.base(), screening.cors_origin);
  EXPECT_EQ(answer[http::field::access_control_allow_origin], "https://quillet.example.org");
  EXPECT_EQ(answer[http::field::vary], "Origin");
  EXPECT_FALSE(answer[http::field::date].empty());
  EXPECT_EQ(answer["X-Content-Type-Options"], "nosniff");
  EXPECT_EQ(answer[http::field::cache_control], "no-store");
}

}  // namespace
}  // namespace quillet::server
