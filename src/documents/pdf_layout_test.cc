#include "documents/pdf_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet::documents {
namespace {

// Small bbox XHTML written the way pdftotext -bbox-layout writes it. A line
// is given as its words' left edge, top, height and text; words are set
// side by side, 6 points a character.
struct W {
  double x, y, h;
  std::string text;
};

std::string Word(const W& w) {
  const double right = w.x + 6.0 * static_cast<double>(w.text.size());
  return "<word xMin=\"" + std::to_string(w.x) + "\" yMin=\"" + std::to_string(w.y) + "\" xMax=\"" +
         std::to_string(right) + "\" yMax=\"" + std::to_string(w.y + w.h) + "\">" + w.text + "</word>\n";
}

// A line of words of height h at (x, y), the words split at spaces.
std::vector<W> Words(double x, double y, double h, const std::string& text) {
  std::vector<W> words;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t at = text.find(' ', from);
    if (at == std::string::npos) at = text.size();
    words.push_back({x + 6.0 * static_cast<double>(from), y, h, text.substr(from, at - from)});
    from = at + 1;
  }
  return words;
}

std::string Line(const std::vector<W>& words) {
  double x0 = 1e9, y0 = 1e9, x1 = 0, y1 = 0;
  for (const W& w : words) {
    x0 = std::min(x0, w.x);
    y0 = std::min(y0, w.y);
    x1 = std::max(x1, w.x + 6.0 * static_cast<double>(w.text.size()));
    y1 = std::max(y1, w.y + w.h);
  }
  std::string out = "<line xMin=\"" + std::to_string(x0) + "\" yMin=\"" + std::to_string(y0) + "\" xMax=\"" +
                    std::to_string(x1) + "\" yMax=\"" + std::to_string(y1) + "\">\n";
  for (const W& w : words) out += Word(w);
  return out + "</line>\n";
}

// A block of lines of text starting at (x, y), 12 points apart, height 10.
std::string Block(double x, double y, const std::vector<std::string>& lines, double h = 10) {
  double width = 0;
  for (const std::string& l : lines) width = std::max(width, 6.0 * static_cast<double>(l.size()));
  std::string out = "<block xMin=\"" + std::to_string(x) + "\" yMin=\"" + std::to_string(y) + "\" xMax=\"" +
                    std::to_string(x + width) + "\" yMax=\"" +
                    std::to_string(y + 12.0 * static_cast<double>(lines.size())) + "\">\n";
  for (std::size_t i = 0; i < lines.size(); ++i) out += Line(Words(x, y + 12.0 * static_cast<double>(i), h, lines[i]));
  return out + "</block>\n";
}

std::string Page(const std::string& blocks) {
  return "<page width=\"600\" height=\"800\">\n<flow>\n" + blocks + "</flow>\n</page>\n";
}

std::string Doc(const std::string& pages, const std::string& title = "") {
  return "<!DOCTYPE html><html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>" + title +
         "</title>\n</head>\n<body>\n<doc>\n" + pages + "</doc>\n</body>\n</html>\n";
}

PdfArticle Arrange(const std::string& xhtml) { return ArrangePdfText(ParsePdfBoxes(xhtml)); }

// A block of the given lines of words.
std::string BlockOfLines(const std::vector<std::vector<W>>& lines) {
  double x0 = 1e9, y0 = 1e9, x1 = 0, y1 = 0;
  std::string inner;
  for (const std::vector<W>& words : lines) {
    for (const W& w : words) {
      x0 = std::min(x0, w.x);
      y0 = std::min(y0, w.y);
      x1 = std::max(x1, w.x + 6.0 * static_cast<double>(w.text.size()));
      y1 = std::max(y1, w.y + w.h);
    }
    inner += Line(words);
  }
  return "<block xMin=\"" + std::to_string(x0) + "\" yMin=\"" + std::to_string(y0) + "\" xMax=\"" +
         std::to_string(x1) + "\" yMax=\"" + std::to_string(y1) + "\">\n" + inner + "</block>\n";
}

TEST(PdfLayoutTest, ParsesPagesBlocksLinesAndWordsWithTheirBoxes) {
  const PdfBoxes boxes =
      ParsePdfBoxes(Doc(Page(Block(50, 100, {"Tom &amp; Jerry", "go"})) + Page(""), "A &lt;b&gt; title"));
  EXPECT_EQ(boxes.meta_title, "A <b> title");
  ASSERT_EQ(boxes.pages.size(), 2u);
  EXPECT_EQ(boxes.pages[0].width, 600);
  ASSERT_EQ(boxes.pages[0].blocks.size(), 1u);
  const PdfBlock& block = boxes.pages[0].blocks[0];
  ASSERT_EQ(block.lines.size(), 2u);
  ASSERT_EQ(block.lines[0].words.size(), 3u);
  EXPECT_EQ(block.lines[0].words[1].text, "&");
  EXPECT_DOUBLE_EQ(block.lines[0].words[2].box.x0, 50 + 6 * 10);  // placed by the escaped text
  EXPECT_DOUBLE_EQ(block.lines[1].box.y0, 112);
  EXPECT_TRUE(boxes.pages[1].blocks.empty());
}

// Three pages, each with a running header, a footer whose page number
// varies, and a paragraph cut by the page break in mid-sentence.
TEST(PdfLayoutTest, BlocksLeftWithoutTextArePassedOver) {
  // A block whose only line has no words, as a damaged or odd PDF's layout
  // may give, is emptied like the title's blocks; nothing is placed for it.
  const std::string wordless =
      "<block xMin=\"51\" yMin=\"231\" xMax=\"133\" yMax=\"270\">"
      "<line xMin=\"51\" yMin=\"231\" xMax=\"91\" yMax=\"231\"></line></block>\n";
  EXPECT_EQ(Arrange(Doc(Page(wordless) + Page(""))).text, "");
  EXPECT_EQ(Arrange(Doc(Page(Block(50, 100, {"The ferry crossed the bay on Monday morning."}) +
                             wordless +
                             Block(50, 300, {"Commuters said the crossing was calm and quick."}))))
                .text,
            "The ferry crossed the bay on Monday morning.\n"
            "Commuters said the crossing was calm and quick.");
}

TEST(PdfLayoutTest, LeavesOutRepeatedHeadersAndFootersAndJoinsACutSentence) {
  std::string pages;
  const std::vector<std::vector<std::string>> bodies = {
      {"First paragraph ends here.", "Second paragraph runs on"},
      {"over the page break.", "Third paragraph is whole."},
      {"Fourth paragraph, page 3."},
  };
  for (std::size_t p = 0; p < bodies.size(); ++p) {
    std::string blocks = Block(50, 30, {"THE DAILY HARBOUR"});
    double y = 100;
    for (const std::string& text : bodies[p]) {
      blocks += Block(50, y, {text});
      y += 40;
    }
    blocks += Block(280, 760, {"Page " + std::to_string(p + 1) + " of 3"});
    pages += Page(blocks);
  }
  const PdfArticle article = Arrange(Doc(pages));
  EXPECT_EQ(article.text,
            "First paragraph ends here.\n"
            "Second paragraph runs on over the page break.\n"
            "Third paragraph is whole.\n"
            "Fourth paragraph, page 3.");
  EXPECT_EQ(article.furniture_lines, 6);
}

// Two pages as LaTeX numbers them: a title page with a bare number at its
// foot and no header, then a page with a small running header and a
// number of another shape. Neither repeats, but both are furniture.
TEST(PdfLayoutTest, LeavesOutPageNumbersByShapeAndASmallHeaderOverTheSecondPage) {
  const std::string one = Block(50, 100, {"A first paragraph ends here."}) +
                          Block(50, 130, {"The sentence on the first page runs"}) + Block(295, 760, {"1"});
  const std::string two = Block(200, 30, {"THE DAILY HARBOUR"}, 7) +
                          Block(50, 100, {"on over the page break.", "Another sentence ends here."}) +
                          Block(280, 760, {"Page 2 of 2"});
  const PdfArticle article = Arrange(Doc(Page(one) + Page(two)));
  EXPECT_EQ(article.text,
            "A first paragraph ends here.\n"
            "The sentence on the first page runs on over the page break. Another sentence ends here.");
  EXPECT_EQ(article.furniture_lines, 3);
}

// On one page nothing repeats: a small header standing apart at the top
// and a page number by its shape are left out all the same.
TEST(PdfLayoutTest, OnePageLosesASmallHeaderAndItsPageNumber) {
  const PdfArticle article =
      Arrange(Doc(Page(Block(200, 30, {"THE DAILY HARBOUR"}, 7) + Block(50, 100, {"Body sentence one."}) +
                       Block(50, 130, {"Body sentence two."}) + Block(295, 760, {"- 1 -"}))));
  EXPECT_EQ(article.text, "Body sentence one.\nBody sentence two.");
  EXPECT_EQ(article.furniture_lines, 2);
}

TEST(PdfLayoutTest, ASingleLineOnOnePageIsNotFurniture) {
  const PdfArticle article = Arrange(Doc(Page(Block(50, 30, {"HEADER"}) + Block(50, 100, {"Body."}))));
  EXPECT_EQ(article.text, "HEADER\nBody.");
  EXPECT_EQ(article.furniture_lines, 0);
}

// Two columns under a spanning title: the left column is read before the
// right, though pdftotext printed the right column's block first, and a
// paragraph that runs from the left column's foot into the right is one.
TEST(PdfLayoutTest, ReadsColumnsInOrderUnderATitleAndLeavesOutTheByline) {
  const std::string blocks =
      Block(50, 40, {"A large title over the whole page of this test"}, 20) +  //
      Block(50, 70, {"By A. Writer, 3 May"}) +
      Block(320, 100, {"the right column."}) +  // continues the left column's foot
      Block(320, 140, {"Right column paragraph."}) + Block(50, 100, {"Left column first."}) +
      Block(50, 140, {"Left column second runs into"});
  const PdfArticle article = Arrange(Doc(Page(blocks)));
  EXPECT_EQ(article.title, "A large title over the whole page of this test");
  EXPECT_EQ(article.text,
            "Left column first.\n"
            "Left column second runs into the right column.\n"
            "Right column paragraph.");
}

// Two columns whose lines pdftotext ran together into one block, their
// baselines lined up: each line is cut at the gutter, whatever the order
// of its words.
TEST(PdfLayoutTest, SplitsLinesRunTogetherAcrossTheGutter) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"The left column opens here", "the right column goes on"},
      {"and runs down its side to", "to its end."},
      {"the foot, where it stops and", ""},
  };
  std::string block = "<block xMin=\"50\" yMin=\"100\" xMax=\"460\" yMax=\"134\">\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double y = 100 + 12.0 * static_cast<double>(i);
    std::vector<W> words = Words(50, y, 10, rows[i].first);
    if (!rows[i].second.empty()) {
      std::vector<W> right = Words(310, y, 10, rows[i].second);
      // pdftotext may give such a line's right words first.
      words.insert(i == 0 ? words.begin() : words.end(), right.begin(), right.end());
    }
    block += Line(words);
  }
  block += "</block>\n";
  EXPECT_EQ(Arrange(Doc(Page(block))).text,
            "The left column opens here and runs down its side to the foot, where it stops and the "
            "right column goes on to its end.");
}

// The same in Chinese, where each left line ends in a full-width comma
// whose box reaches into the gutter, leaving a gap no wider than a space.
TEST(PdfLayoutTest, AFullWidthCommaReachingIntoTheGutterStillLeavesIt) {
  const auto repeat = [](const std::string& han, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += han;
    return out;
  };
  const std::string comma = "\xEF\xBC\x8C", stop = "\xE3\x80\x82";
  const std::vector<std::pair<std::string, std::string>> rows = {
      {repeat("\xE7\x94\xB2", 13) + comma, repeat("\xE5\xAD\x90", 4)},
      {repeat("\xE4\xB9\x99", 13) + comma, repeat("\xE4\xB8\x91", 4)},
      {repeat("\xE4\xB8\x99", 13) + comma, repeat("\xE5\xAF\x85", 4) + stop},
  };
  std::string block = "<block xMin=\"50\" yMin=\"100\" xMax=\"400\" yMax=\"134\">\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double y = 100 + 12.0 * static_cast<double>(i);
    // 42 bytes at 6 points each: the comma's box ends at 302, the right
    // column starts at 305.
    std::vector<W> words = {{50, y, 10, rows[i].first}, {305, y, 10, rows[i].second}};
    block += Line(words);
  }
  block += "</block>\n";
  EXPECT_EQ(Arrange(Doc(Page(block))).text, rows[0].first + rows[1].first + rows[2].first + rows[0].second +
                                                rows[1].second + rows[2].second);
}

TEST(PdfLayoutTest, JoinsLinesOfAParagraph) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  const Case cases[] = {
      {{"a word broken at the end of the infra-", "structure line."}, "a word broken at the end of the infrastructure line."},
      {{"a compound, harbour-authority-", "approved, keeps it."}, "a compound, harbour-authority-approved, keeps it."},
      {{"ends with a dash -", "and goes on."}, "ends with a dash - and goes on."},
      // A line-end hyphen the document shows to be the writer's: the word
      // with its hyphen elsewhere, a compound of the same tail or head, or
      // both parts as words of their own; one it shows to be the
      // typesetter's (the word whole elsewhere), or says nothing of, goes,
      // as does one whose parts are words glued on solidly, a German
      // noun's part (written capitalised on its own) or a bare prefix.
      {{"short-term help first, and then long-", "term plans."}, "short-term help first, and then long-term plans."},
      {{"long-term plans and more long-", "term plans."}, "long-term plans and more long-term plans."},
      {{"a low rate of interest, a low-", "interest loan."}, "a low rate of interest, a low-interest loan."},
      // Or a first part writers join with a hyphen, before a word of four
      // letters or more: "short-" "term" said once; not "short-" "ages".
      {{"a plan for the short-", "term only."}, "a plan for the short-term only."},
      {{"a well-", "known two-", "year plan."}, "a well-known two-year plan."},
      {{"food short-", "ages and the low-", "est prices."}, "food shortages and the lowest prices."},
      {{"we come to be here, an other be-", "come."}, "we come to be here, an other become."},
      {{"they help with less fuss, a help-", "less crowd."}, "they help with less fuss, a helpless crowd."},
      {{"re-elected, the mayor will re-", "main."}, "re-elected, the mayor will remain."},
      {{"pre-war plans were pre-", "sented."}, "pre-war plans were presented."},
      {{"Die Regierung des Bundes und die Bundes-", "regierung."}, "Die Regierung des Bundes und die Bundesregierung."},
      {{"the information desk gave infor-", "mation out."}, "the information desk gave information out."},
      // Hyphens a typesetter would not have set: before a capital, before
      // a second hyphen, before a conjunction.
      {{"Name of the Town-", "Hall kept."}, "Name of the Town-Hall kept."},
      {{"Die Corona-", "Krise."}, "Die Corona-Krise."},
      {{"WordPress runs on Word-", "Press."}, "WordPress runs on WordPress."},
      {{"kept it up-", "to-date."}, "kept it up-to-date."},
      {{"chips are place-", "and-route work."}, "chips are place-and-route work."},
      {{"both pre-", "and post-war years."}, "both pre- and post-war years."},
      {{"\xE6\xB8\xAF\xE5\x8A\xA1\xE5\xB1\x80", "\xE7\xA1\xAE\xE8\xAE\xA4\xE3\x80\x82"},
       "\xE6\xB8\xAF\xE5\x8A\xA1\xE5\xB1\x80\xE7\xA1\xAE\xE8\xAE\xA4\xE3\x80\x82"},
      {{"A first paragraph ends.", "A second paragraph in the same block of lines here."},
       "A first paragraph ends.\nA second paragraph in the same block of lines here."},
      // An accent TeX sets over a letter, which pdftotext gives as a
      // combining mark after it, is the one accented letter.
      {{"One cafe\xCC\x81 in Mu\xCC\x88nchen, a\xCC\x8A and c\xCC\xA7" "a, x\xCC\x81."},
       "One caf\xC3\xA9 in M\xC3\xBCnchen, \xC3\xA5 and \xC3\xA7" "a, x\xCC\x81."},
      {{"Three things:", "\xE2\x80\xA2 ferries", "that sail", "\xEF\x82\xB7 buses"},
       "Three things:\nferries that sail\nbuses"},
      // 本月 18 日开通 / 可满足 / 30 万辆。: the gaps set between Han and
      // digits, in a line and across lines, are not the writer's spaces.
      {{"\xE6\x9C\xAC\xE6\x9C\x88 18 \xE6\x97\xA5\xE5\xBC\x80\xE9\x80\x9A",
        "\xE5\x8F\xAF\xE6\xBB\xA1\xE8\xB6\xB3", "30 \xE4\xB8\x87\xE8\xBE\x86\xE3\x80\x82"},
       "\xE6\x9C\xAC\xE6\x9C\x88" "18\xE6\x97\xA5\xE5\xBC\x80\xE9\x80\x9A"
       "\xE5\x8F\xAF\xE6\xBB\xA1\xE8\xB6\xB3" "30\xE4\xB8\x87\xE8\xBE\x86\xE3\x80\x82"},
      // 让老街“活” 起来。: a curly quote beside Han.
      {{"\xE8\xAE\xA9\xE2\x80\x9C\xE6\xB4\xBB\xE2\x80\x9D \xE8\xB5\xB7\xE6\x9D\xA5\xE3\x80\x82"},
       "\xE8\xAE\xA9\xE2\x80\x9C\xE6\xB4\xBB\xE2\x80\x9D\xE8\xB5\xB7\xE6\x9D\xA5\xE3\x80\x82"},
      // A closing quote wrapped alone onto a line ends the paragraph before.
      {{"\xE2\x80\x9CThe quoted words run on over a long line and then", "end here.",
        "\xE2\x80\x9D", "Next."},
       "\xE2\x80\x9CThe quoted words run on over a long line and then end here.\xE2\x80\x9D\nNext."},
      // 超过1 / 5万人次。: a number cut by the line end.
      {{"\xE8\xB6\x85\xE8\xBF\x87" "1", "5\xE4\xB8\x87\xE4\xBA\xBA\xE6\xAC\xA1\xE3\x80\x82"},
       "\xE8\xB6\x85\xE8\xBF\x87" "15\xE4\xB8\x87\xE4\xBA\xBA\xE6\xAC\xA1\xE3\x80\x82"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Arrange(Doc(Page(Block(50, 100, c.lines)))).text, c.text) << c.lines[0];
  }
}

// The tail of a word cut at a page's foot, a page number between, is not
// taken for a word of its own that would keep the hyphen.
TEST(PdfLayoutTest, AWordCutAtAPageFootJoins) {
  const std::string pages =
      Page(Block(50, 100, {"We keep lists, and there is nothing wrong with keep-"}) + Block(295, 760, {"1"})) +
      Page(Block(50, 100, {"ing things."}) + Block(295, 760, {"2"}));
  EXPECT_EQ(Arrange(Doc(pages)).text, "We keep lists, and there is nothing wrong with keeping things.");
}

// A block of lines as LaTeX sets paragraphs: each paragraph's first line
// indented by 20 points, no space between them, a paragraph's last line
// as long as the others; an indented line after no sentence end goes on.
TEST(PdfLayoutTest, AnIndentedLineAfterASentenceStartsAParagraph) {
  const std::vector<std::pair<double, std::string>> lines = {
      {70, "The first paragraph opens with an indented line and"},
      {50, "runs on to the full width, ending on a long line too."},
      {70, "The second paragraph opens indented as well and its"},
      {70, "next line, indented after no sentence end, goes on."},
      {50, "A line at the margin after a full stop goes on as well."},
  };
  std::string block = "<block xMin=\"50\" yMin=\"100\" xMax=\"400\" yMax=\"172\">\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    block += Line(Words(lines[i].first, 100 + 12.0 * static_cast<double>(i), 10, lines[i].second));
  }
  block += "</block>\n";
  EXPECT_EQ(Arrange(Doc(Page(block))).text,
            "The first paragraph opens with an indented line and runs on to the full width, ending on a "
            "long line too.\n"
            "The second paragraph opens indented as well and its next line, indented after no sentence "
            "end, goes on. A line at the margin after a full stop goes on as well.");
}

// Paragraphs set apart by space that pdftotext kept in one block.
TEST(PdfLayoutTest, LinesSetInFromTheMarginAfterSentenceEndsAreParagraphs) {
  // Page two opens with three paragraphs of a line each, every line
  // indented, so that pdftotext's block starts where they do.
  const std::string one =
      Block(50, 100, {"The ferry will run again from May, the", "harbour authority said on Tuesday."});
  const std::string two = Block(
      70, 60, {"Tickets will cost the same as before.", "Crews have agreed to the new roster.", "The first boat sails at six a.m."});
  EXPECT_EQ(Arrange(Doc(Page(one) + Page(two))).text,
            "The ferry will run again from May, the harbour authority said on Tuesday.\n"
            "Tickets will cost the same as before.\nCrews have agreed to the new roster.\n"
            "The first boat sails at six a.m.");
}

TEST(PdfLayoutTest, ALineSetLowerAfterASentenceStartsAParagraph) {
  const std::vector<std::pair<double, std::string>> lines = {
      {100, "The first paragraph runs over two lines of the same"},
      {112, "width, and its last line ends with a full stop here."},
      {130, "The second paragraph opens after the space that sets"},
      {142, "it apart, and goes on to the end of the block there."},
  };
  std::string block = "<block xMin=\"50\" yMin=\"100\" xMax=\"370\" yMax=\"152\">\n";
  for (const auto& [y, text] : lines) block += Line(Words(50, y, 10, text));
  block += "</block>\n";
  EXPECT_EQ(Arrange(Doc(Page(block))).text,
            "The first paragraph runs over two lines of the same width, and its last line ends with a "
            "full stop here.\n"
            "The second paragraph opens after the space that sets it apart, and goes on to the end of "
            "the block there.");
}

// Two one-line paragraphs in a block of their own, narrower than the
// body (the top of a LaTeX page), are measured against the body's width.
TEST(PdfLayoutTest, ANarrowBlockOfShortParagraphsIsMeasuredByTheBody) {
  const std::string blocks =
      Block(50, 100, {"The body runs the full width of the page, line after line,", "and ends here."}) +
      Block(50, 200, {"A short paragraph ends here.", "Another short one follows it here."});
  EXPECT_EQ(Arrange(Doc(Page(blocks))).text,
            "The body runs the full width of the page, line after line, and ends here.\n"
            "A short paragraph ends here.\n"
            "Another short one follows it here.");
}

// LaTeX's \maketitle: the title, then the author and the date each in a
// block of its own, a size larger than the body; a footnote at the foot of
// page one between the halves of a sentence that runs over the page break.
TEST(PdfLayoutTest, TakesAuthorAndDateLinesAndMovesFootnotesAfterTheArticle) {
  const std::string one = Block(60, 40, {"Harbour ferries return"}, 20) + Block(100, 75, {"Mara Quill"}, 12) +
                          Block(100, 95, {"12 March 2026"}, 12) +
                          Block(50, 130, {"The harbour authority said on Tuesday that the late ferries",
                                          "will run again, and the crews who work the night"}) +
                          Block(50, 700, {"1Figures from the annual report."}, 7);
  const std::string two = Block(50, 60, {"shift agreed to the new roster.", "Tickets cost the same."});
  const PdfArticle article = Arrange(Doc(Page(one) + Page(two)));
  EXPECT_EQ(article.title, "Harbour ferries return");
  EXPECT_EQ(article.byline, (std::vector<std::string>{"Mara Quill", "12 March 2026"}));
  EXPECT_EQ(article.text,
            "The harbour authority said on Tuesday that the late ferries will run again, and the crews "
            "who work the night shift agreed to the new roster. Tickets cost the same.\n"
            "1 Figures from the annual report.");
}

TEST(PdfLayoutTest, ATitleOfTwoBlocksIsOneTitle) {
  // Lines set far apart: pdftotext gives each line of the title a block.
  const std::string page = Block(60, 40, {"Harbour ferries return"}, 20) + Block(60, 66, {"after the winter"}, 20) +
                           Block(50, 130, {"The harbour authority said on Tuesday that the late", "ferries will",
                                           "run again."});
  const PdfArticle article = Arrange(Doc(Page(page)));
  EXPECT_EQ(article.title, "Harbour ferries return after the winter");
  EXPECT_EQ(article.text, "The harbour authority said on Tuesday that the late ferries will run again.");
}

TEST(PdfLayoutTest, LeavesOutFootnoteMarkersButKeepsNumbersInTheText) {
  // "roster" with a raised marker "1", smaller and above the baseline; the
  // "12" of the text stays.
  std::vector<W> words = Words(50, 100, 10, "a new crew roster");
  words.push_back({50 + 6 * 17, 97, 6, "1"});
  for (const W& w : Words(50 + 6 * 18, 100, 10, "agreed in 12 days.")) words.push_back(w);
  const std::string block =
      "<block xMin=\"50\" yMin=\"97\" xMax=\"300\" yMax=\"110\">\n" + Line(words) + "</block>\n";
  EXPECT_EQ(Arrange(Doc(Page(block))).text, "a new crew roster agreed in 12 days.");
}

TEST(PdfLayoutTest, LeavesOutAMarkerGivenALineOfItsOwn) {
  // Chinese set without spaces: pdftotext gives the raised "1" after
  // 这条线路全长 a line of its own, before the line it is raised in.
  // 共设车站21座， / 这条线路全长 / 26.8公里。
  const std::string first = "\xE5\x85\xB1\xE8\xAE\xBE\xE8\xBD\xA6\xE7\xAB\x99" "21\xE5\xBA\xA7\xEF\xBC\x8C";
  const std::string second = "\xE8\xBF\x99\xE6\x9D\xA1\xE7\xBA\xBF\xE8\xB7\xAF\xE5\x85\xA8\xE9\x95\xBF";
  const std::string rest = "26.8\xE5\x85\xAC\xE9\x87\x8C\xE3\x80\x82";
  std::vector<W> words = Words(50, 112, 10, second);
  for (const W& w : Words(50 + 6 * static_cast<double>(second.size()) + 4, 112, 10, rest)) words.push_back(w);
  const std::string block = "<block xMin=\"50\" yMin=\"100\" xMax=\"300\" yMax=\"122\">\n" +
                            Line(Words(50, 100, 10, first)) +
                            Line({{50 + 6 * static_cast<double>(second.size()), 110.5, 6, "1"}}) + Line(words) +
                            "</block>\n";
  EXPECT_EQ(Arrange(Doc(Page(block))).text, first + second + rest);
  // Or a block of its own (reportlab's raised text), before the block.
  const std::string apart = BlockOfLines({{{50 + 6 * static_cast<double>(second.size()), 110.5, 6, "1"}}}) +
                            BlockOfLines({Words(50, 100, 10, first), words});
  EXPECT_EQ(Arrange(Doc(Page(apart))).text, first + second + rest);
}

TEST(PdfLayoutTest, FindsAFootnoteRunIntoAColumnsBlock) {
  // The left column's block ends with the note; the sentence it cuts goes
  // on at the top of the right column.
  const std::string left = "<block xMin=\"50\" yMin=\"100\" xMax=\"290\" yMax=\"708\">\n" +
                           Line(Words(50, 100, 10, "The harbour authority said the ferries")) +
                           Line(Words(50, 112, 10, "will run again, and the crews who")) +
                           Line(Words(50, 124, 10, "work the late shift on the busiest")) +
                           Line(Words(50, 700, 7, "1 Figures from the annual report.")) + "</block>\n";
  const std::string right = Block(320, 100, {"days agreed to the new roster.", "Tickets cost the same as before."});
  EXPECT_EQ(Arrange(Doc(Page(left + right))).text,
            "The harbour authority said the ferries will run again, and the crews who work the late shift on "
            "the busiest days agreed to the new roster. Tickets cost the same as before.\n"
            "1 Figures from the annual report.");
}

TEST(PdfLayoutTest, LinesSetFarApartAreReadAsParagraphsAndColumns) {
  // Lines 16 points apart: pdftotext makes each a block, and on a page of
  // two columns runs the columns' lines together, 20 points of gutter
  // between them.
  const std::vector<std::string> left = {"The harbour authority said that the late",
                                         "ferries will run again from May, and the", "crews agreed."};
  const std::vector<std::string> right = {"Crews have agreed to the new roster when",
                                          "a long debate in the town hall on Monday", "night ended."};
  std::string two, one;
  for (std::size_t i = 0; i < 3; ++i) {
    const double y = 100 + 16.0 * static_cast<double>(i);
    std::vector<W> words = Words(50, y, 10, left[i]);
    for (const W& w : Words(310, y, 10, right[i])) words.push_back(w);
    two += BlockOfLines({words});
    one += BlockOfLines({Words(50, y, 10, left[i])});
  }
  one += BlockOfLines({Words(70, 148, 10, "A new paragraph, indented.")});
  EXPECT_EQ(Arrange(Doc(Page(two))).text,
            "The harbour authority said that the late ferries will run again from May, and the crews agreed.\n"
            "Crews have agreed to the new roster when a long debate in the town hall on Monday night ended.");
  EXPECT_EQ(Arrange(Doc(Page(one))).text,
            "The harbour authority said that the late ferries will run again from May, and the crews agreed.\n"
            "A new paragraph, indented.");
}

TEST(PdfLayoutTest, SplitsANoteOrALineRunTogetherWithTheOtherColumn) {
  // A note at the foot of the left column, its number a line of its own,
  // and the right column's last line: pdftotext puts all three in the
  // right column's block.
  const std::string left =
      Block(50, 100, {"The harbour authority said on Tuesday that", "the late ferries run from May"});
  const std::string right = BlockOfLines({Words(320, 100, 10, "and the crews agreed to the new roster."),
                                          Words(320, 112, 10, "Tickets will cost the same as before."),
                                          {{44, 698, 5, "1"}}, Words(50, 699, 7, "Figures from the annual report."),
                                          Words(320, 697, 10, "The first boat sails at six.")});
  EXPECT_EQ(Arrange(Doc(Page(left + right))).text,
            "The harbour authority said on Tuesday that the late ferries run from May and the crews agreed to "
            "the new roster. Tickets will cost the same as before. The first boat sails at six.\n"
            "1 Figures from the annual report.");
  // On a page of two columns one line across the gutter is enough.
  const std::string page = Block(50, 100, {"Left one."}) + Block(50, 130, {"Left two."}) +
                           Block(320, 100, {"Right one."}) + Block(320, 130, {"Right two."}) +
                           BlockOfLines({Words(320, 160, 10, "Right three goes on"), [] {
                                           std::vector<W> words = Words(50, 172, 10, "Left three.");
                                           for (const W& w : Words(320, 172, 10, "and ends here.")) words.push_back(w);
                                           return words;
                                         }()});
  EXPECT_EQ(Arrange(Doc(Page(page))).text,
            "Left one.\nLeft two.\nLeft three.\nRight one.\nRight two.\nRight three goes on and ends here.");
}

TEST(PdfLayoutTest, JoinsPiecesOfALinePdftotextSetApart) {
  // A heading's number given after the heading, a note's number far from
  // the note, a stop wrapped onto a block of its own.
  const std::string page =
      Block(50, 40, {"The new timetable"}) + Block(70, 60, {"Progress"}, 12) + BlockOfLines({{{50, 61, 12, "2"}}}) +
      Block(50, 100, {"The ferries will run again from May, the harbour authority said on Tuesday"}) +
      Block(50, 112, {"."}) + BlockOfLines({{{50, 700, 5, "1"}}}) + Block(50, 300, {"Something else here."}) +
      Block(56, 701, {"Figures from the annual report."}, 7);
  EXPECT_EQ(Arrange(Doc(Page(page))).text,
            "The new timetable\n2 Progress\n"
            "The ferries will run again from May, the harbour authority said on Tuesday.\n"
            "Something else here.\n1 Figures from the annual report.");
}

TEST(PdfLayoutTest, LeavesOutARunningHeadOnlyOnePageCarriesAndAPageNumberBelowTwoLines) {
  // Page two's head: the section and the page's number, apart from the text.
  const std::string one = Block(50, 100, {"The ferries will run again from May, the harbour", "authority said."}) +
                          Block(300, 780, {"1"});
  const std::string two = Block(50, 40, {"1 Progress"}) + Block(540, 40, {"2"}) +
                          Block(50, 80, {"Tickets cost the same."}) + Block(300, 780, {"2"});
  EXPECT_EQ(Arrange(Doc(Page(one) + Page(two))).text,
            "The ferries will run again from May, the harbour authority said.\nTickets cost the same.");
}

// A table between two paragraphs, as word processors give it (a block a
// cell) and as TeX's tabular does (a block a column, its cells its lines).
// Either way it is read row by row, a cell a paragraph, and neither the
// heading over it nor the paragraph under it (which opens without a
// sentence's end before it) takes its cells. A justified line that
// pdftotext cut at its wide gaps, within one block, is no table.
TEST(PdfLayoutTest, ReadsATableRowByRowApartFromTheTextAroundIt) {
  const std::string before =
      Block(50, 100, {"Justified   text   cut   at   its   gaps   by   pdftotext", "it goes on here without a stop"}) +
      Block(50, 130, {"Sailings per week"}, 12);
  const std::string after = Block(50, 200, {"The route between the islands stays as it is today."});
  const std::vector<std::vector<std::string>> rows = {{"Route", "Now", "From April"},
                                                      {"Port to Skerry", "42", "56"},
                                                      {"Port to Inchmore", "21", "28"}};
  std::string cells, columns, two_columns;
  for (std::size_t c = 0; c < 3; ++c) {
    std::vector<std::string> column;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      cells += Block(50 + 200.0 * static_cast<double>(c), 150 + 12.0 * static_cast<double>(r), {rows[r][c]});
      column.push_back(rows[r][c]);
    }
    columns += Block(50 + 200.0 * static_cast<double>(c), 150, column);
    if (c < 2) two_columns += Block(50 + 200.0 * static_cast<double>(c), 150, column);
  }
  for (const std::string& table : {cells, columns, two_columns}) {
    const PdfArticle article = Arrange(Doc(Page(before + table + after)));
    EXPECT_EQ(article.text,
              std::string("Justified text cut at its gaps by pdftotext it goes on here without a stop\n"
                          "Sailings per week\n") +
                  (table == two_columns ? "Route\nNow\nPort to Skerry\n42\nPort to Inchmore\n21\n"
                                    : "Route\nNow\nFrom April\nPort to Skerry\n42\n56\nPort to Inchmore\n21\n28\n") +
                  std::string("The route between the islands stays as it is today."));
  }
  // Two columns of justified lines as pdftotext may give them: a line a
  // word, both columns' words on the same baselines.
  const auto spread = [](double x, const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::vector<W>> out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      for (std::size_t w = 0; w < lines[l].size(); ++w) {
        out.push_back({{x + 60.0 * static_cast<double>(w), 100 + 12.0 * static_cast<double>(l), 10, lines[l][w]}});
      }
    }
    return BlockOfLines(out);
  };
  EXPECT_EQ(Arrange(Doc(Page(spread(50, {{"Wide", "gaps", "between", "words"}, {"and", "it", "goes", "on."}}) +
                             spread(320, {{"Right", "column", "set", "wide"}, {"the", "same", "way", "too."}}))))
                .text,
            "Wide gaps between words and it goes on.\nRight column set wide the same way too.");
}

// On a page of two columns a table sits in one: a heading of the other
// column on a row's baseline is not one of its cells.
TEST(PdfLayoutTest, ATableInOneColumnLeavesTheOtherColumnAlone) {
  const std::string left = Block(40, 100, {"The left column opens with a line", "and ends its paragraph right here."}) +
                           Block(40, 200, {"A room for repairs"}, 12) +
                           Block(40, 224, {"Under the heading a paragraph runs", "on to its own end in this column."});
  const std::string right = Block(320, 100, {"The right column has its own text", "over a small table of two columns."}) +
                            Block(320, 200, {"Source"}) + Block(450, 200, {"Amount"}) +
                            Block(320, 212, {"Grant"}) + Block(450, 212, {"410,000"}) +
                            Block(320, 224, {"Parish"}) + Block(450, 224, {"120,000"});
  EXPECT_EQ(Arrange(Doc(Page(left + right))).text,
            "The left column opens with a line and ends its paragraph right here.\n"
            "A room for repairs\n"
            "Under the heading a paragraph runs on to its own end in this column.\n"
            "The right column has its own text over a small table of two columns.\n"
            "Source\nAmount\nGrant\n410,000\nParish\n120,000");
}

// Under a title across a page of two columns (LaTeX's twocolumn): the
// byline, wider than a column, is still a byline; and two headings, one at
// the left column's foot and one in the right column, that pdftotext gave
// as one block are read each in its column.
TEST(PdfLayoutTest, OnAPageOfTwoColumnsAWideBylineAndHeadingsRunTogether) {
  const std::string blocks =
      Block(100, 40, {"Growers Turn to Old Apple Varieties"}, 20) +
      Block(120, 70, {"By Laura Bennett and Tom Hughes, Rural Affairs Desk"}) + Block(240, 85, {"14 October 2025"}) +
      Block(40, 110, {"The left column opens with a long line", "and ends its paragraph right here."}) +
      Block(320, 110, {"The right column opens with its line", "and ends its paragraph there too."}) +
      BlockOfLines({Words(40, 300, 13, "Why older trees cope"), Words(320, 310, 13, "Finding a market")}) +
      Block(40, 330, {"Researchers say that the old kinds cope", "better with dry summers, they say."}) +
      Block(320, 330, {"Some growers found buyers for the old", "kinds and sell them at a good price."});
  const PdfArticle article = Arrange(Doc(Page(blocks)));
  EXPECT_EQ(article.byline, (std::vector<std::string>{"By Laura Bennett and Tom Hughes, Rural Affairs Desk",
                                                      "14 October 2025"}));
  EXPECT_EQ(article.text,
            "The left column opens with a long line and ends its paragraph right here.\n"
            "Why older trees cope\n"
            "Researchers say that the old kinds cope better with dry summers, they say.\n"
            "The right column opens with its line and ends its paragraph there too.\n"
            "Finding a market\n"
            "Some growers found buyers for the old kinds and sell them at a good price.");
}

// What a page or column break must not join: a heading (set larger than
// the body) ending a page, before the next page's first paragraph; a
// bullet's item ending a page, before a paragraph at the margin. What it
// must: an item whose next line hangs under the item's text, a block of
// its own when the bullet is set larger (reportlab), or over the break.
TEST(PdfLayoutTest, AHeadingOrAnItemEndingAPageIsNotJoinedToWhatFollows) {
  const auto item = [](double y, const std::string& text) {
    std::vector<W> words = {{50, y, 12, "\xE2\x80\xA2"}};
    for (const W& w : Words(62, y, 10, text)) words.push_back(w);
    return BlockOfLines({words});
  };
  const std::string one = Block(50, 100, {"A paragraph that ends on the first page of this test."}) +
                          item(130, "an item whose text runs on") + Block(62, 142, {"under its own text"}) +
                          item(700, "an item cut by the page break");
  const std::string two = Block(62, 100, {"and ends on the next page"}) + item(700, "an item ending the page, its text as wide as the page");
  const std::string three = Block(50, 100, {"Paragraph at the margin after the list, on page three."}) +
                            Block(50, 700, {"A Heading At The Foot"}, 13);
  const std::string four = Block(50, 100, {"The paragraph under the heading of page three."});
  EXPECT_EQ(Arrange(Doc(Page(one) + Page(two) + Page(three) + Page(four))).text,
            "A paragraph that ends on the first page of this test.\n"
            "an item whose text runs on under its own text\n"
            "an item cut by the page break and ends on the next page\n"
            "an item ending the page, its text as wide as the page\n"
            "Paragraph at the margin after the list, on page three.\n"
            "A Heading At The Foot\n"
            "The paragraph under the heading of page three.");
}

// A Chinese headline's two parts keep the space between them (a gap of
// a space's width; a narrower one is the typesetter's), and a byline that
// fills a narrow column's line, wrapped onto a second with the date on a
// third, is left out of the text.
TEST(PdfLayoutTest, KeepsAHeadlinesSpaceAndLeavesOutABylineWrappedInAColumn) {
  const std::string byline = Block(50, 70, {"By Laura Bennett and Tom Hughes,", "Rural Affairs Desk", "14 October 2025"}, 9);
  const std::string body = Block(50, 120, {"Fruit growers in the valley plant", "old trees this year again."}) +
                           Block(50, 150, {"The new rows are mostly local and", "need little water in summer."}) +
                           Block(320, 70, {"Researchers at the college say so", "and they are trying it out."});
  for (const auto& [gap, title] : std::vector<std::pair<double, std::string>>{
           {5, "老城运河步道全线贯通 沿岸居民多了散步"}, {1, "老城运河步道全线贯通沿岸居民多了散步"}}) {
    const std::string head = BlockOfLines({{{50, 40, 20, "老城运河步道全线贯通"}, {230 + gap, 40, 20, "沿岸居民多了散步"}}});
    const PdfArticle article = Arrange(Doc(Page(head + byline + body)));
    EXPECT_EQ(article.title, title);
    EXPECT_EQ(article.text,
              "Fruit growers in the valley plant old trees this year again.\n"
              "The new rows are mostly local and need little water in summer.\n"
              "Researchers at the college say so and they are trying it out.");
    EXPECT_EQ(article.byline.size(), 3u);
  }
}

// A heading wrapped over a column break goes on in the next column; a
// Chinese item, its bullet glued to its text, does not take the paragraph
// at the margin right under it.
TEST(PdfLayoutTest, AWrappedHeadingGoesOnAndAGluedBulletsItemEnds) {
  const std::string columns = Block(40, 100, {"The left column holds a paragraph", "that ends in the left column."}) +
                              Block(40, 700, {"What changes for"}, 13) + Block(320, 100, {"passengers"}, 13) +
                              Block(320, 120, {"Most of the changes affect the main", "route, the operator said today."});
  EXPECT_EQ(Arrange(Doc(Page(columns))).text,
            "The left column holds a paragraph that ends in the left column.\n"
            "What changes for passengers\n"
            "Most of the changes affect the main route, the operator said today.");
  const std::string items = Block(50, 100, {"据介绍步道设计时特别考虑了老", "人和儿童的需要。"}) +
                            Block(56, 130, {"\xE2\x80\xA2宠物须牵绳请勿在河边垂钓"}) +
                            Block(50, 146, {"也有居民提出了意见一些临河住", "户反映。"});
  EXPECT_EQ(Arrange(Doc(Page(items))).text, "据介绍步道设计时特别考虑了老人和儿童的需要。\n宠物须牵绳请勿在河边垂钓\n也有居民提出了意见一些临河住户反映。");
}

TEST(PdfLayoutTest, CountsWordsSoAPageOfImagesShowsNone) {
  EXPECT_EQ(Arrange(Doc(Page("") + Page(""))).words, 0);
  EXPECT_EQ(Arrange(Doc(Page(Block(50, 100, {"two words"})))).words, 2);
}

// The information dictionary's author and dates as poppler prints them,
// and a dictionary's own date form.
TEST(PdfLayoutTest, InformationDictionaryGivesAuthorAndDates) {
  const PdfBoxes boxes = ParsePdfBoxes(
      "<html><head><title>Ferry</title><meta name=\"Author\" content=\"Anna Gr\xC3\xBCn &amp; Bo\"/>"
      "<meta name=\"CreationDate\" content=\"2024-03-05T08:30:00+08:00\"/>"
      "<meta name=\"ModDate\" content=\"D:20240306\"/></head><body><doc></doc></body></html>");
  EXPECT_EQ(boxes.meta_title, "Ferry");
  EXPECT_EQ(boxes.meta_author, "Anna Gr\xC3\xBCn & Bo");
  EXPECT_EQ(boxes.meta_created, "2024-03-05T08:30:00+08:00");
  const std::pair<const char*, const char*> dates[] = {
      {"D:20240305083000+08'00'", "2024-03-05T08:30:00+08:00"},
      {"D:20240305083000Z", "2024-03-05T08:30:00Z"},
      {"D:202403050830", "2024-03-05T08:30:00"},
      {"D:20240305", "2024-03-05"},
      {"D:2024", ""},
      {"2000-01-01T00:00:00Z", "2000-01-01T00:00:00Z"},
      {"", ""},
  };
  for (const auto& [written, iso] : dates) EXPECT_EQ(PdfDate(written), iso) << written;
}

}  // namespace
}  // namespace quillet::documents
