// The page's files as embedded and the header values that choose among
// their forms.

#include "server/web_files.h"

#include <gtest/gtest.h>

namespace quillet::server {
namespace {

TEST(WebFilesTest, EveryFileHasATagAndAGzipFormOnlyWhenSmaller) {
  ASSERT_GT(embedded::kWebFileCount, 0u);
  for (std::size_t i = 0; i < embedded::kWebFileCount; ++i) {
    const WebFile& file = embedded::kWebFiles[i];
    EXPECT_EQ(FindWebFile(file.name), &file);
    EXPECT_TRUE(file.etag.starts_with('"') && file.etag.ends_with('"')) << file.name;
    if (!file.gzip.empty()) {
      EXPECT_LT(file.gzip.size(), file.bytes.size()) << file.name;
      EXPECT_TRUE(file.gzip.starts_with("\x1f\x8b")) << file.name;
    }
  }
  EXPECT_EQ(ContentTypeOf("engine.wasm"), "application/wasm");
  EXPECT_EQ(ContentTypeOf("app.webmanifest"), "application/manifest+json");
  EXPECT_EQ(ContentTypeOf("worker.mjs"), "text/javascript; charset=utf-8");
}

TEST(WebFilesTest, AcceptEncodingAndIfNoneMatch) {
  EXPECT_TRUE(AcceptsGzip("gzip"));
  EXPECT_TRUE(AcceptsGzip("deflate, GZIP;q=0.5, br"));
  EXPECT_TRUE(AcceptsGzip("*"));
  EXPECT_TRUE(AcceptsGzip("x-gzip"));
  EXPECT_FALSE(AcceptsGzip(""));
  EXPECT_FALSE(AcceptsGzip("br, deflate"));
  EXPECT_FALSE(AcceptsGzip("gzip;q=0"));
  EXPECT_FALSE(AcceptsGzip("gzip; q=0.000"));
  EXPECT_FALSE(AcceptsGzip("gzipped"));

  EXPECT_TRUE(EtagMatches("\"abc\"", "\"abc\""));
  EXPECT_TRUE(EtagMatches("\"x\", W/\"abc\"", "\"abc\""));
  EXPECT_TRUE(EtagMatches("*", "\"abc\""));
  EXPECT_FALSE(EtagMatches("", "\"abc\""));
  EXPECT_FALSE(EtagMatches("\"abc-gz\"", "\"abc\""));
}

}  // namespace
}  // namespace quillet::server
