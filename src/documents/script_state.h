// Reading the article a page leaves to its scripts: pages rendered in the
// browser show a placeholder ("加载中...", "Loading…") and carry the text
// in the state their script starts from, JSON in a <script> (a global set
// to an object, `window.__STATE__ = {...}`, or a block typed
// application/json). The JSON is parsed with nlohmann-json, at most
// kMaxJsonLdBytes a block; each string value that reads as prose (HTML
// strings made plain text), and each array of such strings joined, is a
// candidate; the heaviest wins, keys such as "content", "body" or "text"
// weighing it up. Linear in the scripts' text; nothing is keyed to one
// site's names.

#ifndef QUILLET_DOCUMENTS_SCRIPT_STATE_H_
#define QUILLET_DOCUMENTS_SCRIPT_STATE_H_

#include <string>
#include <string_view>

#include "documents/doc_tree.h"

namespace quillet::documents {

// The longest text in the JSON state of the page's scripts that reads as
// an article, in lines (markup's paragraphs and breaks made line ends,
// character references decoded), cut to kMaxJsonLdText bytes; "" when no
// script holds one.
std::string ScriptStateArticleText(const DocTree& page);

// The same, from one script's text: a JSON document when json is true,
// else JavaScript whose assignments of object or array literals are read.
std::string ArticleTextOfScript(std::string_view script, bool json);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_SCRIPT_STATE_H_
