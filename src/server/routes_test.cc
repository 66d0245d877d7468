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
      {http::verb::get, "/", "", "", "", 0},
      {http::verb::get, "/index.html?x=1", "", "", "", 0},
      {http::verb::get, "/nothing", "", "", "", 404},
      {http::verb::get, "/metrics", "", "", "", 401},
      {http::verb::get, "/metrics", "", "bearer t0ken", "", 0},
      {http::verb::get, "/v1/nothing", "", "", "", 401},
      {http::verb::get, "/v1/nothing", "", bearer, "", 404},
      {http::verb::get, "/v1/samples", "", "Bearer t0ke", "", 401},
      {http::verb::post, "/v1/samples", "", bearer, "", 405},
      {http::verb::get, "/v1/summarize", "", bearer, "", 405},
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
  };
  for (const Case& c : cases) {
    RequestHeader header;
    header.method(c.method);
    header.target(c.target);
    if (!c.content_type.empty()) header.set(http::field::content_type, c.content_type);
    if (!c.authorization.empty()) header.set(http::field::authorization, c.authorization);
    if (!c.content_length.empty()) header.set(http::field::content_length, c.content_length);
    const std::optional<Response> refusal = routes.Refusal(header, RouteOf(c.target));
    EXPECT_EQ(refusal ? refusal->result_int() : 0u, c.status) << c.target << " " << c.content_type;
    if (!refusal) continue;
    EXPECT_EQ((*refusal)[http::field::content_type], "application/json");
    EXPECT_EQ(refusal->body().find("{\"error\":\""), 0u) << refusal->body();
    if (c.status == 401) {
      EXPECT_EQ((*refusal)[http::field::www_authenticate], "Bearer");
    }
    if (c.status == 405) {
      EXPECT_FALSE((*refusal)[http::field::allow].empty());
    }
  }
}

}  // namespace
}  // namespace quillet::server
