#include "documents/unreadable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quillet::documents {
namespace {

// An OLE compound file's signature and, further on, a directory entry's
// name in UTF-16LE.
std::string Ole(std::string_view stream) {
  std::string bytes = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0');
  for (char c : stream) {
    bytes += c;
    bytes += '\0';
  }
  return bytes + std::string(64, '\0');
}

TEST(UnreadableTest, OleFilesNamedWithWhatToDo) {
  ASSERT_TRUE(IsOleContainer(Ole("WordDocument")));
  EXPECT_FALSE(IsOleContainer("PK\x03\x04"));
  EXPECT_EQ(OleRefusal(Ole("WordDocument")),
            "a Word 97 document: save it as DOCX, or convert it with "
            "`soffice --headless --convert-to docx`");
  EXPECT_EQ(OleRefusal(Ole("EncryptedPackage")),
            "this document is encrypted: open it with its password and save a copy without one");
  EXPECT_NE(OleRefusal(Ole("Workbook")).find("Excel"), std::string::npos);
  EXPECT_NE(OleRefusal(Ole("PowerPoint Document")).find("PowerPoint"), std::string::npos);
  EXPECT_NE(OleRefusal(Ole("Other")).find("OLE compound file"), std::string::npos);
}

// A Word 97 file as an OLE container lays it out: the header, the
// allocation table in sector 0, the directory in sector 1 (the root and
// WordDocument), the stream from sector 2, its flags at 0x0A; or, for a
// small stream, the mini stream (the root's) in sector 2, the stream in
// its second 64-byte mini sector.
std::string Word97(bool encrypted, bool small = false) {
  std::string bytes(512 * 4, '\0');
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  bytes.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  bytes[0x1E] = 9;  // 512-byte sectors
  bytes[0x20] = 6;  // 64-byte mini sectors
  put32(0x30, 1);   // the directory's first sector
  put32(0x38, 4096);
  put32(0x4C, 0);  // the allocation table's sector
  for (std::size_t i = 1; i < 109; ++i) put32(0x4C + 4 * i, 0xFFFFFFFF);
  put32(512 + 0, 0xFFFFFFFD);
  put32(512 + 4, 0xFFFFFFFE);
  put32(512 + 8, 0xFFFFFFFE);
  const std::size_t entry = 1024 + 128;
  const std::string name = "WordDocument";
  for (std::size_t i = 0; i < name.size(); ++i) bytes[entry + 2 * i] = name[i];
  bytes[entry + 0x40] = static_cast<char>(2 * name.size() + 2);
  bytes[entry + 0x42] = 2;  // a stream
  put32(1024 + 0x74, 2);  // the root's stream: the mini stream
  put32(entry + 0x74, small ? 1 : 2);
  put32(entry + 0x78, small ? 3645 : 8192);
  const std::size_t stream = 1536 + (small ? 64 : 0);
  bytes[stream + 0x0A] = static_cast<char>(0xF0);
  bytes[stream + 0x0B] = encrypted ? 0x13 : 0x12;
  return bytes;
}

TEST(UnreadableTest, AWord97DocumentWithAPasswordIsEncrypted) {
  EXPECT_EQ(OleRefusal(Word97(false)),
            "a Word 97 document: save it as DOCX, or convert it with "
            "`soffice --headless --convert-to docx`");
  for (bool small : {false, true}) {
    EXPECT_EQ(OleRefusal(Word97(true, small)),
              "this document is encrypted: open it with its password and save a copy without one");
    EXPECT_NE(OleRefusal(Word97(false, small)).find("Word 97"), std::string::npos);
  }
  // Cut short: the stream is not there to look at.
  EXPECT_NE(OleRefusal(Word97(true).substr(0, 1536)).find("Word 97"), std::string::npos);
}

TEST(UnreadableTest, EncryptedOpenDocumentAndEpub) {
  EXPECT_FALSE(EncryptedOdfRefusal("<manifest:file-entry manifest:full-path=\"content.xml\"/>"));
  EXPECT_TRUE(EncryptedOdfRefusal(
      "<manifest:file-entry manifest:full-path=\"content.xml\"><manifest:encryption-data/>"));
  EXPECT_FALSE(EncryptedEpubRefusal(
      "<EncryptionMethod Algorithm=\"http://www.idpf.org/2008/embedding\"/>"));
  EXPECT_TRUE(EncryptedEpubRefusal(
      "<EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#aes128-cbc\"/>"));
}

}  // namespace
}  // namespace quillet::documents
