#include "documents/pdf_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "documents/main_text.h"
#include "documents/metadata.h"

namespace quillet::documents {

namespace {

// ---- Scanning poppler's XHTML ----

std::string DecodeEntities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&apos;", '\''}};
    bool done = false;
    for (const auto& [name, c] : kEntities) {
      if (s.substr(i, name.size()) == name) {
        out += c;
        i += name.size() - 1;
        done = true;
        break;
      }
    }
    if (!done) out += '&';
  }
  return out;
}

// word with a Latin letter followed by a combining accent (what pdftotext
// gives for an accent TeX sets over a letter, "cafe" U+0301) made the one
// character of Latin-1 it stands for ("café", "Müller"); other marks stay.
std::string ComposeAccents(std::string word) {
  // Latin-1's letters U+00C0 to U+00FF as base letter and mark: ` grave,
  // ' acute, ^ circumflex, ~ tilde, : diaeresis, o ring, "," cedilla.
  static constexpr std::string_view kBases = "AAAAAA?CEEEEIIII?NOOOOO??UUUUY??aaaaaa?ceeeeiiii?nooooo??uuuuy?y";
  static constexpr std::string_view kMarks = "`'^~:o?,`'^:`'^:?~`'^~:??`'^:'??`'^~:o?,`'^:`'^:?~`'^~:??`'^:'?:";
  if (word.find('\xCC') == std::string::npos) return word;
  // The mark of the combining character (U+0300 to U+0327: CC 80 to CC A7).
  const auto mark_of = [](unsigned char second) -> char {
    switch (second) {
      case 0x80: return '`';
      case 0x81: return '\'';
      case 0x82: return '^';
      case 0x83: return '~';
      case 0x88: return ':';
      case 0x8A: return 'o';
      case 0xA7: return ',';
      default: return 0;
    }
  };
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char mark =
        i + 2 < word.size() && word[i + 1] == '\xCC' ? mark_of(static_cast<unsigned char>(word[i + 2])) : 0;
    std::size_t k = mark == 0 ? std::string_view::npos : kBases.find(word[i]);
    while (k != std::string_view::npos && kMarks[k] != mark) k = kBases.find(word[i], k + 1);
    if (k == std::string_view::npos) {
      out += word[i];
      continue;
    }
    const unsigned cp = 0xC0 + static_cast<unsigned>(k);
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
    i += 2;
  }
  return out;
}

// The number in attribute name="..." of the tag text, or 0.
double Attribute(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n');
    const std::size_t quote = at + name.size() + 1;
    if (starts && quote < tag.size() && tag[at + name.size()] == '=' && tag[quote] == '"') {
      return std::strtod(std::string(tag.substr(quote + 1, 32)).c_str(), nullptr);
    }
    at += name.size();
  }
  return 0;
}

// The text of attribute name="..." of the tag, entities decoded, or "".
std::string TextAttribute(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return "";
  const std::size_t start = at + key.size();
  const std::size_t end = tag.find('"', start);
  if (end == std::string_view::npos) return "";
  return CollapseSpace(DecodeEntities(tag.substr(start, end - start)));
}

PdfBox BoxOf(std::string_view tag) {
  return {Attribute(tag, "xMin"), Attribute(tag, "yMin"), Attribute(tag, "xMax"), Attribute(tag, "yMax")};
}

}  // namespace

PdfBoxes ParsePdfBoxes(std::string_view xhtml) {
  PdfBoxes out;
  std::size_t at = 0;
  while ((at = xhtml.find('<', at)) != std::string_view::npos) {
    const std::size_t end = xhtml.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = xhtml.substr(at + 1, end - at - 1);
    const std::string_view name = tag.substr(0, tag.find_first_of(" \t\n/"));
    at = end + 1;
    if (name == "title") {
      const std::size_t close = xhtml.find("</title>", at);
      if (close != std::string_view::npos) out.meta_title = CollapseSpace(DecodeEntities(xhtml.substr(at, close - at)));
    } else if (name == "meta") {
      const std::string field = TextAttribute(tag, "name");
      std::string* into = field == "Author"         ? &out.meta_author
                          : field == "CreationDate" ? &out.meta_created
                          : field == "ModDate"      ? &out.meta_modified
                                                    : nullptr;
      if (into != nullptr) *into = TextAttribute(tag, "content");
    } else if (name == "page") {
      out.pages.push_back({Attribute(tag, "width"), Attribute(tag, "height"), {}});
    } else if (name == "block" && !out.pages.empty()) {
      out.pages.back().blocks.push_back({BoxOf(tag), {}});
    } else if (name == "line" && !out.pages.empty() && !out.pages.back().blocks.empty()) {
      out.pages.back().blocks.back().lines.push_back({BoxOf(tag), {}});
    } else if (name == "word" && !out.pages.empty() && !out.pages.back().blocks.empty() &&
               !out.pages.back().blocks.back().lines.empty()) {
      const std::size_t close = xhtml.find("</word>", at);
      if (close == std::string_view::npos) break;
      out.pages.back().blocks.back().lines.back().words.push_back(
          {BoxOf(tag), ComposeAccents(DecodeEntities(xhtml.substr(at, close - at)))});
      at = close + 7;
    }
  }
  return out;
}

namespace {

// ---- Text of lines ----

bool IsHanLead(unsigned char lead) { return (lead >= 0xE3 && lead <= 0xE9) || lead == 0xEF; }

// Han, kana, CJK punctuation and the full-width forms (U+2E80..U+9FFF,
// U+FF00..) are written without spaces between them.
bool EndsWithHan(std::string_view s) {
  return s.size() >= 3 && IsHanLead(static_cast<unsigned char>(s[s.size() - 3]));
}
bool StartsWithHan(std::string_view s) {
  return s.size() >= 3 && IsHanLead(static_cast<unsigned char>(s[0]));
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsLower(c) || IsUpper(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }

// Han next to a Latin letter, a digit, a per cent sign or a curly quote:
// Chinese is written "本月18日", "90%以上", “活”起来;
// the gap that word processors and xeCJK set there is not the writer's.
// A number cut by a line end between Han ("超过1" and "5万人次").
bool NumberBetweenHan(std::string_view before, std::string_view after) {
  while (!before.empty() && IsDigit(before.back())) before.remove_suffix(1);
  while (!after.empty() && IsDigit(after.front())) after.remove_prefix(1);
  return EndsWithHan(before) && StartsWithHan(after);
}

bool HanMeetsAlnum(std::string_view before, std::string_view after) {
  const auto alnum = [](char c) { return IsAlnum(c) || c == '%'; };
  // Curly quotes (U+2018, U+2019, U+201C, U+201D) as Chinese sets them.
  const auto quote = [](std::string_view s) {
    return s.size() >= 3 && s[0] == '\xE2' && s[1] == '\x80' &&
           (s[2] == '\x98' || s[2] == '\x99' || s[2] == '\x9C' || s[2] == '\x9D');
  };
  return (EndsWithHan(before) && !after.empty() && (alnum(after.front()) || quote(after))) ||
         (StartsWithHan(after) && !before.empty() &&
          (alnum(before.back()) || (before.size() >= 3 && quote(before.substr(before.size() - 3)))));
}

double Height(const PdfBox& b) { return b.y1 - b.y0; }
double Width(const PdfBox& b) { return b.x1 - b.x0; }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// The size of a line's text: the median height of its words.
double LineSize(const PdfLine& line) {
  std::vector<double> heights;
  for (const PdfWord& w : line.words) heights.push_back(Height(w.box));
  return Median(heights);
}

// A footnote marker: digits (or *, a dagger) set smaller than the line's
// text and raised above its baseline.
bool IsMarkerText(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text) {
    if (!(c >= '0' && c <= '9') && c != '*') return false;
  }
  return true;
}

double Baseline(const PdfLine& line) {
  std::vector<double> bottoms;
  for (const PdfWord& w : line.words) bottoms.push_back(w.box.y1);
  return Median(bottoms);
}

bool IsMarker(const PdfWord& word, double size, double baseline) {
  return IsMarkerText(word.text) && Height(word.box) < 0.85 * size && word.box.y1 < baseline - 0.15 * size;
}

// What a document says about its own hyphens: the words its lines hold
// away from a line end (lower case, ASCII letters and hyphens), those of
// them written in lower case, and the first and last parts of the
// compounds among them ("long" and "term" of "long-term").
struct HyphenEvidence {
  std::set<std::string> words, lower_words, heads, tails;
};

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The letters and hyphens of word, the punctuation around it left off.
std::string_view Bare(std::string_view word) {
  while (!word.empty() && !IsLetter(word.front())) word.remove_prefix(1);
  while (!word.empty() && !IsLetter(word.back())) word.remove_suffix(1);
  for (char c : word) {
    if (!IsLetter(c) && c != '-') return "";
  }
  return word;
}

void AddEvidence(std::string_view word, HyphenEvidence* evidence) {
  const std::string bare = LowerAscii(Bare(word));
  if (bare.empty()) return;
  evidence->words.insert(bare);
  if (const std::string_view written = Bare(word); IsLower(written.front())) evidence->lower_words.insert(bare);
  const std::size_t first = bare.find('-'), last = bare.rfind('-');
  if (first == std::string::npos) return;
  evidence->heads.insert(bare.substr(0, first));
  evidence->tails.insert(bare.substr(last + 1));
}

// Words English and German glue on solidly, never or seldom with a
// hyphen of the writer's: function words and prefixes as a compound's
// first part ("an-other", "with-out", "wie-der"), function words and
// suffixes as its last ("some-one", "help-less", "bei-den"). A space
// before and after each.
constexpr std::string_view kSolidHeads =
    " any every some for her him his into off our out over per the them there this under what when where which"
    " who whom with your can how here after down through may fore mean never none other more not pre pro con dis"
    " mis bei wie der die das den dem des ein und aus auf mit vor unter zum zur nach hin ver ent ";
constexpr std::string_view kSolidTails =
    " out self one ever where what how way body thing times time ward wards side less ness ful ship hood dom wise"
    " man men der den dem des ung heit keit ages hand ";

// First parts writers join to a word with a hyphen, before a noun or a
// participle ("long-term", "well-known", "high-quality", "two-year"), and
// after which a hyphenation dictionary seldom breaks a longer word.
constexpr std::string_view kCompoundHeads =
    " well ill long short high low full half self cross far all old one two three four five six seven eight nine"
    " ten eleven twelve fifteen eighteen twenty thirty forty fifty hundred year ";

bool Listed(std::string_view list, const std::string& word) {
  return list.find(" " + word + " ") != std::string_view::npos;
}

// Whether the hyphen of head ending a line, before tail opening the next,
// is the writer's ("long-" "term", "low-" "interest") rather than a
// typesetter's ("hos-" "pital", "be-" "come"). Kept when head is already a
// compound or tail goes on with a hyphen of its own ("up-" "to-date"), or
// the document holds the word with its hyphen; joined when it holds the
// word whole. Otherwise kept when the document holds another compound of
// the same first part ("short-term" beside "short-" "lived") or last part
// ("long-term" beside "short-" "term"), or holds both parts as words of
// their own, the last as written here, in lower case (a German noun's
// part is not: "Regierung" says nothing of "Bundes-" "regierung"), and
// neither is a word glued on solidly (nor, for the other compounds, the
// part they share: "pre-war" says nothing of "pre-" "sented"). Parts of
// one or two letters, and last parts of three, are left out of the
// evidence: "re-", "co-" and "-day" hyphenate a few words and are typeset
// in many. On the English pages of the development set, broken at every
// point a hyphenation dictionary allows, this gets some 14 of 1,000
// line-end hyphens wrong, where the document's own compounds alone got 25
// (mostly writers' compounds whose parts the page never uses apart:
// "third-party", "co-founder"). A first part writers join with a hyphen
// ("long-", "well-", "two-": kCompoundHeads) before a lower-case last part
// of four letters or more keeps it too, evidence or not: on the English
// pages of bench/pdf_hyphens_bench.py that took wrong results from 14.5 to
// 12.3 in 1,000. A document that
// says nothing either way gets the word joined: typesetters hyphenate far
// more words than writers break at their own hyphens.
bool KeepsLineEndHyphen(std::string_view head, std::string_view tail, bool tail_goes_on,
                        const HyphenEvidence* evidence) {
  if (head.find('-') != std::string_view::npos || tail_goes_on) return true;
  if (evidence == nullptr) return false;
  const std::string h = LowerAscii(head), t = LowerAscii(tail);
  if (evidence->words.count(h + "-" + t)) return true;
  if (evidence->words.count(h + t)) return false;
  if (h.size() >= 3 && evidence->heads.count(h) && !Listed(kSolidHeads, h)) return true;
  if (t.size() >= 4 && evidence->tails.count(t) && !Listed(kSolidTails, t)) return true;
  if (t.size() >= 4 && Listed(kCompoundHeads, h) && !Listed(kSolidTails, t) && IsLower(tail.front())) return true;
  return h.size() >= 3 && t.size() >= 3 && evidence->words.count(h) && evidence->lower_words.count(t) &&
         !Listed(kSolidHeads, h) && !Listed(kSolidTails, t);
}

// Whether piece opens with a conjunction that a compound cut short goes on
// to ("pre- and post-war", "Ein- und Ausgang"): the hyphen and the space
// after it are the writer's.
bool OpensWithConjunction(std::string_view piece) {
  std::size_t n = 0;
  while (n < piece.size() && IsLower(piece[n])) ++n;
  if (n == 0 || (n < piece.size() && (IsLetter(piece[n]) || piece[n] == '-'))) return false;
  return Listed(" and und oder bzw sowie ", std::string(piece.substr(0, n)));
}

// Appends piece to text: without a space between Han, without the hyphen
// of a word broken at a line end unless KeepsLineEndHyphen (kept, then,
// without a space), with one space otherwise.
void AppendJoined(std::string* text, std::string_view piece, const HyphenEvidence* evidence = nullptr) {
  if (piece.empty()) return;
  if (text->empty()) {
    *text = piece;
    return;
  }
  const std::size_t n = text->size();
  if (n >= 2 && text->back() == '-' && IsLetter((*text)[n - 2]) && IsLower(piece[0]) &&
      !OpensWithConjunction(piece)) {
    const std::size_t space = text->find_last_of(' ');
    const std::size_t word_from = space == std::string::npos ? 0 : space + 1;
    std::string_view head = std::string_view(*text).substr(word_from, n - 1 - word_from);
    while (!head.empty() && !IsLetter(head.front())) head.remove_prefix(1);
    std::size_t tail_size = 0;
    while (tail_size < piece.size() && IsLetter(piece[tail_size])) ++tail_size;
    const bool goes_on = tail_size + 1 < piece.size() && piece[tail_size] == '-' && IsLetter(piece[tail_size + 1]);
    if (!KeepsLineEndHyphen(head, piece.substr(0, tail_size), goes_on, evidence)) text->pop_back();
    *text += piece;
    return;
  }
  // A capitalised word after a hyphen that ends a lower-case word is a
  // compound's next part ("Corona-" "Krise", "Anglo-" "Saxon"), unless the
  // document writes the two as one word elsewhere ("WordPress", which TeX
  // breaks "Word-" "Press").
  if (n >= 2 && text->back() == '-' && IsLower((*text)[n - 2]) && piece.size() >= 2 && IsUpper(piece[0]) &&
      IsLower(piece[1])) {
    if (evidence != nullptr) {
      const std::size_t space = text->find_last_of(' ');
      std::string_view head = std::string_view(*text).substr(space == std::string::npos ? 0 : space + 1);
      head.remove_suffix(1);
      while (!head.empty() && !IsLetter(head.front())) head.remove_prefix(1);
      std::size_t tail_size = 0;
      while (tail_size < piece.size() && IsLetter(piece[tail_size])) ++tail_size;
      const std::string h = LowerAscii(head), t = LowerAscii(piece.substr(0, tail_size));
      if (evidence->words.count(h + t) && !evidence->words.count(h + "-" + t)) text->pop_back();
    }
    *text += piece;
    return;
  }
  if ((EndsWithHan(*text) && StartsWithHan(piece)) || HanMeetsAlnum(*text, piece) ||
      NumberBetweenHan(*text, piece)) {
    *text += piece;
    return;
  }
  *text += ' ';
  *text += piece;
}

// The words of line, footnote markers left out. With spaced_han, a gap
// between Han as wide as a space (a fifth of an em and more) is kept as
// one: a headline's two parts ("老城运河步道全线贯通 沿岸居民...").
std::string LineText(const PdfLine& line, bool spaced_han = false) {
  const double size = LineSize(line);
  const double baseline = Baseline(line);
  std::string text;
  double right = 0;
  for (const PdfWord& w : line.words) {
    if (line.words.size() > 1 && IsMarker(w, size, baseline)) continue;
    // Words of one line: Han beside Han, or beside a Latin word or a
    // number, without a space (the gap there is the typesetter's), others
    // with one.
    const bool han = EndsWithHan(text) && StartsWithHan(w.text);
    if (!text.empty() && (!(han || HanMeetsAlnum(text, w.text)) ||
                          (spaced_han && han && w.box.x0 - right > 0.15 * Height(w.box)))) {
      text += ' ';
    }
    text += w.text;
    right = w.box.x1;
  }
  return CollapseSpace(text);
}

// ---- Furniture ----

// A line's text with its digit runs made one '#', so "Page 3" and "Page 4"
// are the same line.
std::string FurnitureKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (key.empty() || key.back() != '#') key += '#';
    } else {
      key += c;
    }
  }
  return key;
}

bool EndsSentence(std::string_view text);

// A page number by its shape: "7", "- 7 -", "Page 7", "Page 7 of 9",
// "7 / 9", "第 7 页", "第 7 页 共 9 页" (keys of FurnitureKey, digits as '#').
bool IsPageNumberKey(std::string_view key) {
  std::string bare;
  for (char c : key) {
    if (c != ' ' && c != '-' && c != '|') bare += c;
  }
  for (std::string_view dash : {"\xE2\x80\x93", "\xE2\x80\x94"}) {
    for (std::size_t at; (at = bare.find(dash)) != std::string::npos;) bare.erase(at, dash.size());
  }
  for (std::string_view shape : {"#", "Page#", "page#", "PAGE#", "Page#of#", "#of#", "#/#",
                                 "\xE7\xAC\xAC#\xE9\xA1\xB5",  // 第#页
                                 "\xE7\xAC\xAC#\xE9\xA1\xB5\xE5\x85\xB1#\xE9\xA1\xB5"}) {  // 第#页共#页
    if (bare == shape) return true;
  }
  return false;
}

// The lines (block, line) of the top (or bottom) row of page, when one of
// them, at the row's left or right end, is the page's own number alone, and the
// row stands apart from the text by a line's height or more: a running
// header or footer ("1 Introduction ... 2") on one page of a document too
// short for it to repeat. Empty otherwise.
std::vector<std::pair<std::size_t, std::size_t>> NumberedEdgeRow(const PdfPage& page, std::size_t number,
                                                                  double body_size, bool top) {
  std::vector<std::pair<std::size_t, std::size_t>> row;
  const PdfLine* edge = nullptr;
  for (const PdfBlock& block : page.blocks) {
    for (const PdfLine& line : block.lines) {
      if (edge == nullptr || (top ? line.box.y0 < edge->box.y0 : line.box.y1 > edge->box.y1)) edge = &line;
    }
  }
  if (edge == nullptr) return {};
  const double middle = (edge->box.y0 + edge->box.y1) / 2;
  double x0 = 1e300, x1 = -1e300, inner = top ? -1e300 : 1e300, beyond = top ? 1e300 : -1e300;
  std::string_view left, right;
  for (std::size_t b = 0; b < page.blocks.size(); ++b) {
    for (std::size_t l = 0; l < page.blocks[b].lines.size(); ++l) {
      const PdfLine& line = page.blocks[b].lines[l];
      const double centre = (line.box.y0 + line.box.y1) / 2;
      if (centre >= edge->box.y0 && centre <= edge->box.y1) {
        row.push_back({b, l});
        inner = top ? std::max(inner, line.box.y1) : std::min(inner, line.box.y0);
        // A line of the number alone: a note opening with its number is no
        // page's.
        const std::string_view alone = line.words.size() == 1 ? std::string_view(line.words.front().text) : "";
        if (line.box.x0 < x0) x0 = line.box.x0, left = alone;
        if (line.box.x1 > x1) x1 = line.box.x1, right = alone;
      } else if (top ? centre > middle : centre < middle) {
        beyond = top ? std::min(beyond, line.box.y0) : std::max(beyond, line.box.y1);
      }
    }
  }
  const std::string n = std::to_string(number);
  const double apart = top ? beyond - inner : inner - beyond;
  if ((left != n && right != n) || apart < body_size || row.size() == 1) return {};
  return row;
}

// The two highest (and lowest) lines of a page may be a header (footer).
constexpr std::size_t kEdgeLines = 2;

// The pages without their furniture: lines whose text (digits aside) is
// among the highest, or among the lowest, lines of most pages. Blocks left
// without lines are dropped; *lines counts the lines left out.
std::vector<PdfPage> WithoutFurniture(const std::vector<PdfPage>& pages, int* lines) {
  *lines = 0;
  struct At {
    std::size_t block, line;
    std::string key;
  };
  std::vector<std::vector<At>> candidates(pages.size() * 2);
  std::vector<std::optional<At>> ends(pages.size() * 2);  // each page's highest and lowest line
  std::map<std::pair<int, std::string>, std::set<std::size_t>> pages_of;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::vector<std::pair<std::size_t, std::size_t>> all;
    for (std::size_t b = 0; b < pages[p].blocks.size(); ++b) {
      for (std::size_t l = 0; l < pages[p].blocks[b].lines.size(); ++l) all.push_back({b, l});
    }
    const auto top = [&](const std::pair<std::size_t, std::size_t>& at) {
      return pages[p].blocks[at.first].lines[at.second].box.y0;
    };
    std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) { return top(a) < top(b); });
    if (!all.empty()) {
      for (int edge = 0; edge < 2; ++edge) {
        const auto [b, l] = edge == 0 ? all.front() : all.back();
        ends[p * 2 + edge] = {b, l, FurnitureKey(LineText(pages[p].blocks[b].lines[l]))};
      }
    }
    for (int edge = 0; edge < 2; ++edge) {
      for (std::size_t k = 0; k < kEdgeLines && k < all.size(); ++k) {
        const auto [b, l] = edge == 0 ? all[k] : all[all.size() - 1 - k];
        if (edge == 1 && all.size() - 1 - k < kEdgeLines) continue;  // a top line already
        std::string key = FurnitureKey(LineText(pages[p].blocks[b].lines[l]));
        if (key.empty()) continue;
        candidates[p * 2 + edge].push_back({b, l, key});
        pages_of[{edge, key}].insert(p);
      }
    }
  }
  // Most pages: more than half of them, and at least two.
  const std::size_t needed = std::max<std::size_t>(2, pages.size() / 2 + 1);
  // A header that only the pages after the first carry (LaTeX's title page
  // has none), or the header of a document of one page, repeats too seldom:
  // there the top line is one when it is set smaller than the body, is no
  // sentence, and stands well apart from the line under it.
  std::vector<double> sizes;
  for (const PdfPage& page : pages) {
    for (const PdfBlock& block : page.blocks) {
      for (const PdfLine& line : block.lines) sizes.push_back(LineSize(line));
    }
  }
  const double body_size = Median(sizes);
  const auto lone_header = [&](std::size_t p) {
    if (p == 0 && pages.size() > 1) return false;
    const PdfLine* top = nullptr;
    const PdfLine* next = nullptr;
    for (const PdfBlock& block : pages[p].blocks) {
      for (const PdfLine& line : block.lines) {
        if (top == nullptr || line.box.y0 < top->box.y0) {
          next = top;
          top = &line;
        } else if (next == nullptr || line.box.y0 < next->box.y0) {
          next = &line;
        }
      }
    }
    return top != nullptr && next != nullptr && LineSize(*top) < 0.95 * body_size &&
           !EndsSentence(LineText(*top)) && next->box.y0 - top->box.y1 > body_size;
  };
  std::vector<PdfPage> out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::set<std::pair<std::size_t, std::size_t>> drop;
    for (int edge = 0; edge < 2; ++edge) {
      for (const At& at : candidates[p * 2 + edge]) {
        if (pages_of[{edge, at.key}].size() >= needed) drop.insert({at.block, at.line});
      }
    }
    if (pages.size() <= 3 && lone_header(p) && !candidates[p * 2].empty()) {
      drop.insert({candidates[p * 2].front().block, candidates[p * 2].front().line});
    }
    // A page number at the very foot (or top) of a page, though the other
    // pages number theirs another way (a title page's bare "1").
    for (int edge = 0; edge < 2; ++edge) {
      const std::optional<At>& at = ends[p * 2 + edge];
      if (at && IsPageNumberKey(at->key)) drop.insert({at->block, at->line});
    }
    for (bool top : {true, false}) {
      for (const auto& at : NumberedEdgeRow(pages[p], p + 1, body_size, top)) drop.insert(at);
    }
    *lines += static_cast<int>(drop.size());
    PdfPage page{pages[p].width, pages[p].height, {}};
    for (std::size_t b = 0; b < pages[p].blocks.size(); ++b) {
      PdfBlock block{pages[p].blocks[b].box, {}};
      for (std::size_t l = 0; l < pages[p].blocks[b].lines.size(); ++l) {
        if (!drop.count({b, l})) block.lines.push_back(pages[p].blocks[b].lines[l]);
      }
      if (block.lines.empty()) continue;
      if (block.lines.size() != pages[p].blocks[b].lines.size()) {
        block.box = block.lines.front().box;
        for (const PdfLine& line : block.lines) {
          block.box.x0 = std::min(block.box.x0, line.box.x0);
          block.box.y0 = std::min(block.box.y0, line.box.y0);
          block.box.x1 = std::max(block.box.x1, line.box.x1);
          block.box.y1 = std::max(block.box.y1, line.box.y1);
        }
      }
      page.blocks.push_back(std::move(block));
    }
    out.push_back(std::move(page));
  }
  return out;
}

// ---- Columns pdftotext ran together ----

PdfBox Around(const PdfBox& a, const PdfBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PdfLine LineOf(std::vector<PdfWord> words) {
  PdfLine line{words.front().box, std::move(words)};
  for (const PdfWord& w : line.words) line.box = Around(line.box, w.box);
  return line;
}

// The gap of line (its words in order of x) that may be a gutter: the
// widest, reaching into middle +- slack and half as wide again as any
// other, so that a line of evenly spaced words has none. word is the index
// of the word right of it, 0 when there is none.
struct Gap {
  double from = 0, to = 0;
  std::size_t word = 0;
};
Gap GapNear(const PdfLine& line, double middle, double slack) {
  Gap widest;
  double second = 0;
  const double size = LineSize(line);
  for (std::size_t w = 1; w < line.words.size(); ++w) {
    // A full-width stop or comma (U+3000.., U+FF00..) is set in the left
    // half of its box: the other half may be gutter.
    const std::string_view before = line.words[w - 1].text;
    const bool stop = before.size() >= 3 && (before.substr(before.size() - 3, 2) == "\xE3\x80" ||
                                             before.substr(before.size() - 3, 2) == "\xEF\xBC");
    const double from = line.words[w - 1].box.x1 - (stop ? 0.5 * size : 0), to = line.words[w].box.x0;
    if (widest.word == 0 || to - from > widest.to - widest.from) {
      if (widest.word != 0) second = widest.to - widest.from;
      widest = {from, to, w};
    } else {
      second = std::max(second, to - from);
    }
  }
  if (widest.word == 0 || widest.to < middle - slack || widest.from > middle + slack ||
      widest.to - widest.from < 1.5 * second) {
    return {};
  }
  return widest;
}

// Whether a page has two or more blocks wholly in each half: a page of two
// columns, where a line across the middle with a gap there is two lines.
bool HasTwoColumns(const std::vector<PdfBlock>& blocks, double middle, double slack) {
  int in_left = 0, in_right = 0;
  for (const PdfBlock& block : blocks) {
    if (block.box.x1 <= middle + slack) ++in_left;
    if (block.box.x0 >= middle - slack) ++in_right;
  }
  return in_left >= 2 && in_right >= 2;
}

// Appends block to out, split into its left and right columns when
// pdftotext ran two columns' lines together across the gutter (it does
// when their baselines line up, as on Chinese pages of two columns, or a
// footnote's line with the other column's): its lines lie in one half or
// the other, or cross the middle at a gap, with two or more lines across
// it or in one column (one will do on a page of two columns), and the gaps
// share a stripe over a third of the
// text's height wide (a full-width stop at a line's end may reach into the
// gutter, so the stripe need not hold the middle itself).
void AppendSplitAtGutter(const PdfBlock& original, double middle, double slack, bool two_columns,
                         std::vector<PdfBlock>* out) {
  // The words of such a line may come right column first.
  PdfBlock block = original;
  for (PdfLine& line : block.lines) {
    std::stable_sort(line.words.begin(), line.words.end(),
                     [](const PdfWord& a, const PdfWord& b) { return a.box.x0 < b.box.x0; });
  }
  std::vector<std::size_t> cut(block.lines.size(), 0);
  std::vector<std::size_t> unclear;  // lines across without a gap of their own
  double from = -1e300, to = 1e300;
  int across = 0, in_left = 0, in_right = 0;
  for (std::size_t l = 0; l < block.lines.size(); ++l) {
    const PdfLine& line = block.lines[l];
    if (line.box.x1 <= middle + slack) {
      ++in_left;
      continue;
    }
    if (line.box.x0 >= middle - slack) {
      ++in_right;
      continue;
    }
    const Gap gap = GapNear(line, middle, slack);
    if (gap.word == 0) {
      unclear.push_back(l);
      continue;
    }
    from = std::max(from, gap.from);
    to = std::min(to, gap.to);
    if (to - from < 0.35 * LineSize(line)) {
      out->push_back(original);
      return;
    }
    cut[l] = gap.word;
    ++across;
  }
  // A line whose gutter is no wider than the gaps between its words (a
  // footnote's last word reaching into it) is cut where no word crosses
  // the stripe the other lines leave.
  for (std::size_t l : unclear) {
    const std::vector<PdfWord>& words = block.lines[l].words;
    for (std::size_t w = 1; across > 0 && w < words.size() && cut[l] == 0; ++w) {
      if (words[w - 1].box.x1 <= to && words[w].box.x0 >= from) cut[l] = w;
    }
    if (cut[l] == 0) {
      out->push_back(original);
      return;
    }
  }
  // With a single line across or in one column, the rest in the other,
  // that line (or its part on that side) must be a note's smaller text
  // beside the other column's.
  const auto note_beside_column = [&] {
    const bool left_few = in_left < in_right;
    std::vector<double> sizes;
    std::vector<double> few;
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
      const std::vector<PdfWord>& words = block.lines[l].words;
      if (cut[l] != 0) {
        const auto at = words.begin() + static_cast<std::ptrdiff_t>(cut[l]);
        few.push_back(LineSize(left_few ? LineOf({words.begin(), at}) : LineOf({at, words.end()})));
      } else if ((block.lines[l].box.x1 <= middle + slack) == left_few) {
        few.push_back(LineSize(block.lines[l]));
      } else {
        sizes.push_back(LineSize(block.lines[l]));
      }
    }
    const double body = Median(sizes);
    return std::all_of(few.begin(), few.end(), [&](double size) { return size < 0.85 * body; });
  };
  // (On a page of two columns, a block whose lines each keep to one half,
  // as headings at the foot of one column and the top of the next, is two.)
  const bool enough = across + std::min(in_left, in_right) >= 2 || (two_columns && (across > 0 || unclear.empty())) ||
                      (across + std::min(in_left, in_right) == 1 && std::max(in_left, in_right) >= 2 &&
                       note_beside_column());
  if (!enough || across + in_left == 0 || across + in_right == 0) {
    out->push_back(original);
    return;
  }
  PdfBlock left, right;
  for (std::size_t l = 0; l < block.lines.size(); ++l) {
    const PdfLine& line = block.lines[l];
    if (cut[l] == 0) {
      (line.box.x1 <= middle + slack ? left : right).lines.push_back(line);
      continue;
    }
    left.lines.push_back(LineOf({line.words.begin(), line.words.begin() + static_cast<std::ptrdiff_t>(cut[l])}));
    right.lines.push_back(LineOf({line.words.begin() + static_cast<std::ptrdiff_t>(cut[l]), line.words.end()}));
  }
  for (PdfBlock* part : {&left, &right}) {
    part->box = part->lines.front().box;
    for (const PdfLine& line : part->lines) part->box = Around(part->box, line.box);
    out->push_back(std::move(*part));
  }
}

// Splits the blocks of one line that cross the middle of a page at a gap
// there, when their gaps share a stripe as above and three or more do or
// the page has blocks of two columns besides: with lines set far apart
// (Chinese documents often are) pdftotext makes every line a block, and
// runs the two columns' lines together.
void SplitLinesAtGutter(double middle, double slack, std::vector<PdfBlock>* blocks) {
  std::vector<std::pair<std::size_t, std::size_t>> cuts;  // block, word
  double from = -1e300, to = 1e300;
  std::vector<double> sizes;
  for (std::size_t b = 0; b < blocks->size(); ++b) {
    PdfBlock& block = (*blocks)[b];
    if (block.lines.size() != 1) continue;
    PdfLine& line = block.lines.front();
    if (line.box.x0 >= middle - slack || line.box.x1 <= middle + slack) continue;
    std::stable_sort(line.words.begin(), line.words.end(),
                     [](const PdfWord& x, const PdfWord& y) { return x.box.x0 < y.box.x0; });
    const Gap gap = GapNear(line, middle, slack);
    if (gap.word == 0) continue;
    from = std::max(from, gap.from);
    to = std::min(to, gap.to);
    sizes.push_back(LineSize(line));
    cuts.push_back({b, gap.word});
  }
  const bool two_columns = HasTwoColumns(*blocks, middle, slack);
  if (cuts.empty() || (cuts.size() < 3 && !two_columns) || to - from < 0.35 * Median(sizes)) return;
  std::vector<PdfBlock> out;
  std::size_t next = 0;
  for (std::size_t b = 0; b < blocks->size(); ++b) {
    if (next < cuts.size() && cuts[next].first == b) {
      const std::vector<PdfWord>& words = (*blocks)[b].lines.front().words;
      const auto at = words.begin() + static_cast<std::ptrdiff_t>(cuts[next++].second);
      for (PdfLine line : {LineOf({words.begin(), at}), LineOf({at, words.end()})}) {
        const PdfBox box = line.box;
        out.push_back({box, {std::move(line)}});
      }
    } else {
      out.push_back(std::move((*blocks)[b]));
    }
  }
  *blocks = std::move(out);
}

std::vector<PdfPage> SplitAtGutters(const std::vector<PdfPage>& pages) {
  std::vector<PdfPage> out;
  for (const PdfPage& page : pages) {
    PdfPage split{page.width, page.height, {}};
    const bool two_columns = HasTwoColumns(page.blocks, page.width / 2, page.width * 0.02);
    for (const PdfBlock& block : page.blocks) {
      AppendSplitAtGutter(block, page.width / 2, page.width * 0.02, two_columns, &split.blocks);
    }
    SplitLinesAtGutter(page.width / 2, page.width * 0.02, &split.blocks);
    out.push_back(std::move(split));
  }
  return out;
}

// ---- Footnote markers and notes pdftotext set apart or ran in ----

// pdftotext puts a marker (or a line) it sets apart within a few places of
// the line (or block) it belongs to; looking no further keeps a page of
// bare numbers (a table's) linear.
constexpr std::size_t kNearby = 8;

// Whether a marker's box lies within line, smaller and raised.
bool RaisedIn(const PdfBox& mark, const PdfLine& line) {
  const double size = LineSize(line);
  return mark.x0 >= line.box.x0 - size && mark.x1 <= line.box.x1 + size && mark.y0 < line.box.y1 &&
         mark.y1 > line.box.y0 && Height(mark) < 0.85 * size && mark.y1 < Baseline(line) - 0.15 * size;
}

// The line of block that line l, nothing but a footnote marker that
// pdftotext gave a line of its own, is raised within (a nearby one), or
// npos when l is no such line. pdftotext does so when the marker is the
// only thing on its baseline, as in Chinese set without spaces, and puts
// it before or after the line it belongs to.
std::size_t LineOfLoneMarker(const PdfBlock& block, std::size_t l) {
  const PdfLine& line = block.lines[l];
  if (line.words.empty()) return std::string::npos;
  for (const PdfWord& w : line.words) {
    if (!IsMarkerText(w.text)) return std::string::npos;
  }
  const std::size_t from = l > kNearby ? l - kNearby : 0;
  const std::size_t to = std::min(block.lines.size(), l + kNearby + 1);
  for (std::size_t o = from; o < to; ++o) {
    const PdfLine& other = block.lines[o];
    if (o == l || other.words.empty()) continue;
    if (RaisedIn(line.box, other)) return o;
  }
  return std::string::npos;
}

// Whether block, a line alone, goes on the first line of next: on the
// same line, right before it, and not
// across the middle of the page (the gutter). pdftotext sets a note's
// number or a heading's apart from the text when their baselines differ,
// and may give the two in either order.
bool SameLineBefore(const PdfBlock& block, const PdfBlock& next, double middle) {
  if (block.lines.size() != 1 || next.lines.empty()) return false;
  const PdfBox& before = block.box;
  const PdfBox& first = next.lines.front().box;
  const double size = LineSize(next.lines.front());
  const double overlap = std::min(before.y1, first.y1) - std::max(before.y0, first.y0);
  const bool marker = block.lines.front().words.size() == 1 && IsMarkerText(block.lines.front().words.front().text);
  return (marker || next.lines.size() == 1) && overlap > 0.5 * std::min(Height(before), Height(first)) &&
         first.x0 - before.x1 > -0.2 * size && first.x0 - before.x1 < 1.5 * size &&
         !(before.x1 < middle && first.x0 > middle);
}

std::vector<PdfPage> WithoutLoneMarkers(std::vector<PdfPage> pages) {
  for (PdfPage& page : pages) {
    // A line set apart goes into the block it starts.
    // A line set apart goes into the block it starts: the next one, or
    // for a marker alone (pdftotext may give it some blocks from its
    // note) one nearby.
    std::vector<bool> merged(page.blocks.size(), false);
    for (std::size_t b = 0; b < page.blocks.size(); ++b) {
      const PdfBlock& block = page.blocks[b];
      const bool marker = block.lines.size() == 1 && block.lines.front().words.size() == 1 &&
                          IsMarkerText(block.lines.front().words.front().text);
      const std::size_t from = marker && b > kNearby ? b - kNearby : marker ? 0 : b + 1;
      const std::size_t to = std::min(page.blocks.size(), marker ? b + kNearby + 1 : b + 2);
      for (std::size_t n = from; n < to && marker && !merged[b]; ++n) {
        // A marker pdftotext made a block of its own, raised inside a line.
        if (n == b || merged[n]) continue;
        for (const PdfLine& line : page.blocks[n].lines) {
          // (One at the line's start is its note's number: see below.)
          if (RaisedIn(block.box, line) && block.box.x1 > line.box.x0 + 0.2 * LineSize(line)) merged[b] = true;
        }
      }
      for (std::size_t n = from; n < to && !merged[b]; ++n) {
        if (n == b || merged[n] || !SameLineBefore(block, page.blocks[n], page.width / 2)) continue;
        PdfLine& first = page.blocks[n].lines.front();
        first.words.insert(first.words.begin(), block.lines.front().words.begin(), block.lines.front().words.end());
        first.box = Around(first.box, block.box);
        page.blocks[n].box = Around(page.blocks[n].box, block.box);
        merged[b] = true;
        break;
      }
    }
    std::vector<PdfBlock> blocks;
    for (std::size_t b = 0; b < page.blocks.size(); ++b) {
      if (!merged[b]) blocks.push_back(std::move(page.blocks[b]));
    }
    page.blocks = std::move(blocks);
    for (PdfBlock& block : page.blocks) {
      // A lone marker inside its line is left out; one at its start is a
      // note's own number, and opens the line.
      std::vector<bool> lone(block.lines.size(), false);
      for (std::size_t l = 0; l < block.lines.size(); ++l) {
        const std::size_t o = LineOfLoneMarker(block, l);
        if (o == std::string::npos) continue;
        lone[l] = true;
        PdfLine& owner = block.lines[o];
        if (block.lines[l].box.x1 <= owner.box.x0 + 0.2 * LineSize(owner)) {
          owner.words.insert(owner.words.begin(), block.lines[l].words.begin(), block.lines[l].words.end());
          owner.box = Around(owner.box, block.lines[l].box);
        }
      }
      std::vector<PdfLine> kept;
      for (std::size_t l = 0; l < block.lines.size(); ++l) {
        if (!lone[l]) kept.push_back(std::move(block.lines[l]));
      }
      block.lines = std::move(kept);
    }
  }
  return pages;
}

// Each block with a footnote run into its foot (the last lines, in the
// lower half of the page, in text clearly smaller than body_size, the first
// of them opening with a note's number) cut in two, so that the note is
// found as one and the column's last sentence runs on into the next column.
void SplitOffFootnotes(double body_size, std::vector<PdfPage>* pages) {
  for (PdfPage& page : *pages) {
    std::vector<PdfBlock> blocks;
    for (PdfBlock& block : page.blocks) {
      std::size_t from = block.lines.size();
      while (from > 0 && LineSize(block.lines[from - 1]) < 0.85 * body_size &&
             block.lines[from - 1].box.y0 >= 0.5 * page.height) {
        --from;
      }
      const auto opens_note = [&](const PdfLine& line) {
        return !line.words.empty() && !line.words.front().text.empty() &&
               (IsDigit(line.words.front().text.front()) || line.words.front().text.front() == '*');
      };
      while (from < block.lines.size() && !opens_note(block.lines[from])) ++from;
      if (from == 0 || from == block.lines.size()) {
        blocks.push_back(std::move(block));
        continue;
      }
      PdfBlock note{block.lines[from].box,
                    {block.lines.begin() + static_cast<std::ptrdiff_t>(from), block.lines.end()}};
      block.lines.resize(from);
      for (PdfBlock* part : {&block, &note}) {
        part->box = part->lines.front().box;
        for (const PdfLine& line : part->lines) part->box = Around(part->box, line.box);
      }
      blocks.push_back(std::move(block));
      blocks.push_back(std::move(note));
    }
    page.blocks = std::move(blocks);
  }
}

// ---- Tables ----

// Whether a line is short enough to be a table cell's rather than a line of
// running text, which fills its column (a third of the page at the least).
bool CellSized(const PdfLine& line, const PdfPage& page) { return Width(line.box) < 0.3 * page.width; }

bool SameBaseline(const PdfLine& a, const PdfLine& b) {
  return std::abs(a.box.y1 - b.box.y1) < 0.3 * std::min(LineSize(a), LineSize(b));
}

bool Overlap(const PdfBox& a, const PdfBox& b) { return a.x0 < b.x1 && b.x0 < a.x1; }

// The blocks of page with a table's cells made rows: pdftotext gives each
// cell a block (word processors), or each column of short cells one (TeX's
// tabular), and a page's order or its two-column reading would then read a
// table column by column, glued to the text around it. A row is two or more
// short lines side by side on one baseline, fewer than half of them ending a
// sentence; a table is two or more rows one under the other, a cell of each
// over a cell of the next. Each row becomes one block at the place of its
// table's first cell, its lines the cells from left to right.
void GatherTableRows(PdfPage* page) {
  std::vector<PdfBlock>& blocks = page->blocks;
  // Candidate cells: blocks whose lines are all short. A block of several
  // lines is a column of cells when each of its lines has another block's
  // line beside it on its baseline, and one cell (its text wrapped) when not.
  struct Cell {
    std::size_t block;
    std::vector<std::size_t> lines;  // of the block
    PdfLine line;                    // their words, as one line
    double baseline;                 // the first line's
  };
  std::vector<std::size_t> candidates;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (!blocks[b].lines.empty() &&
        std::all_of(blocks[b].lines.begin(), blocks[b].lines.end(),
                    [&](const PdfLine& line) { return CellSized(line, *page); })) {
      candidates.push_back(b);
    }
  }
  std::size_t candidate_lines = 0;
  for (std::size_t b : candidates) candidate_lines += blocks[b].lines.size();
  if (candidate_lines < 4) return;  // two rows of two cells at the least
  const auto partnered = [&](std::size_t b, const PdfLine& line) {
    return std::any_of(candidates.begin(), candidates.end(), [&](std::size_t o) {
      return o != b && std::any_of(blocks[o].lines.begin(), blocks[o].lines.end(), [&](const PdfLine& other) {
               return SameBaseline(line, other) && !Overlap(line.box, other.box);
             });
    });
  };
  std::vector<Cell> cells;
  for (std::size_t b : candidates) {
    const std::vector<PdfLine>& lines = blocks[b].lines;
    if (lines.size() > 1 && std::all_of(lines.begin(), lines.end(),
                                        [&](const PdfLine& line) { return partnered(b, line); })) {
      for (std::size_t l = 0; l < lines.size(); ++l) cells.push_back({b, {l}, lines[l], lines[l].box.y1});
      continue;
    }
    Cell cell{b, {}, lines.front(), lines.front().box.y1};
    for (std::size_t l = 0; l < lines.size(); ++l) {
      cell.lines.push_back(l);
      if (l == 0) continue;
      cell.line.words.insert(cell.line.words.end(), lines[l].words.begin(), lines[l].words.end());
      cell.line.box = Around(cell.line.box, lines[l].box);
    }
    cells.push_back(std::move(cell));
  }
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.baseline < b.baseline; });
  // On a page of two columns (its text blocks, short ones aside, lie in
  // one half or the other) a table sits in a column: a baseline's cells
  // are taken half by half, lest a short line of the other column (a
  // heading, a paragraph's last line) join the row.
  const double middle = page->width / 2, slack = page->width * 0.02;
  bool in_left = false, in_right = false;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (std::binary_search(candidates.begin(), candidates.end(), b)) continue;
    in_left = in_left || blocks[b].box.x1 <= middle + slack;
    in_right = in_right || blocks[b].box.x0 >= middle - slack;
  }
  const bool two_columns = in_left && in_right;
  std::vector<std::vector<Cell>> rows;
  const auto add_row = [&](std::vector<Cell> row) {
    std::sort(row.begin(), row.end(), [](const Cell& a, const Cell& b) { return a.line.box.x0 < b.line.box.x0; });
    // Cells side by side, each of its own block: pdftotext also cuts one
    // line of justified text at its wide gaps, within its block.
    bool apart = row.size() >= 2;
    int sentences = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
      for (std::size_t m = 0; m < k; ++m) {
        if (row[m].block == row[k].block || Overlap(row[m].line.box, row[k].line.box)) apart = false;
      }
      if (EndsSentence(LineText(row[k].line))) ++sentences;
    }
    if (apart && 2 * sentences < static_cast<int>(row.size())) rows.push_back(std::move(row));
  };
  for (std::size_t i = 0; i < cells.size();) {
    const double size = LineSize(blocks[cells[i].block].lines[cells[i].lines.front()]);
    std::size_t j = i + 1;
    while (j < cells.size() && cells[j].baseline - cells[i].baseline < 0.3 * size) ++j;
    std::vector<Cell> row(cells.begin() + static_cast<std::ptrdiff_t>(i),
                          cells.begin() + static_cast<std::ptrdiff_t>(j));
    if (!two_columns) {
      add_row(std::move(row));
    } else {
      std::vector<Cell> left, right;
      for (Cell& cell : row) {
        if (cell.line.box.x1 <= middle + slack) left.push_back(std::move(cell));
        else if (cell.line.box.x0 >= middle - slack) right.push_back(std::move(cell));
      }
      add_row(std::move(left));
      add_row(std::move(right));
    }
    i = j;
  }
  // A column's rows together, top to bottom.
  std::stable_sort(rows.begin(), rows.end(), [&](const std::vector<Cell>& a, const std::vector<Cell>& b) {
    return a.front().line.box.x0 < middle && b.front().line.box.x0 >= middle;
  });
  // Runs of rows close under each other, sharing a column.
  const auto under = [](const std::vector<Cell>& above, const std::vector<Cell>& row) {
    const double size = LineSize(above.front().line);
    double bottom = 0;
    for (const Cell& a : above) bottom = std::max(bottom, a.line.box.y1);
    if (row.front().line.box.y0 - bottom > 2.5 * size) return false;
    for (const Cell& a : above) {
      for (const Cell& b : row) {
        if (Overlap(a.line.box, b.line.box)) return true;
      }
    }
    return false;
  };
  std::vector<std::vector<bool>> in_row(blocks.size());
  std::vector<std::pair<std::size_t, std::vector<PdfBlock>>> tables;  // (first block, rows)
  for (std::size_t r = 0; r < rows.size();) {
    std::size_t s = r + 1;
    while (s < rows.size() && under(rows[s - 1], rows[s])) ++s;
    if (s - r >= 2) {
      std::size_t first = blocks.size();
      std::vector<PdfBlock> table;
      for (std::size_t k = r; k < s; ++k) {
        PdfBlock row{rows[k].front().line.box, {}, true};
        for (Cell& cell : rows[k]) {
          first = std::min(first, cell.block);
          in_row[cell.block].resize(blocks[cell.block].lines.size(), false);
          for (std::size_t l : cell.lines) in_row[cell.block][l] = true;
          row.box = Around(row.box, cell.line.box);
          row.lines.push_back(std::move(cell.line));
        }
        table.push_back(std::move(row));
      }
      tables.emplace_back(first, std::move(table));
    }
    r = s;
  }
  if (tables.empty()) return;
  // A block whose lines did not all join rows keeps those lines.
  std::vector<PdfBlock> out;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    for (auto& [first, table] : tables) {
      if (first == b) std::move(table.begin(), table.end(), std::back_inserter(out));
    }
    if (in_row[b].empty()) {
      out.push_back(std::move(blocks[b]));
      continue;
    }
    PdfBlock rest;
    for (std::size_t l = 0; l < blocks[b].lines.size(); ++l) {
      if (!in_row[b][l]) rest.lines.push_back(std::move(blocks[b].lines[l]));
    }
    if (!rest.lines.empty()) {
      rest.box = rest.lines.front().box;
      for (const PdfLine& line : rest.lines) rest.box = Around(rest.box, line.box);
      out.push_back(std::move(rest));
    }
  }
  blocks = std::move(out);
}

// The hyphen evidence of the pages: every word but those a line-end hyphen
// cuts: the head ending one line and the tail opening the next, which at
// the foot of a column or page may come after a page number or header
// (blocks of one line not opening in lower case) that wait with it. A
// block's first word in lower case and without a hyphen is left out too:
// pdftotext's order of blocks is not always the reading order, and such a
// word is most often a tail ("ing" of "keep-" "ing").
HyphenEvidence HyphenEvidenceOf(const std::vector<PdfPage>& pages) {
  HyphenEvidence evidence;
  bool cut = false;
  for (const PdfPage& page : pages) {
    for (const PdfBlock& block : page.blocks) {
      for (std::size_t l = 0; l < block.lines.size(); ++l) {
        const PdfLine& line = block.lines[l];
        if (line.words.empty()) continue;
        const std::string& first = line.words.front().text;
        const bool lower = !first.empty() && IsLower(first[0]);
        const bool takes_cut = cut && (l > 0 || lower);
        const bool may_be_tail = takes_cut || (l == 0 && lower && first.find('-') == std::string::npos);
        for (std::size_t w = 0; w < line.words.size(); ++w) {
          const std::string& text = line.words[w].text;
          const bool head = w + 1 == line.words.size() && text.ends_with('-');
          if (!(w == 0 && may_be_tail) && !head) AddEvidence(text, &evidence);
        }
        if (line.words.back().text.ends_with('-')) {
          cut = true;
        } else if (takes_cut || l > 0 || block.lines.size() > 1) {
          cut = false;
        }
      }
    }
  }
  return evidence;
}

// ---- Reading order ----

enum class Column { kLeft, kRight, kBoth };

struct Placed {
  const PdfBlock* block;
  std::size_t page;
  Column column;
  Column half = Column::kBoth;  // where the block lies on its page, whatever the page's columns
};

// The blocks of a page in reading order. On a page with blocks in both
// halves, the blocks spanning the middle cut the page into bands; each band
// is read left column then right, each top to bottom. A page of one column
// keeps pdftotext's order.
void AppendInReadingOrder(const PdfPage& page, std::size_t p, std::vector<Placed>* out) {
  const double middle = page.width / 2;
  const double slack = page.width * 0.02;
  std::vector<Placed> blocks;
  bool left = false, right = false;
  for (std::size_t b = 0; b < page.blocks.size(); ++b) {
    const PdfBlock& block = page.blocks[b];
    if (block.lines.empty()) continue;
    Column column = Column::kBoth;
    if (block.box.x1 <= middle + slack) column = Column::kLeft, left = true;
    else if (block.box.x0 >= middle - slack) column = Column::kRight, right = true;
    blocks.push_back({&block, p, column, column});
  }
  if (!(left && right)) {
    // A page of one column; or of two whose blocks all lie in one half (a
    // last page, the right column empty): their half is kept for margins.
    const bool one_half = std::all_of(blocks.begin(), blocks.end(),
                                      [&](const Placed& b) { return b.column == blocks.front().column; });
    for (Placed& b : blocks) {
      b.half = one_half ? b.column : Column::kBoth;
      b.column = Column::kBoth;
    }
    out->insert(out->end(), blocks.begin(), blocks.end());
    return;
  }
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const Placed& a, const Placed& b) { return a.block->box.y0 < b.block->box.y0; });
  std::vector<Placed> band_left, band_right;
  const auto flush = [&] {
    out->insert(out->end(), band_left.begin(), band_left.end());
    out->insert(out->end(), band_right.begin(), band_right.end());
    band_left.clear();
    band_right.clear();
  };
  for (const Placed& b : blocks) {
    if (b.column == Column::kBoth) {
      flush();
      out->push_back(b);
    } else {
      (b.column == Column::kLeft ? band_left : band_right).push_back(b);
    }
  }
  flush();
}

// ---- Paragraphs ----

bool EndsSentence(std::string_view text) {
  for (std::string_view end : {".", "!", "?", ":", "\"", ")", "\xE3\x80\x82", "\xEF\xBC\x81", "\xEF\xBC\x9F",
                               "\xE2\x80\x9D", "\xE3\x80\x8D", "\xEF\xBC\x9A", "\xEF\xBC\x89"}) {
    if (text.ends_with(end)) return true;
  }
  return false;
}

// A line of nothing but closing quotes and brackets (”, ’, 」, 』, ）, ", ', ))
// and stops (。，、；：！？ . , ; : ! ?): the end of the line before, wrapped.
bool IsClosingOnly(std::string_view text) {
  if (text.empty()) return false;
  while (!text.empty()) {
    bool found = false;
    for (std::string_view mark :
         {"\xE2\x80\x9D", "\xE2\x80\x99", "\xE3\x80\x8D", "\xE3\x80\x8F", "\xEF\xBC\x89", "\"", "'", ")",
          "\xE3\x80\x82", "\xEF\xBC\x8C", "\xE3\x80\x81", "\xEF\xBC\x9B", "\xEF\xBC\x9A", "\xEF\xBC\x81",
          "\xEF\xBC\x9F", ".", ",", ";", ":", "!", "?"}) {
      if (text.starts_with(mark)) {
        text.remove_prefix(mark.size());
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// The bullet that starts line (U+2022, U+F0B7 of the Symbol font, and the
// like), or "".
std::string_view BulletAt(std::string_view line) {
  // (U+0088 is what pdftotext gives for TeX's bullet, a glyph of a font
  // without a map to Unicode; ◦ and ▪ mark items too.)
  for (std::string_view mark : {"\xE2\x80\xA2", "\xEF\x82\xB7", "\xC2\x88", "\xE2\x97\xA6", "\xE2\x96\xAA"}) {
    if (line.starts_with(mark)) return mark;
  }
  return "";
}

// The title: the first lines of the first block on page one, in text
// clearly larger than the body's; the title's lines are taken out of the
// block (a block holding only the title is emptied).
std::string TakeTitle(std::vector<Placed>* order, double body_size, std::deque<PdfBlock>* storage) {
  if (order->empty() || order->front().page != 0) return "";
  const PdfBlock& first = *order->front().block;
  double largest = 0;
  for (const Placed& b : *order) {
    if (b.page != 0) break;
    for (const PdfLine& line : b.block->lines) largest = std::max(largest, LineSize(line));
  }
  std::size_t n = 0;
  while (n < first.lines.size() && LineSize(first.lines[n]) >= 0.9 * largest) ++n;
  if (n == 0 || largest < 1.25 * body_size) return "";
  std::string title;
  for (std::size_t i = 0; i < n; ++i) AppendJoined(&title, LineText(first.lines[i], true));
  // A title of several lines set far apart is a block a line: the blocks
  // right under it in its size go on with it.
  std::size_t k = 1;
  for (double above = first.lines[n - 1].box.y1; n == first.lines.size() && k < order->size(); ++k) {
    const PdfBlock& next = *(*order)[k].block;
    if ((*order)[k].page != 0 || next.lines.empty() || next.box.y0 - above > largest ||
        !std::all_of(next.lines.begin(), next.lines.end(),
                     [&](const PdfLine& line) { return LineSize(line) >= 0.9 * largest; })) {
      break;
    }
    for (const PdfLine& line : next.lines) AppendJoined(&title, LineText(line, true));
    above = next.box.y1;
    storage->push_back({next.box, {}});
    (*order)[k].block = &storage->back();
  }
  storage->push_back({first.box, std::vector<PdfLine>(first.lines.begin() + n, first.lines.end())});
  order->front().block = &storage->back();
  return title;
}

// A byline or date right under the title: a block of a line or two, not
// much larger than the body's text (LaTeX sets its author and date a size
// up), no sentence, well short of the column's width; or of up to three
// lines of a few words, the last one short.
bool IsByline(const PdfBlock& block, double body_size, double body_width) {
  if (block.lines.empty() || block.lines.size() > 3) return false;
  std::size_t words = 0;
  bool short_lines = true;
  for (const PdfLine& line : block.lines) {
    if (LineSize(line) > 1.3 * body_size || EndsSentence(LineText(line))) return false;
    short_lines = short_lines && Width(line.box) < 0.9 * body_width;
    words += line.words.size();
  }
  // A name and a job wrapped in a narrow column (with the date under
  // them) fill a line but are few words.
  if (block.lines.size() <= 2 && short_lines) return true;
  return words <= 14 && Width(block.lines.back().box) < 0.9 * body_width;
}

// A footnote: a block in the lower half of its page, in text clearly
// smaller than the body's, that opens with a note's number or mark.
bool IsFootnote(const PdfBlock& block, const PdfPage& page, double body_size) {
  if (block.table_row || block.box.y0 < 0.5 * page.height || block.lines.front().words.empty()) return false;
  for (const PdfLine& line : block.lines) {
    if (LineSize(line) > 0.85 * body_size) return false;
  }
  const std::string_view first = block.lines.front().words.front().text;
  return !first.empty() && (IsDigit(first.front()) || first.front() == '*' ||
                            first.starts_with("\xE2\x80\xA0"));  // a dagger
}

// The text of a footnote block, its number set off by a space ("1 Figures",
// where pdftotext gave "1Figures").
std::string FootnoteText(const PdfBlock& block) {
  std::string text;
  for (const PdfLine& line : block.lines) AppendJoined(&text, LineText(line));
  // A raised number, left out of the line as a marker, is the note's own.
  const std::string& mark = block.lines.front().words.front().text;
  if (IsMarkerText(mark) && !text.starts_with(mark)) text = mark + " " + text;
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) ++digits;
  if (digits > 0 && digits < text.size() && text[digits] != ' ') text.insert(digits, " ");
  return text;
}

// Whether block b goes on with the paragraph that ends block a, as one
// line of a paragraph goes on from the last (documents set with wide line
// spacing get a block a line): right under it in the same column, a's last
// line reaching the column's right margin, b's first line starting at the
// left one.
bool Continues(const Placed& a, const Placed& b, const std::map<Column, double>& margin,
               const std::map<Column, double>& right_margin) {
  if (a.page != b.page || a.column != b.column || a.half != b.half || a.block->lines.empty() ||
      b.block->lines.empty()) {
    return false;
  }
  const auto left = margin.find(b.half);
  const auto right = right_margin.find(b.half);
  if (left == margin.end() || right == right_margin.end()) return false;
  const PdfLine& last = a.block->lines.back();
  const PdfLine& first = b.block->lines.front();
  const double size = LineSize(first);
  const double gap = b.block->box.y0 - a.block->box.y1;
  return gap > -0.2 * size && gap < size && last.box.x1 >= right->second - size &&
         first.box.x0 <= left->second + 0.5 * size;
}

}  // namespace

PdfArticle ArrangePdfText(const PdfBoxes& boxes) {
  PdfArticle article;
  for (const PdfPage& page : boxes.pages) {
    for (const PdfBlock& block : page.blocks) {
      for (const PdfLine& line : block.lines) article.words += static_cast<int>(line.words.size());
    }
  }
  std::vector<PdfPage> pages =
      WithoutFurniture(SplitAtGutters(WithoutLoneMarkers(boxes.pages)), &article.furniture_lines);
  {
    std::vector<double> sizes;
    for (const PdfPage& page : pages) {
      for (const PdfBlock& block : page.blocks) {
        for (const PdfLine& line : block.lines) sizes.push_back(LineSize(line));
      }
    }
    SplitOffFootnotes(Median(sizes), &pages);
  }
  for (PdfPage& page : pages) GatherTableRows(&page);
  const HyphenEvidence evidence = HyphenEvidenceOf(pages);
  std::vector<Placed> order;
  for (std::size_t p = 0; p < pages.size(); ++p) AppendInReadingOrder(pages[p], p, &order);
  // The body's size and width: the commonest among the lines kept.
  std::vector<double> sizes, widths;
  for (const Placed& b : order) {
    for (const PdfLine& line : b.block->lines) {
      sizes.push_back(LineSize(line));
      widths.push_back(Width(b.block->box));
    }
  }
  const double body_size = Median(sizes);
  const double body_width = Median(widths);
  // Each column's left margin: the leftmost start that a few of its lines
  // share (most may be indented first lines: short paragraphs). A block
  // set in from it (lines that each open a paragraph, as atop a page) has
  // its lines' indents measured from the margin.
  std::map<Column, double> margin, right_margin;
  {
    std::map<Column, std::map<long, int>> starts;
    std::map<Column, int> lines;
    for (const Placed& b : order) {
      for (const PdfLine& line : b.block->lines) {
        ++starts[b.half][std::lround(line.box.x0)];
        ++lines[b.half];
      }
    }
    for (const auto& [column, count] : starts) {
      const int few = std::max(2, lines[column] / 20);
      for (const auto& [x, n] : count) {
        if (n >= few) {
          margin[column] = static_cast<double>(x);
          break;
        }
      }
    }
    // And its right margin: the rightmost end that a few lines share.
    std::map<Column, std::map<long, int>> ends;
    for (const Placed& b : order) {
      for (const PdfLine& line : b.block->lines) ++ends[b.half][std::lround(line.box.x1)];
    }
    for (const auto& [column, count] : ends) {
      const int few = std::max(2, lines[column] / 20);
      for (auto at = count.rbegin(); at != count.rend(); ++at) {
        if (at->second >= few) {
          right_margin[column] = static_cast<double>(at->first);
          break;
        }
      }
    }
  }
  // Footnotes are set apart, to follow the article: at the page's foot
  // they would cut a sentence that runs on over the page break.
  std::vector<std::string> notes;
  std::erase_if(order, [&](const Placed& b) {
    if (!IsFootnote(*b.block, pages[b.page], body_size)) return false;
    notes.push_back(FootnoteText(*b.block));
    return true;
  });
  std::deque<PdfBlock> storage;  // blocks the title was taken from: their places stay
  article.title = TakeTitle(&order, body_size, &storage);
  std::size_t from = 0;
  if (!article.title.empty()) {
    while (from < order.size() && order[from].page == 0 && order[from].block->lines.empty()) ++from;
    // The byline, and the date on lines of their own as LaTeX sets them,
    // each close under the one before.
    double above = order[from > 0 ? from - 1 : 0].block->box.y1;
    for (int taken = 0; taken < 3 && from < order.size() && order[from].page == 0; ++taken) {
      const PdfBlock& block = *order[from].block;
      // A byline across the middle of a page of columns is measured
      // against the page's text, not a column.
      const bool spans = order[from].column == Column::kBoth &&
                         std::any_of(order.begin(), order.end(), [&](const Placed& p) {
                           return p.page == order[from].page && p.column != Column::kBoth;
                         });
      if (!IsByline(block, body_size, spans ? 0.75 * pages[order[from].page].width : body_width)) break;
      if (taken > 0 && block.box.y0 - above > 2.5 * body_size) break;
      for (const PdfLine& line : block.lines) article.byline.push_back(LineText(line));
      above = block.box.y1;
      ++from;
    }
  }

  std::vector<std::string> paragraphs;
  std::string paragraph;
  // The open paragraph's bullet: where its text hangs, from its column's
  // margin (NaN when it has none).
  double hang = std::nan("");
  const auto end_paragraph = [&] {
    if (!paragraph.empty()) paragraphs.push_back(CollapseSpace(paragraph));
    paragraph.clear();
    hang = std::nan("");
  };
  const auto margin_of = [&](const Placed& b) {
    const auto left = margin.find(b.half);
    return left == margin.end() ? b.block->box.x0 : left->second;
  };
  for (std::size_t i = from; i < order.size(); ++i) {
    const Placed& b = order[i];
    // A block with no lines (one the title was taken from, or an odd one
    // the layout gave) has nothing to place.
    if (b.block->lines.empty()) continue;
    if (b.block->table_row || (i > from && order[i - 1].block->table_row)) end_paragraph();
    if (b.block->table_row) {
      for (const PdfLine& cell : b.block->lines) {
        paragraph = LineText(cell);
        end_paragraph();
      }
      continue;
    }
    // A block starts a paragraph unless the last one was cut by a page or
    // column break in mid-sentence, or goes on under it; not after a
    // heading (a line set larger than the body), and not a bullet's item
    // unless the block hangs where the item's text does (the item's next
    // line is a block of its own when the bullet is set larger).
    const PdfLine& first = b.block->lines.front();
    const double first_size = LineSize(first);
    const bool moved = i > from && (order[i - 1].page != b.page || order[i - 1].column != b.column ||
                                    b.block->box.y0 < order[i - 1].block->box.y0);
    const bool goes_on = i > from && Continues(order[i - 1], b, margin, right_margin);
    // (A heading's own next line, wrapped into the next column, goes on.)
    const bool under_heading = i > from && !order[i - 1].block->lines.empty() &&
                               LineSize(order[i - 1].block->lines.back()) > 1.1 * body_size &&
                               LineSize(first) <= 1.1 * body_size;
    const bool hangs = !std::isnan(hang) && std::abs(first.box.x0 - margin_of(b) - hang) < 0.5 * first_size;
    const bool item_goes_on = hangs && i > from &&
                              (moved || (b.page == order[i - 1].page && b.column == order[i - 1].column &&
                                         b.block->box.y0 - order[i - 1].block->box.y1 < first_size));
    const bool continued = std::isnan(hang) ? (moved || goes_on) && !under_heading : item_goes_on;
    if (!(continued && !EndsSentence(paragraph))) end_paragraph();
    // A block narrower than the body's (a paragraph or two on a page of
    // their own) is measured against the body's width.
    const double block_width = std::max(Width(b.block->box), body_width);
    std::vector<double> pitches;
    for (std::size_t l = 1; l < b.block->lines.size(); ++l) {
      pitches.push_back(b.block->lines[l].box.y0 - b.block->lines[l - 1].box.y0);
    }
    const double pitch = Median(pitches);
    for (std::size_t l = 0; l < b.block->lines.size(); ++l) {
      const PdfLine& line = b.block->lines[l];
      const std::string text = LineText(line);
      if (text.empty()) continue;
      // A paragraph in a block that holds several: its first line indented
      // (LaTeX, a Chinese two-character indent) or set lower than the
      // block's lines are set apart (space between paragraphs), after a
      // sentence's end.
      const auto left = margin.find(b.half);
      const double indent =
          line.box.x0 - (left == margin.end() ? b.block->box.x0 : std::min(b.block->box.x0, left->second + 0.5));
      const double size = LineSize(line);
      const bool lower = l > 0 && line.box.y0 - b.block->lines[l - 1].box.y0 > pitch + 0.25 * size;
      if (l > 0 && ((indent > 0.8 * size && indent < 4.5 * size) || lower) && EndsSentence(paragraph)) {
        end_paragraph();
      }
      if (IsClosingOnly(text)) {
        (paragraph.empty() && !paragraphs.empty() ? paragraphs.back() : paragraph) += text;
        continue;
      }
      if (const std::string_view mark = BulletAt(text); !mark.empty()) {
        end_paragraph();
        paragraph = CollapseSpace(std::string_view(text).substr(mark.size()));
        const PdfWord& lead = line.words.front();
        if (line.words.size() > 1 && lead.text == mark) {
          hang = line.words[1].box.x0 - margin_of(b);
        } else {
          // The bullet glued to its text (Chinese): about one character's
          // advance of the word's.
          const auto chars = std::count_if(lead.text.begin(), lead.text.end(),
                                           [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
          hang = lead.box.x0 + Width(lead.box) / static_cast<double>(std::max<std::ptrdiff_t>(chars, 1)) - margin_of(b);
        }
        continue;
      }
      AppendJoined(&paragraph, text, &evidence);
      // Paragraphs pdftotext left in one block: a sentence's end on a line
      // well short of the block's width.
      if (l + 1 < b.block->lines.size() && EndsSentence(text) && Width(line.box) < 0.75 * block_width) {
        end_paragraph();
      }
    }
  }
  end_paragraph();
  paragraphs.insert(paragraphs.end(), notes.begin(), notes.end());
  for (const std::string& p : paragraphs) {
    if (p.empty()) continue;
    if (!article.text.empty()) article.text += '\n';
    article.text += p;
  }
  return article;
}

std::string PdfDate(std::string_view text) {
  if (!text.starts_with("D:")) return IsoDate(text);
  // D:YYYYMMDDHHmmSS, then Z or +HH'mm' (each part after the year optional).
  const std::string_view digits = text.substr(2);
  std::size_t n = 0;
  while (n < digits.size() && n < 14 && digits[n] >= '0' && digits[n] <= '9') ++n;
  if (n < 8) return "";  // a year alone, or a month without its day: no date
  std::string iso = std::string(digits.substr(0, 4)) + "-" + std::string(digits.substr(4, 2)) +
                    "-" + std::string(digits.substr(6, 2));
  if (n >= 12) {
    iso += "T" + std::string(digits.substr(8, 2)) + ":" + std::string(digits.substr(10, 2));
    iso += ":" + (n >= 14 ? std::string(digits.substr(12, 2)) : std::string("00"));
    std::string_view zone = digits.substr(n);
    if (zone.starts_with('Z')) {
      iso += "Z";
    } else if (zone.size() >= 3 && (zone[0] == '+' || zone[0] == '-')) {
      std::string minutes = "00";
      if (zone.size() >= 6 && zone[3] == '\'') minutes = std::string(zone.substr(4, 2));
      iso += std::string(zone.substr(0, 3)) + ":" + minutes;
    }
  }
  return IsoDate(iso);
}

}  // namespace quillet::documents
