#include "documents/unreadable.h"

#include <cstdint>

namespace quillet::documents {

namespace {

// name as the UTF-16LE of an OLE directory entry.
std::string Utf16(std::string_view name) {
  std::string out;
  for (char c : name) {
    out += c;
    out += '\0';
  }
  return out;
}

bool Holds(std::string_view bytes, std::string_view stream) {
  return bytes.find(Utf16(stream)) != std::string_view::npos;
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 4) return 0xFFFFFFFF;
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// Whether the Word 97 document in an OLE file is encrypted with a password:
// the fEncrypted bit of the flags at 0x0A of its WordDocument stream. The
// stream is found by walking the directory's sectors through the
// allocation table (the first 109 of its sectors, those the header lists,
// which cover files of some 7 MB); a stream under the cutoff size lies in
// the mini stream, the root entry's stream, in 64-byte mini sectors.
// False when it cannot be found so.
bool WordDocumentEncrypted(std::string_view bytes) {
  const std::uint32_t shift = Le32(bytes, 0x1E) & 0xFFFF;
  if (shift != 9 && shift != 12) return false;
  const std::size_t sector_size = std::size_t{1} << shift;
  const std::size_t most = bytes.size() / sector_size + 1;  // no chain is longer
  const auto offset = [&](std::uint32_t sector) { return (static_cast<std::size_t>(sector) + 1) << shift; };
  const auto next = [&](std::uint32_t sector) -> std::uint32_t {
    const std::size_t per = sector_size / 4;
    if (sector / per >= 109) return 0xFFFFFFFE;
    const std::uint32_t fat = Le32(bytes, 0x4C + 4 * (sector / per));
    if (fat >= 0xFFFFFFFA) return 0xFFFFFFFE;
    return Le32(bytes, offset(fat) + 4 * (sector % per));
  };
  // Where byte at of the stream starting at sector lies in the file, or npos.
  const auto locate = [&](std::uint32_t sector, std::size_t at) -> std::size_t {
    for (std::size_t k = at / sector_size; k > 0 && sector < 0xFFFFFFFA && k <= most; --k) sector = next(sector);
    if (sector >= 0xFFFFFFFA) return std::string_view::npos;
    return offset(sector) + at % sector_size;
  };
  const std::uint32_t cutoff = Le32(bytes, 0x38);
  const std::uint32_t first = Le32(bytes, 0x30);
  const std::size_t root = first < 0xFFFFFFFA ? offset(first) : bytes.size();
  const std::string name = Utf16("WordDocument");
  std::uint32_t sector = first;
  for (std::size_t walked = 0; sector < 0xFFFFFFFA && walked <= most; ++walked) {
    for (std::size_t e = 0; e < sector_size / 128; ++e) {
      const std::size_t entry = offset(sector) + e * 128;
      if (entry + 128 > bytes.size() || root + 128 > bytes.size()) return false;
      if (bytes.substr(entry, name.size()) != name || bytes[entry + 0x42] != 2) continue;
      const std::uint32_t start = Le32(bytes, entry + 0x74);
      std::size_t flags = std::string_view::npos;
      if (Le32(bytes, entry + 0x78) >= cutoff) {
        flags = locate(start, 0x0B);
      } else {
        // Mini sector start: its place in the mini stream, then in the file.
        const std::uint32_t mini_shift = Le32(bytes, 0x20) & 0xFFFF;
        if (mini_shift > 12) return false;
        flags = locate(Le32(bytes, root + 0x74), (static_cast<std::size_t>(start) << mini_shift) + 0x0B);
      }
      return flags < bytes.size() && (static_cast<unsigned char>(bytes[flags]) & 0x01) != 0;
    }
    sector = next(sector);
  }
  return false;
}

constexpr char kEncrypted[] =
    "this document is encrypted: open it with its password and save a copy without one";

}  // namespace

bool IsOleContainer(std::string_view bytes) {
  return bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

std::string OleRefusal(std::string_view bytes) {
  // An encrypted DOCX, XLSX or PPTX is an OLE file of these two streams.
  if (Holds(bytes, "EncryptedPackage") || Holds(bytes, "EncryptionInfo")) return kEncrypted;
  if (Holds(bytes, "WordDocument")) {
    if (WordDocumentEncrypted(bytes)) return kEncrypted;
    return "a Word 97 document: save it as DOCX, or convert it with "
           "`soffice --headless --convert-to docx`";
  }
  if (Holds(bytes, "Workbook") || Holds(bytes, "Book")) {
    return "an Excel workbook, not a text document: save the text as DOCX or plain text";
  }
  if (Holds(bytes, "PowerPoint Document")) {
    return "a PowerPoint 97 presentation, not a text document: save it as PDF or plain text";
  }
  return "an OLE compound file (an old Office format), not a document Quillet reads: save it "
         "as DOCX, PDF or plain text";
}

std::optional<std::string> EncryptedOdfRefusal(std::string_view manifest) {
  if (manifest.find("encryption-data") == std::string_view::npos) return std::nullopt;
  return std::string(kEncrypted);
}

std::optional<std::string> EncryptedEpubRefusal(std::string_view encryption) {
  // Font obfuscation (IDPF's and Adobe's) leaves the text readable.
  std::size_t at = 0;
  while ((at = encryption.find("Algorithm=", at)) != std::string_view::npos) {
    const std::string_view value = encryption.substr(at + 10, 64);
    at += 10;
    if (value.find("idpf.org/2008/embedding") != std::string_view::npos ||
        value.find("ns.adobe.com/pdf/enc#RC") != std::string_view::npos) {
      continue;
    }
    return "this EPUB is encrypted (DRM): Quillet reads only EPUB files without DRM";
  }
  return std::nullopt;
}

}  // namespace quillet::documents
