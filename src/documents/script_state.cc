#include "documents/script_state.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>

#include "documents/metadata.h"

namespace quillet::documents {

namespace {

using Json = nlohmann::json;

// Scripts beyond this much text in all are not read: a page's state is
// far smaller, and what is beyond it is the code of its bundles.
constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;
// Strings shorter than this are names, labels and addresses.
constexpr std::size_t kMinCandidateBytes = 60;
constexpr int kMaxDepth = 64;

struct Best {
  std::string text;
  double score = 0;
};

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Where the literal opening at s[open] ("{" or "[") closes, one past its
// bracket, or npos: brackets inside strings (either quote) are skipped.
std::size_t LiteralEnd(std::string_view s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      for (++i; i < s.size() && s[i] != c; ++i) {
        if (s[i] == '\\') ++i;
      }
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

// Whether a string holds markup worth parsing: a paragraph, break or
// division tag.
bool HoldsMarkup(std::string_view s) {
  for (std::size_t at = s.find('<'); at != std::string_view::npos; at = s.find('<', at + 1)) {
    const char c = at + 1 < s.size() ? LowerChar(s[at + 1]) : ' ';
    if (c == 'p' || c == 'b' || c == 'd' || c == 'h' || c == 's' || c == 'l') return true;
  }
  return false;
}

// How much of a text is prose: its weight (bytes other than white space)
// when it has enough sentences' marks (Chinese ones, or Latin ones before a
// space) to be running text, else 0. Addresses, code and lists of names
// have none.
double ProseWeight(std::string_view text) {
  std::size_t weight = 0;
  int marks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsBlank(c)) ++weight;
    if ((c == '.' || c == ',' || c == '!' || c == '?') && i + 1 < text.size() &&
        IsBlank(text[i + 1])) {
      ++marks;
    }
    // 。，！？；： are EF BC xx or E3 80 82 / E3 80 81.
    if (c == '\xE3' && i + 2 < text.size() && text[i + 1] == '\x80' &&
        (text[i + 2] == '\x82' || text[i + 2] == '\x81')) {
      ++marks;
    }
    if (c == '\xEF' && i + 2 < text.size() && text[i + 1] == '\xBC' &&
        (text[i + 2] == '\x8C' || text[i + 2] == '\x81' || text[i + 2] == '\x9F' ||
         text[i + 2] == '\x9B')) {
      ++marks;
    }
  }
  return marks >= 3 ? static_cast<double>(weight) : 0.0;
}

// Keys that sites commonly give an article's body.
bool NamesBody(std::string_view key) {
  std::string lower(key);
  for (char& c : lower) c = LowerChar(c);
  for (std::string_view word : {"content", "body", "text", "html", "article"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

// A string value as text: markup made plain, else as it is.
std::string AsText(const std::string& value) {
  return HoldsMarkup(value) ? PlainTextOfMarkup(value) : value;
}

void Offer(std::string text, std::string_view key, Best* best) {
  double score = ProseWeight(text);
  if (score == 0) return;
  if (NamesBody(key)) score *= 1.25;
  if (score > best->score) {
    best->score = score;
    best->text = std::move(text);
  }
}

// Every string of a JSON value offered as the article, and so is each
// array's run of strings joined in lines, and its objects' strings under
// one key joined (an article kept as a list of paragraphs or of blocks,
// {"type": "p", "html": "..."}).
void Collect(const Json& value, std::string_view key, int depth, Best* best) {
  if (depth > kMaxDepth) return;
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (s.size() >= kMinCandidateBytes) Offer(AsText(s), key, best);
    return;
  }
  if (value.is_object()) {
    for (const auto& [name, item] : value.items()) Collect(item, name, depth + 1, best);
    return;
  }
  if (!value.is_array()) return;
  std::map<std::string, std::string> joined;  // by key; "" for the array's own strings
  for (const Json& item : value) {
    if (item.is_string()) {
      joined[""] += AsText(item.get_ref<const std::string&>()) + '\n';
      continue;
    }
    if (item.is_object()) {
      for (const auto& [name, field] : item.items()) {
        if (field.is_string()) joined[name] += AsText(field.get_ref<const std::string&>()) + '\n';
      }
    }
    Collect(item, key, depth + 1, best);
  }
  for (auto& [name, text] : joined) Offer(std::move(text), name.empty() ? key : name, best);
}

void CollectFromJson(std::string_view text, Best* best) {
  if (text.size() > kMaxJsonLdBytes) return;
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (!root.is_discarded()) Collect(root, "", 0, best);
}

// A JavaScript string literal in double quotes opening at s[open] (as
// JSON.parse("...") is given the state): its value, or "" when it is
// not one JSON can read.
std::string StringLiteralAt(std::string_view s, std::size_t open) {
  std::size_t i = open + 1;
  for (; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] == '\\') ++i;
  }
  if (i >= s.size()) return "";
  const std::string_view literal = s.substr(open, i + 1 - open);
  const Json value = Json::parse(literal.begin(), literal.end(), nullptr, false);
  return value.is_string() ? value.get<std::string>() : "";
}

// The object and array literals a script assigns ("x = {...}", "x=[...]"),
// and the JSON texts it parses (JSON.parse("...")), each read as JSON.
void CollectFromJavaScript(std::string_view s, Best* best) {
  constexpr std::string_view kParse = "JSON.parse(";
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, kParse.size(), kParse) == 0) {
      std::size_t at = i + kParse.size();
      if (at < s.size() && s[at] == '"') {
        const std::string json = StringLiteralAt(s, at);
        if (json.size() >= kMinCandidateBytes) CollectFromJson(json, best);
      }
      continue;
    }
    if (s[i] != '=' || (i > 0 && (s[i - 1] == '=' || s[i - 1] == '!' || s[i - 1] == '<' ||
                                  s[i - 1] == '>'))) {
      continue;
    }
    std::size_t at = i + 1;
    while (at < s.size() && IsBlank(s[at])) ++at;
    if (at >= s.size() || (s[at] != '{' && s[at] != '[')) continue;
    const std::size_t end = LiteralEnd(s, at);
    if (end == std::string_view::npos) return;
    if (end - at >= kMinCandidateBytes) CollectFromJson(s.substr(at, end - at), best);
    i = end - 1;
  }
}

// A script's text, its type read: plain JavaScript, a JSON block, or
// neither (templates, other languages).
enum class ScriptKind { kJavaScript, kJson, kOther };

ScriptKind KindOf(std::string_view type) {
  std::string lower;
  for (char c : type) {
    if (!IsBlank(c)) lower += LowerChar(c);
  }
  if (lower.empty() || lower == "text/javascript" || lower == "application/javascript" ||
      lower == "module") {
    return ScriptKind::kJavaScript;
  }
  if (lower.ends_with("json")) return ScriptKind::kJson;
  return ScriptKind::kOther;
}

}  // namespace

std::string ArticleTextOfScript(std::string_view script, bool json) {
  Best best;
  if (json) {
    CollectFromJson(script, &best);
  } else {
    CollectFromJavaScript(script, &best);
  }
  return best.text;
}

std::string ScriptStateArticleText(const DocTree& tree) {
  Best best;
  std::size_t read = 0;
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    if (tree.IsText(i) || tree.Name(i) != "script") continue;
    const ScriptKind kind = KindOf(tree.Attr(i, "type"));
    if (kind == ScriptKind::kOther || !tree.Attr(i, "src").empty()) continue;
    std::string text;
    for (std::size_t t = i + 1; t < tree.End(i); ++t) {
      if (tree.IsText(t)) text += tree.Text(t);
    }
    read += text.size();
    if (read > kMaxScriptBytes) break;
    if (kind == ScriptKind::kJson) {
      CollectFromJson(text, &best);
    } else {
      CollectFromJavaScript(text, &best);
    }
  }
  std::string body = std::move(best.text);
  if (body.size() > kMaxJsonLdText) {
    std::size_t cut = body.rfind('\n', kMaxJsonLdText);
    if (cut == std::string::npos) {
      cut = kMaxJsonLdText;
      while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
    }
    body.resize(cut);
  }
  return body;
}

}  // namespace quillet::documents
