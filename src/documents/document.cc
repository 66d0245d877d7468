#include "documents/document.h"

#include <algorithm>
#include <utility>

#include "codec/ascii.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"
#include "documents/markdown_reader.h"
#include "documents/mhtml_reader.h"
#include "documents/office_text.h"
#include "documents/pdf_reader.h"
#include "documents/rtf_reader.h"
#include "documents/unreadable.h"
#include "documents/zip_reader.h"

namespace quillet::documents {

namespace {

constexpr std::pair<std::string_view, InputFormat> kFormatNames[] = {
    {"auto", InputFormat::kAuto}, {"text", InputFormat::kText}, {"html", InputFormat::kHtml},
    {"docx", InputFormat::kDocx}, {"odt", InputFormat::kOdt},   {"epub", InputFormat::kEpub},
    {"pdf", InputFormat::kPdf},    {"rtf", InputFormat::kRtf},   {"mhtml", InputFormat::kMhtml},
    {"markdown", InputFormat::kMarkdown}};

// Whether the content starts as a web page does.
bool LooksLikeHtml(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string start = AsciiLower(SkipAsciiSpace(bytes).substr(0, 512));
  const auto page_start = [](std::string_view s) {
    return s.starts_with("<!doctype html") || s.starts_with("<html");
  };
  if (page_start(start)) return true;
  if (!start.starts_with("<?xml")) return false;
  const std::size_t end = start.find("?>");
  if (end == std::string::npos) return false;
  std::string_view rest = SkipAsciiSpace(std::string_view(start).substr(end + 2));
  // Comments between the declaration and the page.
  while (rest.starts_with("<!--")) {
    const std::size_t close = rest.find("-->");
    if (close == std::string_view::npos) return false;
    rest = SkipAsciiSpace(rest.substr(close + 3));
  }
  return page_start(rest);
}

bool NameSaysMhtml(std::string_view name) {
  const std::string lower = AsciiLower(name);
  return lower.ends_with(".mht") || lower.ends_with(".mhtml");
}

// An SVG image: by its name, or markup that opens with <svg.
bool LooksLikeSvg(std::string_view bytes, std::string_view name) {
  if (AsciiLower(name).ends_with(".svg")) return true;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string start = AsciiLower(SkipAsciiSpace(bytes).substr(0, 1024));
  if (start.starts_with("<?xml")) {
    const std::size_t end = start.find("?>");
    if (end == std::string::npos) return false;
    start = std::string(SkipAsciiSpace(std::string_view(start).substr(end + 2)));
    while (start.starts_with("<!--") || start.starts_with("<!doctype")) {
      const std::size_t close = start.find('>');
      if (close == std::string::npos) return false;
      start = std::string(SkipAsciiSpace(std::string_view(start).substr(close + 1)));
    }
  }
  return start.starts_with("<svg");
}

bool NameSaysHtml(std::string_view name) {
  const std::string lower = AsciiLower(name);
  return lower.ends_with(".html") || lower.ends_with(".htm") || lower.ends_with(".xhtml");
}

std::optional<OfficeFormat> AsOffice(InputFormat format) {
  switch (format) {
    case InputFormat::kDocx:
      return OfficeFormat::kDocx;
    case InputFormat::kOdt:
      return OfficeFormat::kOdt;
    case InputFormat::kEpub:
      return OfficeFormat::kEpub;
    default:
      return std::nullopt;
  }
}

InputFormat FromOffice(OfficeFormat format) {
  switch (format) {
    case OfficeFormat::kDocx:
      return InputFormat::kDocx;
    case OfficeFormat::kOdt:
      return InputFormat::kOdt;
    case OfficeFormat::kEpub:
      return InputFormat::kEpub;
  }
  return InputFormat::kText;
}

bool IsZip(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

// The charset parameter of a content type, lower case and unquoted, or "".
std::string CharsetOf(std::string_view content_type) {
  const std::string lower = AsciiLower(content_type);
  const std::size_t at = lower.find("charset=");
  if (at == std::string::npos || at < lower.find(';')) return "";
  std::string_view value = std::string_view(lower).substr(at + 8);
  value = value.substr(0, value.find(';'));
  while (!value.empty() && IsAsciiSpace(value.back())) value.remove_suffix(1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// The refusal of an ODT or EPUB that is encrypted, by its manifest.
std::optional<std::string> EncryptedArchive(ZipArchive& archive, InputFormat format) {
  const char* member = format == InputFormat::kOdt    ? "META-INF/manifest.xml"
                       : format == InputFormat::kEpub ? "META-INF/encryption.xml"
                                                      : nullptr;
  if (member == nullptr || !archive.Has(member)) return std::nullopt;
  std::string ignored;
  const std::optional<std::string> bytes = archive.Bytes(member, &ignored);
  if (!bytes) return std::nullopt;
  return format == InputFormat::kOdt ? EncryptedOdfRefusal(*bytes)
                                     : EncryptedEpubRefusal(*bytes);
}

}  // namespace

std::optional<InputFormat> InputFormatByName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  for (const auto& [known, format] : kFormatNames) {
    if (lower == known) return format;
  }
  return std::nullopt;
}

const char* InputFormatName(InputFormat format) {
  for (const auto& [known, f] : kFormatNames) {
    if (f == format) return known.data();
  }
  return "text";
}

std::string UnknownInputFormatMessage(std::string_view name) {
  return "unknown input format '" + std::string(name) +
         "': use auto, text, html, docx, odt, epub, pdf, rtf, mhtml or markdown";
}

InputFormat FormatOfContentType(std::string_view content_type) {
  std::string type = AsciiLower(content_type.substr(0, content_type.find(';')));
  while (!type.empty() && IsAsciiSpace(type.back())) type.pop_back();
  type = std::string(SkipAsciiSpace(type));
  if (type == "text/html" || type == "application/xhtml+xml") return InputFormat::kHtml;
  if (type == "application/vnd.openxmlformats-officedocument.wordprocessingml.document") {
    return InputFormat::kDocx;
  }
  if (type == "application/vnd.oasis.opendocument.text") return InputFormat::kOdt;
  if (type == "application/epub+zip") return InputFormat::kEpub;
  if (type == "application/pdf") return InputFormat::kPdf;
  if (type == "application/rtf" || type == "text/rtf") return InputFormat::kRtf;
  if (type == "multipart/related" || type == "application/x-mimearchive" ||
      type == "message/rfc822") {
    return InputFormat::kMhtml;
  }
  if (type == "text/markdown" || type == "text/x-markdown") return InputFormat::kMarkdown;
  return InputFormat::kAuto;
}

InputFormat SniffFormat(std::string_view bytes, const DocumentOptions& options) {
  if (options.format != InputFormat::kAuto) return options.format;
  if (bytes.starts_with("%PDF-")) return InputFormat::kPdf;
  if (IsZip(bytes)) {
    std::string error;
    std::unique_ptr<ZipArchive> archive = ZipArchive::Open(bytes, &error);
    if (archive) {
      if (const std::optional<OfficeFormat> office = SniffArchive(*archive, &error)) {
        return FromOffice(*office);
      }
    }
    // A zip archive of another kind is not text either: the text path
    // refuses it as binary, as before.
    return InputFormat::kText;
  }
  if (LooksLikeRtf(bytes)) return InputFormat::kRtf;
  if (LooksLikeMhtml(bytes) || NameSaysMhtml(options.name)) return InputFormat::kMhtml;
  if (LooksLikeHtml(bytes) || NameSaysHtml(options.name)) return InputFormat::kHtml;
  if (NameSaysMarkdown(options.name)) return InputFormat::kMarkdown;
  const InputFormat by_type = FormatOfContentType(options.content_type);
  if (by_type != InputFormat::kAuto) return by_type;
  // Without a name (standard input, bytes handed over, a request's raw
  // body), Markdown is known by its look alone.
  if (options.name.empty() && LooksLikeMarkdown(bytes)) return InputFormat::kMarkdown;
  return InputFormat::kText;
}

std::optional<std::string> RefusalByKind(std::string_view bytes, const DocumentOptions& options,
                                         InputFormat sniffed) {
  // What no reader reads is named, with what to do, unless read as text.
  if (options.format != InputFormat::kText && IsOleContainer(bytes)) return OleRefusal(bytes);
  if (options.format == InputFormat::kAuto && sniffed == InputFormat::kText &&
      LooksLikeSvg(bytes, options.name)) {
    return "an SVG image, not a document: save its text as plain text to summarise it";
  }
  return std::nullopt;
}

bool ReadDocument(std::string_view bytes, const DocumentOptions& options, Document* out,
                  std::string* error) {
  out->format = SniffFormat(bytes, options);
  out->text = DocumentText();
  out->metadata = Metadata();
  if (std::optional<std::string> refusal = RefusalByKind(bytes, options, out->format)) {
    *error = std::move(*refusal);
    return false;
  }
  switch (out->format) {
    case InputFormat::kAuto:
    case InputFormat::kText:
      out->format = InputFormat::kText;
      return true;
    case InputFormat::kHtml: {
      DocTree tree;
      if (!ParseHtml(bytes, &tree, error, CharsetOf(options.content_type))) return false;
      out->text = ExtractMainText(tree);
      out->metadata = PageMetadata(tree);
      return true;
    }
    case InputFormat::kRtf:
      return ReadRtf(bytes, &out->text, error);
    case InputFormat::kMarkdown:
      return ReadMarkdown(bytes, &out->text, error);
    case InputFormat::kMhtml: {
      std::string page;
      if (!MhtmlPage(bytes, &page, error)) return false;
      DocTree tree;
      if (!ParseHtml(page, &tree, error)) return false;
      out->text = ExtractMainText(tree);
      out->metadata = PageMetadata(tree);
      return true;
    }
    case InputFormat::kPdf:
      if (!bytes.starts_with("%PDF-")) {
        *error = "not a PDF file (it does not start with %PDF-)";
        return false;
      }
      return ReadPdf(bytes, options.pdf, &out->text, error, &out->metadata);
    case InputFormat::kDocx:
    case InputFormat::kOdt:
    case InputFormat::kEpub: {
      const std::string kind = out->format == InputFormat::kDocx  ? "DOCX"
                               : out->format == InputFormat::kOdt ? "ODT"
                                                                  : "EPUB";
      if (!IsZip(bytes)) {
        *error = "not a " + kind + " file (not a zip archive)";
        return false;
      }
      std::unique_ptr<ZipArchive> archive = ZipArchive::Open(bytes, error);
      if (!archive) return false;
      std::string why;
      if (const std::optional<std::string> encrypted = EncryptedArchive(*archive, out->format)) {
        *error = *encrypted;
        return false;
      }
      if (!ReadOfficeText(*archive, *AsOffice(out->format), &out->text, &why, &out->metadata)) {
        *error = kind + ": " + why;
        return false;
      }
      return true;
    }
  }
  return true;
}

}  // namespace quillet::documents
