/*
 * Turns Markdown bytes into plain lines, and judges whether unnamed bytes look like Markdown.
 * ReadMarkdown refuses files above kMaxTextBytes and brings the bytes to UTF-8: UTF-16 by its
 * byte-order mark, else UndeclaredToUtf8. It then drops front matter and hands the rest to md4c,
 * whose callbacks are TextRenderer's static methods with the renderer as their user data. The
 * renderer builds one line at a time, and Take returns the finished lines after parsing.
 * LooksLikeMarkdown reads at most 64 KiB with small per-line syntax tests that share nothing with
 * the renderer.
 */
#include "documents/markdown_reader.h"

#include <md4c.h>

#include <cstdlib>

#include "codec/ascii.h"
#include "codec/charset.h"
#include "codec/gbk_codec.h"
#include "documents/main_text.h"
#include "documents/limits.h"

namespace quillet::documents {

namespace {

// Bytes of a file whose encoding is not declared: as they are when UTF-8
// (a byte-order mark dropped), else read as GB18030 when they all are,
// else as windows-1252.
std::string UndeclaredToUtf8(std::string_view bytes) {
  // The mark is dropped before the UTF-8 test, so a marked UTF-8 file comes back without it and
  // md4c never reads it as text.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (!FindInvalidUtf8(bytes)) return std::string(bytes);
  std::string out;
  if (!Gb18030ToUtf8(bytes, &out)) return out;
  return *CharsetToUtf8(bytes, "WINDOWS-1252");
}

// The file without its front matter: a first line of "---" (or "+++") up
// to the next such line (YAML's "..." ends it too).
std::string_view WithoutFrontMatter(std::string_view s) {
  // A fence counts only when a line break follows it at once, so "----", "--- x" or a file holding
  // nothing but "---" is no front matter.
  const auto first_line = [&](std::string_view fence) {
    return s.starts_with(fence) &&
           (s.substr(fence.size()).starts_with("\n") || s.substr(fence.size()).starts_with("\r\n"));
  };
  std::string_view fence;
  if (first_line("---")) fence = "---";
  else if (first_line("+++")) fence = "+++";
  else return s;
  std::size_t at = s.find('\n') + 1;
  while (at < s.size()) {
    std::size_t end = s.find('\n', at);
    if (end == std::string_view::npos) end = s.size();
    std::string_view line = s.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    while (line.ends_with(' ') || line.ends_with('\t')) line.remove_suffix(1);
    if (line == fence || (fence == "---" && line == "...")) {
      // When the closing fence is the file's last line with no line break after it, end equals the
      // size and an empty view is returned.
      return end >= s.size() ? std::string_view() : s.substr(end + 1);
    }
    at = end + 1;
  }
  return s;  // never closed: not front matter
}

// Writes one code point as one to four UTF-8 bytes; 0, surrogates and values above U+10FFFF become
// U+FFFD. For example, 0x4E2D is below 0x10000 and takes three bytes: 0xE0|0x4 = E4, 0x80|0x38 =
// B8, 0x80|0x2D = AD.
void AppendUtf8(unsigned long cp, std::string* out) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (cp >> 18));
    *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// An entity as md4c hands it ("&amp;", "&#39;", "&#x4E2D;"): the common
// named ones and every numeric one; others stay as written.
void AppendEntity(std::string_view entity, std::string* out) {
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"&amp;", "&"},        {"&lt;", "<"},           {"&gt;", ">"},
      {"&quot;", "\""},      {"&apos;", "'"},         {"&nbsp;", "\xC2\xA0"},
      {"&mdash;", "\xE2\x80\x94"}, {"&ndash;", "\xE2\x80\x93"}, {"&hellip;", "\xE2\x80\xA6"},
      {"&copy;", "\xC2\xA9"}, {"&laquo;", "\xC2\xAB"}, {"&raquo;", "\xC2\xBB"}};
  // The digits lie between the prefix and the semicolon: "&#x4E2D;" (8 bytes) gives substr(3, 4) =
  // "4E2D", and "&#39;" (5 bytes) gives substr(2, 2) = "39". "&#x;" reads as 0, which AppendUtf8
  // turns into U+FFFD.
  if (entity.starts_with("&#") && entity.size() > 3) {
    const bool hex = entity[2] == 'x' || entity[2] == 'X';
    const std::string digits(entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)));
    AppendUtf8(std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10), out);
    return;
  }
  for (const auto& [name, text] : kNamed) {
    if (entity == name) {
      *out += text;
      return;
    }
  }
  *out += entity;
}

// line_ holds the line being built and text_ the finished lines joined by line breaks. skipping_
// counts open raw HTML blocks and images, whose text is dropped, and in_code_ marks a code block,
// whose own line breaks end lines. Each callback returns 0 so that md4c goes on parsing.
class TextRenderer {
 public:
  std::string Take() {
    EndLine();
    return std::move(text_);
  }

  static int EnterBlock(MD_BLOCKTYPE type, void*, void* self) {
    auto* r = static_cast<TextRenderer*>(self);
    if (type == MD_BLOCK_CODE) r->in_code_ = true;
    if (type == MD_BLOCK_HTML) ++r->skipping_;
    return 0;
  }

  static int LeaveBlock(MD_BLOCKTYPE type, void*, void* self) {
    auto* r = static_cast<TextRenderer*>(self);
    // A cell adds a space, so "| c | d |" becomes "c d" once collapsed; paragraphs, headings, list
    // items, rows and quotes end a line. A list item holding a paragraph ends twice, but the
    // second EndLine finds nothing and adds nothing.
    switch (type) {
      case MD_BLOCK_CODE:
        r->in_code_ = false;
        r->EndLine();
        break;
      case MD_BLOCK_HTML:
        --r->skipping_;
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        r->line_ += ' ';
        break;
      case MD_BLOCK_P:
      case MD_BLOCK_H:
      case MD_BLOCK_LI:
      case MD_BLOCK_TR:
      case MD_BLOCK_QUOTE:
        r->EndLine();
        break;
      default:
        break;
    }
    return 0;
  }

  static int EnterSpan(MD_SPANTYPE type, void*, void* self) {
    if (type == MD_SPAN_IMG) ++static_cast<TextRenderer*>(self)->skipping_;
    return 0;
  }

  static int LeaveSpan(MD_SPANTYPE type, void*, void* self) {
    if (type == MD_SPAN_IMG) --static_cast<TextRenderer*>(self)->skipping_;
    return 0;
  }

  static int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
    auto* r = static_cast<TextRenderer*>(self);
    if (r->skipping_ > 0) return 0;
    const std::string_view t(text, size);
    switch (type) {
      case MD_TEXT_HTML:
        break;  // a tag: its text comes as text
      case MD_TEXT_ENTITY:
        AppendEntity(t, &r->line_);
        break;
      case MD_TEXT_NULLCHAR:
        r->line_ += "\xEF\xBF\xBD";
        break;
      case MD_TEXT_BR:
        r->EndLine();
        break;
      case MD_TEXT_SOFTBR:
        r->line_ += ' ';
        break;
      default:
        if (r->in_code_) {
          // A code block's lines stay lines.
          for (char c : t) {
            if (c == '\n') r->EndLine();
            else r->line_ += c;
          }
        } else {
          r->line_ += t;
        }
        break;
    }
    return 0;
  }

 private:
  // Whitespace is collapsed and an empty line is dropped, so consecutive block ends make no blank
  // lines. The separator goes only between lines, so text_ never ends in a line break.
  void EndLine() {
    std::string line = CollapseSpace(line_);
    line_.clear();
    if (line.empty()) return;
    if (!text_.empty()) text_ += '\n';
    text_ += line;
  }

  std::string line_;
  std::string text_;
  int skipping_ = 0;
  bool in_code_ = false;
};

}  // namespace

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the file opens with front matter that holds a "key:" (YAML) or
// "key =" (TOML) line.
bool HasFrontMatter(std::string_view s) {
  const std::string_view rest = WithoutFrontMatter(s);
  if (rest.size() == s.size()) return false;
  const std::string_view inside = s.substr(0, s.size() - rest.size());
  const std::size_t key = inside.find('\n') + 1;
  std::size_t end = key;
  while (end < inside.size() && (IsAsciiAlnum(inside[end]) || inside[end] == '_' || inside[end] == '-')) ++end;
  return end > key && end < inside.size() &&
         (inside.substr(end).starts_with(": ") || inside.substr(end).starts_with(":\n") ||
          inside.substr(end).starts_with(" = "));
}

// Allows up to three leading spaces, then a bullet (-, * or +) or one to three digits with '.' or
// ')', then exactly one space and a non-space. In "1. one" the digit ends at 1, '.' moves to 2, a
// space sits at 2 and 'o' at 3.
bool IsListItem(std::string_view line) {
  std::size_t at = 0;
  while (at < 3 && at < line.size() && line[at] == ' ') ++at;
  if (at < line.size() && (line[at] == '-' || line[at] == '*' || line[at] == '+')) {
    ++at;
  } else {
    const std::size_t digits = at;
    while (at < line.size() && at - digits < 3 && IsAsciiDigit(line[at])) ++at;
    if (at == digits || at >= line.size() || (line[at] != '.' && line[at] != ')')) return false;
    ++at;
  }
  return at + 1 < line.size() && line[at] == ' ' && line[at + 1] != ' ';
}

bool IsAtxHeading(std::string_view line) {
  std::size_t marks = 0;
  while (marks < line.size() && line[marks] == '#') ++marks;
  return marks >= 1 && marks <= 6 && marks + 1 < line.size() && line[marks] == ' ' && line[marks + 1] != ' ';
}

// "[text](target)": a target that is an address, a path or an anchor.
bool HasLink(std::string_view line) {
  // Each "](" is tried in turn. The target after it must begin like an address, a path, an anchor
  // or a mail address, and a '[' must occur earlier in the line; "[again] (at last)" holds no "]("
  // at all.
  for (std::size_t at = line.find("]("); at != std::string_view::npos; at = line.find("](", at + 2)) {
    const std::string_view target = line.substr(at + 2);
    const bool address = target.starts_with("http://") || target.starts_with("https://") ||
                         target.starts_with("/") || target.starts_with("./") || target.starts_with("#") ||
                         target.starts_with("mailto:");
    if (address && line.substr(0, at).find('[') != std::string_view::npos) return true;
  }
  return false;
}

// "**words**" or "__words__" in the line, the words touching the marks.
bool HasStrongEmphasis(std::string_view line) {
  // Only the first opening of each mark is tried, and the close is searched from open + 3 so that
  // something lies inside. For "**bay**", 'b' follows the open at 0, the close is at 5 and 'y'
  // precedes it.
  for (std::string_view mark : {std::string_view("**"), std::string_view("__")}) {
    const std::size_t open = line.find(mark);
    if (open == std::string_view::npos || open + 2 >= line.size() || line[open + 2] == ' ') continue;
    const std::size_t close = line.find(mark, open + 3);
    if (close != std::string_view::npos && line[close - 1] != ' ') return true;
  }
  return false;
}

}  // namespace

bool LooksLikeMarkdown(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  bytes = bytes.substr(0, 64 * 1024);
  if (HasFrontMatter(bytes)) return true;
  bool heading = false, link = false, fence = false, strong = false, list = false, item_before = false;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    at = end + 1;
    heading = heading || IsAtxHeading(line);
    fence = fence || line.starts_with("```") || line.starts_with("~~~");
    link = link || HasLink(line);
    strong = strong || HasStrongEmphasis(line);
    const bool item = IsListItem(line);
    // A list needs two item lines in a row; a blank line between items clears item_before, so such
    // items do not count.
    list = list || (item && item_before);
    item_before = item;
  }
  const int kinds = heading + link + fence + strong + list;
  // A heading, link or fence is required, plus any second kind. An email with two bullet lines and
  // "**Thanks**" has list and strong but none of the required kinds, so it stays plain.
  return (heading || link || fence) && kinds >= 2;
}

bool NameSaysMarkdown(std::string_view name) {
  const std::string lower = AsciiLower(name);
  return lower.ends_with(".md") || lower.ends_with(".markdown") || lower.ends_with(".mdown") ||
         lower.ends_with(".mkd");
}

bool ReadMarkdown(std::string_view bytes, DocumentText* out, std::string* error) {
  // Markdown is text: held to the text's limit before the parser, whose
  // memory is several times the file's.
  if (bytes.size() > kMaxTextBytes) {
    *error = "too large (" + std::to_string(bytes.size()) + " bytes; the limit is " +
             std::to_string(kMaxTextBytes >> 20) + " MiB for Markdown, as for text)";
    return false;
  }
  std::string utf8;
  // UTF-16 is recognised only by its byte-order mark, which is left out of the conversion; the
  // first byte picks little- or big-endian.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    utf8 = *CharsetToUtf8(bytes.substr(2), bytes[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE");
  } else {
    utf8 = UndeclaredToUtf8(bytes);
  }
  const std::string_view source = WithoutFrontMatter(utf8);
  MD_PARSER parser = {};
  parser.abi_version = 0;
  parser.flags = MD_DIALECT_GITHUB & ~MD_FLAG_PERMISSIVEAUTOLINKS;
  parser.enter_block = &TextRenderer::EnterBlock;
  parser.leave_block = &TextRenderer::LeaveBlock;
  parser.enter_span = &TextRenderer::EnterSpan;
  parser.leave_span = &TextRenderer::LeaveSpan;
  parser.text = &TextRenderer::Text;
  TextRenderer renderer;
  if (md_parse(source.data(), static_cast<MD_SIZE>(source.size()), &parser, &renderer) != 0) {
    *error = "the Markdown parser gave up on this file";
    return false;
  }
  out->title.clear();
  out->text = renderer.Take();
  return true;
}

}  // namespace quillet::documents
