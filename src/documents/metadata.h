// Where a web page says it came from: its authors, dates, site, language
// and canonical address, read from the evidence pages carry, most trusted
// first: JSON-LD (an Article, NewsArticle or BlogPosting), OpenGraph and
// article:* meta tags, <meta> tags named like an author or a date, a
// <time datetime>, and a byline near the headline ("By ...", 作者：...).
// Each field takes the first source that has it. Dates are given as ISO
// 8601 ("2024-03-05" or "2024-03-05T08:30:00+08:00"); a date no rule
// reads is left out rather than guessed. Nothing is keyed to one site.
//
// Standard C++ only, so that the browser module reads the same metadata
// from the trees its parser builds. Linear in the tree; JSON-LD blocks are
// parsed whole, each at most kMaxJsonLdBytes.

#ifndef QUILLET_DOCUMENTS_METADATA_H_
#define QUILLET_DOCUMENTS_METADATA_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "documents/doc_tree.h"

namespace quillet::documents {

inline constexpr std::size_t kMaxJsonLdBytes = std::size_t{1} << 20;
// The most text taken from a JSON-LD article's body.
inline constexpr std::size_t kMaxJsonLdText = std::size_t{256} << 10;

// What a document says of itself; empty fields and lists for what it does
// not say.
struct Metadata {
  std::string headline;             // the title the metadata gives
  std::vector<std::string> authors;
  std::string published;            // ISO 8601
  std::string modified;             // ISO 8601
  std::string site;                 // the publisher or site's name
  std::string language;             // a language tag: "en", "zh-CN"
  std::string canonical_url;        // as the page gives it

  bool operator==(const Metadata&) const = default;
};

// The metadata of an HTML page's tree.
Metadata PageMetadata(const DocTree& page);

// The article as the page's structured data gives it: the articleBody
// (else the text, else the description) of the first JSON-LD Article,
// NewsArticle, BlogPosting (and the like) or Recipe, its markup made
// plain text (character references decoded, <p> and <br> line ends),
// cut to kMaxJsonLdText bytes; "" when the page has none. Pages whose
// article is rendered by scripts carry it only there.
std::string JsonLdArticleText(const DocTree& page);

// Text as a JSON string may hold it: markup (<p>, <br>, <div>, <li>,
// headings) made line ends, other tags dropped, character references
// decoded (&amp;, &#39;, &#x201C;, &nbsp; as a no-break space).
std::string PlainTextOfMarkup(std::string_view text);

// The page's own summaries of itself (its description, og:description and
// twitter:description meta tags: sites give them different texts), white
// space collapsed, without a closing ellipsis ("…", "...", "[…]"), each
// once, in the page's order.
std::vector<std::string> PageDescriptions(const DocTree& page);

// A text's letters and digits, ASCII in lower case, for comparing texts
// that writers punctuate otherwise ("-" and "–", straight and curly
// quotes): ASCII punctuation, Latin-1's (no-break space, guillemets) and
// the general punctuation block (dashes, quotes, ellipsis) left out.
std::string LettersAndDigits(std::string_view text);

// A date or date-time as written in pages and documents ("2024-03-05T08:30
// +0800", "2024/3/5", "2024年3月5日 08:30", "Tue, 05 Mar 2024 08:30:00 GMT",
// "20240305") in ISO 8601; "" when it is none of these or no real date.
std::string IsoDate(std::string_view text);

// The language a text is in by its letters: "zh" when Chinese characters
// are at least a fifth of its letters, "en" when Latin letters are the
// most, else "".
std::string LanguageOfText(std::string_view utf8);

// A language tag tidied: "zh_CN" and "ZH-cn" give "zh-CN", "EN" "en";
// only the first of a list ("en-US, fr") is kept; "" for none.
std::string LanguageTag(std::string_view text);

// url made absolute against base (an absolute http(s) address): "/a",
// "//host/a", "a" and "../a" are resolved; an absolute url is kept.
std::string ResolveUrl(std::string_view url, std::string_view base);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_METADATA_H_
