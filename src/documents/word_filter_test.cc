#include "documents/word_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quillet::documents {
namespace {

// The filter may let through what matches no word, never the reverse:
// every text that holds a word, at its start, its end or whole, passes.
TEST(WordFilterTest, NeverTurnsAwayAMatch) {
  const std::vector<std::string_view> words = {"a", "by", "subscribe", "\xE6\x9D\xA5\xE6\xBA\x90", "\xC2\xA9 20"};
  WordFilter filter;
  for (std::string_view w : words) filter.Add(w);
  for (std::string_view w : words) {
    const std::string before = "xyz " + std::string(w);
    const std::string after = std::string(w) + " xyz";
    const std::string within = "xyz " + std::string(w) + " xyz";
    EXPECT_TRUE(filter.MayBe(w)) << w;
    EXPECT_TRUE(filter.MayOpen(after)) << w;
    EXPECT_TRUE(filter.MayEnd(before)) << w;
    EXPECT_TRUE(filter.MayHold(within)) << w;
  }
}

TEST(WordFilterTest, TurnsAwayTextsNoWordCanMatch) {
  WordFilter filter;
  filter.Add("subscribe");
  filter.Add("newsletter");
  EXPECT_FALSE(filter.MayOpen("The committee met"));
  EXPECT_FALSE(filter.MayEnd("the city's parks"));
  EXPECT_FALSE(filter.MayBe("subscribe to our newsletter"));  // longer than any word
  EXPECT_FALSE(filter.MayHold("sub"));                        // shorter than any word
  EXPECT_FALSE(filter.MayOpen(""));
  WordFilter none;
  EXPECT_FALSE(none.MayHold("anything"));
  WordFilter empty_word;
  empty_word.Add("");
  EXPECT_TRUE(empty_word.MayOpen("anything"));
}

}  // namespace
}  // namespace quillet::documents
