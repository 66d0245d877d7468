#include "documents/main_text.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "codec/ascii.h"
#include "documents/boilerplate_lines.h"
#include "documents/label_words.h"
#include "documents/leftover_lines.h"
#include "documents/line_edges.h"
#include "documents/signup_boxes.h"
#include "documents/box_shapes.h"
#include "documents/main_text_zh.h"
#include "documents/word_filter.h"
#include "documents/metadata.h"
#include "documents/script_state.h"
#include "documents/page_kinds.h"

namespace quillet::documents {

namespace {

// What an element is to the extraction.
enum class Kind : std::uint8_t {
  kInline,   // text flows through it
  kBlock,    // starts and ends a line
  kSkip,     // never text: scripts, styles, controls, embedded media
  kBreak,    // <br>
  kHeading,  // h1..h6: a block
  kPre,      // a block whose line breaks are kept
};

struct NamedKind {
  std::string_view name;
  Kind kind;
};

constexpr NamedKind kKinds[] = {
    {"annotation", Kind::kSkip},  {"annotation-xml", Kind::kSkip},
    {"address", Kind::kBlock},    {"article", Kind::kBlock},  {"aside", Kind::kBlock},
    {"audio", Kind::kSkip},       {"blockquote", Kind::kBlock}, {"body", Kind::kBlock},
    {"br", Kind::kBreak},         {"button", Kind::kSkip},    {"canvas", Kind::kSkip},
    {"caption", Kind::kBlock},    {"center", Kind::kBlock},   {"datalist", Kind::kSkip},
    {"dd", Kind::kBlock},         {"details", Kind::kBlock},  {"dialog", Kind::kSkip},
    {"dir", Kind::kBlock},        {"div", Kind::kBlock},      {"dl", Kind::kBlock},
    {"dt", Kind::kBlock},         {"embed", Kind::kSkip},     {"fieldset", Kind::kBlock},
    {"figcaption", Kind::kBlock}, {"figure", Kind::kBlock},   {"footer", Kind::kBlock},
    {"form", Kind::kBlock},       {"h1", Kind::kHeading},     {"h2", Kind::kHeading},
    {"h3", Kind::kHeading},       {"h4", Kind::kHeading},     {"h5", Kind::kHeading},
    {"h6", Kind::kHeading},       {"head", Kind::kSkip},      {"header", Kind::kBlock},
    {"hgroup", Kind::kBlock},     {"hr", Kind::kBlock},       {"html", Kind::kBlock},
    {"iframe", Kind::kSkip},      {"input", Kind::kSkip},     {"li", Kind::kBlock},
    {"link", Kind::kSkip},        {"listing", Kind::kPre},    {"main", Kind::kBlock},
    {"map", Kind::kSkip},         {"math", Kind::kInline},     {"menu", Kind::kBlock},
    {"meta", Kind::kSkip},        {"nav", Kind::kBlock},      {"noscript", Kind::kSkip},
    {"object", Kind::kSkip},      {"ol", Kind::kBlock},       {"optgroup", Kind::kSkip},
    {"option", Kind::kSkip},      {"output", Kind::kSkip},    {"p", Kind::kBlock},
    {"picture", Kind::kSkip},     {"plaintext", Kind::kPre},  {"pre", Kind::kPre},
    {"progress", Kind::kSkip},    {"script", Kind::kSkip},    {"section", Kind::kBlock},
    {"select", Kind::kSkip},      {"source", Kind::kSkip},    {"style", Kind::kSkip},
    {"summary", Kind::kBlock},    {"svg", Kind::kSkip},       {"table", Kind::kBlock},
    {"tbody", Kind::kBlock},      {"td", Kind::kBlock},       {"template", Kind::kSkip},
    {"textarea", Kind::kSkip},    {"tfoot", Kind::kBlock},    {"th", Kind::kBlock},
    {"thead", Kind::kBlock},      {"title", Kind::kSkip},     {"tr", Kind::kBlock},
    {"track", Kind::kSkip},       {"ul", Kind::kBlock},       {"video", Kind::kSkip},
    {"xmp", Kind::kPre},          {"#root", Kind::kBlock},
};

Kind KindOfName(std::string_view name) {
  for (const NamedKind& k : kKinds) {
    if (k.name == name) return k.kind;
  }
  return Kind::kInline;
}

bool IsBlockKind(Kind k) { return k == Kind::kBlock || k == Kind::kHeading || k == Kind::kPre; }


bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

// Where in needle its rarest byte in English text stands: letters from the
// most to the least frequent, other bytes rarer still.
constexpr std::size_t RareByteOf(std::string_view needle) {
  constexpr std::string_view kByFrequency = "etaoinshrdlcumwfgypbvkjxqz";
  std::size_t anchor = 0;
  for (std::size_t k = 1; k < needle.size(); ++k) {
    const std::size_t rank = kByFrequency.find(needle[k]);
    const std::size_t best = kByFrequency.find(needle[anchor]);
    if (best != std::string_view::npos && (rank == std::string_view::npos || rank > best)) anchor = k;
  }
  return anchor;
}

// Whether needle stands in haystack, found from the occurrences of its
// byte at anchor (RareByteOf): a search from its first byte stops at every
// "e" of a paragraph for "ewsletter".
bool ContainsByRareByte(std::string_view haystack, std::string_view needle, std::size_t anchor) {
  if (needle.empty()) return true;
  for (std::size_t at = haystack.find(needle[anchor], anchor); at != std::string_view::npos;
       at = haystack.find(needle[anchor], at + 1)) {
    if (haystack.compare(at - anchor, needle.size(), needle) == 0) return true;
  }
  return false;
}

// Whether text holds one of kPromptMarks.
bool HoldsPromptMark(std::string_view text) {
  static constexpr auto kAnchors = [] {
    std::array<std::size_t, std::size(kPromptMarks)> anchors{};
    for (std::size_t m = 0; m < anchors.size(); ++m) anchors[m] = RareByteOf(kPromptMarks[m]);
    return anchors;
  }();
  for (std::size_t m = 0; m < kAnchors.size(); ++m) {
    if (ContainsByRareByte(text, kPromptMarks[m], kAnchors[m])) return true;
  }
  return false;
}

// Whether an element says it is not shown: the hidden attribute,
// aria-hidden, or an inline style of display:none or visibility:hidden.
bool IsHidden(const DocTree& tree, std::size_t node) {
  if (tree.HasAttr(node, "hidden")) return true;
  if (AsciiLower(tree.Attr(node, "aria-hidden")) == "true") return true;
  const std::string_view raw_style = tree.Attr(node, "style");
  if (raw_style.empty()) return false;
  std::string style;
  for (char c : raw_style) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') style += AsciiLower(c);
  }
  return Contains(style, "display:none") || Contains(style, "visibility:hidden");
}

// The classes of a class attribute, split at white space.
std::vector<std::string_view> ClassesOf(std::string_view attr) {
  std::vector<std::string_view> classes;
  for (std::size_t from = 0; from < attr.size();) {
    const std::size_t start = attr.find_first_not_of(" \t\n\r", from);
    if (start == std::string_view::npos) break;
    std::size_t end = attr.find_first_of(" \t\n\r", start);
    if (end == std::string_view::npos) end = attr.size();
    classes.push_back(attr.substr(start, end - start));
    from = end;
  }
  return classes;
}

// Whether the class attribute `wider` holds every class of `narrow`, which
// has at least one. The classes are sorted and compared as sets, so the
// cost stays near the attributes' length even when a page repeats one
// class many times or hides a name inside longer ones.
bool HasEveryClassOf(std::string_view wider, std::string_view narrow) {
  std::vector<std::string_view> held = ClassesOf(wider);
  std::vector<std::string_view> asked = ClassesOf(narrow);
  if (asked.empty()) return false;
  std::sort(held.begin(), held.end());
  std::sort(asked.begin(), asked.end());
  asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
  return std::includes(held.begin(), held.end(), asked.begin(), asked.end());
}

// Whether a hidden element is a later step of an article shown one step at
// a time (a gallery or a numbered list split into sections that a script
// reveals in turn): `shown`, the last shown element before it under the
// same parent, has its tag and its classes, and it holds paragraphs.
// Readers count every step as the article's; menus, dialogs and templates
// hidden beside other elements stay hidden. next_paragraph, filled on the
// first call that needs it, gives for each node the first paragraph at or
// after it: steps nested in steps then cost no walk over their subtrees.
bool IsHiddenStep(const DocTree& tree, std::size_t node, std::size_t shown,
                  std::vector<std::uint32_t>* next_paragraph) {
  if (shown == 0 || tree.Name(shown) != tree.Name(node) ||
      !HasEveryClassOf(tree.Attr(node, "class"), tree.Attr(shown, "class"))) {
    return false;
  }
  const std::size_t n = tree.nodes.size();
  if (next_paragraph->empty()) {
    next_paragraph->assign(n + 1, static_cast<std::uint32_t>(n));
    for (std::size_t i = n; i-- > 0;) {
      (*next_paragraph)[i] = !tree.IsText(i) && tree.Name(i) == "p"
                                 ? static_cast<std::uint32_t>(i)
                                 : (*next_paragraph)[i + 1];
    }
  }
  return node + 1 < n && (*next_paragraph)[node + 1] < tree.End(node);
}

// Length of a whitespace character at s[i] (ASCII white space, U+00A0,
// U+3000, U+200B), or 0.
std::size_t SpaceAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return 1;
  if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) return 2;
  if (c == 0xE3 && i + 2 < s.size() && s[i + 1] == '\x80' && s[i + 2] == '\x80') return 3;
  if (c == 0xE2 && i + 2 < s.size() && s[i + 1] == '\x80' && s[i + 2] == '\x8B') return 3;
  return 0;
}

// Whether a byte may open white space or a character not seen (SpaceAt,
// InvisibleAt): no other byte does.
// A table, as the per-byte loops over every text ask it of each byte.
constexpr std::array<bool, 256> kMayOpenSpace = [] {
  std::array<bool, 256> table{};
  for (int b = 0; b <= ' '; ++b) table[b] = true;
  table[0xC2] = table[0xE2] = table[0xE3] = table[0xEF] = true;
  return table;
}();
bool MayOpenSpace(char c) { return kMayOpenSpace[static_cast<unsigned char>(c)]; }

// Whether a byte may open a character not seen (InvisibleAt): a cheap
// test before the call, which most bytes that may open white space fail.
bool MayOpenInvisible(char c) { return c == '\xC2' || c == '\xE2' || c == '\xEF'; }

// Whether CollapseSpaceImpl would return text as it is: nothing unseen,
// and no white space but single spaces between other characters.
bool IsCollapsed(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!MayOpenSpace(text[i])) continue;
    if (text[i] == ' ') {  // a space, neither unseen nor opening a run
      if (i == 0 || i + 1 == text.size() || SpaceAt(text, i + 1) > 0) return false;
      continue;
    }
    if (MayOpenInvisible(text[i]) && InvisibleAt(text, i) > 0) return false;
    if (SpaceAt(text, i) == 0) continue;
    if (text[i] != ' ' || i == 0 || i + 1 == text.size() || SpaceAt(text, i + 1) > 0) return false;
  }
  return true;
}

// Bytes of a text other than white space: the weight of its content, a
// Han character (three bytes) counting about as much as an English word's
// letters.
std::size_t Weight(std::string_view s) {
  std::size_t weight = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (!MayOpenSpace(static_cast<char>(c))) {  // never white space
      ++weight;
      ++i;
      continue;
    }
    if (c == ' ') {
      ++i;
      continue;
    }
    const std::size_t space = SpaceAt(s, i);
    if (space > 0) {
      i += space;
    } else {
      ++weight;
      ++i;
    }
  }
  return weight;
}

// Commas and sentence ends, Chinese and Western: running text has them,
// menus and link lists seldom do.
std::size_t Punctuation(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ',') {
      ++count;
    } else if (c == '.' && i + 1 < s.size() && s[i + 1] == ' ') {
      ++count;
    } else if ((c == '!' || c == '?' || c == ';') && i + 1 < s.size() && s[i + 1] == ' ') {
      ++count;
    } else if (c == '\xEF' && (s.substr(i, 3) == "\xEF\xBC\x8C" ||    // ，
                               s.substr(i, 3) == "\xEF\xBC\x81" ||    // ！
                               s.substr(i, 3) == "\xEF\xBC\x9F" ||    // ？
                               s.substr(i, 3) == "\xEF\xBC\x9B")) {  // ；
      ++count;
    } else if (c == '\xE3' && (s.substr(i, 3) == "\xE3\x80\x82" ||  // 。
                               s.substr(i, 3) == "\xE3\x80\x81")) {  // 、
      ++count;
    }
  }
  return count;
}

// Words of class and id names that hint at the article, and at what is
// around it.
constexpr std::string_view kGoodHints[] = {
    "article", "body", "content", "entry", "main", "page", "post", "text",
    "blog", "story", "news", "detail", "paragraph", "prose", "zhengwen", "neirong"};
constexpr std::string_view kBadHints[] = {
    "comment", "footer", "footnote", "sidebar", "widget", "nav", "menu",
    "share", "social", "related", "promo", "sponsor", "advert", "banner",
    "breadcrumb", "subscribe", "newsletter", "masthead", "popup", "cookie",
    "modal", "login", "signup", "recommend", "hot", "rank", "byline",
    "author", "meta", "tags", "toolbar", "pagination", "pager", "copyright",
    "disclaimer", "outbrain", "taboola", "caption-credit", "print", "reply",
    "player", "tooltip", "aside", "dialog", "credit", "teaser", "factbox", "infobox",
    "disclosure", "affiliate", "rating", "captcha", "licence", "license"};

// Words that say what surrounds an article whatever else a name says
// ("article-comments", "content-sidebar").
constexpr std::string_view kStrongBadHints[] = {
    "comment", "sidebar", "related", "share", "social", "breadcrumb", "advert",
    "sponsor", "promo", "newsletter", "subscribe", "cookie", "popup", "recommend",
    "widget", "reply", "respond", "disqus", "outbrain", "taboola", "author-box", "authorbox",
    "author-bio", "about-author", "about-the-author", "authorinfo", "author-info",
    "author-description", "author-details"};

// An element's class and id names in lower case (and its itemprop with
// with_itemprop), less the names that file a post under its categories,
// tags and format ("category-slider", "tag-comments", "format-gallery"):
// they say what the post is about, not what the element is.
std::string NamesOf(const DocTree& tree, std::size_t node, bool with_itemprop) {
  std::string all = AsciiLower(tree.Attr(node, "class"));
  all += ' ';
  all += AsciiLower(tree.Attr(node, "id"));
  if (with_itemprop) {
    all += ' ';
    all += AsciiLower(tree.Attr(node, "itemprop"));
  }
  if (all.find("category-") == std::string::npos && all.find("tag-") == std::string::npos &&
      all.find("format-") == std::string::npos) {
    return all;
  }
  std::string names;
  std::size_t from = 0;
  while (from < all.size()) {
    std::size_t end = all.find_first_of(" \t\n", from);
    if (end == std::string::npos) end = all.size();
    const std::string_view name = std::string_view(all).substr(from, end - from);
    if (!name.starts_with("category-") && !name.starts_with("tag-") &&
        !name.starts_with("format-")) {
      names += name;
      names += ' ';
    }
    from = end + 1;
  }
  return names;
}

// A word's match against a class or id list, whole or as part of a name
// ("article-body", "sidebarLeft").
// Short words must start a name or a part of one ("nav", "top-nav", not
// "canvas"); "shared" is not "share".
bool HintMatch(std::string_view names, std::string_view word) {
  for (std::size_t at = 0; (at = names.find(word, at)) != std::string_view::npos; ++at) {
    const bool boundary = at == 0 || names[at - 1] == ' ' || names[at - 1] == '-' ||
                          names[at - 1] == '_';
    if (!boundary && word.size() < 6) continue;
    if (word == "share" && names.substr(at, 6) == "shared") continue;
    // An opinion piece, not readers' comments.
    if (word == "comment" && names.substr(at, 10) == "commentary") continue;
    return true;
  }
  return false;
}

// The hint of an element's class, id and role, -2..2: how much it looks
// like the article's container or like what surrounds one.
int Hint(const DocTree& tree, std::size_t node) {
  const std::string names = NamesOf(tree, node, true);
  const std::string role = AsciiLower(tree.Attr(node, "role"));
  int hint = 0;
  if (role == "navigation" || role == "complementary" || role == "banner" ||
      role == "contentinfo" || role == "menu" || role == "menubar" || role == "dialog") {
    hint -= 2;
  }
  if (role == "main" || role == "article") hint += 1;
  if (names.size() > 2) {
    bool bad = false;
    for (std::string_view w : kBadHints) {
      if (HintMatch(names, w)) bad = true;
    }
    bool good = false;
    for (std::string_view w : kGoodHints) {
      if (HintMatch(names, w)) good = true;
    }
    // "ad" and "ads" only as whole names: "header", "shadow", "loading".
    for (std::size_t at = 0; (at = names.find("ad", at)) != std::string::npos; ++at) {
      const bool start = at == 0 || names[at - 1] == ' ' || names[at - 1] == '-' ||
                         names[at - 1] == '_';
      std::size_t after = at + 2;
      if (after < names.size() && names[after] == 's') ++after;
      const bool stop = after >= names.size() || names[after] == ' ' ||
                        names[after] == '-' || names[after] == '_';
      if (start && stop) bad = true;
    }
    bool strong_bad = false;
    for (std::string_view w : kStrongBadHints) {
      if (HintMatch(names, w)) strong_bad = true;
    }
    if (strong_bad) {
      hint -= 2;
    } else {
      if (bad) hint -= 1;
      if (good) hint += 1;
      if (bad && !good) hint -= 1;
    }
  }
  const std::string_view name = tree.Name(node);
  if (name == "article" || name == "main") hint += 1;
  if (name == "nav" || name == "aside" || name == "footer") hint -= 2;
  if (name == "header" || name == "form") hint -= 1;
  return std::clamp(hint, -2, 2);
}

// Whether an element's names say it holds readers' comments.
// The page's <html>, <body>, <main> and <article> never are by their names:
// sites name them for what the page or the post has ("comments-open",
// "commented").
bool IsCommentSection(const DocTree& tree, std::size_t node) {
  const std::string_view name = tree.Name(node);
  if (name == "html" || name == "body" || name == "main" || name == "article") return false;
  const std::string names = NamesOf(tree, node, false);
  for (std::string_view w : {"comment", "reply", "respond", "disqus", "discuss"}) {
    for (std::size_t at = 0; (at = names.find(w, at)) != std::string::npos; ++at) {
      if (w != "comment" || names.substr(at, 10) != "commentary") return true;
    }
  }
  return false;
}

// Labels that open the boxes around an article, where their names give
// nothing away: readers' comments, related and recommended articles.
// Compared in lower case, without a closing colon.
constexpr std::string_view kBoxLabels[] = {
    "comments", "reader comments", "related", "related articles", "related stories",
    "related news", "related content", "more stories", "more news", "read more",
    "recommended", "recommended for you", "you may also like", "most popular",
    "most read", "trending", "\xE8\xAF\x84\xE8\xAE\xBA",  // 评论
    "\xE7\x83\xAD\xE9\x97\xA8\xE8\xAF\x84\xE8\xAE\xBA",  // 热门评论
    "\xE7\xBD\x91\xE5\x8F\x8B\xE8\xAF\x84\xE8\xAE\xBA",  // 网友评论
    "\xE6\x9C\x80\xE6\x96\xB0\xE8\xAF\x84\xE8\xAE\xBA",  // 最新评论
    "\xE7\x9B\xB8\xE5\x85\xB3\xE6\x96\xB0\xE9\x97\xBB",  // 相关新闻
    "\xE7\x9B\xB8\xE5\x85\xB3\xE9\x98\x85\xE8\xAF\xBB",  // 相关阅读
    "\xE7\x9B\xB8\xE5\x85\xB3\xE6\x96\x87\xE7\xAB\xA0",  // 相关文章
    "\xE7\x9B\xB8\xE5\x85\xB3\xE6\x8A\xA5\xE9\x81\x93",  // 相关报道
    "\xE5\xBB\xB6\xE4\xBC\xB8\xE9\x98\x85\xE8\xAF\xBB",  // 延伸阅读
    "\xE6\x8E\xA8\xE8\x8D\x90\xE9\x98\x85\xE8\xAF\xBB",  // 推荐阅读
    "\xE7\x83\xAD\xE9\x97\xA8\xE6\x8E\xA8\xE8\x8D\x90",  // 热门推荐
    "\xE7\x8C\x9C\xE4\xBD\xA0\xE5\x96\x9C\xE6\xAC\xA2",  // 猜你喜欢
    "\xE7\x83\xAD\xE7\x82\xB9\xE6\x96\xB0\xE9\x97\xBB",  // 热点新闻
    "\xE7\x83\xAD\xE9\x97\xA8\xE6\x96\x87\xE7\xAB\xA0",  // 热门文章
    "related posts", "related topics", "more on this story", "more on this topic",
    "read next", "read also", "also read", "you might also like", "latest news",
    "latest stories", "editor's picks", "popular posts", "recent posts",
    "mehr zum thema", "weitere artikel", "weitere artikel zum thema", "mehr themen",
    "das k\xC3\xB6nnte sie auch interessieren", "das k\xC3\xB6nnte dich auch interessieren",
    "auch interessant", "lesen sie auch", "\xC3\xA4hnliche artikel", "verwandte artikel",
    "verwandte themen", "verwandte themenbereiche", "kommentare", "meistgelesen",
    "weitere nachrichten", "\xC3\xA0 lire aussi", "lire aussi", "articles similaires",
    "sur le m\xC3\xAAme sujet", "commentaires", "noticias relacionadas",
    "about the author", "\xC3\xBC" "ber den autor", "\xC3\xBC" "ber die autorin", "zur person",
    "sobre el autor", "\xC3\xA0 propos de l'auteur",
    "te puede interesar", "lee tambi\xC3\xA9n", "m\xC3\xA1s noticias", "comentarios",
    "art\xC3\xAD" "culos relacionados", "articoli correlati", "leggi anche", "commenti",    "\xC3\xA4hnliche beitr\xC3\xA4ge", "schon gelesen?", "neueste artikel",
    "kommentierte artikel", "top themen der redaktion", "notas relacionadas",
    "le puede interesar", "lesen sie auch die folgenden beitr\xC3\xA4ge",
    "sie k\xC3\xB6nnten auch an folgenden artikeln interessiert sein", "zum weiterlesen",
    "das thema k\xC3\xB6nnte dich auch interessieren", "weitere beitr\xC3\xA4ge",
    "neueste beitr\xC3\xA4ge", "beliebte beitr\xC3\xA4ge",
    "das k\xC3\xB6nnte sie auch interessieren", "auch lesenswert", "ebenfalls interessant",
    "noticias relacionadas", "tambi\xC3\xA9n te puede interesar", "te recomendamos",
    "\xC3\xA0 voir aussi", "dans la m\xC3\xAAme rubrique", "related reading",
    "aktuelle news", "aktuelles", "mehr infos", "more like this", "more from",
    "more from this author", "you might also enjoy", "kommende events", "kommende termine", "upcoming events",
    "latest posts", "weitere beitr\xC3\xA4ge aus der kolumne",
    "\xE7\x9B\xB8\xE5\x85\xB3\xE6\x8E\xA8\xE8\x8D\x90",  // 相关推荐
    "\xE6\x9B\xB4\xE5\xA4\x9A\xE7\xB2\xBE\xE5\xBD\xA9",  // 更多精彩
    "\xE7\xB2\xBE\xE5\xBD\xA9\xE6\x8E\xA8\xE8\x8D\x90",  // 精彩推荐
    "\xE7\x83\xAD\xE9\x97\xA8\xE6\x96\xB0\xE9\x97\xBB",  // 热门新闻
    "\xE4\xBB\x8A\xE6\x97\xA5\xE6\x8E\xA8\xE8\x8D\x90",  // 今日推荐
    "\xE7\xBC\x96\xE8\xBE\x91\xE6\x8E\xA8\xE8\x8D\x90",  // 编辑推荐
    "\xE5\xA4\xA7\xE5\xAE\xB6\xE9\x83\xBD\xE5\x9C\xA8\xE7\x9C\x8B",  // 大家都在看
    "\xE4\xB8\xBA\xE6\x82\xA8\xE6\x8E\xA8\xE8\x8D\x90",  // 为您推荐
    "\xE6\x96\xB0\xE9\x97\xBB\xE6\x8E\x92\xE8\xA1\x8C",  // 新闻排行
    "\xE6\x8E\x92\xE8\xA1\x8C\xE6\xA6\x9C",  // 排行榜
    "\xE7\x83\xAD\xE7\x82\xB9\xE6\x8E\x92\xE8\xA1\x8C",  // 热点排行

    
};

std::string CollapseSpaceImpl(std::string_view text);

// Lines that are a page's furniture wherever they stand: the label of an
// advertisement's slot, share and print buttons, jumps within the page.
constexpr std::string_view kFurnitureLines[] = {
    "advertisement", "sponsored", "share", "share this", "share this story",
    "jump to navigation", "jump to search", "jump to navigation jump to search",
    "share this article", "print", "skip to content", "skip to main content",
    "back to top", "share on facebook", "share on twitter", "print this page",
    "print article", "leave a comment", "leave a reply", "no comments", "read more",
    "continue reading", "teilen", "artikel teilen", "seite teilen", "diese seite teilen",
    "beitrag teilen", "news teilen", "jetzt teilen", "drucken", "artikel drucken",
    "seite drucken", "rezept drucken", "nach oben", "zur\xC3\xBC" "ck", "zur\xC3\xBC" "ck zur \xC3\xBC" "bersicht",
    "zur\xC3\xBC" "ck zu allen meldungen", "keine kommentare", "kommentieren", "weiterlesen",
    "anzeige", "werbung", "partager", "imprimer", "lire la suite", "publicit\xC3\xA9",
    "compartir", "imprimir", "leer m\xC3\xA1s", "publicidad", "condividi", "pubblicit\xC3\xA0",
    "diesen artikel teilen", "den artikel mit anderen teilen/diskutieren",
    "zur\xC3\xBC" "ck zur listenansicht", "bloggern gef\xC3\xA4llt das", "quellen ausblenden",
    "bild anzeigen", "bild vergr\xC3\xB6\xC3\x9F" "ern",
    "zum vergr\xC3\xB6\xC3\x9F" "ern auf das bild klicken",
    "vorschau auf den n\xC3\xA4" "chsten artikel", "artikel merken", "artikel anh\xC3\xB6ren",
    "seite drucken", "link kopieren", "share this post", "share this page", "share article",
    "tweet", "email this", "print this article", "comparte esta noticia",
    "partager cet article", "visto ahora", "externer inhalt", "reklama", "pdf",
    "\xE5\xB9\xBF\xE5\x91\x8A",  // 广告
    "\xE5\x88\x86\xE4\xBA\xAB",                  // 分享
    "\xE5\x88\x86\xE4\xBA\xAB\xE5\x88\xB0",      // 分享到
    "\xE8\xBF\x94\xE5\x9B\x9E\xE9\xA1\xB6\xE9\x83\xA8",  // 返回顶部
    "story continues below advertisement", "continue reading below", "article continues below",
    "continue reading the main story", "scroll to continue with content", "image copyright",
    "image caption", "media playback is unsupported on your device", "copy this link",
    "copy link", "loading...", "topics", "most popular", "click to enlarge", "tap to enlarge",
    "click to expand", "spread the news", "spread the word",
    // labels of the particulars after an article, alone on their line
    "kontakt", "contact", "weitere informationen", "weiterf\xC3\xBChrende informationen",
    "zusatzinformationen", "more information", "further information", "originalpublikation",
    "beitragsbild", "titelbild", "ist dieser beitrag hilfreich?", "war dieser artikel hilfreich?",
    "was this article helpful?", "was this helpful?", "pressemitteilung", "presse-mitteilung",
    "\xE6\x89\x93\xE5\x8D\xB0",  // 打印
    "\xE5\x85\xB3\xE9\x97\xAD\xE7\xAA\x97\xE5\x8F\xA3",  // 关闭窗口
    "\xE5\x85\xB3\xE9\x97\xAD",  // 关闭
    "\xE6\x94\xB6\xE8\x97\x8F",  // 收藏
    "\xE6\x89\xAB\xE4\xB8\x80\xE6\x89\xAB",  // 扫一扫
    "\xE6\x89\xAB\xE6\x8F\x8F\xE4\xBA\x8C\xE7\xBB\xB4\xE7\xA0\x81",  // 扫描二维码
    "\xE8\xBF\x94\xE5\x9B\x9E\xE9\xA6\x96\xE9\xA1\xB5",  // 返回首页
    "\xE6\x89\x93\xE5\xBC\x80" "app",  // 打开app
    "\xE4\xB8\x8B\xE8\xBD\xBD\xE5\xAE\xA2\xE6\x88\xB7\xE7\xAB\xAF",  // 下载客户端
    "\xE4\xB8\xBE\xE6\x8A\xA5",  // 举报
    "\xE7\xBA\xA0\xE9\x94\x99",  // 纠错
    "\xE4\xB8\x8A\xE4\xB8\x80\xE7\xAF\x87",  // 上一篇
    "\xE4\xB8\x8B\xE4\xB8\x80\xE7\xAF\x87",  // 下一篇
    "\xE6\x9F\xA5\xE7\x9C\x8B\xE6\x9B\xB4\xE5\xA4\x9A",  // 查看更多
    "\xE5\xB1\x95\xE5\xBC\x80\xE5\x85\xA8\xE6\x96\x87",  // 展开全文
    "\xE9\x98\x85\xE8\xAF\xBB\xE5\x85\xA8\xE6\x96\x87",  // 阅读全文
    "\xE8\xBF\x94\xE5\x9B\x9E\xE6\x90\x9C\xE7\x8B\x90\xEF\xBC\x8C\xE6\x9F\xA5\xE7\x9C\x8B\xE6\x9B\xB4\xE5\xA4\x9A",  // 返回搜狐，查看更多
};

// How the short lines about an article begin, never its text: picture
// credits, bylines and their labels, notices of advertising. Compared in
// lower case.
constexpr std::string_view kCreditStarts[] = {
    "foto:", "fotos:", "bild:", "bilder:", "quelle:", "bildquelle:", "photo:", "photos:",
    "image:", "images:", "credit:", "credits:", "photo credit", "image credit", "imagen:",
    "cr\xC3\xA9" "dit", "(foto:", "(photo:", "(bild:", "(quelle:", "\xC2\xA9", "(c) ",
    "von:", "autor:", "autorin:", "autoren:", "author:", "written by", "posted by",
    "geschrieben von", "*werbung", "werbung:", "werbung |", "anzeige:", "anzeige |",
    "anzeige -", "anzeige,", "disclosure:", "disclaimer:", "this post contains",
    "this post may contain", "this article contains affiliate",
    // labels of an article's particulars: its category, dates, source
    "kategorie:", "kategorien:", "category:", "category :", "categories:", "tags:",
    "schlagworte:", "schlagw\xC3\xB6rter:", "release date:", "aktualisiert:",
    "aktualisiert am", "zuletzt aktualisiert", "ver\xC3\xB6" "ffentlicht am",
    "ver\xC3\xB6" "ffentlicht:", "published:", "updated:", "last updated",
    "\xC5\xBAr\xC3\xB3" "d\xC5\x82o:", "fuente:", "source:", "opublikowano",
    "\xE8\xB4\xA3\xE4\xBB\xBB\xE7\xBC\x96\xE8\xBE\x91", "\xE6\x9D\xA5\xE6\xBA\x90\xEF\xBC\x9A",
    "\xE6\x9D\xA5\xE6\xBA\x90:",
    // a post's own record of when and where it was published
    "dieser eintrag wurde", "dieser beitrag wurde", "der beitrag wurde", "dieser text wurde",
    "eingestellt von", "this entry was posted", "this post was published", "posted in",
    "filed under", "erschienen in",
    // a picture's label before its caption
    "abbildung", "abb.", "titelbild:", "beitragsbild:",
    "image copyright", "image source", "image caption", "(ap photo", "ap photo/", "photograph:",
    "photo by ", "photos by ", "illustration:", "illustration by ", "picture:",
    "featured image by ", "featured image:", "photograph by ", "photographs by ", "(via ",
    "h/t ", "(h/t ", "hat tip:",
    // Chinese pages' lines of editors, sources and pictures
    "\xE7\xBC\x96\xE8\xBE\x91\xEF\xBC\x9A",  // 编辑：
    "\xE7\xBC\x96\xE8\xBE\x91:",  // 编辑:
    "\xE6\xA0\xA1\xE5\xAF\xB9\xEF\xBC\x9A",  // 校对：
    "\xE5\xAE\xA1\xE6\xA0\xB8\xEF\xBC\x9A",  // 审核：
    "\xE6\x9C\xAC\xE6\x96\x87\xE6\x9D\xA5\xE6\xBA\x90",  // 本文来源
    "\xE6\x96\x87\xE7\xAB\xA0\xE6\x9D\xA5\xE6\xBA\x90",  // 文章来源
    "\xE5\x9B\xBE\xE7\x89\x87\xE6\x9D\xA5\xE6\xBA\x90",  // 图片来源
    "\xEF\xBC\x88\xE8\xB4\xA3\xE4\xBB\xBB\xE7\xBC\x96\xE8\xBE\x91",  // （责任编辑
    "(\xE8\xB4\xA3\xE4\xBB\xBB\xE7\xBC\x96\xE8\xBE\x91",  // (责任编辑
    "\xE3\x80\x90\xE8\xB4\xA3\xE4\xBB\xBB\xE7\xBC\x96\xE8\xBE\x91",  // 【责任编辑
    "\xE6\x91\x84\xE5\xBD\xB1\xEF\xBC\x9A",  // 摄影：
};

// Words of the short lines that ask readers for something other than
// reading: to subscribe, sign up, follow the site. Compared in lower case.
constexpr std::string_view kPromptWords[] = {
    "subscribe", "subscription", "newsletter", "sign up", "follow us", "abonnieren",
    "abonniere", "abonnez", "suscr\xC3\xAD" "bete", "folgen sie uns", "folge uns",
    "support our", "support us", "unterst\xC3\xBCtze uns", "unterst\xC3\xBCtzen sie uns"};

// How the short lines that ask readers to give, join, download, follow or
// write open: only at the start, since the words are common ones.
constexpr std::string_view kPromptStarts[] = {
    "unterst\xC3\xBCtze ", "unterst\xC3\xBCtzen sie", "jede kleine spende", "donate",
    "if you enjoyed", "we rely on", "never miss", "download the", "follow the ",
    "submit your letter", "we want to hear", "to reach the reporter", "rsvp for", "diskutieren sie mit", "\xC2\xA1mira ",
    "\xC2\xBFya sab\xC3\xAD" "as", "\xC3\xBAnete", "hazte ", "besuchen sie unseren",
    "gef\xC3\xA4llt dir", "kennt ihr schon", "missed the", "for the latest",};

// The words a line that is only a date and time may hold besides its
// digits: months (English, German, French, Spanish, Italian, in full and
// short), the marks of the hour. Compared in lower case.
constexpr std::string_view kDateWords[] = {
    "jan", "january", "januar", "janvier", "enero", "gennaio", "feb", "february", "februar",
    "f\xC3\xA9vrier", "febrero", "febbraio", "mar", "march", "m\xC3\xA4rz", "mars", "marzo",
    "apr", "april", "avril", "abril", "aprile", "may", "mai", "mayo", "maggio", "jun", "june",
    "juni", "juin", "junio", "giugno", "jul", "july", "juli", "juillet", "julio", "luglio",
    "aug", "august", "ao\xC3\xBBt", "agosto", "sep", "sept", "september", "septembre",
    "septiembre", "settembre", "oct", "okt", "october", "oktober", "octobre", "octubre",
    "ottobre", "nov", "november", "novembre", "noviembre", "dec", "dez", "december",
    "dezember", "d\xC3\xA9" "cembre", "diciembre", "dicembre",
    // not months
    "uhr", "am", "pm", "um", "de", "h"};
constexpr std::ptrdiff_t kMonthWords = std::size(kDateWords) - 6;

// Whether a short line (collapsed, lower case) is only a date or a time:
// digits, a month's name or two separators between digits ("05.02.2020",
// "3:59 pm", "5. Februar 2020"), and no word but those above. A table's
// figures are not: no other marks, and a comma only after a date.
bool IsDateLine(std::string_view label) {
  if (label.size() > 40) return false;
  int digits = 0;
  int separators = 0;  // . / - : right after a digit
  int commas = 0;
  bool month = false;
  for (std::size_t i = 0; i < label.size();) {
    const auto c = static_cast<unsigned char>(label[i]);
    if (c >= '0' && c <= '9') {
      ++digits;
      ++i;
      if (i < label.size() && (label[i] == '.' || label[i] == '/' || label[i] == '-' ||
                               label[i] == ':')) {
        ++separators;
      }
      continue;
    }
    if (c == ',') ++commas;
    if (c == ' ' || c == '.' || c == '/' || c == '-' || c == ':' || c == ',') {
      ++i;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || c >= 0x80)) return false;
    std::size_t end = i;
    while (end < label.size()) {
      const auto d = static_cast<unsigned char>(label[end]);
      if (!((d >= 'a' && d <= 'z') || d >= 0x80)) break;
      ++end;
    }
    const std::string_view word = label.substr(i, end - i);
    const auto* found = std::find(std::begin(kDateWords), std::end(kDateWords), word);
    if (found == std::end(kDateWords)) return false;
    if (found - std::begin(kDateWords) < kMonthWords) month = true;
    i = end;
  }
  if (commas > (month || separators >= 2 ? 1 : 0)) return false;
  return digits >= 2 && (month || separators >= 2 || (separators == 1 && Contains(label, ":")));
}

// Whether a label (LabelOf) is one of a box of related articles or of
// comments, in any of the languages of the tables.
bool IsBoxLabel(std::string_view label) {
  return std::find(std::begin(kBoxLabels), std::end(kBoxLabels), label) != std::end(kBoxLabels) ||
         IsBoxLabelInMoreLanguages(label) || IsPageKindBoxLabel(label);
}

// Whether a short line (collapsed, lower case) opens with the label of a
// box of related articles and a colon, before its link to one ("Lesen Sie
// auch: …", "Read more: …", "相关阅读：…").
bool OpensWithBoxLabelAndColon(std::string_view label) {
  std::size_t colon = label.find(':');
  const std::size_t wide = label.find("\xEF\xBC\x9A");  // ：
  if (wide < colon) colon = wide;
  if (colon == std::string_view::npos || colon > 64) return false;
  std::string_view head = label.substr(0, colon);
  while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
  return IsBoxLabel(head) || zh::IsBoxLabel(head);
}

// How a picture's credit line ends: the agency after a photographer's
// name ("Drew Angerer/Getty Images"). Compared in lower case.
constexpr std::string_view kCreditEnds[] = {
    "/getty images", " via getty images", "(getty images)", "/afp", "/reuters", "/ap",
    "/dpa", "/epa", "/imago", "/shutterstock", "/istock", "/picture alliance", "/ap photo",
    "/afp via getty images"};

// Whether a short line (collapsed, lower case) is a picture's credit by
// how it ends.
bool EndsAsCredit(std::string_view label) {
  if (label.size() > 80) return false;
  for (std::string_view end : kCreditEnds) {
    if (label.ends_with(end)) return true;
  }
  return EndsWithAgency(label);
}

// Whether a short line (collapsed, lower case) gives only the time it
// takes to read the article ("5 min read", "Lesezeit: 4 Minuten").
bool IsReadingTime(std::string_view label) {
  if (label.size() > 32 || label.find_first_of("0123456789") == std::string_view::npos) {
    return false;
  }
  for (std::string_view w : {"min read", "minute read", "minutes read", "lesezeit", "czytania",
                             "de lectura", "de lecture"}) {
    if (Contains(label, w)) return true;
  }
  return false;
}

// Text collapsed, in lower case, without a closing colon.
// A lowered, collapsed text without its closing colon and the spaces
// before it.
std::string_view WithoutClosingColon(std::string_view label) {
  while (!label.empty() && label.back() == ':') label.remove_suffix(1);
  if (label.ends_with("\xEF\xBC\x9A")) label.remove_suffix(3);  // ：
  while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  return label;
}

std::string LabelOf(std::string_view text) {
  const std::string label = LabelLower(IsCollapsed(text) ? text : CollapseSpaceImpl(text));
  return std::string(WithoutClosingColon(label));
}

// Whether text, read as a label (LabelOf), is one of labels. Longer
// texts are never labels, and are not lowered to find out.
bool IsLabelAmong(std::string_view text, std::span<const std::string_view> labels) {
  if (text.size() > 64) return false;
  const std::string label = LabelOf(text);
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Whether a short line is a credit, a byline, or a prompt to subscribe or
// follow (label: the text collapsed, in lower case): a prompt opens with
// its words, or holds them and a link. A byline is "By" and a capitalised
// name with no sentence in it.
WordFilter FilterOfWords(std::span<const std::string_view> words) {
  WordFilter filter;
  for (std::string_view w : words) filter.Add(w);
  return filter;
}

// Filters of the tables of credits and prompts, which tell most lines from
// their first bytes; built once.
struct CreditFilters {
  WordFilter credits = FilterOfWords(kCreditStarts);
  WordFilter prompts = FilterOfWords(kPromptWords);
  WordFilter starts = FilterOfWords(kPromptStarts);
};
const CreditFilters& CreditFiltersOnce() {
  static const CreditFilters filters;
  return filters;
}

// Whether a line that holds a prompt's word past its start tells of
// signing up rather than asks for it: sentences of their own ("Amazon has
// two models listed. You can sign up to be notified…") that never name
// the site's own offer. A prompt is one line of a call, or names what is
// ours: "our newsletter", "in your inbox".
bool TellsOfSigningUp(std::string_view label) {
  return Contains(label, ". ") && !Contains(label, "our ") && !Contains(label, "newsletter") &&
         !Contains(label, "inbox");
}

// Whether a short line is a numbered figure's caption ("Figure 2: Font
// sizes.", "Fig. 3 – The bridge"): the number and a mark right after the
// label, where a sentence about the figure goes on in words ("Figure 2
// shows").
bool IsNumberedFigureCaption(std::string_view label) {
  std::size_t at = 0;
  for (std::string_view opening : {"figure ", "fig. ", "fig "}) {
    if (label.starts_with(opening)) at = opening.size();
  }
  if (at == 0 || at >= label.size() || !(label[at] >= '0' && label[at] <= '9')) return false;
  while (at < label.size() && ((label[at] >= '0' && label[at] <= '9') || label[at] == '.')) ++at;
  if (at < label.size() && label[at] >= 'a' && label[at] <= 'z') ++at;  // "Figure 2b"
  if (at >= label.size()) return true;
  const std::string_view rest = label.substr(at);
  return rest.starts_with(":") || rest.starts_with(" -") || rest.starts_with(" \xE2\x80\x93") ||
         rest.starts_with(" \xE2\x80\x94") || rest.starts_with(" |");
}

// Whether a short line of fields between bars holds a byline among them
// ("Lifestyle | By Cara Stiles | April 13, 2020"): a template's line of
// particulars, never a sentence.
bool IsBarredByline(std::string_view text) {
  if (text.size() > 100 || Contains(text, ". ")) return false;
  const std::size_t at = text.find("| By ");
  return at != std::string_view::npos && at + 5 < text.size() && text[at + 5] >= 'A' &&
         text[at + 5] <= 'Z';
}

bool IsCreditOrPrompt(std::string_view text, std::string_view label, bool has_link) {
  const auto& [credits, prompts, starts] = CreditFiltersOnce();
  if (credits.MayOpen(label)) {
    for (std::string_view start : kCreditStarts) {
      if (label.starts_with(start)) return true;
    }
  }
  if (label.starts_with("fig") && IsNumberedFigureCaption(label)) return true;
  if (has_link ? prompts.MayHold(label) : prompts.MayOpen(label)) {
    for (std::string_view word : kPromptWords) {
      if (label.starts_with(word)) return true;
      if (has_link && Contains(label, word) && !TellsOfSigningUp(label)) return true;
    }
  }
  if (starts.MayOpen(label)) {
    for (std::string_view start : kPromptStarts) {
      // "Follow the towpath …" is no prompt: one names what to follow.
      if (label.starts_with(start) && (start != "follow the " || NamesSomethingToFollow(label))) {
        return true;
      }
    }
  }
  if (IsPromptInMoreLanguages(label)) return true;
  for (std::string_view by : {"By ", "by ", "Von ", "Par ", "Por "}) {
    if (text.starts_with(by) && text.size() > by.size() && text[by.size()] >= 'A' &&
        text[by.size()] <= 'Z' && text.size() <= 60 && !Contains(text, ". ")) {
      return true;
    }
  }
  return IsBarredByline(text);
}

// Whether an element's names say it is a gallery or slideshow of pictures
// (their captions, a counter, arrows), which sites place inside articles.
bool IsGallery(const DocTree& tree, std::size_t node) {
  const std::string names = NamesOf(tree, node, false);
  for (std::string_view w : {"gallery", "slideshow", "carousel", "slider", "lightbox"}) {
    if (HintMatch(names, w)) return true;
  }
  return false;
}

// Marks of a site's notices, wherever they stand in a paragraph: copyright
// and reserved rights, bans on reprinting, the site's licence number,
// customer-service and report lines, a cookie notice, the site's legal
// pages. An article's own paragraphs seldom hold them; a legal notice, a
// disclaimer, a customer-service box or a copyright footer always does.
constexpr std::string_view kNoticeMarks[] = {
    // © and a year: a copyright line, not a picture's credit ("© Reuters").
    "\xC2\xA9 20", "\xC2\xA9 19", "\xC2\xA9" "20", "\xC2\xA9" "19",
    "All rights reserved", "all rights reserved", "All Rights Reserved",
    "ALL RIGHTS RESERVED", "Privacy Policy", "Terms of Use", "Terms of Service",
    "may not be published, broadcast", "uses cookies", "use cookies", "verwendet Cookies",
    // an embedded video's consent box, which stands in for the player
    "cookies to play this video", "If you accept this notice",
    "verwenden Cookies", "nutzt Cookies", "nutzen Cookies", "utilise des cookies",
    "utilisons des cookies", "utiliza cookies", "utilizamos cookies",
    "\xE4\xBD\xBF\xE7\x94\xA8" "cookie", "\xE4\xBD\xBF\xE7\x94\xA8 cookie",  // 使用cookie
    "\xE7\x89\x88\xE6\x9D\x83\xE6\x89\x80\xE6\x9C\x89",  // 版权所有
    "ICP\xE5\xA4\x87",                                   // ICP备
    "ICP\xE8\xAF\x81",                                   // ICP证
    "\xE4\xB8\x8D\xE5\xBE\x97\xE8\xBD\xAC\xE8\xBD\xBD",  // 不得转载
    "\xE7\xA6\x81\xE6\xAD\xA2\xE8\xBD\xAC\xE8\xBD\xBD",  // 禁止转载
    "\xE8\xBD\xAC\xE8\xBD\xBD\xE8\xAF\xB7\xE6\xB3\xA8\xE6\x98\x8E",  // 转载请注明
    "\xE4\xB8\x8D\xE4\xBB\xA3\xE8\xA1\xA8\xE6\x9C\xAC\xE7\xBD\x91",  // 不代表本网
    "\xE4\xB8\x8D\xE4\xBB\xA3\xE8\xA1\xA8\xE6\x9C\xAC\xE7\xAB\x99",  // 不代表本站
    "\xE5\xAE\xA2\xE6\x9C\x8D\xE7\x83\xAD\xE7\xBA\xBF",  // 客服热线
    "\xE5\xAE\xA2\xE6\x9C\x8D\xE7\x94\xB5\xE8\xAF\x9D",  // 客服电话
    "\xE6\x9C\x8D\xE5\x8A\xA1\xE7\x83\xAD\xE7\xBA\xBF",  // 服务热线
    "\xE4\xB8\xBE\xE6\x8A\xA5\xE7\x94\xB5\xE8\xAF\x9D",  // 举报电话
    "\xE4\xB8\xBE\xE6\x8A\xA5\xE9\x82\xAE\xE7\xAE\xB1",  // 举报邮箱
    "\xE4\xBB\x85\xE4\xBB\xA3\xE8\xA1\xA8\xE4\xBD\x9C\xE8\x80\x85",  // 仅代表作者
    "\xE4\xBB\x85\xE6\x8F\x90\xE4\xBE\x9B\xE4\xBF\xA1\xE6\x81\xAF\xE5\xAD\x98\xE5\x82\xA8",  // 仅提供信息存储
    "\xE4\xB8\x8D\xE4\xBB\xA3\xE8\xA1\xA8\xE6\x9C\xAC\xE5\xB9\xB3\xE5\x8F\xB0",  // 不代表本平台
};

// How a site's notices open: their labels, which an article's paragraph
// does not start with.
constexpr std::string_view kNoticeOpenings[] = {
    "\xE7\x89\x88\xE6\x9D\x83\xE5\xA3\xB0\xE6\x98\x8E",  // 版权声明
    "\xE5\x85\x8D\xE8\xB4\xA3\xE5\xA3\xB0\xE6\x98\x8E",  // 免责声明
    "\xE6\xB3\x95\xE5\xBE\x8B\xE5\xA3\xB0\xE6\x98\x8E",  // 法律声明
    "Disclaimer", "DISCLAIMER", "Legal notice", "Legal Notice", "Copyright 19", "Copyright 20",
    "Copyright (c)", "Copyright (C)"};

// Labels that open a site's notices and service boxes. Compared in lower
// case, without a closing colon.
constexpr std::string_view kNoticeLabels[] = {
    "legal notice", "legal notices", "disclaimer", "copyright", "copyright notice",
    "terms of use", "terms and conditions", "terms of service", "privacy", "privacy policy",
    "privacy notice", "cookie policy", "cookies", "cookie notice", "imprint", "impressum",
    "about us", "contact us", "customer service", "rechtliche hinweise", "haftungsausschluss",
    "datenschutz", "datenschutzhinweis", "mentions l\xC3\xA9gales", "aviso legal",
    "\xE7\x89\x88\xE6\x9D\x83\xE5\xA3\xB0\xE6\x98\x8E",  // 版权声明
    "\xE5\x85\x8D\xE8\xB4\xA3\xE5\xA3\xB0\xE6\x98\x8E",  // 免责声明
    "\xE6\xB3\x95\xE5\xBE\x8B\xE5\xA3\xB0\xE6\x98\x8E",  // 法律声明
    "\xE7\xBD\x91\xE7\xAB\x99\xE5\xA3\xB0\xE6\x98\x8E",  // 网站声明
    "\xE7\x89\xB9\xE5\x88\xAB\xE5\xA3\xB0\xE6\x98\x8E",  // 特别声明
    "\xE5\xA3\xB0\xE6\x98\x8E",                    // 声明
    "\xE8\x81\x94\xE7\xB3\xBB\xE6\x88\x91\xE4\xBB\xAC",  // 联系我们
    "\xE5\x85\xB3\xE4\xBA\x8E\xE6\x88\x91\xE4\xBB\xAC",  // 关于我们
    "\xE5\xAE\xA2\xE6\x9C\x8D",                    // 客服
    "\xE5\xAE\xA2\xE6\x9C\x8D\xE4\xB8\xAD\xE5\xBF\x83",  // 客服中心
    "\xE6\x9C\x8D\xE5\x8A\xA1\xE6\x9D\xA1\xE6\xAC\xBE",  // 服务条款
    "\xE9\x9A\x90\xE7\xA7\x81\xE6\x94\xBF\xE7\xAD\x96",  // 隐私政策
};

// Whether a page's title names one of the notices above: the page of a
// site's legal notice or privacy policy is what it says.
bool NamesANotice(std::string_view title) {
  const std::string lower = LabelLower(title);
  for (std::string_view label : kNoticeLabels) {
    if (Contains(lower, label)) return true;
  }
  return false;
}

// Whether a paragraph's text (first: its block's first text) holds a
// mark of a site's notice that starts in its first limit bytes: a notice
// says what it is early, while an article's paragraph may end with its
// own notice ("… (All rights reserved)").
bool HasNoticeMark(std::string_view text, bool first, std::size_t limit) {
  if (first) {
    std::string_view start = text;
    while (!start.empty() && SpaceAt(start, 0) > 0) start.remove_prefix(SpaceAt(start, 0));
    for (std::string_view opening : kNoticeOpenings) {
      if (start.starts_with(opening)) return true;
    }
  }
  // One pass over the text, trying at each byte only the marks that open
  // with it: a search per mark cost a tenth of the whole extraction on a
  // Chinese page, where every character opens like one of them.
  struct ByFirstByte {
    std::vector<std::string_view> marks;  // sorted by their first byte
    std::array<std::uint8_t, 257> from{};  // marks opening with byte b: [from[b], from[b + 1])
    std::bitset<65536> opens;              // whether a mark opens with bytes b, b2: bit b << 8 | b2
    std::bitset<65536> opens3;             // whether a mark opens with three bytes (Three)
    std::bitset<65536> opens2;             // whether any mark opens with bytes b, b2
    std::array<bool, 256> first{};         // whether a mark opens with byte b
    bool pairs = false;                    // whether a mark is two bytes long
    static std::size_t Three(std::string_view s, std::size_t i) {
      const auto b = [s](std::size_t k) { return static_cast<std::size_t>(static_cast<unsigned char>(s[k])); };
      return ((b(i) << 9) ^ (b(i + 1) << 4) ^ b(i + 2) ^ (b(i + 2) << 12)) & 0xFFFF;
    }
    ByFirstByte() : marks(std::begin(kNoticeMarks), std::end(kNoticeMarks)) {
      const std::span<const std::string_view> more = NoticeMarksInMoreLanguages();
      marks.insert(marks.end(), more.begin(), more.end());
      marks.insert(marks.end(), SiteNoticeMarks().begin(), SiteNoticeMarks().end());
      std::sort(marks.begin(), marks.end());
      std::size_t m = 0;
      for (int b = 0; b <= 256; ++b) {
        while (m < marks.size() && static_cast<unsigned char>(marks[m][0]) < b) ++m;
        from[b] = static_cast<std::uint8_t>(m);
      }
      // Every mark is two bytes long at least; the longer ones are found
      // by their first three.
      for (std::string_view mark : marks) {
        first[static_cast<unsigned char>(mark[0])] = true;
        opens2.set(static_cast<unsigned char>(mark[0]) << 8 | static_cast<unsigned char>(mark[1]));
        pairs = pairs || mark.size() == 2;
        if (mark.size() == 2) {
          opens.set(static_cast<unsigned char>(mark[0]) << 8 | static_cast<unsigned char>(mark[1]));
        } else {
          opens3.set(Three(mark, 0));
        }
      }
    }
  };
  static const ByFirstByte index;
  if (zh::SpeaksAsSiteNotice(text, limit)) return true;
  const std::size_t end = std::min(text.size(), limit);
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!index.first[c] || i + 1 >= text.size()) continue;
    // Most bytes that open a mark are followed by one that does not.
    if (!index.opens2[c << 8 | static_cast<unsigned char>(text[i + 1])]) continue;
    if ((i + 2 >= text.size() || !index.opens3[ByFirstByte::Three(text, i)]) &&
        (!index.pairs || !index.opens[c << 8 | static_cast<unsigned char>(text[i + 1])])) {
      continue;
    }
    for (std::size_t m = index.from[c]; m < index.from[c + 1]; ++m) {
      const std::string_view mark = index.marks[m];
      if (i + mark.size() <= text.size() && text[i + 1] == mark[1] &&
          text.compare(i, mark.size(), mark) == 0 &&
          !zh::ContactMarkWithoutNumber(mark, text.substr(i + mark.size()))) {
        return true;
      }
    }
  }
  return false;
}

// How far into a paragraph a notice's mark may start (HasNoticeMark).
constexpr std::uint32_t kNoticeMarkWithin = 200;

// Whether an element's names say it is a picture's caption or credit
// ("image-caption", "photo-credits", "copyright-note").
bool IsCaptionOrCredit(const DocTree& tree, std::size_t node) {
  if (tree.Attr(node, "class").empty() && tree.Attr(node, "id").empty()) return false;
  const std::string names = NamesOf(tree, node, false);
  for (std::string_view w : {"caption", "credit", "copyright"}) {
    for (std::size_t at = 0; (at = names.find(w, at)) != std::string::npos; ++at) {
      // "no-caption", "has_caption": what an element holds, not what it is.
      const std::string_view before = std::string_view(names).substr(0, at);
      if (before.ends_with("no-") || before.ends_with("no_") || before.ends_with("has-") ||
          before.ends_with("has_") || before.ends_with("with-") || before.ends_with("with_")) {
        continue;
      }
      return true;
    }
  }
  return false;
}

// Whether an element's name says it is the page or the post, whatever its
// class names say ("has-sidebar", "share-enabled").
bool IsPageOrPost(std::string_view name) {
  return name == "html" || name == "body" || name == "main" || name == "article";
}

// The figures of the extraction for one tree.
class Page {
 public:
  // With read_noscript, what <noscript> elements hold is read as a browser
  // without scripts shows it.
  explicit Page(const DocTree& tree, bool read_noscript = false)
      : tree_(tree), read_noscript_(read_noscript) {
    Measure();
  }

  DocumentText Extract();
  std::string Visible(bool skip_notes);
  std::string Title();

 private:
  void Measure();
  bool SwallowedPage(std::size_t node) const;
  void ScoreBlocks();
  void FindTeaserLists();
  void FindBoxesByShape();
  void MarkReplies();
  void KeepThreadsWithTheirPost();
  std::size_t BestCandidate() const;
  std::size_t MainWithin(std::size_t top) const;
  std::size_t Ingredients(std::size_t top) const;
  std::size_t PostOfTitle(std::size_t top, std::string_view title) const;
  bool Boilerplate(std::size_t node, std::size_t top) const;
  bool HoldsNotices(std::size_t node) const;
  bool InlineBoilerplate(std::size_t node) const;
  bool OpensWithCopyrightSign(std::size_t node) const;
  bool EditButtonOrNoteMark(std::size_t node) const;
  bool CaptionUnderPicture(std::size_t node) const;
  bool HeadingWithButtons(std::size_t node) const;
  bool PictureOnly(std::size_t node) const;
  bool Centred(std::size_t node) const;
  bool TableOfParticulars(std::size_t node) const;
  bool TemplateLine(std::size_t node, const std::string* text = nullptr) const;
  std::size_t TailOf(const std::vector<std::size_t>& roots) const;
  bool OpensWithLabel(std::size_t node, std::span<const std::string_view> labels,
                      bool own = false) const;
  std::size_t LabelAt(std::size_t node, bool own) const;
  bool OpensLikeCreditOrPrompt(std::size_t node) const;
  bool OpensWithBoxLabel(std::size_t node) const;
  bool StoryOfItsOwn(std::size_t node) const;
  bool SummaryUnderHeadline(std::size_t node, std::size_t top) const;
  std::string_view FirstTextOf(std::size_t node) const;
  bool IsMaintenanceNoticeBlock(std::size_t node) const;
  bool HoldsHan(std::size_t node) const;
  std::size_t LeadBefore(std::size_t first) const;
  std::size_t LeadByDescription(std::string_view text, std::size_t top) const;
  bool InCaption(std::size_t block) const;
  std::vector<std::string> Headlines() const;
  std::string Render(const std::vector<std::size_t>& roots, std::size_t top,
                     bool choose, bool skip_notes) const;
  std::string NodeText(std::size_t node) const;
  // Hint(tree_, node), worked out once a node.
  int HintOf(std::size_t node) const {
    if (hint_.empty()) hint_.assign(tree_.nodes.size(), kNoHint);
    if (hint_[node] == kNoHint) hint_[node] = static_cast<std::int8_t>(Hint(tree_, node));
    return hint_[node];
  }
  static constexpr std::int8_t kNoHint = 127;

  bool NoscriptHoldsText() const;

  const DocTree& tree_;
  const bool read_noscript_;
  std::vector<Kind> kind_;
  std::vector<bool> dropped_;          // hidden or never text, with their subtrees
  std::vector<std::uint32_t> weight_;  // subtree's text weight
  std::vector<std::uint32_t> link_weight_;
  std::vector<std::uint32_t> far_link_weight_;  // links to other pages
  std::vector<std::uint32_t> own_weight_;  // blocks: text whose nearest block it is
  std::vector<std::uint32_t> own_link_weight_;
  std::vector<std::uint32_t> own_punctuation_;
  std::vector<float> score_;
  std::vector<float> good_;  // text of running-text blocks in the subtree, less their links
  std::vector<float> bad_;   // the rest: links, short blocks, link-heavy blocks
  std::vector<bool> in_comments_;  // inside readers' comments
  std::vector<bool> surrounding_box_;  // a sidebar, a footer and the like
  std::vector<bool> teaser_list_;  // lists of other articles' headlines
  std::vector<bool> thread_;        // readers' comments by their shape (box_shapes.h)
  std::vector<bool> link_teaser_;   // a link and a line of summary
  std::vector<bool> card_;          // an author's profile card
  std::vector<bool> signup_;        // a box around an e-mail field (signup_boxes.h)
  std::vector<bool> reply_;  // a forum's replies, by their floor numbers
  std::vector<bool> notice_mark_;  // blocks whose own text holds a notice's mark
  std::vector<float> notice_good_;  // running text of such blocks in the subtree
  std::vector<bool> notice_box_;   // a legal notice, a disclaimer, a service box
  std::vector<float> noticed_;     // running text of the notice boxes in each element
  std::vector<std::uint8_t> notices_;  // and how many they are
  bool notice_page_ = false;       // the page is a notice: its title says so
  std::size_t lead_ = 0;  // a lead taken from outside the chosen content, or 0
  std::size_t ingredients_ = 0;  // a recipe's ingredients beside it, or 0
  std::size_t tail_ = 0;  // where the article's last few blocks of running text start
  // The most text weight of one item in a list of other articles.
  static constexpr std::uint32_t kMaxTeaser = 400;
  mutable std::vector<std::int8_t> hint_;
};

void Page::Measure() {
  const std::size_t n = tree_.nodes.size();
  kind_.assign(n, Kind::kInline);
  dropped_.assign(n, false);
  weight_.assign(n, 0);
  link_weight_.assign(n, 0);
  own_weight_.assign(n, 0);
  own_link_weight_.assign(n, 0);
  own_punctuation_.assign(n, 0);
  notice_mark_.assign(n, false);
  std::vector<std::uint32_t> block_of(n, 0);
  std::vector<bool> in_link(n, false);
  std::vector<bool> in_far_link(n, false);  // in a link to another page
  std::vector<std::uint32_t> last_shown(n, 0);  // by parent: its last element child kept
  std::vector<std::uint32_t> next_paragraph;     // filled when a hidden step is met
  far_link_weight_.assign(n, 0);
  // Names are looked up once each, not once per node.
  std::vector<Kind> kind_of_name(tree_.names.size());
  for (std::size_t i = 0; i < tree_.names.size(); ++i) kind_of_name[i] = KindOfName(tree_.names[i]);
  for (std::size_t i = 0; i < n; ++i) {
    const DocNode& node = tree_.nodes[i];
    const std::size_t parent = node.parent;
    if (i > 0 && dropped_[parent]) {
      dropped_[i] = true;
      continue;
    }
    if (tree_.IsText(i)) {
      const std::string_view text = tree_.Text(i);
      const auto weight = static_cast<std::uint32_t>(Weight(text));
      const std::size_t block = block_of[parent];
      if (weight > 0 && !notice_mark_[block] && own_weight_[block] < kNoticeMarkWithin &&
          HasNoticeMark(text, own_weight_[block] == 0, kNoticeMarkWithin - own_weight_[block])) {
        notice_mark_[block] = true;
      }
      own_weight_[block] += weight;
      own_punctuation_[block] += static_cast<std::uint32_t>(Punctuation(text));
      if (in_link[parent]) own_link_weight_[block] += weight;
      weight_[i] = weight;
      if (in_link[parent]) link_weight_[i] = weight;
      if (in_far_link[parent]) far_link_weight_[i] = weight;
      continue;
    }
    kind_[i] = kind_of_name[node.name];
    if (kind_[i] == Kind::kSkip &&
        (SwallowedPage(i) || (read_noscript_ && tree_.Name(i) == "noscript"))) {
      kind_[i] = Kind::kBlock;
    }
    if (i > 0 && (kind_[i] == Kind::kSkip ||
                  (IsHidden(tree_, i) &&
                   !IsHiddenStep(tree_, i, last_shown[parent], &next_paragraph)) ||
                  EditButtonOrNoteMark(i))) {
      dropped_[i] = true;
      continue;
    }
    last_shown[parent] = static_cast<std::uint32_t>(i);
    block_of[i] = IsBlockKind(kind_[i]) || i == 0 ? static_cast<std::uint32_t>(i) : block_of[parent];
    // A named anchor (<a name=...> with no address) marks a place to jump
    // to, not a link; old hand-made pages leave it open after a section's
    // heading, and the parser carries it over the whole section.
    in_link[i] = (i > 0 && in_link[parent]) ||
                 (tree_.Name(i) == "a" &&
                  (tree_.Attr(i, "name").empty() || !tree_.Attr(i, "href").empty()));
    in_far_link[i] = (i > 0 && in_far_link[parent]) ||
                     (tree_.Name(i) == "a" && !tree_.Attr(i, "href").empty() &&
                      !tree_.Attr(i, "href").starts_with("#"));
  }
  // Subtree sums, children before parents.
  for (std::size_t i = n; i-- > 1;) {
    if (dropped_[i]) continue;
    const std::size_t parent = tree_.nodes[i].parent;
    weight_[parent] += weight_[i];
    link_weight_[parent] += link_weight_[i];
    far_link_weight_[parent] += far_link_weight_[i];
  }
}

// Whether a <noscript> holds most of the page: a tag left open inside it
// (<noscript><div></noscript>) keeps the parser, which reads <noscript> as
// a script-less browser does, inside it to the end, while browsers that
// run scripts show what follows it.
bool Page::SwallowedPage(std::size_t node) const {
  const std::size_t nodes = tree_.nodes.size();
  return tree_.Name(node) == "noscript" && nodes > 64 && 2 * (tree_.End(node) - node) > nodes;
}

// Whether the page's <noscript> elements hold text enough for an article
// (200 bytes of it, together): a copy of a post that scripts render.
bool Page::NoscriptHoldsText() const {
  std::size_t weight = 0;
  for (std::size_t i = 1; i < tree_.nodes.size(); ++i) {
    if (tree_.IsText(i) || tree_.Name(i) != "noscript") continue;
    for (std::size_t t = i + 1; t < tree_.End(i); ++t) {
      if (tree_.IsText(t)) weight += Weight(tree_.Text(t));
    }
    i = tree_.End(i) - 1;
  }
  return weight >= 200;
}

// How much a byte of text that is not running text counts against an
// element holding it, against one byte of running text for it.
constexpr float kBadShare = 0.6f;

void Page::ScoreBlocks() {
  score_.assign(tree_.nodes.size(), 0.0f);
  good_.assign(tree_.nodes.size(), 0.0f);
  bad_.assign(tree_.nodes.size(), 0.0f);
  notice_good_.assign(tree_.nodes.size(), 0.0f);
  for (std::size_t i = 0; i < tree_.nodes.size(); ++i) {
    if (dropped_[i] || tree_.IsText(i) || own_weight_[i] == 0) continue;
    const float weight = static_cast<float>(own_weight_[i]);
    const float links = static_cast<float>(own_link_weight_[i]);
    const bool running = own_weight_[i] >= 25 && links < 0.33f * weight &&
                         (own_punctuation_[i] > 0 || own_weight_[i] >= 60) &&
                         kind_[i] != Kind::kHeading;
    if (running) {
      good_[i] = weight - links;
      bad_[i] = links;
      // A notice is a paragraph or two; a long block that holds a mark
      // is an article with its source line inside.
      if (notice_mark_[i] && own_weight_[i] <= 1500) notice_good_[i] = good_[i];
    } else if (kind_[i] != Kind::kHeading) {
      // Short lines may be a caption or a date; links are what boxes
      // around an article are made of.
      bad_[i] = links + 0.5f * (weight - links);
    }
  }
  FindBoxesByShape();
  in_comments_.assign(tree_.nodes.size(), false);
  MarkReplies();
  KeepThreadsWithTheirPost();
  std::vector<bool> comment_section(tree_.nodes.size(), false);
  for (std::size_t i = 1; i < tree_.nodes.size(); ++i) {
    if (dropped_[i] || tree_.IsText(i)) continue;
    comment_section[i] = IsBlockKind(kind_[i]) && (IsCommentSection(tree_, i) || thread_[i] || reply_[i]);
    in_comments_[i] = in_comments_[tree_.nodes[i].parent] || comment_section[i];
  }
  // Boxes named as what surrounds an article (a sidebar, an aside, a
  // footer, a cookie notice) unless they hold a <main> or an <article>
  // ("sticky-sidebar" plugins wrap whole columns). Headings say nothing:
  // old themes title each box of a sidebar with an <h1>.
  std::vector<bool> holds_post(tree_.nodes.size(), false);
  surrounding_box_.assign(tree_.nodes.size(), false);
  notice_box_.assign(tree_.nodes.size(), false);
  // Running text of the notices inside an element: a box whose notices
  // outweigh its few other lines (the publisher's disclaimer after its
  // copyright line) is a notice too.
  noticed_.assign(tree_.nodes.size(), 0.0f);
  notices_.assign(tree_.nodes.size(), 0);
  // Running text of an element's children that are single paragraphs: a
  // box of such is one box, not a column that holds the article's box.
  std::vector<float> leaf_good(tree_.nodes.size(), 0.0f);
  for (std::size_t i = tree_.nodes.size(); i-- > 1;) {
    if (dropped_[i] || tree_.IsText(i)) continue;
    const std::size_t parent = tree_.nodes[i].parent;
    const std::string_view name = tree_.Name(i);
    if (name == "main" || name == "article") holds_post[i] = true;
    if (holds_post[i]) holds_post[parent] = true;
    // A site's notices (a legal notice, a disclaimer, a customer-service
    // box, a copyright line): running text nearly all of it in paragraphs
    // holding a notice's marks, or a box of a few paragraphs under a
    // notice's label, whatever the box is named; and a box under the label
    // of related articles or comments, however long their teasers.
    if (good_[i] > 0.0f && !holds_post[i] && IsBlockKind(kind_[i]) && !IsPageOrPost(name)) {
      // The box's own label, read once for both lists.
      const std::size_t label_at = kind_[i] == Kind::kBlock ? LabelAt(i, true) : 0;
      const std::string label =
          label_at != 0 && tree_.Text(label_at).size() <= 64 ? LabelOf(tree_.Text(label_at)) : "";
      const auto among = [&label](std::span<const std::string_view> labels) {
        return !label.empty() && std::find(labels.begin(), labels.end(), label) != labels.end();
      };
      const bool box_label = !label.empty() && (IsBoxLabel(label) || zh::IsBoxLabel(label));
      notice_box_[i] =
          (!notice_page_ &&
           (notice_good_[i] >= 0.75f * good_[i] ||
            (noticed_[i] >= good_[i] && good_[i] <= 600.0f && leaf_good[i] >= good_[i]) ||
            (good_[i] <= 2500.0f && (among(kNoticeLabels) || zh::IsNoticeLabel(label))))) ||
          box_label || card_[i];
    }
    surrounding_box_[i] = good_[i] > 0.0f && !holds_post[i] && IsBlockKind(kind_[i]) &&
                          !IsPageOrPost(name) && (HintOf(i) <= -2 || notice_box_[i]);
    if (notice_box_[i]) {
      // Counted against what holds it, as readers' comments are.
      bad_[parent] += good_[i] + bad_[i];
      noticed_[parent] += good_[i];
      if (notices_[parent] < 255) ++notices_[parent];
    } else if (comment_section[i]) {
      // Comments, sidebars and the like count against what holds them.
      bad_[parent] += good_[i] + bad_[i];
    } else {
      good_[parent] += good_[i];
      bad_[parent] += bad_[i];
      notice_good_[parent] += notice_good_[i];
      if (own_weight_[i] == weight_[i]) leaf_good[parent] += good_[i];
    }
  }
  FindTeaserLists();
  for (std::size_t i = 0; i < tree_.nodes.size(); ++i) {
    if (dropped_[i] || tree_.IsText(i) || own_weight_[i] < 25) continue;
    const float weight = static_cast<float>(own_weight_[i]);
    const float links = static_cast<float>(own_link_weight_[i]) / weight;
    float s = 1.0f + weight / 80.0f +
              0.5f * static_cast<float>(std::min<std::uint32_t>(own_punctuation_[i], 10));
    s *= (1.0f - links) * (1.0f - links);
    if (kind_[i] == Kind::kHeading) s *= 0.5f;
    // The block itself, and the elements around it with less and less.
    float share = s;
    std::size_t at = i;
    for (int level = 0; level < 4; ++level) {
      score_[at] += share;
      if (at == 0) break;
      at = tree_.nodes[at].parent;
      if (level >= 1) share /= 2.0f;
    }
  }
}

// Lists of other articles: a container of three or more short items, two
// thirds of its blocks, each under a heading that is mostly a link to
// another page (a headline, perhaps a line of summary). An article's own
// headings are seldom links, and then to its own sections.
void Page::FindTeaserLists() {
  const std::size_t n = tree_.nodes.size();
  std::vector<bool> has_link_heading(n, false);
  std::vector<std::uint32_t> items(n, 0);
  std::vector<std::uint32_t> teasers(n, 0);
  // Blocks that hold an excerpt cut short ("… […]"): a teaser may be
  // longer than kMaxTeaser when it says it is one.
  std::vector<bool> excerpt(n, false);
  for (std::size_t i = n; i-- > 1;) {
    if (dropped_[i]) continue;
    const std::size_t parent = tree_.nodes[i].parent;
    if (tree_.IsText(i)) {
      if (weight_[i] > 0 && EndsAsExcerpt(tree_.Text(i))) excerpt[parent] = true;
      continue;
    }
    if (excerpt[i]) excerpt[parent] = true;
    if (kind_[i] == Kind::kHeading && weight_[i] > 0 &&
        far_link_weight_[i] >= 0.6f * static_cast<float>(weight_[i])) {
      has_link_heading[i] = true;
    }
    if (has_link_heading[i]) has_link_heading[parent] = true;
    if (!IsBlockKind(kind_[i])) continue;
    ++items[parent];
    if (kind_[i] != Kind::kHeading && (has_link_heading[i] || link_teaser_[i]) &&
        (weight_[i] <= kMaxTeaser || (excerpt[i] && weight_[i] <= 3 * kMaxTeaser))) {
      ++teasers[parent];
    }
  }
  teaser_list_.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    teaser_list_[i] = teasers[i] >= 3 && 3 * teasers[i] >= 2 * items[i];
  }
}

// Comment threads, teasers and authors' cards known by their shape.
void Page::FindBoxesByShape() {
  std::vector<bool> block(tree_.nodes.size(), false);
  for (std::size_t i = 0; i < tree_.nodes.size(); ++i) block[i] = IsBlockKind(kind_[i]);
  const NodeFigures figures{tree_, dropped_, block, weight_, link_weight_, far_link_weight_};
  thread_ = CommentThreads(figures);
  link_teaser_ = LinkAndSummaryItems(figures, kMaxTeaser);
  card_ = ProfileCards(figures);
  signup_ = SignUpBoxes(figures, kMaxTeaser);
}

// A forum's replies, readers' comments by another name: the box around a
// floor number above the first ("2#", "5楼"), set alone in an inline
// element on a line that is no sentence, and the reply's text: the
// nearest container holding 30 more bytes than that line. The first floor
// is the post.
// A forum's thread is shaped like readers' comments (each post with its
// time and a reply button), but its first post is the article: where the
// replies are known by their floor numbers, they alone are comments, and
// the box that holds the post with them is not.
void Page::KeepThreadsWithTheirPost() {
  const std::size_t n = tree_.nodes.size();
  std::vector<std::uint32_t> replies_before(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) replies_before[i + 1] = replies_before[i] + (reply_[i] ? 1 : 0);
  for (std::size_t i = 1; i < n; ++i) {
    if (thread_[i] && replies_before[tree_.End(i)] > replies_before[i + 1]) thread_[i] = false;
  }
}

void Page::MarkReplies() {
  const std::size_t n = tree_.nodes.size();
  reply_.assign(n, false);
  for (std::size_t i = 1; i < n; ++i) {
    if (dropped_[i]) {
      i = tree_.End(i) - 1;
      continue;
    }
    if (!tree_.IsText(i) || weight_[i] == 0 || weight_[i] > 16) continue;
    const std::string_view text = tree_.Text(i);
    if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    const std::size_t parent = tree_.nodes[i].parent;
    if (IsBlockKind(kind_[parent]) || !zh::IsReplyFloor(CollapseSpaceImpl(text))) continue;
    std::size_t line = parent;
    while (line != 0 && !IsBlockKind(kind_[line])) line = tree_.nodes[line].parent;
    const std::string_view line_name = tree_.Name(line);
    if (line == 0 || line_name == "p" || line_name == "li" || kind_[line] == Kind::kHeading ||
        own_punctuation_[line] > 2) {
      continue;
    }
    for (std::size_t a = tree_.nodes[line].parent; a != 0; a = tree_.nodes[a].parent) {
      if (!IsBlockKind(kind_[a]) || weight_[a] < weight_[line] + 30) continue;
      const std::string_view name = tree_.Name(a);
      if (name != "html" && name != "body" && name != "main" && name != "p" && name != "ul" &&
          name != "ol") {
        reply_[a] = true;
      }
      break;
    }
  }
}

std::size_t Page::BestCandidate() const {
  // Candidates inside what surrounds an article by its names are taken only
  // when nothing else holds running text, so that a short post, even one
  // whose links outweigh its text, does not lose to a longer box of text
  // beside it.
  std::vector<bool> surrounding(tree_.nodes.size(), false);
  std::size_t best[2] = {0, 0};  // outside such boxes, inside
  float best_score[2] = {-1e30f, -1e30f};
  for (std::size_t i = 1; i < tree_.nodes.size(); ++i) {
    if (dropped_[i] || tree_.IsText(i) || good_[i] <= 0.0f || in_comments_[i]) continue;
    surrounding[i] = surrounding[tree_.nodes[i].parent] || surrounding_box_[i];
    if (!IsBlockKind(kind_[i])) continue;
    const float s = (good_[i] - kBadShare * bad_[i]) *
                    (1.0f + 0.25f * static_cast<float>(HintOf(i)));
    const int tier = surrounding[i] ? 1 : 0;
    if (s > best_score[tier]) {
      best_score[tier] = s;
      best[tier] = i;
    }
  }
  return best[0] != 0 ? best[0] : best[1];
}

// The page's <main> (or role=main) inside the chosen element, when it
// holds a fair share of its running text: the boxes around it (a menu of
// teasers, a footer of notices) only outweighed it. Else the element.
std::size_t Page::MainWithin(std::size_t top) const {
  if (top == 0) return 0;
  for (std::size_t i = top + 1; i < tree_.End(top); ++i) {
    if (dropped_[i]) {
      i = tree_.End(i) - 1;
      continue;
    }
    if (tree_.IsText(i)) continue;
    if (tree_.Name(i) != "main" && tree_.Attr(i, "role") != "main") continue;
    if (in_comments_[i] || good_[i] < 200.0f || good_[i] < 0.25f * good_[top]) return top;
    return i;
  }
  return top;
}

// Whether an element's names or itemprop say it holds a recipe's
// ingredients ("recipe-ingredients", itemprop="recipeIngredient").
bool IsIngredients(const DocTree& tree, std::size_t node) {
  for (std::string_view key : {"class", "id", "itemprop"}) {
    if (tree.Attr(node, key).find("ngredient") != std::string_view::npos) return true;
  }
  return false;
}

// Whether the page says it is a recipe: a schema.org Recipe in its
// JSON-LD, or a recipe's properties in its microdata.
bool IsRecipePage(const DocTree& tree) {
  for (std::size_t i = 1; i < tree.nodes.size(); ++i) {
    if (tree.IsText(i)) {
      if (tree.Name(tree.nodes[i].parent) == "script" &&
          tree.Text(i).find("\"Recipe\"") != std::string_view::npos) {
        return true;
      }
    } else {
      const std::string_view itemprop = tree.Attr(i, "itemprop");
      if (itemprop.starts_with("recipe") || itemprop == "ingredients") return true;
    }
  }
  return false;
}

// A recipe's ingredients, on a recipe's page: a box so named inside the
// chosen element (the outermost), or inside one of its siblings or its
// container's (two levels up), where pages set them apart from the steps
// in a column of their own; 0 when there is none.
std::size_t Page::Ingredients(std::size_t top) const {
  // The outermost box so named in [from, end), or 0.
  const auto first_within = [this](std::size_t from, std::size_t end) -> std::size_t {
    for (std::size_t i = from; i < end; ++i) {
      if (dropped_[i]) {
        i = tree_.End(i) - 1;
        continue;
      }
      if (!tree_.IsText(i) && IsBlockKind(kind_[i]) && !in_comments_[i] &&
          IsIngredients(tree_, i)) {
        return i;
      }
    }
    return 0;
  };
  std::size_t found = first_within(top + 1, tree_.End(top));
  std::size_t at = top;
  for (int level = 0; level < 3 && at != 0 && found == 0; ++level) {
    const std::size_t parent = tree_.nodes[at].parent;
    for (std::size_t c = tree_.FirstChild(parent); c < tree_.End(parent) && found == 0;
         c = tree_.End(c)) {
      if (c == at || dropped_[c] || tree_.IsText(c) || weight_[c] == 0 || in_comments_[c]) {
        continue;
      }
      found = first_within(c, tree_.End(c));
    }
    at = parent;
  }
  return found != 0 && IsRecipePage(tree_) ? found : 0;
}

// On a page of several posts (<article> elements), the one whose heading
// is the page's title: the page is about that post, whichever is longest.
// Else top.
std::size_t Page::PostOfTitle(std::size_t top, std::string_view title) const {
  const std::string folded_title = LettersAndDigits(title);
  if (folded_title.size() < 8) return top;
  std::size_t match = 0;
  int posts = 0;
  for (std::size_t i = 1; i < tree_.nodes.size(); ++i) {
    if (dropped_[i]) {
      i = tree_.End(i) - 1;
      continue;
    }
    if (tree_.IsText(i) || tree_.Name(i) != "article" || in_comments_[i] || good_[i] <= 0.0f) {
      continue;
    }
    ++posts;
    // The post's first heading, among its first elements.
    const std::size_t end = std::min<std::size_t>(tree_.End(i), i + 64);
    for (std::size_t h = i + 1; h < end; ++h) {
      if (tree_.IsText(h) || kind_[h] != Kind::kHeading) continue;
      if (LettersAndDigits(NodeText(h)) == folded_title) {
        if (match != 0) return top;  // two posts of that title: no telling
        match = i;
      }
      break;
    }
    i = tree_.End(i) - 1;  // posts in posts are the post's
  }
  if (posts < 2 || match == 0 || (match <= top && top < tree_.End(match))) return top;
  // A chosen element holding that post and others: the post only when it
  // holds most of their running text (sites cut one article into parts,
  // each an <article>, the first under the title).
  if (top <= match && match < tree_.End(top) && good_[match] < 0.5f * good_[top]) return top;
  return match;
}

// Whether a box's first text, its own or its first child's (a heading, a
// line of its own), is one of labels (kBoxLabels: of what surrounds
// articles); with own, only a label that is the box's own line or its
// child's, not one of a box nested further in, and not a link.
bool Page::OpensWithLabel(std::size_t node, std::span<const std::string_view> labels,
                          bool own) const {
  const std::size_t at = LabelAt(node, own);
  if (at == 0) return false;
  if (labels.data() != std::data(kBoxLabels)) return IsLabelAmong(tree_.Text(at), labels);
  return tree_.Text(at).size() <= 64 && IsBoxLabel(LabelOf(tree_.Text(at)));
}

// Whether a box opens with the label of one around an article
// (OpensWithLabel), in any language.
bool Page::OpensWithBoxLabel(std::size_t node) const {
  if (OpensWithLabel(node, kBoxLabels)) return true;
  const std::size_t at = LabelAt(node, false);
  return at != 0 && tree_.Text(at).size() <= 64 && zh::IsBoxLabel(LabelOf(tree_.Text(at)));
}

// A block's first text that is not white space, from its start, or empty.
std::string_view Page::FirstTextOf(std::size_t node) const {
  for (std::size_t i = node + 1; i < tree_.End(node); ++i) {
    if (!tree_.IsText(i) || weight_[i] == 0) continue;
    std::string_view text = tree_.Text(i);
    while (!text.empty() && SpaceAt(text, 0) > 0) text.remove_prefix(SpaceAt(text, 0));
    return text;
  }
  return {};
}

// Whether a short block is a reference work's maintenance notice
// (page_kinds.h), told by its first words before its text is built.
bool Page::IsMaintenanceNoticeBlock(std::size_t node) const {
  const std::uint32_t weight = weight_[node];
  // The shortest notices say no more than "This article needs more sources."
  if (weight < 24 || weight > 450) return false;
  const std::string_view first = FirstTextOf(node);
  if (!first.starts_with("This ") && !first.starts_with("this ") &&
      !first.starts_with("Warning")) {
    return false;
  }
  return IsMaintenanceNotice(LabelOf(NodeText(node)));
}

// Whether a short block's text holds a character of the scripts of China
// and Japan or their punctuation (three-byte UTF-8 from U+2E80 on): a line
// that the Chinese rules read. Its few nodes are looked at, at most.
bool Page::HoldsHan(std::size_t node) const {
  for (std::size_t i = node + 1; i < tree_.End(node); ++i) {
    if (!tree_.IsText(i) || weight_[i] == 0) continue;
    const std::string_view text = tree_.Text(i);
    for (std::size_t k = 0; k + 1 < text.size(); ++k) {
      const auto c = static_cast<unsigned char>(text[k]);
      if (c >= 0xE3 && c <= 0xEF) return true;
      if (c == 0xE2 && static_cast<unsigned char>(text[k + 1]) >= 0xBA) return true;
    }
  }
  return false;
}

// The text node that may be a box's label as OpensWithLabel reads it, or 0.
std::size_t Page::LabelAt(std::size_t node, bool own) const {
  // A label comes first: a few nodes are looked at, so that the boxes
  // nested in one another never make the scan quadratic.
  const std::size_t end = std::min<std::size_t>(tree_.End(node), node + 16);
  for (std::size_t i = node + 1; i < end; ++i) {
    if (dropped_[i]) {
      i = tree_.End(i) - 1;
      continue;
    }
    if (!tree_.IsText(i) || weight_[i] == 0) continue;
    // The label is the whole of that text's block.
    std::size_t block = tree_.nodes[i].parent;
    while (block != node && !IsBlockKind(kind_[block])) block = tree_.nodes[block].parent;
    // A link is no label of its box ("Read more" that opens the rest of
    // a story).
    if (own && ((block != node && tree_.nodes[block].parent != node) || link_weight_[i] > 0)) {
      return 0;
    }
    const std::uint32_t block_weight = block == node ? own_weight_[node] : weight_[block];
    return block_weight == weight_[i] ? i : 0;
  }
  return 0;
}

// Whether a block's first text opens as a credit, a byline or a prompt
// does (IsCreditOrPrompt): the cheap test before the whole line is built.
bool Page::OpensLikeCreditOrPrompt(std::size_t node) const {
  for (std::size_t i = node + 1; i < tree_.End(node); ++i) {
    if (!tree_.IsText(i) || weight_[i] == 0) continue;
    std::string_view text = tree_.Text(i);
    while (!text.empty() && SpaceAt(text, 0) > 0) text.remove_prefix(SpaceAt(text, 0));
    const std::string lower = LabelLower(text.substr(0, 40));
    const std::string_view start = lower;
    const auto opens = [start](std::span<const std::string_view> starts, const WordFilter& filter) {
      if (!filter.MayOpen(start)) return false;
      for (std::string_view s : starts) {
        if (s[0] == start[0] && start.starts_with(s)) return true;
      }
      return false;
    };
    if (start.empty()) return false;
    const CreditFilters& filters = CreditFiltersOnce();
    return opens(kCreditStarts, filters.credits) || opens(kPromptWords, filters.prompts) ||
           opens(kPromptStarts, filters.starts) ||
           IsPromptInMoreLanguages(start) ||
           text.starts_with("By ") ||
           text.starts_with("Von ") || text.starts_with("Par ") || text.starts_with("Por ");
  }
  return false;
}

// Whether an element's names say it is an article's lead, the paragraph
// in bold under the headline that sites set apart from the body.
bool IsLead(const DocTree& tree, std::size_t node) {
  const std::string names = NamesOf(tree, node, false);
  for (std::string_view w : {"lead", "intro", "standfirst", "subheadline", "sub-headline",
                             "subtitle", "excerpt", "chapo", "deck", "abstract"}) {
    if (HintMatch(names, w)) return true;
  }
  return false;
}

// The article's lead, when the chosen content leaves it out: an element
// named as a lead, holding running text with few links, before first
// (the first of the chosen elements) in its container or in one of the
// two around it; 0 when there is none. A few hundred elements are looked
// at, at most.
std::size_t Page::LeadBefore(std::size_t first) const {
  std::size_t at = first;
  for (int level = 0; level < 3 && at != 0; ++level) {
    const std::size_t parent = tree_.nodes[at].parent;
    const std::size_t from = parent == 0 ? 1 : tree_.FirstChild(parent);
    const std::size_t stop = std::min(at, from + 400);
    for (std::size_t i = from; i < stop; ++i) {
      if (dropped_[i]) {
        i = tree_.End(i) - 1;
        continue;
      }
      if (tree_.IsText(i) || !IsBlockKind(kind_[i]) || weight_[i] < 60) continue;
      const float links = static_cast<float>(link_weight_[i]) / weight_[i];
      if (links < 0.2f && good_[i] >= 0.7f * weight_[i] && !in_comments_[i] &&
          IsLead(tree_, i)) {
        return i;
      }
    }
    at = parent;
  }
  return 0;
}

// Whether an inline element inside the chosen content is about the article
// rather than a part of it: a credit set inline after a caption or under a
// picture, an author's name, or a date or time that is most of its line
// ("<time>05:28 Uhr</time>", "<span class=date>27.01.2022</span>"); never
// one inside a sentence.
// Whether an element is a link, superscript or span holding only a
// Chinese encyclopaedia's edit button or a note's mark after Chinese
// text: a few nodes of a few bytes, looked at whole.
bool Page::EditButtonOrNoteMark(std::size_t node) const {
  const std::string_view name = tree_.Name(node);
  if (name != "a" && name != "sup" && name != "span") return false;
  const std::size_t end = tree_.End(node);
  if (end - node > 6) return false;
  std::string text;
  for (std::size_t t = node + 1; t < end; ++t) {
    if (!tree_.IsText(t)) continue;
    text += tree_.Text(t);
    if (text.size() > 32) return false;
  }
  const bool after_han = node > 0 && tree_.IsText(node - 1) && !tree_.Text(node - 1).empty() &&
                        static_cast<unsigned char>(tree_.Text(node - 1).back()) >= 0x80;
  return !text.empty() &&
         zh::IsEditButtonOrNoteMark(LabelLower(CollapseSpaceImpl(text)), after_han);
}

// Whether a short centred block (align or style) of no sentence is set
// right under a block that holds only a picture, and neither a picture
// nor another centred block follows it: Chinese pages caption their
// pictures so, with no class to say it. One line, in Chinese.
bool Page::CaptionUnderPicture(std::size_t node) const {
  if (weight_[node] == 0 || !IsBlockKind(kind_[node]) || node < 2) return false;
  if (!Centred(node)) return false;
  // The block before: the element ending right before this one.
  const std::size_t parent = tree_.nodes[node].parent;
  std::size_t before = node - 1;
  if (tree_.IsText(before) && weight_[before] == 0 && before > parent + 1) --before;
  if (before == parent) return false;
  while (tree_.nodes[before].parent != parent) before = tree_.nodes[before].parent;
  if (!PictureOnly(before)) return false;
  // A photo blog's lines between its pictures, centred one after another,
  // are its text.
  std::size_t after = tree_.End(node);
  if (after < tree_.End(parent) && tree_.IsText(after) && weight_[after] == 0) ++after;
  if (after < tree_.End(parent) && (PictureOnly(after) || Centred(after))) return false;
  // One line of Chinese, not lines of details ("Pullover: …<br>Rock: …").
  for (std::size_t i = node + 1; i < tree_.End(node); ++i) {
    if (kind_[i] == Kind::kBreak) return false;
  }
  return HoldsHan(node) && !zh::EndsAsSentence(NodeText(node));
}

// Whether an element is centred by its align or style.
bool Page::Centred(std::size_t node) const {
  if (tree_.IsText(node)) return false;
  return AsciiLower(tree_.Attr(node, "align")) == "center" ||
         Contains(AsciiLower(tree_.Attr(node, "style")), "center");
}

// Whether an element is a picture alone: no text, a few nodes, an <img>.
bool Page::PictureOnly(std::size_t node) const {
  if (tree_.IsText(node) || weight_[node] != 0 || tree_.End(node) - node > 8) return false;
  for (std::size_t i = node; i < tree_.End(node); ++i) {
    if (!tree_.IsText(i) && tree_.Name(i) == "img") return true;
  }
  return false;
}

// Whether a small box's text outside links is one heading among its
// children, the links a few short buttons beside it.
bool Page::HeadingWithButtons(std::size_t node) const {
  if (weight_[node] > 200 || link_weight_[node] == 0) return false;
  for (std::size_t c = tree_.FirstChild(node); c < tree_.End(node); c = tree_.End(c)) {
    if (!tree_.IsText(c) && kind_[c] == Kind::kHeading && !dropped_[c]) {
      return weight_[c] > 0 && link_weight_[c] == 0 &&
             weight_[c] + link_weight_[node] == weight_[node];
    }
  }
  return false;
}

// Whether a small table labels an article's particulars: two of its
// cells at least, and a quarter of them, are such labels.
bool Page::TableOfParticulars(std::size_t node) const {
  if (tree_.End(node) - node > 120) return false;
  int cells = 0;
  int labels = 0;
  for (std::size_t i = node + 1; i < tree_.End(node); ++i) {
    if (tree_.IsText(i)) continue;
    const std::string_view name = tree_.Name(i);
    if (name != "td" && name != "th") continue;
    ++cells;
    if (weight_[i] <= 30 && zh::IsParticularsLabel(NodeText(i))) ++labels;
  }
  return labels >= 2 && 4 * labels >= cells;
}

bool Page::InlineBoilerplate(std::size_t node) const {
  const std::uint32_t weight = weight_[node];
  if (weight == 0) return false;
  // A caption that opens with its picture's credit ("© Getty Images
  // MANCHESTER, Sept. 29 -- …") may run as long as the paragraphs around
  // it; others are short credits. The sign is looked for first: it is
  // cheaper than the element's names.
  if (weight > 120) {
    return weight <= 1000 && OpensWithCopyrightSign(node) && IsCaptionOrCredit(tree_, node);
  }
  if (IsCaptionOrCredit(tree_, node)) return true;
  if (weight <= 40 && FirstTextOf(node).starts_with('[') && IsEditorialMark(NodeText(node))) {
    return true;
  }
  if (weight > 60) return false;
  const bool time = tree_.Name(node) == "time";
  if (!time && tree_.Attr(node, "class").empty()) return false;
  std::size_t block = tree_.nodes[node].parent;
  while (block != 0 && !IsBlockKind(kind_[block])) block = tree_.nodes[block].parent;
  if (own_weight_[block] > 2 * weight + 30) return false;
  if (time) {
    // A date, not a duration ("PT30M", "15 – 30 Min").
    const std::string_view datetime = tree_.Attr(node, "datetime");
    return (!datetime.empty() && datetime[0] >= '0' && datetime[0] <= '9') ||
           IsDateLine(LabelOf(NodeText(node)));
  }
  const std::string names = NamesOf(tree_, node, false);
  for (std::string_view w : {"author", "byline", "date", "time"}) {
    if (HintMatch(names, w)) return true;
  }
  return false;
}

// Whether an element's first text opens with the copyright sign.
bool Page::OpensWithCopyrightSign(std::size_t node) const {
  for (std::size_t i = node + 1; i < tree_.End(node); ++i) {
    if (!tree_.IsText(i) || weight_[i] == 0) continue;
    std::string_view text = tree_.Text(i);
    while (!text.empty() && SpaceAt(text, 0) > 0) text.remove_prefix(SpaceAt(text, 0));
    return text.starts_with("\xC2\xA9");
  }
  return false;
}

// A lead the extracted text leaves out, found by the page's description:
// sites set their teaser apart under the headline (a subtitle, a box
// before the body) and repeat it as the page's description. The first
// block whose text a description repeats (one a prefix of the other, by
// letters and digits), when text does not hold that description already:
// not a link list, not readers' comments, not an element holding the
// chosen one and not much longer than the description; 0 when there is
// none. One pass over the text nodes, each tested by its first bytes.
// Whether a block is a picture's or a video's caption, or in one a few
// levels up: sites caption a lead video with the page's description, which
// is then no lead of the article.
bool Page::InCaption(std::size_t block) const {
  for (int level = 0; level < 3 && block != 0; ++level, block = tree_.nodes[block].parent) {
    const std::string_view name = tree_.Name(block);
    if (name == "figcaption" || name == "figure" || IsCaptionOrCredit(tree_, block)) return true;
  }
  return false;
}

std::size_t Page::LeadByDescription(std::string_view text, std::size_t top) const {
  const std::vector<std::string> descriptions = PageDescriptions(tree_);
  // Each description's first bytes, cut at a character's start; none for
  // one too short to tell a block by.
  std::size_t probe_size[4] = {0, 0, 0, 0};
  bool any = false;
  for (std::size_t d = 0; d < descriptions.size() && d < 4; ++d) {
    const std::string& description = descriptions[d];
    if (Weight(description) < 40) continue;
    std::size_t size = 24;
    while (size > 0 && (static_cast<unsigned char>(description[size]) & 0xC0) == 0x80) --size;
    probe_size[d] = size;
    any = true;
  }
  if (!any) return 0;
  std::string folded_text;  // made on the first block found
  int tried = 0;
  for (std::size_t i = 1; i < tree_.nodes.size() && tried < 8; ++i) {
    if (dropped_[i]) {
      i = tree_.End(i) - 1;
      continue;
    }
    if (!tree_.IsText(i) || weight_[i] == 0) continue;
    std::string_view start = tree_.Text(i);
    while (!start.empty() && SpaceAt(start, 0) > 0) start.remove_prefix(SpaceAt(start, 0));
    if (start.empty()) continue;
    std::size_t which = 4;
    for (std::size_t d = 0; d < descriptions.size() && d < 4; ++d) {
      const std::string_view probe = std::string_view(descriptions[d]).substr(0, probe_size[d]);
      if (!probe.empty() && start.starts_with(probe)) {
        which = d;
        break;
      }
    }
    if (which == 4) continue;
    ++tried;
    std::size_t block = tree_.nodes[i].parent;
    while (block != 0 && !IsBlockKind(kind_[block])) block = tree_.nodes[block].parent;
    if (block == 0 || in_comments_[block] || (block <= top && top < tree_.End(block)) ||
        link_weight_[block] > 0.3f * static_cast<float>(weight_[block]) || InCaption(block)) {
      continue;
    }
    const std::string folded = LettersAndDigits(NodeText(block));
    const std::string folded_description = LettersAndDigits(descriptions[which]);
    const std::size_t common = std::min(folded.size(), folded_description.size());
    if (common < 30 || 5 * folded.size() < 3 * folded_description.size() ||
        folded.size() > 2 * folded_description.size() + 200 ||
        folded.compare(0, common, folded_description, 0, common) != 0) {
      continue;
    }
    if (folded_text.empty()) folded_text = LettersAndDigits(text);
    if (folded_text.find(std::string_view(folded).substr(0, common)) != std::string::npos) return 0;
    return block;
  }
  return 0;
}

// Whether a short block inside the chosen content is a line a news
// template sets about the article (IsBoilerplateLine): a byline with a job
// title, a dateline, counts, a share bar, a prompt, a teaser, an author's
// bio among the last blocks. Blocks of few elements only, so that boxes
// nested in one another never make this quadratic. text: the block's
// NodeText, where the caller has it already.
bool Page::TemplateLine(std::size_t node, const std::string* text) const {
  const std::uint32_t weight = weight_[node];
  if (weight == 0 || weight > 400 || tree_.End(node) - node > 32) return false;
  const std::string_view name = tree_.Name(node);
  LinePlace place;
  place.heading = kind_[node] == Kind::kHeading;
  place.cell = name == "td" || name == "th";
  place.near_end = tail_ != 0 && node >= tail_;
  place.paragraph = own_weight_[node] == weight;
  place.link_share = static_cast<float>(link_weight_[node]) / static_cast<float>(weight);
  // The article's own paragraphs are most of what comes here: a long one
  // is looked at whole only when it opens or is marked as a prompt may be.
  if (weight > 100 && place.link_share < 0.5f && !(place.near_end && place.paragraph)) {
    std::string_view opening;
    bool marks = false;
    bool linked_name = false;  // the block opens with a link: a byline's author page
    for (std::size_t i = node + 1; i < tree_.End(node) && !marks; ++i) {
      if (!tree_.IsText(i) || dropped_[i]) continue;
      const std::string_view text = tree_.Text(i);
      if (opening.empty() && weight_[i] > 0) {
        opening = text.substr(0, 64);
        linked_name = weight <= 200 && tree_.Name(tree_.nodes[i].parent) == "a";
      }
      marks = HoldsPromptMark(text);
    }
    if (!linked_name && !MayBeReadersCall(opening) &&
        !MayBeBoilerplateParagraph(opening, marks, own_punctuation_[node] >= 2)) {
      return false;
    }
  }
  if (text != nullptr) return IsBoilerplateLine(*text, place) || IsLeftoverLine(*text, place);
  const std::string own = NodeText(node);
  return IsBoilerplateLine(own, place) || IsLeftoverLine(own, place);
}

// The first of the last four blocks of running text in roots, where an
// author's bio would stand; 0 when there are fewer.
std::size_t Page::TailOf(const std::vector<std::size_t>& roots) const {
  int found = 0;
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
    for (std::size_t i = tree_.End(*root); i-- > *root;) {
      if (dropped_[i] || tree_.IsText(i) || kind_[i] == Kind::kHeading || own_weight_[i] < 25 ||
          3 * own_link_weight_[i] >= own_weight_[i] ||
          (own_punctuation_[i] == 0 && own_weight_[i] < 60)) {
        continue;
      }
      if (++found == 4) return i;
    }
  }
  return 0;
}

// Whether a box of paragraphs is the site's legal, privacy or cookie text:
// a third of its running text in two or more paragraphs that carry a
// notice's marks (each a notice box of its own), though fewer than a notice
// box needs. An article may close with one such line, seldom with two.
// Never more of the article beside it, nor a part of it.
bool Page::HoldsNotices(std::size_t node) const {
  const float notices = noticed_[node] + notice_good_[node];
  return notices_[node] >= 2 && 3.0f * notices >= good_[node] + noticed_[node] &&
         2 * own_weight_[node] < weight_[node];
}

// Whether a box set inside the article is a story of its own: it opens
// with a headline and then a byline ("By Jane Doe for the Post"), as the
// article itself does above its body.
bool Page::StoryOfItsOwn(std::size_t node) const {
  const std::size_t end = tree_.End(node);
  if (end - node < 4 || weight_[node] < 200) return false;
  const auto block_of = [this, node](std::size_t i) {
    while (i > node && !IsBlockKind(kind_[i])) i = tree_.nodes[i].parent;
    return i;
  };
  std::size_t heading = 0;
  for (std::size_t i = node + 1; i < end; ++i) {
    if (dropped_[i]) {
      i = tree_.End(i) - 1;
      continue;
    }
    if (!tree_.IsText(i) || weight_[i] == 0) continue;
    const std::size_t block = block_of(tree_.nodes[i].parent);
    if (heading == 0) {
      // The page's own headline is its <h1>: a box that opens with it is
      // the article.
      if (block == node || kind_[block] != Kind::kHeading || tree_.Name(block) == "h1") {
        return false;
      }
      heading = block;
      i = tree_.End(heading) - 1;
      continue;
    }
    if (block == node || weight_[block] > 64) return false;
    const std::string line = NodeText(block);
    return line.size() > 5 && (line.starts_with("By ") || line.starts_with("by ")) &&
           line[3] >= 'A' && line[3] <= 'Z';
  }
  return false;
}

// Whether a list is the summary a news page sets under its headline: a
// few points of a line each, none a closed sentence, right after a long
// heading and before any running text of the article; its body says them
// again at length.
bool Page::SummaryUnderHeadline(std::size_t node, std::size_t top) const {
  if (node <= top || weight_[node] < 60 || weight_[node] > 800) return false;
  // The text before it is the headline alone: one heading of a line's
  // length. Most lists stand after a paragraph, found at once.
  std::size_t heading = 0;
  for (std::size_t i = top + 1; i < node; ++i) {
    if (dropped_[i]) {
      i = tree_.End(i) - 1;
      continue;
    }
    if (!tree_.IsText(i) || weight_[i] == 0) continue;
    std::size_t block = tree_.nodes[i].parent;
    while (block > top && !IsBlockKind(kind_[block])) block = tree_.nodes[block].parent;
    if (kind_[block] != Kind::kHeading || (heading != 0 && block != heading)) return false;
    heading = block;
    i = tree_.End(block) - 1;
  }
  if (heading == 0 || weight_[heading] < 40) return false;
  std::size_t items = 0;
  for (std::size_t c = tree_.FirstChild(node); c < tree_.End(node); c = tree_.End(c)) {
    if (tree_.IsText(c) || dropped_[c] || weight_[c] == 0) continue;
    if (tree_.Name(c) != "li" || weight_[c] < 25 || weight_[c] > 200) return false;
    const std::string line = NodeText(c);
    if (line.ends_with('.') || ++items > 5) return false;
  }
  return items >= 2;
}

// Whether an element inside the chosen content is what surrounds an
// article rather than a part of it.
bool Page::Boilerplate(std::size_t node, std::size_t top) const {
  if (node == top || node == lead_) return false;
  // A recipe's ingredients are lines of links to the products, and are the
  // article's.
  if (ingredients_ != 0 && node >= ingredients_ && node < tree_.End(ingredients_)) return false;
  if (!IsBlockKind(kind_[node])) return InlineBoilerplate(node);
  // An ancestor of the chosen element is not left out for its hints.
  if (node < top && tree_.End(node) > top) return false;
  if (teaser_list_[node] || notice_box_[node] || thread_[node] || reply_[node] || signup_[node]) {
    return true;
  }
  // Most of the article is never what surrounds it, whatever its names;
  // but a gallery's captions may outweigh the article they illustrate.
  // A box of legal or cookie text, however long beside a short article.
  if (!notice_page_ && HoldsNotices(node)) return true;
  if (good_[node] > 0.5f * good_[top] && !IsGallery(tree_, node)) return false;
  // A picture's caption and credit describe the picture, not the story.
  if (tree_.Name(node) == "figcaption") return true;
  if (weight_[node] <= 400 && IsCaptionOrCredit(tree_, node)) return true;
  if (weight_[node] <= 120 && CaptionUnderPicture(node)) return true;
  if (weight_[node] <= 600 && tree_.Name(node) == "table" && TableOfParticulars(node)) return true;
  const int hint = HintOf(node);
  const std::uint32_t weight = weight_[node];
  const float links = weight == 0 ? 0.0f : static_cast<float>(link_weight_[node]) / weight;
  const std::string_view name = tree_.Name(node);
  if (kind_[node] == Kind::kBlock && OpensWithBoxLabel(node)) return true;
  if (kind_[node] == Kind::kBlock && StoryOfItsOwn(node)) return true;
  if ((name == "ul" || name == "ol") && SummaryUnderHeadline(node, top)) return true;
  if (IsMaintenanceNoticeBlock(node)) return true;
  // Long running text with few links is the article's whatever its box is
  // named: page builders call every box a "widget", shops a section "ads".
  // Readers' comments and galleries' captions are not, however long.
  if (good_[node] >= 400.0f && good_[node] >= 0.8f * static_cast<float>(weight) && links < 0.1f &&
      !IsCommentSection(tree_, node) && !IsGallery(tree_, node)) {
    return false;
  }
  if (hint <= -2) return true;
  // Short lines are looked at whole; a line of few elements only, so that
  // boxes nested in one another never make this quadratic.
  // Chinese lines are read by their own rules, unless mostly links: those
  // the rules on links below weigh.
  const bool zh_line = weight > 0 && weight <= 200 && 2 * link_weight_[node] < weight &&
                       tree_.End(node) - node <= 24 && HoldsHan(node);
  std::string text;  // NodeText(node) where a test below read it
  bool has_text = false;
  if (weight > 0 && weight <= 200 && tree_.End(node) - node <= 24 &&
      (weight <= 64 || link_weight_[node] > 0 || OpensLikeCreditOrPrompt(node) || zh_line)) {
    text = NodeText(node);
    has_text = true;
    const std::string label = LabelOf(text);
    if (weight <= 64 && ((text.size() <= 64 && std::find(std::begin(kFurnitureLines),
                                                         std::end(kFurnitureLines),
                                                         label) != std::end(kFurnitureLines)) ||
                         IsBoxLabel(label))) {
      return true;
    }
    if (zh_line && (zh::IsFurnitureLine(label, name == "td" || name == "th") ||
                    (weight <= 64 && zh::IsBoxLabel(label)))) {
      return true;
    }
    if (link_weight_[node] > 0 && OpensWithBoxLabelAndColon(label)) return true;
    if (EndsAsCredit(label)) return true;
    if (IsCreditOrPrompt(text, label, link_weight_[node] > 0)) return true;
    if (name != "td" && name != "th" && (IsDateLine(label) || IsReadingTime(label))) return true;
  }
  if (TemplateLine(node, has_text ? &text : nullptr)) return true;
  if (hint < 0 && (weight < 1000 || links > 0.2f)) return true;
  if (kind_[node] == Kind::kHeading) {
    // A heading that links to its own section is the article's.
    return weight > 0 && static_cast<float>(far_link_weight_[node]) / weight > 0.5f;
  }
  if (name == "p" || name == "li" || name == "td" || name == "th" || name == "dd" ||
      name == "dt" || kind_[node] == Kind::kPre || name == "blockquote") {
    return links > 0.75f && weight < 400;
  }
  // A heading with its buttons beside it ("编辑", "播报") is a heading.
  if (link_weight_[node] <= 18 && HeadingWithButtons(node)) return false;
  // Containers: lists of links, and small link-heavy boxes.
  if (links > 0.5f) return true;

  if (links > 0.3f && weight < 300 && score_[node] < 5.0f) return true;
  return false;
}

std::string CollapseSpaceImpl(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool space = false;
  for (std::size_t i = 0; i < text.size();) {
    // Runs of other bytes are copied whole.
    std::size_t run = i;
    while (run < text.size() && !MayOpenSpace(text[run])) ++run;
    if (run > i) {
      if (space && !out.empty()) out += ' ';
      space = false;
      out.append(text.substr(i, run - i));
      i = run;
      continue;
    }
    if (const std::size_t unseen = MayOpenInvisible(text[i]) ? InvisibleAt(text, i) : 0;
        unseen > 0) {
      i += unseen;
      continue;
    }
    const std::size_t n = SpaceAt(text, i);
    if (n > 0) {
      space = true;
      i += n;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += text[i++];
  }
  return out;
}

// Whether a line of the chosen content, whatever it was made of, is
// furniture by the tests of a short block's text in Boilerplate (a label,
// a credit, a date), a link back to a list, or a line of the reader's
// session; link_share: the share of its text inside links.
bool IsFurnitureLine(std::string_view line, float link_share) {
  if (line.size() > 300) return false;
  // The writer's lines are collapsed already: their weight is their bytes
  // but the spaces, and their label is read in their lowered text, not
  // copied again.
  const bool collapsed_line = IsCollapsed(line);
  const std::size_t weight = collapsed_line
                                 ? line.size() - std::count(line.begin(), line.end(), ' ')
                                 : Weight(line);
  if (weight > 200) return false;
  const std::string lower = LabelLower(line);
  std::string collapsed;
  std::string_view label;
  if (collapsed_line) {
    label = WithoutClosingColon(lower);
  } else {
    collapsed = LabelOf(line);
    label = collapsed;
  }
  // A label's note in brackets says nothing more ("Keine Kommentare
  // (Kommentare erscheinen nach Freigabe)").
  std::string_view bare = label;
  if (bare.ends_with(')') && bare.rfind(" (") != std::string_view::npos) {
    bare = bare.substr(0, bare.rfind(" ("));
  }
  // "- Advertisement -", "| Share |": the label within its template's marks.
  bare = WithoutWrappingDashes(bare);
  const auto among = [bare](std::span<const std::string_view> labels) {
    return std::find(labels.begin(), labels.end(), bare) != labels.end();
  };
  if (bare.size() <= 64 && (among(kFurnitureLines) || IsBoxLabel(bare))) return true;
  LinePlace place;
  place.link_share = link_share;
  if (IsLeftoverLine(line, place)) return true;
  // Links to the site's legal pages, back to a list, to related articles.
  if (link_share > 0.5f &&
      (among(kNoticeLabels) || IsBackLink(label) || OpensWithBoxLabelAndColon(label))) {
    return true;
  }
  // Buttons set loose as links ("讨论 收藏 分享") by the Chinese pages' words.
  if (link_share > 0.5f && !label.empty() && static_cast<unsigned char>(label[0]) >= 0xE3 &&
      zh::IsFurnitureLine(label)) {
    return true;
  }
  // A credit's label alone keeps its colon ("Von:").
  return IsStatusLine(label) || EndsAsCredit(label) ||
         IsCreditOrPrompt(line, lower, link_share > 0.0f) || IsDateLine(label) ||
         IsReadingTime(label) || HasNoticeMark(line, true, line.size()) || IsPageKindLine(label);
}

// Builds text in lines: white space collapsed, the characters that are
// not seen (InvisibleAt) left out, a line ended on request, no blank
// lines. With a line test set, each line that ends is handed to it with
// the share of its text inside links, and dropped when it says so.
class LineWriter {
 public:
  using LineTest = bool (*)(std::string_view line, float link_share);

  void Text(std::string_view text, bool keep_breaks) {
    for (std::size_t i = 0; i < text.size();) {
      if (keep_breaks && text[i] == '\n') {
        Break();
        ++i;
        continue;
      }
      if (const std::size_t unseen = MayOpenInvisible(text[i]) ? InvisibleAt(text, i) : 0;
          unseen > 0) {
        i += unseen;
        continue;
      }
      const std::size_t n = text[i] == ' ' ? 1 : SpaceAt(text, i);
      if (n > 0) {
        space_ = true;
        i += n;
        continue;
      }
      if (line_open_) {
        if (space_) out_ += ' ';
      } else {
        if (!out_.empty()) out_ += '\n';
        line_open_ = true;
        line_start_ = out_.size();
        line_tested_ = test_ != nullptr && guard_ == 0;
        line_heading_ = heading_ > 0;
      }
      space_ = false;
      // The word whole, up to the next white space.
      std::size_t end = i + 1;
      while (end < text.size()) {
        // Most bytes open neither white space nor a character not seen.
        if (!MayOpenSpace(text[end])) {
          ++end;
          continue;
        }
        const auto c = static_cast<unsigned char>(text[end]);
        if (c >= 0x80 && InvisibleAt(text, end) > 0) {
          out_.append(text.substr(i, end - i));
          end += InvisibleAt(text, end);
          i = end;
          continue;
        }
        if (c == ' ' || ((c < ' ' || c >= 0x80) && SpaceAt(text, end) > 0)) break;
        ++end;
      }
      out_.append(text.substr(i, end - i));
      i = end;
    }
  }
  // Counts a text's weight, and the part of it inside links, towards the
  // line it is written into.
  void Weigh(std::uint32_t weight, std::uint32_t link_weight) {
    line_weight_ += weight;
    line_link_weight_ += link_weight;
  }
  void Break() {
    if (line_open_ && line_tested_) {
      const float share = line_weight_ == 0 ? 0.0f
                                            : static_cast<float>(line_link_weight_) /
                                                  static_cast<float>(line_weight_);
      if (test_(std::string_view(out_).substr(line_start_), share)) {
        out_.resize(line_start_ == 0 ? 0 : line_start_ - 1);
        line_open_ = false;
      }
    }
    if (line_open_) {
      if (!line_heading_) trailing_headings_ = 0;
      if (line_heading_ && trailing_headings_++ == 0) first_trailing_heading_ = line_start_;
    }
    line_open_ = false;
    space_ = false;
    line_weight_ = 0;
    line_link_weight_ = 0;
  }
  // Lines opened while guarded (inside a table's cell, a recipe's
  // ingredients) are never tested.
  void SetLineTest(LineTest test) { test_ = test; }
  void Guard(bool on) { guard_ += on ? 1 : -1; }
  // Lines opened inside a heading are headings.
  void Heading(bool on) { heading_ += on ? 1 : -1; }
  // Leaves out the headings that end the text after lines of others: they
  // head nothing, the label of a box whose list was left out ("Weitere
  // Artikel"). A text of headings alone (a lead set as a subtitle) stays.
  void DropTrailingHeadings() {
    Break();
    if (trailing_headings_ > 0 && first_trailing_heading_ > 0) {
      out_.resize(first_trailing_heading_ - 1);
    }
    trailing_headings_ = 0;
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  bool line_open_ = false;
  bool space_ = false;
  LineTest test_ = nullptr;
  int guard_ = 0;
  int heading_ = 0;
  bool line_tested_ = false;
  bool line_heading_ = false;
  int trailing_headings_ = 0;
  std::size_t first_trailing_heading_ = 0;
  std::size_t line_start_ = 0;
  std::uint32_t line_weight_ = 0;
  std::uint32_t line_link_weight_ = 0;
};

// Plain text in lines as the extraction writes them: white space
// collapsed, no blank lines.
std::string InLines(std::string_view text) {
  LineWriter writer;
  writer.Text(text, true);
  return writer.Take();
}

// Below this weight of text the markup's article is short enough for the
// page's structured data to stand in for it.
constexpr std::size_t kShortArticle = 500;
// Below this weight the page has next to no text of its own.
constexpr std::size_t kTinyArticle = 100;
// Below this weight the markup's article is a placeholder ("内容加载中，
// 请稍候…", "Loading article…") at most.
constexpr std::size_t kPlaceholder = 48;

// Whether a text holds the opening of another's longest line (by letters
// and digits, its first 30 bytes): the same article, more of it.
bool RepeatsLongestLine(std::string_view text, std::string_view other) {
  std::string_view longest;
  for (std::size_t from = 0; from < other.size();) {
    std::size_t end = other.find('\n', from);
    if (end == std::string_view::npos) end = other.size();
    if (end - from > longest.size()) longest = other.substr(from, end - from);
    from = end + 1;
  }
  const std::string opening = LettersAndDigits(longest).substr(0, 30);
  return !opening.empty() && LettersAndDigits(text).find(opening) != std::string::npos;
}
// From this weight of text a table's cell is a page's layout.
constexpr std::uint32_t kLayoutCell = 400;

std::string Page::Render(const std::vector<std::size_t>& roots, std::size_t top, bool choose,
                         bool skip_notes) const {
  LineWriter writer;
  // Lines are looked at whole too: lines split by <br> and links or labels
  // set loose between paragraphs are no block of their own. A table's
  // figures, preformatted text and a recipe's ingredients are not.
  if (choose) writer.SetLineTest(IsFurnitureLine);
  for (const std::size_t root : roots) {
    std::vector<std::size_t> open;  // blocks entered, innermost last
    int pre = 0;
    std::vector<bool> open_pre;
    std::vector<std::uint8_t> open_marks;  // 1: guarded, 2: a heading
    const std::size_t end = tree_.End(root);
    for (std::size_t i = root; i < end;) {
      while (!open.empty() && tree_.End(open.back()) <= i) {
        if (open_pre.back()) --pre;
        if (open_marks.back() & 1) writer.Guard(false);
        if (open_marks.back() & 2) writer.Heading(false);
        open.pop_back();
        open_pre.pop_back();
        open_marks.pop_back();
        writer.Break();
      }
      if (dropped_[i]) {
        i = tree_.End(i);
        continue;
      }
      if (tree_.IsText(i)) {
        writer.Weigh(weight_[i], link_weight_[i]);
        writer.Text(tree_.Text(i), pre > 0);
        ++i;
        continue;
      }
      if (kind_[i] == Kind::kBreak) {
        writer.Break();
        ++i;
        continue;
      }
      if (choose && Boilerplate(i, top)) {
        i = tree_.End(i);
        continue;
      }
      if (skip_notes) {
        const std::string type = AsciiLower(tree_.Attr(i, "type"));
        const std::string_view name = tree_.Name(i);
        if (name == "aside" || name == "nav" || Contains(type, "note") ||
            Contains(type, "toc") || Contains(type, "landmarks") ||
            Contains(type, "titlepage")) {
          i = tree_.End(i);
          continue;
        }
      }
      if (IsBlockKind(kind_[i])) {
        writer.Break();
        open.push_back(i);
        open_pre.push_back(kind_[i] == Kind::kPre);
        if (kind_[i] == Kind::kPre) ++pre;
        // A cell that holds a page's layout (a whole article) is no
        // table's figure: its lines are tested.
        const bool guard = kind_[i] == Kind::kPre ||
                           ((tree_.Name(i) == "td" || tree_.Name(i) == "th") &&
                            weight_[i] < kLayoutCell) ||
                           (i == ingredients_ && i != 0);
        const bool heading = kind_[i] == Kind::kHeading;
        open_marks.push_back(static_cast<std::uint8_t>((guard ? 1 : 0) | (heading ? 2 : 0)));
        if (guard) writer.Guard(true);
        if (heading) writer.Heading(true);
      }
      ++i;
    }
    writer.Break();
  }
  if (choose) writer.DropTrailingHeadings();
  return writer.Take();
}

std::string Page::NodeText(std::size_t node) const {
  std::string out;
  for (std::size_t i = node; i < tree_.End(node); ++i) {
    if (tree_.IsText(i)) {
      out += tree_.Text(i);
      out += ' ';
    }
  }
  return CollapseSpaceImpl(out);
}

// Separators between a page's title and its site's name.
constexpr std::string_view kTitleSeparators[] = {
    " | ", " - ", " \xE2\x80\x93 ", " \xE2\x80\x94 ", " :: ", " \xC2\xB7 ", " / ",
    " \xC2\xBB ", "_", "\xEF\xBD\x9C", " \xE2\x80\xA2 "};

std::vector<std::string> TitleSegments(const std::string& title) {
  std::vector<std::string> segments = {title};
  for (std::string_view sep : kTitleSeparators) {
    std::vector<std::string> next;
    for (const std::string& s : segments) {
      std::size_t from = 0;
      for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + sep.size()) {
        next.push_back(CollapseSpaceImpl(s.substr(from, at - from)));
      }
      next.push_back(CollapseSpaceImpl(s.substr(from)));
    }
    segments = std::move(next);
  }
  std::vector<std::string> split;
  for (const std::string& s : segments) {
    std::size_t from = 0;
    for (std::size_t at; (at = zh::TitleSeparatorAt(s, from)) != std::string::npos; from = at + 1) {
      split.push_back(CollapseSpaceImpl(s.substr(from, at - from)));
    }
    split.push_back(CollapseSpaceImpl(s.substr(from)));
  }
  segments = std::move(split);
  std::erase_if(segments, [](const std::string& s) { return s.empty(); });
  return segments;
}

// A title's words for comparing: letters and digits in lower case.
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) out += c;
    if (c >= 'A' && c <= 'Z') out += AsciiLower(c);
  }
  return out;
}

// Whether Folded(s) == folded, without building it.
bool FoldsTo(std::string_view s, std::string_view folded) {
  std::size_t at = 0;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c >= 'A' && c <= 'Z') c = AsciiLower(c);
    else if (!(u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) continue;
    if (at == folded.size() || folded[at] != c) return false;
    ++at;
  }
  return at == folded.size();
}

std::string Page::Title() {
  std::string meta_title;
  std::string document_title;
  std::vector<std::string> h1s;
  int meta_rank = 99;
  for (std::size_t i = 1; i < tree_.nodes.size(); ++i) {
    if (tree_.IsText(i)) continue;
    const std::string_view name = tree_.Name(i);
    if (name == "meta") {
      const std::string key = AsciiLower(tree_.Attr(i, tree_.HasAttr(i, "property") ? "property" : "name"));
      constexpr std::string_view kKeys[] = {"og:title", "twitter:title", "dc.title",
                                            "dc:title", "dcterm:title", "dcterms.title"};
      for (int rank = 0; rank < 6; ++rank) {
        if (key == kKeys[rank] && rank < meta_rank) {
          const std::string value = CollapseSpaceImpl(tree_.Attr(i, "content"));
          if (!value.empty()) {
            meta_title = value;
            meta_rank = rank;
          }
        }
      }
    } else if (name == "title" && document_title.empty() && tree_.Name(tree_.nodes[i].parent) != "svg") {
      document_title = NodeText(i);
    } else if (name == "h1" && !dropped_[i] && h1s.size() < 8) {
      h1s.push_back(NodeText(i));
    }
  }
  if (!meta_title.empty()) return meta_title;
  const std::vector<std::string> segments = TitleSegments(document_title);
  for (const std::string& h1 : h1s) {
    if (h1.empty()) continue;
    if (Folded(h1) == Folded(document_title)) return h1;
    for (const std::string& s : segments) {
      if (Folded(h1) == Folded(s)) return h1;
    }
  }
  if (segments.size() <= 1) {
    if (!document_title.empty()) return document_title;
    return h1s.size() == 1 ? h1s.front() : std::string();
  }
  // The site's name is the short part: the title is the longest.
  const std::string* longest = &segments.front();
  for (const std::string& s : segments) {
    if (s.size() > longest->size()) longest = &s;
  }
  return *longest;
}

}  // namespace

std::string WithoutTitleLine(const std::string& text, const std::string& title) {
  const std::string folded_title = Folded(title);
  if (folded_title.empty()) return text;
  std::string out;
  std::size_t from = 0;
  int removed = 0;
  while (from <= text.size()) {
    std::size_t at = text.find('\n', from);
    if (at == std::string::npos) at = text.size();
    const std::string_view line = std::string_view(text).substr(from, at - from);
    if (removed == 0 && FoldsTo(line, folded_title)) {
      ++removed;
    } else {
      if (!out.empty()) out += '\n';
      out += line;
    }
    from = at + 1;
  }
  return out;
}

namespace {

DocumentText Page::Extract() {
  DocumentText result;
  result.title = Title();
  notice_page_ = NamesANotice(result.title);
  ScoreBlocks();
  const std::size_t best = BestCandidate();
  std::size_t top = MainWithin(PostOfTitle(best, result.title));
  // The page's <main>, or the post its title names, is the article whole:
  // nothing beside it joins.
  const bool whole = top != best;
  // A single paragraph chosen where its container holds much more running
  // text, which boxes of links around it (an infobox, a notice, a table of
  // navigation) outweighed: the container is the article.
  for (int level = 0; level < 3 && top != 0; ++level) {
    const std::size_t parent = tree_.nodes[top].parent;
    const bool paragraph = static_cast<float>(own_weight_[top]) >= 0.8f * weight_[top];
    if (parent == 0 || !paragraph || in_comments_[parent] || HintOf(parent) <= -2 ||
        good_[parent] < 2.5f * good_[top]) {
      break;
    }
    top = parent;
  }
  std::vector<std::size_t> roots;
  if (top == 0) {
    roots.push_back(0);
  } else {
    // Siblings that score near the top or hold plain paragraphs of their own.
    const std::size_t parent = tree_.nodes[top].parent;
    const float top_score = score_[top];
    for (std::size_t c = tree_.FirstChild(parent); c < tree_.End(parent); c = tree_.End(c)) {
      if (c == top) {
        roots.push_back(c);
        continue;
      }
      if (whole || dropped_[c] || tree_.IsText(c) || !IsBlockKind(kind_[c]) || notice_box_[c]) continue;
      // A forum's replies and readers' comments are alike too, and no part.
      if (in_comments_[c] || reply_[c] || thread_[c]) continue;
      if (HoldsNotices(c)) continue;
      const std::uint32_t weight = weight_[c];
      const float links = weight == 0 ? 1.0f : static_cast<float>(link_weight_[c]) / weight;
      const int hint = HintOf(c);
      if (hint < 0) continue;
      const bool strong = score_[c] >= std::max(8.0f, 0.2f * top_score) && links < 0.3f;
      const bool paragraph = tree_.Name(c) == "p" && own_weight_[c] >= 80 && links < 0.25f &&
                             own_punctuation_[c] > 0;
      const bool part = good_[c] > 0.0f && ReopensBox(tree_, top, c);
      if (strong || paragraph || part) roots.push_back(c);
    }
  }
  if (top != 0) {
    ingredients_ = Ingredients(top);
    const auto holds_ingredients = [this](std::size_t root) {
      return root <= ingredients_ && ingredients_ < tree_.End(root);
    };
    if (ingredients_ != 0 && std::none_of(roots.begin(), roots.end(), holds_ingredients)) {
      roots.insert(std::upper_bound(roots.begin(), roots.end(), ingredients_), ingredients_);
    }
    lead_ = LeadBefore(roots.front());
    if (lead_ != 0) roots.insert(roots.begin(), lead_);
    tail_ = TailOf(roots);
  }
  std::string text = Render(roots, top, top != 0, false);
  std::size_t weight = Weight(text);
  if (top != 0 && static_cast<float>(weight) < 0.1f * good_[top]) {
    // A page that is a list of articles (a front page): its lists are
    // what there is to read.
    teaser_list_.assign(tree_.nodes.size(), false);
    text = Render(roots, top, true, false);
    weight = Weight(text);
  }
  if (top != 0 && lead_ == 0) {
    lead_ = LeadByDescription(text, top);
    if (lead_ != 0) {
      const std::string lead = Render({lead_}, top, true, false);
      text = text.empty() ? lead : lead + "\n" + text;
      weight += Weight(lead);
    }
  }
  // An article rendered by scripts: the markup holds little running text
  // (a teaser, a paywall's offer, a notice), a <noscript> copy or the
  // page's structured data the article. Never when the markup's own
  // article is long, so that neither can stand in for a page's real text.
  if (weight < kShortArticle && !read_noscript_ && NoscriptHoldsText()) {
    DocumentText copy = Page(tree_, true).Extract();
    if (Weight(copy.text) >= 2 * weight + 200) {
      result.text = std::move(copy.text);
      return result;
    }
  }
  if (weight < kShortArticle) {
    std::string data = JsonLdArticleText(tree_);
    if (Weight(data) >= 2 * weight + 200) {
      text = InLines(data);
      weight = Weight(text);
    }
  }
  // Else the state the page's scripts render from: when the markup shows
  // a placeholder ("加载中...") or the opening of the same article, never
  // for a short article of its own beside a state of other items.
  if (weight < kShortArticle) {
    std::string data = ScriptStateArticleText(tree_);
    if (Weight(data) >= 2 * weight + 200 &&
        (weight < kPlaceholder || RepeatsLongestLine(data, text))) {
      text = InLines(data);
      weight = Weight(text);
    }
  }
  // A page of next to no text (a photo's page, a list of links): its
  // description is what it says, read first.
  if (weight < kTinyArticle) {
    const std::string folded = LettersAndDigits(text);
    for (const std::string& description : PageDescriptions(tree_)) {
      if (Weight(description) < 40 ||
          folded.find(LettersAndDigits(description).substr(0, 30)) != std::string::npos) {
        continue;
      }
      text = text.empty() ? description : description + "\n" + text;
      break;
    }
  }
  result.text = WithoutHeadline(
      WithoutTitleLine(WithoutKickers(WithoutRepeatedLead(text), result.title), result.title),
      Headlines());
  return result;
}

// The texts of the page's first few <h1> elements: its headline, however
// its title words it.
std::vector<std::string> Page::Headlines() const {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < tree_.nodes.size() && out.size() < 4; ++i) {
    if (dropped_[i]) {
      i = tree_.End(i) - 1;
      continue;
    }
    if (!tree_.IsText(i) && weight_[i] > 0 && tree_.Name(i) == "h1") out.push_back(NodeText(i));
  }
  return out;
}

std::string Page::Visible(bool skip_notes) {
  score_.assign(tree_.nodes.size(), 0.0f);
  return Render({0}, 0, false, skip_notes);
}

}  // namespace

DocumentText ExtractMainText(const DocTree& page) { return Page(page).Extract(); }

std::string VisibleText(const DocTree& page, bool skip_notes) {
  return Page(page).Visible(skip_notes);
}

std::string PageTitle(const DocTree& page) { return Page(page).Title(); }

std::string CollapseSpace(std::string_view text) { return CollapseSpaceImpl(text); }

}  // namespace quillet::documents
