#include "documents/signup_boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/doc_tree.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"
#include "documents/parsed_page_testing.h"

namespace quillet::documents {
namespace {

using test_pages::Parse;

const char kStory[] =
    "<p>The harbour ferry carried its first passengers on Monday, crossing the bay in fifteen "
    "minutes, and the council said the boats would run every twenty minutes.</p>"
    "<p>Commuters who usually drive said the crossing was calm, quick, and cheaper than "
    "parking downtown, though some asked for later boats on weekends.</p>";

// A newsletter's box after the story: its title, consent and the thank-you
// that a script shows once the form is sent go with it. A form set inside
// the story's own box takes only its own lines with it.
TEST(SignUpBoxesTest, TheBoxAroundAnEmailFieldLeavesTheArticle) {
  const std::string signup =
      "<section class=\"capture\"><div><div class=\"box\"><span>Daily briefing</span>"
      "<form><input type=\"email\" name=\"address\"><label>I would like to receive the "
      "briefing and offers. We will not sell your address.</label></form></div>"
      "<div class=\"done\"><h3>All set!</h3><p>Welcome aboard.</p></div></div></section>";
  for (const bool inside : {false, true}) {
    const std::string page =
        std::string("<html><head><title>Ferry</title></head><body><div class=\"post\">") +
        "<div class=\"body\">" + kStory + (inside ? signup : "") + "</div>" +
        (inside ? "" : signup) + "</div></body></html>";
    const std::string text = ExtractMainText(Parse(page)).text;
    EXPECT_NE(text.find("first passengers"), std::string::npos) << inside << text;
    EXPECT_NE(text.find("later boats"), std::string::npos) << inside << text;
    EXPECT_EQ(text.find("All set"), std::string::npos) << inside << text;
    EXPECT_EQ(text.find("Welcome aboard"), std::string::npos) << inside << text;
    EXPECT_EQ(text.find("not sell"), std::string::npos) << inside << text;
  }
}

}  // namespace
}  // namespace quillet::documents
