#include "front/result_v2.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "front/json_output.h"
#include "front/sentence_places.h"
#include "pipeline/summarize.h"
#include "tables/work_table.h"
#include "text/text_ops.h"

namespace quillet::front {

namespace {

// The key of a SummaryTable row is 999999 minus the row's place.
constexpr int kOrderKeyBase = 999999;

// A whole number as an integer, any other as the shortest text that reads
// back as it (the JSON library's, which every tool chain has, where
// floating-point std::to_chars is not in every one). The pipeline stores no
// infinity or NaN, which JSON cannot hold: they would be written null.
void AppendNumber(std::string& out, double value) {
  if (std::abs(value) < 9007199254740992.0 && value == std::trunc(value)) {
    out += std::to_string(static_cast<long long>(value));
  } else {
    out += nlohmann::json(value).dump();
  }
}

void AppendCount(std::string& out, std::size_t value) { out += std::to_string(value); }

// The words of the keyword caption behind its heading "关键词：", which the
// term statistics write, each followed by a blank.
void AppendKeywords(std::string& out, const GbkText& caption) {
  constexpr std::string_view kHeading = "\xB9\xD8\xBC\xFC\xB4\xCA\xA3\xBA";  // 关键词：
  std::string_view rest = caption.view();
  if (rest.starts_with(kHeading)) rest.remove_prefix(kHeading.size());
  out += '[';
  bool first = true;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    if (word.empty()) continue;
    if (!first) out += ',';
    first = false;
    AppendGbkJsonString(out, GbkText(word));
  }
  out += ']';
}

void AppendTerms(std::string& out, const WorkTable& terms) {
  out += '[';
  for (int r = 0; r < terms.RowCount(); ++r) {
    out += r == 0 ? "{\"term\":" : ",{\"term\":";
    AppendGbkJsonString(out, terms.GetCell(r, kTextColumn));
    out += ",\"count\":";
    AppendNumber(out, TextToNumber(terms.GetCell(r, kColumnA)));
    out += '}';
  }
  out += ']';
}

// SentenceTable's rows in article order, each with its place in it.
void AppendSentences(std::string& out, const Workspace& ws, Language language,
                     const ArticleText& article) {
  const WorkTable& table = ws.SentenceTable;
  std::unordered_set<int> chosen;
  for (int r = 0; r < ws.SummaryTable.RowCount(); ++r) {
    chosen.insert(kOrderKeyBase - TextToInt(ws.SummaryTable.GetCell(r, kColumnA)));
  }
  // The selection left the rows in score order; column b is each row's
  // place in the article.
  std::vector<std::pair<int, int>> order;  // (b, row)
  order.reserve(static_cast<std::size_t>(table.RowCount()));
  for (int r = 0; r < table.RowCount(); ++r) {
    order.emplace_back(TextToInt(table.GetCell(r, kColumnB)), r);
  }
  std::sort(order.begin(), order.end());
  const std::vector<std::optional<ByteSpan>> places =
      FindSentencePlaces(ws, language);

  out += '[';
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto [b, r] = order[i];
    out += i == 0 ? "{\"index\":" : ",{\"index\":";
    out += std::to_string(b);
    out += ",\"text\":";
    AppendGbkJsonString(out, table.GetCell(r, kTextColumn));
    out += ",\"score\":";
    AppendNumber(out, TextToNumber(table.GetCell(r, kColumnA)));
    out += chosen.contains(b) ? ",\"chosen\":true" : ",\"chosen\":false";
    const std::optional<ByteSpan> place =
        b >= 0 && static_cast<std::size_t>(b) < places.size() ? places[static_cast<std::size_t>(b)]
                                                              : std::nullopt;
    if (place) {
      const ByteSpan code_points = article.CodePoints(*place);
      out += ",\"start\":";
      AppendCount(out, code_points.begin);
      out += ",\"end\":";
      AppendCount(out, code_points.end);
    } else {
      out += ",\"start\":null,\"end\":null";
    }
    out += '}';
  }
  out += ']';
}

}  // namespace

void AppendNotesJson(std::string& out, std::span<const Note> notes) {
  out += '[';
  for (std::size_t i = 0; i < notes.size(); ++i) {
    out += i == 0 ? "{\"code\":" : ",{\"code\":";
    AppendJsonString(out, NoteCodeName(notes[i].code));
    out += ",\"message\":";
    AppendJsonString(out, notes[i].message);
    out += '}';
  }
  out += ']';
}

void AppendResultV2Members(std::string& out, const Workspace& ws,
                           std::optional<Language> language, std::size_t replaced,
                           std::span<const Note> input_notes) {
  const ArticleText article = ReadArticleText(ws.fields.content);
  out += "\"language\":";
  out += !language ? "null"
         : *language == Language::kChinese ? "\"chinese\""
                                           : "\"english\"";
  out += ",\"summary\":";
  AppendGbkJsonString(out, ws.fields.output);
  if (language) {
    const ReportedLengths lengths = LengthsToReport(ws, *language);
    out += ",\"article_length\":" + std::to_string(lengths.article);
    out += ",\"summary_length\":" + std::to_string(lengths.summary);
  } else {
    out += ",\"article_length\":null,\"summary_length\":null";
  }
  out += ",\"article\":";
  AppendJsonString(out, article.utf8);
  out += ",\"keywords\":";
  if (language) {
    AppendKeywords(out, ws.fields.keywords);
  } else {
    out += "[]";
  }
  // A run of no language leaves the tables as an earlier run left them:
  // they are not this article's.
  out += ",\"terms\":";
  if (language) {
    AppendTerms(out, ws.TermTable);
  } else {
    out += "[]";
  }
  out += ",\"sentences\":";
  if (language) {
    AppendSentences(out, ws, *language, article);
  } else {
    out += "[]";
  }
  out += ",\"replaced\":";
  AppendCount(out, replaced);
  std::vector<Note> notes(input_notes.begin(), input_notes.end());
  if (std::optional<Note> why = NoSummaryNote(ws.fields.content, ws, language)) {
    notes.push_back(std::move(*why));
  }
  out += ",\"notes\":";
  AppendNotesJson(out, notes);
}

std::string ResultV2Json(const Workspace& ws, std::optional<Language> language,
                         std::size_t replaced, std::span<const Note> input_notes) {
  std::string out = "{";
  AppendResultV2Members(out, ws, language, replaced, input_notes);
  out += '}';
  return out;
}

}  // namespace quillet::front
