// Reading a file or a link the user brings to the window (dropped, opened
// with Ctrl+O or named on the command line) into a title and an article,
// with the shared readers and fetcher and the defaults of quillet-cli: the
// format sniffed from the content and the name (for a link, its content
// type too), the encoding of a text file detected, a text file up to 16 MiB
// and a document up to 64 MiB. A refusal keeps its kind, so that the window
// can say in the user's language what to do. Reading costs what the readers
// cost (linear in the file; a PDF runs pdftotext), a link the fetch besides;
// neither touches a Qt object, and both may run on any thread.

#ifndef QUILLET_APP_ARTICLE_FILE_H_
#define QUILLET_APP_ARTICLE_FILE_H_

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "documents/document.h"
#include "front/notes.h"
#include "text/gbk_text.h"

namespace quillet {

// Why a file gave no article.
enum class ArticleProblem {
  kNone,
  kUnreadable,    // the system could not open or read it
  kTooLarge,      // over the limit of its kind
  kNotText,       // neither a document nor text (a binary file, a NUL byte)
  kDocument,      // a document of a known format that its reader refused
  kEncryptedPdf,  // a PDF that cannot be read without its password
  kEncrypted,     // another document saved with a password (DOCX, ODT, Word 97)
  kScannedPdf,    // a PDF with no text layer
  kNoText,        // a document that holds no text at all
  kFetch,         // a link that gave no page (the fetcher's note says why)
};

struct ArticleRead {
  ArticleProblem problem = ArticleProblem::kNone;
  documents::InputFormat format = documents::InputFormat::kText;
  // The document's title (empty when it has none) and the article in
  // their field form (GBK, line breaks CR LF): what quillet-cli summarises.
  GbkText title;
  GbkText article;
  // The same title and article as written (UTF-8, line breaks LF, every
  // character the file holds, Korean and "„" included): what quillet-cli
  // --show-text prints, and what the boxes show.
  std::string title_written;
  std::string article_written;
  // The refusal as quillet-cli words it, without the file's name: "too
  // large (N bytes; the limit is 16 MiB)", "DOCX: ..."; empty on success.
  std::string reason;
  // What reading did to a text that was taken: guessed_encoding,
  // cut_off_input, replaced_characters.
  std::vector<front::Note> notes;
  // For kFetch: why the fetch failed (name_not_found, timed_out, ...).
  front::NoteCode fetch_code = front::NoteCode::kFetchFailed;
};

// Reads the file at path as quillet-cli reads an article file given with no
// option: the same title and article as `quillet-cli --show-text PATH`.
ArticleRead ReadArticleFile(const std::string& path);

// Fetches the http(s) page at url and reads it as quillet-cli reads a link.
// When *cancel turns true the fetch ends at once (kFetch, fetch_cancelled).
ArticleRead ReadArticleLink(const std::string& url, const std::atomic<bool>* cancel);

}  // namespace quillet

#endif  // QUILLET_APP_ARTICLE_FILE_H_
