// Fuzzes the readers of documents: the first byte picks the reader (a web
// page through the HTML parser and the main-text extraction, the
// serialised compact tree the browser module hands over, or a zip
// archive as DOCX, ODT or EPUB), the rest is the file. Inputs are capped
// at 64 KB; the readers bound sizes and nesting themselves.
//
// Every input must come back as text or a refusal, never a crash or a
// hang; the extracted text is valid UTF-8 with no blank line, and a tree
// serialised and read back gives the same text.

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/gbk_codec.h"
#include "front/doc_tree.h"
#include "front/document_input.h"
#include "front/html_reader.h"
#include "front/main_text.h"
#include "support/fuzz_util.h"

namespace quillet {
namespace {

using fuzzing::Require;

constexpr std::size_t kMaxInput = 65536;

void CheckText(const front::DocumentText& text) {
  Require(!FindInvalidUtf8(text.text).has_value(), "text is not UTF-8");
  Require(!FindInvalidUtf8(text.title).has_value(), "title is not UTF-8");
  Require(text.text.find("\n\n") == std::string::npos, "a blank line in the text");
  Require(text.title.find('\n') == std::string::npos, "a line break in the title");
}

void CheckTree(const front::DocTree& tree) {
  const front::DocumentText text = front::ExtractMainText(tree);
  CheckText(text);
  bool overflowed = false;
  const front::DocTree again = front::ParseSerializedTree(front::SerializeTree(tree), &overflowed);
  const front::DocumentText again_text = front::ExtractMainText(again);
  Require(again_text.text == text.text && again_text.title == text.title,
          "the serialised tree gives another text");
}

}  // namespace
}  // namespace quillet

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillet;
  if (size < 1 || size > kMaxInput) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      front::DocTree tree;
      std::string error;
      if (front::ParseHtml(bytes, &tree, &error)) CheckTree(tree);
      break;
    }
    case 1: {
      bool overflowed = false;
      // The browser's builder keeps text valid UTF-8; so does this input.
      if (FindInvalidUtf8(bytes)) return 0;
      CheckTree(front::ParseSerializedTree(bytes, &overflowed));
      break;
    }
    default: {
      front::DocumentOptions options;
      const front::InputFormat formats[] = {front::InputFormat::kAuto, front::InputFormat::kDocx,
                                            front::InputFormat::kOdt, front::InputFormat::kEpub};
      options.format = formats[(data[0] / 3) % 4];
      front::Document document;
      std::string error;
      // PDF would start a program for each input: the zip readers only.
      if (bytes.starts_with("%PDF-")) return 0;
      if (front::ReadDocument(bytes, options, &document, &error)) CheckText(document.text);
      break;
    }
  }
  return 0;
}
