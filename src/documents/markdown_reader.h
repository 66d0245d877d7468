// Reading Markdown as the text it shows, with Debian's md4c parser
// (CommonMark with GitHub's tables and strikethrough): a line for each
// heading, paragraph, list item, table row and line of code; emphasis,
// link and image markup, raw HTML tags and heading marks left out, a
// link's text kept, an image's description not. Front matter (a first
// block fenced by "---" or "+++" lines) is dropped. The document has no
// title of its own: --title-line takes the first line, which is the
// first heading's text when the file starts with one. The bytes are
// UTF-8 or, undeclared, GB18030 (as a text file's). A file is held to the
// text's limit (16 MiB). Linear in the file; md4c's memory is several
// times the file's at the peak.

#ifndef QUILLET_DOCUMENTS_MARKDOWN_READER_H_
#define QUILLET_DOCUMENTS_MARKDOWN_READER_H_

#include <string>
#include <string_view>

#include "documents/document.h"

namespace quillet::documents {

// Whether a file's name says Markdown (.md, .markdown, .mdown, .mkd).
bool NameSaysMarkdown(std::string_view name);

// Whether bytes that come without a name read as Markdown by their look:
// YAML or TOML front matter with a key in it, or at least two kinds of
// Markdown's marks among ATX headings, links, fenced code, strong
// emphasis and lists of two or more items, one of them a heading, a link
// or a fence. Plain text seldom has those: a list and a starred word in
// an email keep it plain. Reads at most the first 64 KiB.
bool LooksLikeMarkdown(std::string_view bytes);

// Reads a Markdown file; false with *error set when md4c gives up.
bool ReadMarkdown(std::string_view bytes, DocumentText* out, std::string* error);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_MARKDOWN_READER_H_
