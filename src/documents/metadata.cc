/*
 * Reads a page's particulars from a parsed DocTree and normalises their values. PageMetadata walks
 * the nodes once, passing meta tags, canonical links, JSON-LD scripts, time elements and marked
 * bylines into one Fields record. Each field keeps the candidate from the most trusted source, or
 * the first of equal trust. A byline after the first h1 is read only when no marked one gave
 * names. IsoDate, LanguageTag and AddAuthors turn raw values into ISO dates, language tags and
 * cleaned name lists. Other functions pull article text from JSON-LD, list meta descriptions,
 * guess a text's language and resolve links against a base.
 */
#include "documents/metadata.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "codec/utf8.h"
#include "documents/main_text.h"

namespace quillet::documents {

namespace {

using Json = nlohmann::json;

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerChar(c);
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every byte up to the space, control characters included, counts as blank; bytes of multibyte
// characters are above 0x7F and are never trimmed.
std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// s without ASCII blanks and ideographic spaces (U+3000) at either end.
std::string_view TrimNameSpace(std::string_view s) {
  constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  for (;;) {
    const std::size_t before = s.size();
    s = TrimSpace(s);
    if (s.starts_with(kIdeographicSpace)) s.remove_prefix(kIdeographicSpace.size());
    if (s.ends_with(kIdeographicSpace)) s.remove_suffix(kIdeographicSpace.size());
    if (s.size() == before) return s;
  }
}

// Strips a prefix given in lower case, in any letter case.
bool StripPrefix(std::string_view* s, std::string_view prefix) {
  if (s->size() < prefix.size() || Lower(s->substr(0, prefix.size())) != prefix) return false;
  s->remove_prefix(prefix.size());
  return true;
}

// The visible text of an element's subtree in one line; scripts and styles
// left out.
std::string ElementText(const DocTree& tree, std::size_t node) {
  std::string text;
  for (std::size_t i = node + 1; i < tree.End(node);) {
    if (!tree.IsText(i)) {
      const std::string_view name = tree.Name(i);
      if (name == "script" || name == "style" || name == "noscript") {
        i = tree.End(i);
        continue;
      }
      ++i;
      continue;
    }
    text += tree.Text(i);
    text += ' ';
    if (text.size() > 4096) break;
    ++i;
  }
  return CollapseSpace(text);
}

// Where a value came from, most trusted first.
enum Trust { kJsonLd, kOpenGraph, kNamedMeta, kTimeElement, kByline, kTrustLevels };

// The best value so far of one field.
struct Field {
  std::string value;
  int trust = kTrustLevels;

  // An empty candidate never replaces anything, and a candidate replaces the value only when
  // strictly more trusted, so among equal sources the first in page order stays. An og:title
  // offered after a JSON-LD headline is ignored; the reverse order replaces it.
  void Offer(std::string candidate, int level) {
    if (candidate.empty() || level >= trust) return;
    value = std::move(candidate);
    trust = level;
  }
};

struct AuthorsField {
  std::vector<std::string> names;
  int trust = kTrustLevels;

  void Offer(std::vector<std::string> candidate, int level) {
    if (candidate.empty() || level >= trust) return;
    names = std::move(candidate);
    trust = level;
  }
};

// ---- Authors ----

bool LooksLikeAddress(std::string_view s) {
  const std::string lower = Lower(s.substr(0, 8));
  return lower.starts_with("http://") || lower.starts_with("https://") || s.starts_with("/") ||
         s.find("www.") != std::string_view::npos;
}

// One author's name without the words around it ("By", "作者：", "记者"),
// or "" when it is no name (an address, too long, no letters).
std::string CleanAuthor(std::string_view s) {
  // A byline often runs on into its date and time ("文／张三 2026-05-18
  // 10:24", "By Jane Doe, 12 March 2024"); names hold no digits.
  s = TrimNameSpace(s.substr(0, s.find_first_of("0123456789")));
  // Prefixes are stripped one per pass until a pass changes nothing. "作者：张三 2026-05-18" is cut
  // before its first digit, trimmed, stripped of "作者：" and left as "张三".
  for (;;) {
    const std::size_t before = s.size();
    // Longer forms first: "本网记者" must not be left as a name by "记者".
    for (std::string_view prefix :
         {"by ", "by:", "written by ", "author:", "authors:", "作者：", "作者:", "作者",
          "本报记者", "本网记者", "本台记者", "本刊记者", "特约记者", "通讯员", "记者：",
          "记者:", "记者", "文／", "文/", "文 / ", "撰文：", "撰稿："}) {
      if (StripPrefix(&s, prefix)) break;
    }
    s = TrimNameSpace(s);
    if (s.size() == before) break;
  }
  // Punctuation left at either end: "Jane Doe |", "（张三）".
  constexpr std::string_view kEdge = " \t|,;:-";
  while (!s.empty() && kEdge.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  while (!s.empty() && kEdge.find(s.front()) != std::string_view::npos) s.remove_prefix(1);
  // More than 80 bytes, or anything that looks like an address, is taken for no name.
  if (s.empty() || s.size() > 80 || LooksLikeAddress(s)) return "";
  if (std::all_of(s.begin(), s.end(), [](char c) { return IsDigit(c) || c == ' '; })) return "";
  return std::string(s);
}

// The names in a list of authors: split at commas, semicolons, " and ",
// "&", "、" and "，"; cleaned and without repeats.
void AddAuthors(std::vector<std::string>* out, std::string_view text) {
  std::string list(text);
  for (std::string_view separator : {" and ", " And ", " & ", "\xE3\x80\x81" /* 、 */,
                                     "\xEF\xBC\x8C" /* ， */, "\xEF\xBC\x9B" /* ； */, ";", " \xE5\x92\x8C " /* 和 */}) {
    for (std::size_t at = 0; (at = list.find(separator, at)) != std::string::npos;) {
      list.replace(at, separator.size(), ",");
      ++at;
    }
  }
  std::size_t start = 0;
  // Running to the size inclusive also reads the piece after the last comma; when it is empty,
  // CleanAuthor returns "" and nothing is added.
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    const std::string name = CleanAuthor(std::string_view(list).substr(start, end - start));
    const bool seen = std::any_of(out->begin(), out->end(),
                                  [&](const std::string& n) { return Lower(n) == Lower(name); });
    if (!name.empty() && !seen) out->push_back(name);
    start = end + 1;
  }
}

// ---- JSON-LD ----

// Whether a JSON-LD @type names an article (or, with recipe, a recipe).
bool IsArticleType(const Json& type, bool recipe = false) {
  if (type.is_array()) {
    for (const Json& one : type) {
      if (IsArticleType(one, recipe)) return true;
    }
    return false;
  }
  if (!type.is_string()) return false;
  const std::string& name = type.get_ref<const std::string&>();
  return name.ends_with("Article") || name == "BlogPosting" || name == "LiveBlogPosting" ||
         name == "Report" || (recipe && name == "Recipe");
}

// The objects of a JSON-LD block: the block itself, arrays, @graph, and
// where an object holds the article as its main entity.
void CollectObjects(const Json& value, std::vector<const Json*>* out, int depth) {
  if (depth > 8) return;
  if (value.is_array()) {
    for (const Json& item : value) CollectObjects(item, out, depth + 1);
    return;
  }
  if (!value.is_object()) return;
  out->push_back(&value);
  for (const char* key : {"@graph", "mainEntity", "mainEntityOfPage"}) {
    const auto it = value.find(key);
    if (it != value.end() && (it->is_array() || it->is_object())) CollectObjects(*it, out, depth + 1);
  }
}

std::string JsonString(const Json& value) {
  if (value.is_string()) return std::string(TrimSpace(value.get<std::string>()));
  if (value.is_array() && !value.empty()) return JsonString(value.front());
  return "";
}

// An object's name, following a bare {"@id"} reference into the graph.
std::string JsonName(const Json& value, const std::map<std::string, const Json*>& ids) {
  if (value.is_string()) return std::string(TrimSpace(value.get<std::string>()));
  if (!value.is_object()) return "";
  const auto name = value.find("name");
  if (name != value.end()) return JsonString(*name);
  const auto id = value.find("@id");
  if (id != value.end() && id->is_string()) {
    const auto found = ids.find(id->get<std::string>());
    if (found != ids.end() && found->second != &value) {
      const auto named = found->second->find("name");
      if (named != found->second->end()) return JsonString(*named);
    }
  }
  return "";
}

struct Fields {
  Field headline, published, modified, site, language, canonical;
  AuthorsField authors;
};

// The JSON is parsed without exceptions, and malformed JSON offers nothing. Every @id is indexed
// first, with emplace keeping the first object for an id, so that publisher and author references
// resolve. Only the first object typed as an article is read, and a Recipe does not count here.
// inLanguage is offered at kOpenGraph, so it ties with og:locale and the earlier one wins.
void ReadJsonLd(std::string_view text, Fields* fields) {
  if (text.size() > kMaxJsonLdBytes) return;
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return;
  std::vector<const Json*> objects;
  CollectObjects(root, &objects, 0);
  std::map<std::string, const Json*> ids;
  for (const Json* object : objects) {
    const auto id = object->find("@id");
    if (id != object->end() && id->is_string()) ids.emplace(id->get<std::string>(), object);
  }
  for (const Json* object : objects) {
    const auto type = object->find("@type");
    if (type == object->end() || !IsArticleType(*type)) continue;
    const auto member = [&](const char* key) -> const Json* {
      const auto it = object->find(key);
      return it == object->end() ? nullptr : &*it;
    };
    if (const Json* v = member("headline")) fields->headline.Offer(JsonString(*v), kJsonLd);
    if (const Json* v = member("datePublished")) fields->published.Offer(IsoDate(JsonString(*v)), kJsonLd);
    if (const Json* v = member("dateModified")) fields->modified.Offer(IsoDate(JsonString(*v)), kJsonLd);
    if (const Json* v = member("publisher")) fields->site.Offer(JsonName(*v, ids), kJsonLd);
    if (const Json* v = member("inLanguage")) fields->language.Offer(LanguageTag(JsonName(*v, ids)), kOpenGraph);
    if (const Json* v = member("author")) {
      std::vector<std::string> names;
      if (v->is_array()) {
        for (const Json& one : *v) AddAuthors(&names, JsonName(one, ids));
      } else {
        AddAuthors(&names, JsonName(*v, ids));
      }
      fields->authors.Offer(std::move(names), kJsonLd);
    }
    return;  // the first article is the page's
  }
}

}  // namespace

// A '<' is a tag only before a letter, '/' or '!', and only when a '>' follows, so "a < b" stays
// text. Opening tags whose names start br, p, li, h or div, and closing p, h or div, become line
// breaks; other tags vanish. "<p>A&amp;B</p>" gives a line break, "A&B", then another line break.
std::string PlainTextOfMarkup(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const char next = i + 1 < s.size() ? LowerChar(s[i + 1]) : ' ';
    if (c == '<' && ((next >= 'a' && next <= 'z') || next == '/' || next == '!')) {
      const std::size_t close = s.find('>', i);
      if (close == std::string_view::npos) {
        out += c;  // a lone "<" is text
        continue;
      }
      const std::string tag = Lower(s.substr(i + 1, std::min<std::size_t>(close - i - 1, 4)));
      if (tag.starts_with("br") || tag.starts_with("p") || tag.starts_with("/p") ||
          tag.starts_with("li") || tag.starts_with("h") || tag.starts_with("/h") ||
          tag.starts_with("div") || tag.starts_with("/div")) {
        out += '\n';
      }
      i = close;
      continue;
    }
    if (c != '&') {
      out += c;
      continue;
    }
    const std::size_t semi = s.find(';', i);
    // A reference must close within ten bytes of its '&'; otherwise the '&' is kept as text.
    if (semi == std::string_view::npos || semi - i > 10) {
      out += c;
      continue;
    }
    const std::string_view name = s.substr(i + 1, semi - i - 1);
    std::uint32_t code = 0;
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      for (char d : name.substr(hex ? 2 : 1)) {
        const char lower = LowerChar(d);
        int digit = -1;
        if (IsDigit(d)) digit = d - '0';
        if (hex && lower >= 'a' && lower <= 'f') digit = lower - 'a' + 10;
        // A non-digit, or a value already past U+10FFFF before the next multiply, sets code to 0
        // and stops. "&#x;" also leaves code at 0.
        if (digit < 0 || code > 0x10FFFF) {
          code = 0;
          break;
        }
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
      }
    } else {
      // The references such texts use; others stay as written.
      static constexpr std::pair<std::string_view, std::uint32_t> kNamed[] = {
          {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},
          {"apos", '\''},     {"nbsp", 0xA0},     {"shy", 0xAD},      {"copy", 0xA9},
          {"laquo", 0xAB},    {"raquo", 0xBB},    {"ndash", 0x2013},  {"mdash", 0x2014},
          {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201A},  {"ldquo", 0x201C},
          {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"hellip", 0x2026}, {"euro", 0x20AC}};
      for (const auto& [named, value] : kNamed) {
        if (name == named) code = value;
      }
    }
    // Control characters, surrogates and what is beyond Unicode stay as written.
    if (code < 0x20 || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) {
      out += c;
      continue;
    }
    char utf8[4];
    out.append(utf8, EncodeUtf8(code, utf8));
    i = semi;
  }
  return out;
}

namespace {

// The text of the first article (or recipe) of a JSON-LD block: its
// articleBody, else its text, else its description; "" when none.
std::string ArticleTextOfJsonLd(std::string_view text) {
  if (text.size() > kMaxJsonLdBytes) return "";
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return "";
  std::vector<const Json*> objects;
  CollectObjects(root, &objects, 0);
  for (const Json* object : objects) {
    const auto type = object->find("@type");
    if (type == object->end()) continue;
    if (!IsArticleType(*type, true)) continue;
    for (const char* key : {"articleBody", "text", "description"}) {
      const auto it = object->find(key);
      if (it != object->end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
        return it->get_ref<const std::string&>();
      }
    }
    return "";
  }
  return "";
}

// ---- Meta tags ----

bool In(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// key is already in lower case. Each family of keys feeds one field at one trust level: OpenGraph
// keys at kOpenGraph and the named-meta spellings at kNamedMeta. Unknown keys and empty contents
// are ignored, and IsoDate's "" for an unreadable date is ignored by Offer.
void ReadMeta(std::string_view key, std::string_view content, Fields* fields) {
  const std::string value(TrimSpace(content));
  if (value.empty()) return;
  std::vector<std::string> names;
  if (key == "og:title") {
    fields->headline.Offer(value, kOpenGraph);
  } else if (key == "og:site_name") {
    fields->site.Offer(value, kOpenGraph);
  } else if (key == "og:url") {
    fields->canonical.Offer(value, kOpenGraph);
  } else if (key == "og:locale") {
    fields->language.Offer(LanguageTag(value), kOpenGraph);
  } else if (In(key, {"article:published_time", "og:article:published_time", "og:published_time"})) {
    fields->published.Offer(IsoDate(value), kOpenGraph);
  } else if (In(key, {"article:modified_time", "og:article:modified_time", "og:updated_time"})) {
    fields->modified.Offer(IsoDate(value), kOpenGraph);
  } else if (In(key, {"article:author", "og:article:author"})) {
    AddAuthors(&names, value);
    fields->authors.Offer(std::move(names), kOpenGraph);
  } else if (In(key, {"author", "byl", "dc.creator", "dcterms.creator", "sailthru.author",
                      "parsely-author", "citation_author", "article.author", "twitter:creator:name"})) {
    AddAuthors(&names, value);
    fields->authors.Offer(std::move(names), kNamedMeta);
  } else if (In(key, {"date", "pubdate", "publishdate", "publish-date", "publish_date",
                      "publication_date", "publication-date", "dc.date", "dc.date.issued",
                      "dcterms.date", "dcterms.issued", "dcterms.created", "article.published",
                      "sailthru.date", "parsely-pub-date", "citation_publication_date",
                      "citation_date", "original-publish-date", "datepublished", "release_date",
                      "weibo:article:create_at"})) {
    fields->published.Offer(IsoDate(value), kNamedMeta);
  } else if (In(key, {"last-modified", "dcterms.modified", "dc.date.modified", "article.updated",
                      "datemodified", "revised", "weibo:article:update_at"})) {
    fields->modified.Offer(IsoDate(value), kNamedMeta);
  } else if (In(key, {"application-name", "publisher", "dc.publisher", "citation_publisher"})) {
    fields->site.Offer(value, kNamedMeta);
  } else if (key == "content-language" || key == "dc.language" || key == "language") {
    fields->language.Offer(LanguageTag(value), kNamedMeta);
  }
}

// "author" counts unless the hint also says bio or avatar, so classes such as "author-bio" are no
// byline.
bool HintSaysByline(std::string_view hint) {
  const std::string lower = Lower(hint);
  return lower.find("byline") != std::string::npos ||
         (lower.find("author") != std::string::npos && lower.find("bio") == std::string::npos &&
          lower.find("avatar") == std::string::npos);
}

// Whether text reads as a list of names: a few words, each capitalised
// or a joining word ("Jane Doe and John Roe"), as a sentence starting
// "By the time ..." does not.
bool LooksLikeNames(std::string_view text) {
  int words = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    if (i >= text.size()) break;
    const std::size_t end = std::min(text.find_first_of(" ,", i), text.size());
    const std::string_view word = text.substr(i, end - i);
    const bool joining = word == "and" || word == "&";
    const bool capital = (word[0] >= 'A' && word[0] <= 'Z') || static_cast<unsigned char>(word[0]) >= 0x80;
    if (!joining && !capital) return false;
    if (++words > 8) return false;
    i = end;
  }
  return words > 0;
}

// Strips the words a Chinese byline starts with: 作者, 记者 (本报记者 and
// the like), 文/.
bool StartsChineseByline(std::string_view* s) {
  for (std::string_view staff : {"本报", "本网", "本台", "本刊", "特约"}) {
    if (StripPrefix(s, staff)) break;
  }
  return StripPrefix(s, "作者") || StripPrefix(s, "记者") || StripPrefix(s, "文/") ||
         StripPrefix(s, "文／");
}

// A byline in the text just after the headline: "By Jane Doe", "作者：张三".
std::vector<std::string> BylineAfter(const DocTree& tree, std::size_t heading) {
  std::vector<std::string> names;
  std::size_t seen = 0;
  for (std::size_t i = tree.End(heading); i < tree.nodes.size() && seen < 12; ++i) {
    if (!tree.IsText(i)) continue;
    std::string_view line = TrimSpace(tree.Text(i));
    if (line.empty()) continue;
    ++seen;
    // The name runs to the end of the line or to a bar.
    const std::string_view name = line.substr(0, line.find_first_of("|\n"));
    std::string_view rest = name;
    if (StripPrefix(&rest, "by ") && LooksLikeNames(rest)) {
      AddAuthors(&names, name);
    } else if (StartsChineseByline(&rest) && rest.size() <= 48) {
      AddAuthors(&names, name);
    }
    if (!names.empty()) return names;
  }
  return names;
}

}  // namespace

// One pass in node order. The first html element's lang is kept and later overrides every other
// language source. A meta's key is its property, else its name, else http-equiv, else itemprop. A
// rel=canonical link is offered at the top level, kJsonLd.
Metadata PageMetadata(const DocTree& tree) {
  Fields fields;
  std::string html_lang;
  std::optional<std::size_t> first_h1;
  std::vector<std::string> byline_names;
  std::optional<std::size_t> byline;
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    if (tree.IsText(i)) continue;
    const std::string_view name = tree.Name(i);
    if (name == "html" && html_lang.empty()) html_lang = LanguageTag(tree.Attr(i, "lang"));
    if (name == "meta") {
      std::string key = Lower(tree.Attr(i, "property"));
      if (key.empty()) key = Lower(tree.Attr(i, "name"));
      if (key.empty()) key = Lower(tree.Attr(i, "http-equiv"));
      if (key.empty()) key = Lower(tree.Attr(i, "itemprop"));
      ReadMeta(key, tree.Attr(i, "content"), &fields);
      continue;
    }
    if (name == "link" && Lower(tree.Attr(i, "rel")) == "canonical") {
      fields.canonical.Offer(std::string(TrimSpace(tree.Attr(i, "href"))), kJsonLd);
      continue;
    }
    if (name == "script") {
      if (Lower(TrimSpace(tree.Attr(i, "type"))) == "application/ld+json") {
        std::string text;
        for (std::size_t t = i + 1; t < tree.End(i); ++t) {
          if (tree.IsText(t)) text += tree.Text(t);
        }
        ReadJsonLd(text, &fields);
      }
      // A script's subtree is skipped whole, so its text is never read as a byline or a date.
      i = tree.End(i) - 1;
      continue;
    }
    const std::string_view itemprop = tree.Attr(i, "itemprop");
    // Reads datetime, else content, else the element's own text. A plain time element ranks lowest
    // among date sources (kTimeElement); an itemprop makes it kNamedMeta.
    if (name == "time" || itemprop == "datePublished" || itemprop == "dateModified") {
      std::string_view when = tree.Attr(i, "datetime");
      if (when.empty()) when = tree.Attr(i, "content");
      const std::string iso = IsoDate(when.empty() ? std::string_view(ElementText(tree, i)) : when);
      if (itemprop == "dateModified") {
        fields.modified.Offer(iso, kNamedMeta);
      } else {
        fields.published.Offer(iso, itemprop == "datePublished" ? kNamedMeta : kTimeElement);
      }
    }
    if (name == "h1" && !first_h1) first_h1 = i;
    // A byline in the markup: rel=author, itemprop=author, or a class or
    // id that says byline or author; the innermost such element of the
    // first one, so that the name comes without the date beside it.
    const bool marked = Lower(tree.Attr(i, "rel")) == "author" || itemprop == "author" ||
                        HintSaysByline(tree.Attr(i, "class")) || HintSaysByline(tree.Attr(i, "id"));
    // Once a byline is found, only elements inside its subtree can replace it, and each that
    // yields names does, so the innermost one wins. Text over 160 bytes gives no byline, and
    // anything after " | " is dropped.
    if (marked && name != "body" && name != "html" && name != "article" &&
        (!byline || i < tree.End(*byline))) {
      std::vector<std::string> names;
      const std::string text = ElementText(tree, i);
      if (!text.empty() && text.size() <= 160) AddAuthors(&names, text.substr(0, text.find(" | ")));
      if (!names.empty()) {
        byline = i;
        byline_names = std::move(names);
      }
    }
  }
  // Offered at kByline, the lowest trust, so any meta or JSON-LD author wins over it.
  if (!byline && first_h1) byline_names = BylineAfter(tree, *first_h1);
  fields.authors.Offer(std::move(byline_names), kByline);

  Metadata metadata;
  metadata.headline = fields.headline.value;
  metadata.authors = fields.authors.names;
  metadata.published = fields.published.value;
  metadata.modified = fields.modified.value;
  metadata.site = fields.site.value;
  metadata.language = !html_lang.empty() ? html_lang : fields.language.value;
  metadata.canonical_url = fields.canonical.value;
  return metadata;
}

std::string JsonLdArticleText(const DocTree& tree) {
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    if (tree.IsText(i) || tree.Name(i) != "script") continue;
    if (Lower(TrimSpace(tree.Attr(i, "type"))) != "application/ld+json") continue;
    std::string text;
    for (std::size_t t = i + 1; t < tree.End(i); ++t) {
      if (tree.IsText(t)) text += tree.Text(t);
    }
    std::string body = ArticleTextOfJsonLd(text);
    if (body.empty()) continue;
    body = PlainTextOfMarkup(body);
    if (body.size() > kMaxJsonLdText) {
      // Cut at a line's end, or at a character's start.
      std::size_t cut = body.rfind('\n', kMaxJsonLdText);
      // With no line break in range, the cut moves back from the limit over continuation bytes
      // (10xxxxxx), so no character is split.
      if (cut == std::string::npos) {
        cut = kMaxJsonLdText;
        while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
      }
      body.resize(cut);
    }
    return body;
  }
  return "";
}

// Keeps up to four distinct description, og:description or twitter:description values in page
// order. Trailing ellipses and spaces are cut until none is left: "Story… " loses its space in the
// first pass and "…" in the next.
std::vector<std::string> PageDescriptions(const DocTree& tree) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < tree.nodes.size() && out.size() < 4; ++i) {
    if (tree.IsText(i) || tree.Name(i) != "meta") continue;
    std::string key = Lower(tree.Attr(i, "property"));
    if (key.empty()) key = Lower(tree.Attr(i, "name"));
    if (key != "description" && key != "og:description" && key != "twitter:description") continue;
    std::string value = CollapseSpace(tree.Attr(i, "content"));
    for (bool cut = true; cut;) {
      cut = false;
      for (std::string_view end : {"[...]", "[\xE2\x80\xA6]", "\xE2\x80\xA6", "...", " "}) {
        if (value.ends_with(end)) {
          value.resize(value.size() - end.size());
          cut = true;
        }
      }
    }
    if (!value.empty() && std::find(out.begin(), out.end(), value) == out.end()) {
      out.push_back(std::move(value));
    }
  }
  return out;
}

// Keeps ASCII digits and letters, lowered, and drops all other ASCII. Characters led by 0xC2
// (U+0080 to U+00BF, such as the no-break space) and by 0xE2 0x80 (U+2000 to U+203F: dashes, curly
// quotes, the ellipsis) are dropped; other non-ASCII bytes are kept. "Ferry – Bay!" becomes
// "ferrybay".
std::string LettersAndDigits(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (IsDigit(static_cast<char>(c)) || (c >= 'a' && c <= 'z')) out += static_cast<char>(c);
      if (c >= 'A' && c <= 'Z') out += LowerChar(static_cast<char>(c));
    } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xC0) {
      ++i;
    } else if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80) {
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// ---- Dates ----

namespace {

// Reads digits at s[*i..] into *value, at most max of them; the count read.
int ReadNumber(std::string_view s, std::size_t* i, int max, int* value) {
  int n = 0;
  *value = 0;
  while (*i < s.size() && IsDigit(s[*i]) && n < max) {
    *value = *value * 10 + (s[*i] - '0');
    ++*i;
    ++n;
  }
  return n;
}

int MonthByName(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  const std::string lower = Lower(word.substr(0, 3));
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    if (lower == kMonths[m]) return static_cast<int>(m) + 1;
  }
  return 0;
}

// Years outside 1900 to 2200 are refused. February 29 passes only in leap years: 2024 is one, and
// 1900 is not, being divisible by 100 but not by 400.
bool ValidDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1900 || year > 2200 || month < 1 || month > 12 || day < 1) return false;
  if (day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

// The time and zone after a date: "T08:30", " 08:30:15Z", "08:30 +0800",
// "08:30:00 GMT", "08时30分"; "" when none.
std::string TimeAndZone(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == 'T' || s[i] == ' ' || s[i] == ',')) ++i;
  int hour = 0, minute = 0, second = 0;
  if (ReadNumber(s, &i, 2, &hour) == 0) return "";
  const auto separator = [&] {
    if (i < s.size() && s[i] == ':') {
      ++i;
      return true;
    }
    for (std::string_view chinese : {"时", "點", "点", "分"}) {
      if (s.substr(i).starts_with(chinese)) {
        i += chinese.size();
        return true;
      }
    }
    return false;
  };
  if (!separator() || ReadNumber(s, &i, 2, &minute) != 2) return "";
  std::size_t after_minute = i;
  if (separator() && ReadNumber(s, &i, 2, &second) == 2) {
    if (s.substr(i).starts_with("秒")) i += 3;
  } else {
    i = after_minute;
    second = 0;
  }
  if (s.substr(i).starts_with("分")) i += 3;
  // Fractions of a second are dropped.
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  // Second 60 is allowed. An out-of-range part gives "", and the date then stands without a time.
  if (hour > 23 || minute > 59 || second > 60) return "";
  std::string out = "T" + TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
  while (i < s.size() && s[i] == ' ') ++i;
  const std::string_view zone = s.substr(i);
  // Z, GMT and UTC mean UTC. "GMT+8" becomes "+08:00"; an offset above 14 hours is ignored.
  if (zone.starts_with("Z") || zone.starts_with("GMT") || zone.starts_with("UTC")) {
    // "GMT+8" names an offset after the word.
    std::size_t j = zone.starts_with("Z") ? 1 : 3;
    if (j < zone.size() && (zone[j] == '+' || zone[j] == '-')) {
      int h = 0;
      std::size_t k = j + 1;
      if (ReadNumber(zone, &k, 2, &h) > 0 && h <= 14) {
        return out + zone[j] + TwoDigits(h) + ":00";
      }
    }
    return out + "Z";
  }
  if (!zone.empty() && (zone[0] == '+' || zone[0] == '-')) {
    std::size_t k = 1;
    int h = 0, m = 0;
    if (ReadNumber(zone, &k, 2, &h) != 2) return out;
    if (k < zone.size() && zone[k] == ':') ++k;
    ReadNumber(zone, &k, 2, &m);
    if (h > 14 || m > 59) return out;
    return out + zone[0] + TwoDigits(h) + ":" + TwoDigits(m);
  }
  return out;
}

}  // namespace

// Reads a date at the start of the text in one of three shapes and returns YYYY-MM-DD followed by
// whatever TimeAndZone finds, or "" when no valid date is found. "2024年3月5日 08:30" gives
// "2024-03-05T08:30:00".
std::string IsoDate(std::string_view text) {
  std::string_view s = TrimSpace(text);
  if (s.size() > 100) return "";
  int year = 0, month = 0, day = 0;
  std::size_t i = 0;
  std::string_view rest;
  if (ReadNumber(s, &i, 4, &year) == 4) {
    // Eight digits in a row form a compact date, provided the ninth byte, if any, is no digit:
    // "20240305" splits into 2024, 03 and 05.
    if (i + 4 <= s.size() && IsDigit(s[i]) && i == 4 &&
        (s.size() == 8 || !IsDigit(s[std::min(s.size() - 1, std::size_t{8})]))) {
      // 20240305
      if (ReadNumber(s, &i, 2, &month) != 2 || ReadNumber(s, &i, 2, &day) != 2) return "";
    } else {
      // 2024-03-05, 2024/3/5, 2024.03.05, 2024年3月5日
      const auto skip = [&](std::initializer_list<std::string_view> marks) {
        for (std::string_view mark : marks) {
          if (s.substr(i).starts_with(mark)) {
            i += mark.size();
            return true;
          }
        }
        return false;
      };
      if (!skip({"-", "/", ".", "年"}) || ReadNumber(s, &i, 2, &month) == 0) return "";
      if (!skip({"-", "/", ".", "月"}) || ReadNumber(s, &i, 2, &day) == 0) return "";
      skip({"日", "号"});
    }
    rest = s.substr(i);
  } else {
    // Tue, 05 Mar 2024 08:30:00 GMT; March 5, 2024; 5 March 2024
    std::string words(s);
    // Commas become spaces in a copy of the same length, so the word ends found here are offsets
    // into s as well.
    for (char& c : words) {
      if (c == ',') c = ' ';
    }
    std::vector<std::string_view> parts;
    std::vector<std::size_t> ends;
    std::string_view all(words);
    std::size_t consumed = 0;
    while (parts.size() < 4) {
      const std::size_t begin = all.find_first_not_of(' ', consumed);
      if (begin == std::string_view::npos) break;
      const std::size_t end = std::min(all.find(' ', begin), all.size());
      parts.push_back(all.substr(begin, end - begin));
      ends.push_back(end);
      consumed = end;
    }
    // A first word that is neither a month nor a number is taken for a weekday. "Tue, 05 Mar 2024
    // 08:30:00 GMT" loses "Tue" and reads day 5, month 3 and year 2024, with the time taken from
    // after "2024": "2024-03-05T08:30:00Z".
    if (!parts.empty() && MonthByName(parts[0]) == 0 && !IsDigit(parts[0][0])) {
      parts.erase(parts.begin());  // a weekday
      ends.erase(ends.begin());
    }
    if (parts.size() < 3) return "";
    // A part counts only when it is all digits, four at most; otherwise -1, which ValidDate
    // refuses.
    const auto number = [](std::string_view p) {
      int v = 0;
      std::size_t k = 0;
      return ReadNumber(p, &k, 4, &v) == static_cast<int>(p.size()) ? v : -1;
    };
    if (MonthByName(parts[0]) != 0) {  // March 5 2024
      month = MonthByName(parts[0]);
      day = number(parts[1]);
      year = number(parts[2]);
    } else {  // 5 March 2024
      day = number(parts[0]);
      month = MonthByName(parts[1]);
      year = number(parts[2]);
    }
    rest = s.substr(ends[2]);
  }
  if (!ValidDate(year, month, day)) return "";
  return std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day) + TimeAndZone(rest);
}

// Takes the first entry of a comma- or semicolon-separated list and accepts only ASCII letters,
// digits and separators, with '_' becoming '-'. The language part is lowered, then the first
// subtag is normalised: "zh_cn" gives "zh-CN" and "zh-hans" gives "zh-Hans"; later subtags keep
// their case.
std::string LanguageTag(std::string_view text) {
  std::string_view tag = TrimSpace(text.substr(0, text.find_first_of(",;")));
  std::string out;
  bool region = false;
  for (char c : tag) {
    if (c == '_' || c == '-') {
      out += '-';
      region = true;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c))) return "";
    out += region ? c : LowerChar(c);
  }
  // The region in capitals ("zh-CN"), a script in title case ("zh-Hans").
  const std::size_t dash = out.find('-');
  if (dash != std::string::npos) {
    std::string sub = out.substr(dash + 1, out.find('-', dash + 1) - dash - 1);
    if (sub.size() == 2) {
      for (char& c : sub) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    } else if (sub.size() == 4) {
      sub = Lower(sub);
      sub[0] = static_cast<char>(sub[0] - 'a' + 'A');
    }
    out = out.substr(0, dash + 1) + sub + out.substr(std::min(out.size(), dash + 1 + sub.size()));
  }
  if (out.size() > 35 || out.empty() || out.front() == '-') return "";
  return out;
}

// Counts ASCII letters and lead bytes 0xE4 to 0xE9, each starting a three-byte character from
// U+4000 to U+9FFF; other sequences are stepped over by their lead byte's length.
std::string LanguageOfText(std::string_view utf8) {
  std::size_t han = 0, latin = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ++latin;
      ++i;
    } else if (c >= 0xE4 && c <= 0xE9) {  // U+4000..U+9FFF: CJK ideographs
      ++han;
      i += 3;
    } else {
      i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    }
  }
  // One ideograph carries about as much as a word of five letters.
  if (han > 0 && han * 5 >= (han + latin) ) return "zh";
  // Reached with ideographs only when letters exceed four times their count: 10 ideographs and 40
  // letters give zh above (50 ≥ 50), while 41 letters give en.
  if (latin > 0 && latin > han) return "en";
  return han > 0 ? "zh" : "";
}

// Absolute http(s) addresses come back as they are, and so does any url when base has no scheme. A
// protocol-relative url takes base's scheme and a root-relative one its origin. Anything else
// joins base's directory: leading "./" is dropped and each leading "../" removes one directory,
// never going above the root. With a base path of /a/b/c.html, "../d.html" gives the origin
// followed by /a/d.html.
std::string ResolveUrl(std::string_view url, std::string_view base) {
  url = TrimSpace(url);
  const std::string lower = Lower(url.substr(0, 8));
  if (lower.starts_with("http://") || lower.starts_with("https://")) return std::string(url);
  const std::size_t scheme_end = base.find("://");
  if (url.empty() || scheme_end == std::string_view::npos) return std::string(url);
  if (url.starts_with("//")) return std::string(base.substr(0, scheme_end + 1)) + std::string(url);
  const std::size_t path_start = std::min(base.find('/', scheme_end + 3), base.size());
  const std::string origin(base.substr(0, path_start));
  if (url.starts_with("/")) return origin + std::string(url);
  std::string path(base.substr(path_start));
  path = path.substr(0, path.find_first_of("?#"));
  // Query and fragment go first, then everything after the last '/', so the file name is dropped
  // and the directory kept; a base without a path ends up with "/".
  path = path.substr(0, path.rfind('/') + 1);
  if (path.empty()) path = "/";
  std::string_view rest = url;
  while (rest.starts_with("../") || rest.starts_with("./")) {
    if (rest.starts_with("./")) {
      rest.remove_prefix(2);
      continue;
    }
    rest.remove_prefix(3);
    if (path.size() > 1) {
      path.pop_back();
      path = path.substr(0, path.rfind('/') + 1);
    }
  }
  return origin + path + std::string(rest);
}

}  // namespace quillet::documents
