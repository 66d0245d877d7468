// Stand-ins for the readers of web pages and zip archives, for a build for
// another processor whose copies of the parsers' libraries (gumbo, libzip,
// pugixml) are not at hand, such as the arm64 check of the core and the
// command line. Such a build refuses web pages, DOCX, ODT and EPUB with one
// message; plain text and PDF read as in every build. The WebAssembly
// module, where the browser's parsers build the trees and no program can
// be run, has no PDF reader either.

#include "documents/html_reader.h"
#include "documents/markdown_reader.h"
#include "documents/mhtml_reader.h"
#include "documents/pdf_reader.h"
#include "documents/rtf_reader.h"
#include "documents/zip_reader.h"

namespace quillet::documents {
namespace {

constexpr char kAbsent[] =
    "this build of Quillet reads no web pages, DOCX, ODT or EPUB (built without their parsers)";
constexpr char kAbsentPlain[] =
    "this build of Quillet reads no RTF, saved web pages or Markdown (built without their "
    "readers)";

#ifdef __EMSCRIPTEN__
constexpr char kAbsentPdf[] = "this build of Quillet reads no PDF files";
#endif

}  // namespace

// Found by content and name alike in every build; read only natively.
bool LooksLikeRtf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes.starts_with("{\\rtf");
}
bool LooksLikeMhtml(std::string_view) { return false; }
bool NameSaysMarkdown(std::string_view) { return false; }
bool LooksLikeMarkdown(std::string_view) { return false; }

bool ReadRtf(std::string_view, DocumentText*, std::string* error) {
  *error = kAbsentPlain;
  return false;
}
bool ReadMarkdown(std::string_view, DocumentText*, std::string* error) {
  *error = kAbsentPlain;
  return false;
}
bool MhtmlPage(std::string_view, std::string*, std::string* error) {
  *error = kAbsentPlain;
  return false;
}

#ifdef __EMSCRIPTEN__
bool ReadPdf(std::string_view, const PdfOptions&, DocumentText*, std::string* error, Metadata*) {
  *error = kAbsentPdf;
  return false;
}
#endif

bool ParseHtml(std::string_view, DocTree*, std::string* error, std::string_view) {
  *error = kAbsent;
  return false;
}

std::optional<DocTree> ParseXml(std::string_view, std::string* error) {
  *error = kAbsent;
  return std::nullopt;
}

std::unique_ptr<ZipArchive> ZipArchive::Open(std::string_view, std::string* error) {
  *error = kAbsent;
  return nullptr;
}

// Never reached: Open makes no archive.
ZipArchive::~ZipArchive() = default;
std::vector<std::string> ZipArchive::Names() const { return {}; }
bool ZipArchive::Has(std::string_view) { return false; }
std::optional<std::string> ZipArchive::Bytes(std::string_view, std::string* error) {
  *error = kAbsent;
  return std::nullopt;
}
std::optional<DocTree> ZipArchive::Tree(std::string_view, bool, std::string* error) {
  *error = kAbsent;
  return std::nullopt;
}

}  // namespace quillet::documents
