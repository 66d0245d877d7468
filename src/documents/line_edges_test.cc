/*
 * Tests the line-edge checks on tables of strings, then through whole-page extraction, where
 * ExtractMainText parses HTML and is expected to keep the story while excerpt cards, sign-offs and
 * wrapped labels drop out. Each table case streams its input, so a failure names the line that
 * broke. The last test also calls IsBoilerplateLine directly, to show the same dash-and-name line
 * is judged by where it stands.
 */
#include "documents/line_edges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/boilerplate_lines.h"
#include "documents/doc_tree.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"
#include "documents/parsed_page_testing.h"

namespace quillet::documents {
namespace {

// Trailing spaces, and a no-break space after the closing bracket, must be trimmed before the
// bracket is peeled off. The empty string is false because nothing is left to end with an
// ellipsis.
TEST(LineEdgesTest, EndsAsExcerpt) {
  const struct {
    const char* text;
    bool excerpt;
  } kCases[] = {
      {"and co-presented by The Public Theatre and Onassis [\xE2\x80\xA6]", true},
      {"the middle-grades comic she adapted from my story [...]  ", true},
      {"She said the boats would run every day \xE2\x80\xA6", true},
      {"until the end of the month (\xE2\x80\xA6)\xC2\xA0", true},
      {"The council approved the plan on Monday.", false},
      {"\"Wait,\" she said.", false},
      {"", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(EndsAsExcerpt(c.text), c.excerpt) << c.text;
}

// How each case is decided: an apostrophe and a hyphen count as bytes of a name, so
// "O'Neill-Smith" passes. The comma after "Hughes" rejects its line, and five names pass the limit
// of four. "David Dunkley" has no opening dash, and a lone "-" leaves zero names.
TEST(LineEdgesTest, IsSignOff) {
  const struct {
    const char* line;
    bool sign_off;
  } kCases[] = {
      {"\xE2\x80\x93 David Dunkley", true},
      {"- Jane O'Neill-Smith", true},
      {"\xE2\x80\x94J. R. Doe ", true},
      {"\xE2\x80\x93 Kyle Hughes, Writer", false},       // a quote's writer and title
      {"- and then the rain came", false},
      {"\xE2\x80\x93 Anna Maria Luisa Garcia Lopez", false},  // five words: a phrase
      {"David Dunkley", false},
      {"-", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(IsSignOff(c.line), c.sign_off) << c.line;
}

TEST(LineEdgesTest, WithoutWrappingDashes) {
  EXPECT_EQ(WithoutWrappingDashes("- advertisement -"), "advertisement");
  EXPECT_EQ(WithoutWrappingDashes("\xE2\x80\x94 advertisement \xE2\x80\x94"), "advertisement");
  EXPECT_EQ(WithoutWrappingDashes("| share |"), "share");
  EXPECT_EQ(WithoutWrappingDashes("read more"), "read more");
  // DashAt strips one hyphen per pass of the loop, so both go and the empty view is returned.
  EXPECT_EQ(WithoutWrappingDashes("--"), "");
}

// The headline leaves the text however the title words it; a line that
// only opens like it, or stands below the first paragraphs, stays.
TEST(LineEdgesTest, WithoutHeadline) {
  // The curly quotes fall in the punctuation range that FoldedHeadline skips, so this folds to the
  // same letters as lines with straight or double quotes. The folded form is far over the 8-byte
  // minimum, so it is compared.
  const std::vector<std::string> headlines = {
      "Android Ransomware Spreads Via \xE2\x80\x98Sex Game\xE2\x80\x99 Links"};
  const struct {
    const char* text;
    const char* without;
  } kCases[] = {
      {"Android Ransomware Spreads Via 'Sex Game' Links\nA new strain spreads.",
       "A new strain spreads."},
      {"Security\nAndroid ransomware spreads via \"sex game\" links\nA new strain spreads.",
       "Security\nA new strain spreads."},
      {"A new strain spreads.\nAndroid Ransomware Spreads Via 'Sex Game' Links",
       "A new strain spreads."},
      {"Android Ransomware Spreads Via 'Sex Game' Links, researchers say\nMore.",
       "Android Ransomware Spreads Via 'Sex Game' Links, researchers say\nMore."},
      {"One.\nTwo.\nThree.\nAndroid Ransomware Spreads Via 'Sex Game' Links",
       "One.\nTwo.\nThree.\nAndroid Ransomware Spreads Via 'Sex Game' Links"},
  };
  // The second case drops the headline from the second line and keeps "Security". In the third the
  // headline is the last line, so the newline before it is popped. The fourth folds to more
  // letters than the headline. The fifth sits on the fourth line, past the three that are read.
  for (const auto& c : kCases) EXPECT_EQ(WithoutHeadline(c.text, headlines), c.without) << c.text;
  // "Short" folds to 5 bytes, under the 8-byte minimum, so no headline is sought and the text
  // comes back whole.
  EXPECT_EQ(WithoutHeadline("Short\nText", std::vector<std::string>{"Short"}), "Short\nText");
}

using test_pages::Parse;

const char kStory[] =
    "<p>The harbour ferry carried its first passengers on Monday, crossing the bay in fifteen "
    "minutes, and the council said the boats would run every twenty minutes.</p>"
    "<p>Commuters who usually drive said the crossing was calm, quick, and cheaper than "
    "parking downtown, though some asked for later boats on weekends.</p>";

// A blog's post followed by the next posts' cards: a linked headline, an
// excerpt cut short and a link to the rest. Each card is longer than a
// list's items are, but says what it is.
TEST(LineEdgesTest, CardsOfExcerptsCutShortAreTeasers) {
  // Each card's paragraph repeats a sentence of 110 non-space bytes four times, 440 in all, which
  // is over kMaxTeaser (400). Only its ending in an excerpt mark, which allows three times that,
  // lets the cards count as teasers.
  std::string cards;
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    cards += "<div class=\"nextstory\"><h2><a href=\"/2019/09/post-" + n +
             ".html\">Another post, number " + n + ", about a choir and a festival</a></h2><p>";
    for (int s = 0; s < 4; ++s) {
      cards += "The good folks at the choir are still doing their thing, and now they have "
               "invited two famous musicians to play along at the festival. ";
    }
    cards += "[\xE2\x80\xA6]</p><h3><a href=\"/2019/09/post-" + n +
             ".html\">READ THE REST</a></h3></div>";
  }
  const std::string page = std::string("<html><head><title>Ferry</title></head><body><div>") +
                           "<div id=\"story\">" + kStory + "</div><div id=\"next\">" + cards +
                           "</div></div></body></html>";
  const std::string text = ExtractMainText(Parse(page)).text;
  EXPECT_NE(text.find("first passengers"), std::string::npos) << text;
  EXPECT_EQ(text.find("choir"), std::string::npos) << text;
}

// The lines at a story's end that sign it or label an advertisement's
// slot, and a dateline with its time written on.
TEST(LineEdgesTest, SignOffsAndWrappedLabelsLeaveTheStory) {
  // After the story come a dateline, a wrapped advertisement label, a "(via …)" credit, a sign-off
  // and a pager, each expected gone below.
  const std::string page =
      std::string("<html><head><title>Ferry</title></head><body><article>") +
      "<p>Thursday, November 9, 2023 7:35AM</p>" + kStory + "<p>- Advertisement -</p>" +
      "<p>The ferry's operator said it would add a boat in the summer, when tourists come, "
      "and keep the fares as they are.</p>" +
      "<p>(<i>via <a href=\"https://example.org/\">Geeks Weekly</a></i>)</p>"
      "<p>\xE2\x80\x93 David Dunkley</p><div>Pages: <a href=\"?p=1\">1</a> "
      "<a href=\"?p=2\">2</a> <a href=\"?p=3\">3</a></div></article></body></html>";
  const std::string text = ExtractMainText(Parse(page)).text;
  EXPECT_NE(text.find("add a boat"), std::string::npos) << text;
  EXPECT_EQ(text.find("Dunkley"), std::string::npos) << text;
  EXPECT_EQ(text.find("Advertisement"), std::string::npos) << text;
  EXPECT_EQ(text.find("7:35AM"), std::string::npos) << text;
  EXPECT_EQ(text.find("Geeks"), std::string::npos) << text;
  EXPECT_EQ(text.find("Pages"), std::string::npos) << text;
  // A dash and a name within the story is a quote's author, kept.
  LinePlace middle;
  // A place set only as a whole paragraph stands for a line inside the story.
  middle.paragraph = true;
  EXPECT_FALSE(IsBoilerplateLine("\xE2\x80\x93 David Dunkley", middle));
}

}  // namespace
}  // namespace quillet::documents
