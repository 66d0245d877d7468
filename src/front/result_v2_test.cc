#include "front/result_v2.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "codec/gbk_codec.h"
#include "front/json_output.h"
#include "front/run_article.h"
#include "samples/samples.h"
#include "support/test_util.h"

namespace quillet::front {
namespace {

using nlohmann::json;
using testing::G;

struct BothSchemas {
  json v1;
  json v2;
};

BothSchemas Summarise(const GbkText& title, const GbkText& article, int length_class) {
  Workspace ws;
  const std::optional<Language> language = RunArticle({title, article, length_class}, ws);
  return {json::parse(WorkspaceJson(ws, language)),
          json::parse(ResultV2Json(ws, language, 0, {}))};
}

// The code points [start, end) of UTF-8 text, as UTF-8.
std::string CodePointSlice(const std::string& text, std::size_t start, std::size_t end) {
  std::u32string wide;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    wide.push_back(cp);
    i += n;
  }
  std::string out;
  for (std::size_t i = start; i < end && i < wide.size(); ++i) {
    const char32_t cp = wide[i];
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::size_t CodePointCount(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The inputs both schemas are compared on: the samples at every length
// class and articles that meet the rules that rewrite sentences.
std::vector<ArticleInput> Inputs() {
  std::vector<ArticleInput> inputs;
  for (const SampleName name : {SampleName::kInitial, SampleName::kChinese, SampleName::kEnglish}) {
    for (int length_class = -1; length_class <= 3; ++length_class) {
      inputs.push_back({GetSample(name).title, GetSample(name).text, length_class});
    }
  }
  for (const char* article : {
           "据悉，今年全市（不含郊区）经济增长较快。他在会上明确地说，物价总体保持稳定！\n"
           "与此同时，就业形势良好的局面继续保持。“这是好事。”他说。",
           "The plan (a long one) works. Officials said, it is \"good\". China's plan "
           "won't fail.\r\nThe plan works. The plan works.\nWhy did it work? It did.",
           "", "Hello world. This is it.", "12345 67890", "\xEF\xBB\xBF" "Some text with e."}) {
    inputs.push_back({GbkText(), Utf8ToField(article), 0});
  }
  return inputs;
}

// Schema 2 says what schema 1 says, typed: the same language and summary,
// the same sentences with the same scores, the same terms and keywords, the
// status line's numbers, and as chosen exactly the summary's rows.
TEST(ResultV2Test, SaysWhatSchemaOneSays) {
  for (const ArticleInput& input : Inputs()) {
    const BothSchemas run = Summarise(input.title, input.article, input.length_class);
    const json& v1 = run.v1;
    const json& v2 = run.v2;
    SCOPED_TRACE(v2["article"].get<std::string>().substr(0, 60));
    EXPECT_EQ(v2["language"], v1["language"]);
    EXPECT_EQ(v2["summary"], v1["summary"]);
    EXPECT_EQ(v2["article"], GbkToUtf8(ToLf(input.article.view())));

    ASSERT_EQ(v2["sentences"].size(), v1["sentences"].size());
    std::set<std::string> chosen_v1;
    for (const json& row : v1["summary_rows"]) {
      chosen_v1.insert(std::to_string(999999 - std::stoi(row[1].get<std::string>())));
    }
    for (const json& row : v1["sentences"]) {
      const int index = std::stoi(row[2].get<std::string>());
      const json& sentence = v2["sentences"][static_cast<std::size_t>(index)];
      EXPECT_EQ(sentence["index"], index);
      EXPECT_EQ(sentence["text"], row[0]);
      EXPECT_EQ(sentence["score"].get<double>(), std::stod(row[1].get<std::string>()));
      EXPECT_EQ(sentence["chosen"].get<bool>(), chosen_v1.contains(row[2].get<std::string>()));
    }
    ASSERT_EQ(v2["terms"].size(), v1["terms"].size());
    for (std::size_t i = 0; i < v1["terms"].size(); ++i) {
      EXPECT_EQ(v2["terms"][i]["term"], v1["terms"][i][0]);
      EXPECT_EQ(v2["terms"][i]["count"].get<double>(),
                std::stod(v1["terms"][i][1].get<std::string>()));
    }
    // The caption's terms, each behind a blank; a table of fewer than
    // three terms leaves blanks alone, which name no keyword.
    std::vector<std::string> caption_words;
    std::string caption = v1["keywords"];
    if (!v1["language"].is_null()) {
      ASSERT_TRUE(caption.starts_with("关键词："));
      caption.erase(0, std::string("关键词：").size());
    }
    for (std::size_t at = 0; at < caption.size();) {
      const std::size_t blank = std::min(caption.find(' ', at), caption.size());
      if (blank > at) caption_words.push_back(caption.substr(at, blank - at));
      at = blank + 1;
    }
    EXPECT_EQ(v2["keywords"].get<std::vector<std::string>>(), caption_words);
    if (v1["language"].is_null()) {
      EXPECT_TRUE(v2["article_length"].is_null());
    } else {
      EXPECT_EQ("原文" + v2["article_length"].dump() + "字，摘要" + v2["summary_length"].dump() + "字",
                v1["status"].get<std::string>());
    }
  }
}

// Every sentence has a place; the places follow the article's order
// without overlapping; a sentence the rules left as it was is exactly its
// stretch of article.
TEST(ResultV2Test, PlacesEverySentenceInTheArticle) {
  for (const ArticleInput& input : Inputs()) {
    const json v2 = Summarise(input.title, input.article, input.length_class).v2;
    const std::string article = v2["article"];
    SCOPED_TRACE(article.substr(0, 60));
    std::size_t previous_end = 0;
    for (const json& sentence : v2["sentences"]) {
      ASSERT_TRUE(sentence["start"].is_number()) << sentence.dump();
      const std::size_t start = sentence["start"];
      const std::size_t end = sentence["end"];
      EXPECT_LE(previous_end, start);
      EXPECT_LE(start, end);
      EXPECT_LE(end, CodePointCount(article));
      previous_end = end;
      const std::string text = sentence["text"];
      if (article.find(text) != std::string::npos) {
        // Where it stands more than once, an earlier copy was dropped.
        EXPECT_EQ(CodePointSlice(article, start, end).find(text), 0u) << text;
      }
    }
  }
}

// The stretch each sentence came from where the rules rewrote it: a cut
// clause and a dropped connective are not in it, a removed bracket is, a
// rewritten "'s" or "说，" stands for itself, a later copy of a dropped
// short piece is found where it stands.
TEST(ResultV2Test, PlacesRewrittenSentencesWhereTheyCameFrom) {
  struct Case {
    const char* article;
    std::vector<std::string> stretches;  // in article order
  } const cases[] = {
      {"据悉，今年全市（不含郊区）经济增长较快。他在会上明确地说，物价总体保持稳定！\r\n"
       "与此同时，就业形势良好的局面继续保持。",
       {"今年全市（不含郊区）经济增长较快。", "他在会上明确地说，", "物价总体保持稳定！",
        "就业形势良好的局面继续保持。"}},
      {"The first sentence is here. The second one (with brackets) is there.\r\n"
       "China's plan works well today.",
       {"The first sentence is here.", " The second one (with brackets) is there.",
        "China's plan works well today."}},
      {"It works well. It works well today. It works well.",
       {" It works well today.", " It works well."}},
      {"However, the plan was approved by all.", {"the plan was approved by all."}},
  };
  for (const Case& c : cases) {
    const json v2 = Summarise(GbkText(), Utf8ToField(c.article), 0).v2;
    const std::string article = v2["article"];
    std::vector<std::string> stretches;
    for (const json& sentence : v2["sentences"]) {
      stretches.push_back(CodePointSlice(article, sentence["start"], sentence["end"]));
    }
    EXPECT_EQ(stretches, c.stretches) << c.article;
  }
}

// An empty summary says why, with a stable code; the input's own notes
// come first.
TEST(ResultV2Test, NotesSayWhyASummaryIsEmpty) {
  struct Case {
    const char* article;
    std::vector<std::string> codes;
  } const cases[] = {
      {"", {"replaced_characters", "empty_article"}},
      {"12345", {"replaced_characters", "no_language"}},
      {"Hello world. This is it.", {"replaced_characters", "no_long_sentence"}},
      {"This sentence is long enough to be taken.", {"replaced_characters"}},
  };
  const Note replaced = ReplacedCharactersNote(2);
  for (const Case& c : cases) {
    Workspace ws;
    const std::optional<Language> language =
        RunArticle({GbkText(), Utf8ToField(c.article), 0}, ws);
    const json v2 = json::parse(ResultV2Json(ws, language, 2, {&replaced, 1}));
    std::vector<std::string> codes;
    for (const json& note : v2["notes"]) {
      codes.push_back(note["code"]);
      EXPECT_FALSE(note["message"].get<std::string>().empty());
    }
    EXPECT_EQ(codes, c.codes) << c.article;
    EXPECT_EQ(v2["replaced"], 2);
  }
}

// A workspace reused after a run of another article: an article of no
// language shows none of the earlier tables.
TEST(ResultV2Test, NoLanguageShowsNoEarlierRows) {
  Workspace ws;
  RunArticle({GbkText(), GetSample(SampleName::kEnglish).text, 0}, ws);
  const std::optional<Language> language = RunArticle({GbkText(), G("12345"), 0}, ws);
  const json v2 = json::parse(ResultV2Json(ws, language, 0, {}));
  EXPECT_TRUE(v2["sentences"].empty());
  EXPECT_TRUE(v2["terms"].empty());
  EXPECT_TRUE(v2["keywords"].empty());
  EXPECT_EQ(v2["summary"], "");
}

}  // namespace
}  // namespace quillet::front
