/*
 * Checks that pages showing only a loading placeholder get their article from the JSON state in
 * their scripts, and that this state never replaces an article the markup already holds. Each page
 * goes through `Article`, the whole extraction, while `ArticleTextOfScript` is called directly on
 * single scripts. `Quoted` turns fixture text into string literals so it can be embedded in
 * scripts, twice over where JSON is itself passed as a string.
 */
#include "documents/script_state.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/doc_tree.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"
#include "documents/parsed_page_testing.h"

namespace quillet::documents {
namespace {

using test_pages::Parse;
using test_pages::Article;

// The paragraphs are HTML, so the state's string must be made plain text before the article can
// start with the first sentence.
const char kZhParagraphs[] =
    "<p>入冬以后，老城区的夜晚依然热闹。每天傍晚，巷子里的灯笼次第亮起，小吃摊和手工艺品店吸引了大批市民。</p>"
    "<p>两年前，这条巷子还是另一番景象：店铺关门早，晚上行人稀少。街道联合商户改造了巷子，统一了店招和照明。</p>"
    "<p>据统计，今年前十个月，夜间客流量同比增长四成，带动周边就业八百余人。商务局表示，将在其他老街区推广。</p>";

// Paragraphs are separated by '\n', which the first test splits on to build the array forms.
const char kEnParagraphs[] =
    "The council voted on Tuesday to reopen the old ferry pier, closed since the storm of 2019. "
    "Repairs will cost about four million, shared by the city and the port.\n"
    "Residents who spoke at the meeting, most of them commuters, asked for the first sailings "
    "before summer. The port said that is possible, if the contractor keeps to its plan.\n"
    "A final design is due in March, and work could start, weather allowing, in April.";

// text as a JSON (and JavaScript) string literal.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Quotes and backslashes are escaped and newlines written as \n, so the literal stays on one
    // line and parses as JSON; for example, a"b becomes "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return out + "\"";
}

// A page that shows a placeholder and keeps its article in script state,
// in the forms sites use: a global set to an object, a JSON block, JSON
// given to JSON.parse, and paragraphs kept as an array of strings or of
// blocks.
TEST(ScriptStateTest, PlaceholderPageReadsArticleFromState) {
  const std::string zh = Quoted(kZhParagraphs);
  const std::string en = Quoted(kEnParagraphs);
  std::string en_array;
  std::string en_blocks;
  std::string sentence;
  // The appended '\n' ends the last paragraph too, so it is flushed like the others: each array
  // gets three entries.
  for (char c : std::string(kEnParagraphs) + "\n") {
    if (c != '\n') {
      sentence += c;
      continue;
    }
    en_array += (en_array.empty() ? "[" : ", ") + Quoted(sentence);
    // Each block pairs its `<p>`-wrapped paragraph with a type and a numeric id, so only the html
    // string reads as prose.
    en_blocks += (en_blocks.empty() ? "[" : ", ") +
                 std::string("{\"type\": \"paragraph\", \"id\": 7, \"html\": ") +
                 Quoted("<p>" + sentence + "</p>") + "}";
    sentence.clear();
  }
  en_array += "]";
  en_blocks += "]";
  struct Case {
    std::string script;
    std::string expected_start;
  };
  // Title, author, summary and footer are short rival strings the article must outweigh; the
  // footer must not leak into the result.
  const Case cases[] = {
      {"<script>window.__INITIAL_STATE__={\"user\":{\"login\":false},\"article\":{\"title\":\"夜间经济\","
       "\"author\":\"记者 郑蕾\",\"content\":" + zh + "},\"footer\":\"Copyright 2026\"};</script>",
       "入冬以后，老城区的夜晚依然热闹。"},
      {"<script id=\"__NEXT_DATA__\" type=\"application/json\">{\"props\":{\"pageProps\":{\"story\":"
       "{\"headline\":\"Ferry pier\",\"summary\":\"The pier reopens. Repairs, four million. Soon.\","
       "\"body\":" + en + "}}}}</script>",
       "The council voted on Tuesday"},
      {"<script>var s = JSON.parse(" + Quoted("{\"data\":{\"html\":" + zh + "}}") + ");</script>",
       "入冬以后，老城区的夜晚依然热闹。"},
      {"<script>self.__data = {\"post\": {\"paragraphs\": " + en_array + "}};</script>",
       "The council voted on Tuesday"},
      {"<script>window.__APP__={\"doc\": {\"blocks\": " + en_blocks + "}};</script>",
       "The council voted on Tuesday"},
  };
  for (const Case& c : cases) {
    // The body holds only the placeholder and an external script, so any article text has to come
    // from the state.
    const std::string page =
        "<html><head><title>Story</title></head><body><div id=\"app\"><div class=\"loading\">"
        "加载中...</div></div>" + c.script + "<script src=\"/app.js\"></script></body></html>";
    const std::string text = Article(page);
    EXPECT_TRUE(text.starts_with(c.expected_start)) << c.script << "\n=> " << text;
    EXPECT_EQ(text.find("加载中"), std::string::npos) << text;
    EXPECT_EQ(text.find("Copyright"), std::string::npos) << text;
  }
}

// The markup's own article, when it has one, is never replaced, and state
// without prose (settings, names, addresses) gives nothing.
TEST(ScriptStateTest, StateStandsInOnlyForAMissingArticle) {
  // The state's prose sits under "content", a key that weighs it up, yet the markup's four
  // paragraphs must still win.
  const std::string state =
      std::string("<script>window.__STATE__={\"related\":{\"content\":\"") +
      "Another story entirely, about the budget. It runs long, with clauses, and more clauses. "
      "It goes on, and on, about figures. Then it ends.\"}};</script>";
  std::string body;
  for (int i = 0; i < 4; ++i) {
    body += "<p>The harbour master said the new pier, built of concrete and steel, would stand "
            "for a century. Boats will dock there from May, and the ferry will run hourly.</p>";
  }
  const std::string page = "<html><body><article>" + body + "</article>" + state + "</body></html>";
  EXPECT_EQ(Article(page).find("budget"), std::string::npos);
  // A short item of its own (a flash) beside a state of other items.
  const std::string flash =
      "<html><body><div class=\"flash\"><p>北川银行公告，拟发行不超过五十亿元二级资本债券。</p></div>"
      "<script>window.__STATE__={\"list\":[{\"content\":\"央行今日开展两千亿元逆回购操作，中标利率持平。"
      "沪指震荡走高，券商板块拉升，成交额较昨日放大。\"},{\"content\":\"北川市出台支持民营经济发展十条措施，"
      "涉及融资、用地、人才等方面。国际油价小幅上涨，布伦特原油报每桶七十美元。\"},{\"content\":\"北川港集装箱"
      "吞吐量创新高，同比增长一成，外贸航线新增三条。\"}]};</script></body></html>";
  // Each state item is longer than the flash, yet the page's own short paragraph is kept, alone
  // and whole.
  EXPECT_EQ(Article(flash), "北川银行公告，拟发行不超过五十亿元二级资本债券。");

  // A URL, a list of names and one word: none reads as prose, so nothing is returned.
  EXPECT_EQ(ArticleTextOfScript(R"(window.cfg = {"api": "https://example.com/v1/items?id=1&b=2",)"
                                R"( "names": ["Ann", "Bob", "Cy"], "theme": "dark"};)", false),
            "");
  // An unclosed JSON string and an unfinished JavaScript literal give "" rather than part of a
  // text.
  EXPECT_EQ(ArticleTextOfScript(R"({"broken": "never closed)", true), "");
  EXPECT_EQ(ArticleTextOfScript("if (a == {}) { x = [1, 2", false), "");
}

}  // namespace
}  // namespace quillet::documents
