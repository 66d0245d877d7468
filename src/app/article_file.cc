#include "app/article_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "front/fetch.h"
#include "front/fetch_article.h"
#include "front/read_input.h"

namespace quillet {

namespace {

using documents::InputFormat;

// The limit a file is held to before it is read, as quillet-cli decides it:
// a file whose head reads as text gets the text limit, anything else (an
// archive is only known when opened whole) the document limit.
std::size_t LimitByHead(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return documents::kMaxFileBytes;  // ReadInput gives the reason
  char head[4096];
  const ssize_t n = read(fd, head, sizeof head);
  close(fd);
  const std::string_view start(head, n > 0 ? static_cast<std::size_t>(n) : 0);
  documents::DocumentOptions sniff;
  sniff.name = path;
  if (!start.starts_with("PK\x03\x04") &&
      documents::SniffFormat(start, sniff) == InputFormat::kText) {
    return front::kMaxInputBytes;
  }
  return documents::kMaxFileBytes;
}

// The reason part of "NAME: reason".
std::string WithoutName(const std::string& message, const std::string& path) {
  const std::string prefix = path + ": ";
  return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

bool HasVisibleText(const GbkText& text) {
  for (const char c : text.bytes()) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return true;
  }
  return false;
}

ArticleRead Refusal(ArticleProblem problem, std::string reason,
                    InputFormat format = InputFormat::kText) {
  ArticleRead read;
  read.problem = problem;
  read.format = format;
  read.reason = std::move(reason);
  return read;
}

ArticleRead ReadText(const std::string& bytes) {
  if (bytes.size() > front::kMaxInputBytes) {
    return Refusal(ArticleProblem::kTooLarge, front::TooLargeReason(bytes.size()));
  }
  front::FieldTextRead text;
  front::Note refusal{};
  if (!front::ReadFieldText(bytes, front::Encoding::kAuto, true, &text, &refusal,
                            /*keep_written=*/true)) {
    return Refusal(ArticleProblem::kNotText, refusal.message);
  }
  ArticleRead read;
  read.article = std::move(text.text);
  read.article_written = std::move(text.written);
  read.notes = std::move(text.notes);
  if (text.replaced > 0) read.notes.push_back(front::ReplacedCharactersNote(text.replaced));
  return read;
}

}  // namespace

ArticleRead ReadArticleFile(const std::string& path) {
  const std::size_t limit = LimitByHead(path);
  // A file over its limit is refused by its size, before any of it is read.
  std::error_code size_error;
  const std::uintmax_t size = std::filesystem::file_size(path, size_error);
  if (!size_error && size > limit) {
    return Refusal(ArticleProblem::kTooLarge,
                   front::TooLargeReason(static_cast<std::size_t>(size), limit));
  }
  std::string bytes;
  std::string error;
  if (!front::ReadInput(path, &bytes, &error, limit)) {
    return Refusal(ArticleProblem::kUnreadable, WithoutName(error, path));
  }

  documents::DocumentOptions options;
  options.name = path;
  documents::Document document;
  if (!documents::ReadDocument(bytes, options, &document, &error)) {
    const InputFormat format = documents::SniffFormat(bytes, options);
    // pdftotext fails on a PDF locked with a password; one that only bars
    // printing or copying is read.
    const bool encrypted =
        format == InputFormat::kPdf && std::string_view(bytes).find("/Encrypt") != std::string_view::npos;
    // The PDF reader names a scan itself: pages with no text layer.
    const bool scanned = format == InputFormat::kPdf && error.find("no text layer") != std::string::npos;
    if (encrypted) return Refusal(ArticleProblem::kEncryptedPdf, error, format);
    if (scanned) return Refusal(ArticleProblem::kScannedPdf, error, format);
    // What no reader reads (an Office file with a password, a Word 97
    // document, an image) is no damaged document of the format sniffed.
    if (error.starts_with("this document is encrypted")) return Refusal(ArticleProblem::kEncrypted, error, format);
    if (documents::RefusalByKind(bytes, options, format)) return Refusal(ArticleProblem::kNotText, error, format);
    return Refusal(ArticleProblem::kDocument, error, format);
  }
  if (document.format == InputFormat::kText) return ReadText(bytes);
  std::string().swap(bytes);

  ArticleRead read;
  read.format = document.format;
  front::WrittenText written = front::DocumentAsWritten(document);
  read.title_written = std::move(written.title);
  read.article_written = std::move(written.article);
  std::size_t replaced = 0;
  if (!front::DocumentToFields(document, &read.title, &read.article, &replaced, &error)) {
    return Refusal(ArticleProblem::kTooLarge, error, document.format);
  }
  if (!HasVisibleText(read.article)) {
    return Refusal(document.format == InputFormat::kPdf ? ArticleProblem::kScannedPdf
                                                        : ArticleProblem::kNoText,
                   "no text", document.format);
  }
  if (replaced > 0) read.notes.push_back(front::ReplacedCharactersNote(replaced));
  return read;
}

ArticleRead ReadArticleLink(const std::string& url, const std::atomic<bool>* cancel) {
  front::FetchOptions options;
  options.cancel = cancel;
  front::FetchedArticle fetched;
  front::Note error{};
  if (!front::FetchArticle(url, options, documents::PdfOptions{}, &fetched, &error)) {
    ArticleProblem problem = ArticleProblem::kFetch;
    switch (error.code) {
      case front::NoteCode::kTooLarge:
        problem = ArticleProblem::kTooLarge;
        break;
      case front::NoteCode::kNotText:
      case front::NoteCode::kNulByte:
      case front::NoteCode::kCutOffInput:
        problem = ArticleProblem::kNotText;
        break;
      case front::NoteCode::kNotArticle:
        problem = ArticleProblem::kNoText;
        break;
      default:
        break;
    }
    ArticleRead read = Refusal(problem, error.message, fetched.format);
    read.fetch_code = error.code;
    return read;
  }
  ArticleRead read;
  read.format = fetched.format;
  read.title = std::move(fetched.title);
  read.article = std::move(fetched.article);
  read.title_written = std::move(fetched.written.title);
  read.article_written = std::move(fetched.written.article);
  read.notes = std::move(fetched.notes);
  if (fetched.replaced > 0) read.notes.push_back(front::ReplacedCharactersNote(fetched.replaced));
  return read;
}

}  // namespace quillet
