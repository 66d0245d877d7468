#include "documents/leftover_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/main_text.h"
#include "documents/parsed_page_testing.h"

namespace quillet::documents {
namespace {

TEST(LeftoverLinesTest, LinesLeftStandingAndTheArticlesOwn) {
  const struct {
    const char* text;
    bool heading;
    bool leftover;
  } kCases[] = {
      {"____________________________________________________", false, true},
      {"- - - - - -", false, true},
      {"More on coronavirus:", false, true},
      {"Related:", false, true},
      {"Gallery: Coronavirus outbreak around the world (Photo Services)", false, true},
      {"Video: The mayor opens the bridge", false, true},
      {"Wednesday, October 16, 2019", true, true},
      {"October 22, 2019 report", false, true},
      {"Are you a tenant preparing to vote this month? We want to hear from you! Submit your "
       "questions here or by email.",
       false, true},
      {"Cuisine: American", false, true},
      {"% Daily Value*", false, true},
      {"Tried this recipe? Tell us how it went. Tag us or leave a comment.", false, true},
      // The article's own: a list's introduction, a timeline's heading,
      // a question that is the story's, a report named by its date.
      {"More importantly, the letter warned:", false, false},
      {"The points the letter outlined:", false, false},
      {"October 16, 2019", true, false},
      {"Are you ready for the storm? Officials say the coast should prepare.", false, false},
      {"The March 2020 report", false, false},
      {"--", false, false},
      {"2019", false, false},
      {"5 May", false, false},
      {"Calories burned in an hour of walking depend on your weight", false, false},
  };
  for (const auto& c : kCases) {
    LinePlace place;
    place.heading = c.heading;
    EXPECT_EQ(IsLeftoverLine(c.text, place), c.leftover) << c.text;
  }
}

// On a page: the label over a list of links the extraction drops, a drawn
// rule and a readers' call among the paragraphs go; the paragraphs stay.
TEST(LeftoverLinesTest, LeftOutOfAnArticle) {
  std::string body;
  for (int i = 1; i <= 5; ++i) {
    body += "<p>Paragraph " + std::to_string(i) +
            " of the report on the housing vote, which tenants will cast this month after a "
            "long debate about repairs, rents and the management of the buildings.</p>";
    if (i == 2) {
      body += "<p>____________________________</p><p><b>More on housing:</b></p><ul>"
              "<li><a href=\"/a\">Council votes on rents</a></li>"
              "<li><a href=\"/b\">Repairs delayed again</a></li></ul>"
              "<p>____________________________</p>";
    }
    if (i == 4) {
      body += "<p><i>Are you a tenant preparing to vote this month? We want to hear from you! "
              "Submit your questions, concerns and feedback here.</i></p>";
    }
  }
  const std::string text = ExtractMainText(test_pages::Parse(
      "<html><head><title>Tenants vote</title></head><body><article>" + body +
      "</article></body></html>")).text;
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NE(text.find("Paragraph " + std::to_string(i) + " "), std::string::npos) << text;
  }
  EXPECT_EQ(text.find("____"), std::string::npos) << text;
  EXPECT_EQ(text.find("More on housing"), std::string::npos) << text;
  EXPECT_EQ(text.find("hear from you"), std::string::npos) << text;
}

}  // namespace
}  // namespace quillet::documents
