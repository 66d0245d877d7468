#include "documents/rtf_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "codec/charset.h"
#include "codec/gbk_codec.h"
#include "codec/utf8.h"
#include "documents/main_text.h"
#include "documents/limits.h"

namespace quillet::documents {

namespace {

// Destinations whose text is not the document's.
constexpr std::string_view kSkipped[] = {
    "fonttbl", "colortbl", "stylesheet", "pict", "objdata", "objclass", "objname",
    "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
    "footnote", "annotation", "atnid", "atnauthor", "fldinst", "themedata",
    "colorschememapping", "datastore", "xmlnstbl", "listtable", "listoverridetable",
    "rsidtbl", "generator", "latentstyles", "pgdsctbl", "filetbl", "revtbl", "nonshppict",
    "template", "userprops", "docvar", "bkmkstart", "bkmkend", "shpinst", "private",
    "listtext", "pntext", "pntxta", "pntxtb", "txe", "xe", "tc", "operator", "author",
    "company", "subject", "keywords", "comment", "doccomm", "category", "manager",
    "hlinkbase", "creatim", "revtim", "printim", "buptim"};

bool IsSkipped(std::string_view word) {
  for (std::string_view s : kSkipped) {
    if (s == word) return true;
  }
  return false;
}

// The code page of a font's \fcharset.
int CodePageOfCharset(int charset, int fallback) {
  switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return fallback;
  }
}

std::string IconvOfCodePage(int code_page) {
  switch (code_page) {
    case 936: return "GB18030";
    case 950: return "BIG5";
    case 10000: return "MACINTOSH";
    case 65001: return "UTF-8";
    case 1361: return "JOHAB";
    default: return "CP" + std::to_string(code_page);
  }
}

void AppendUtf8(char32_t cp, std::string* out) {
  char buffer[4];
  out->append(buffer, EncodeUtf8(cp, buffer));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What a group is read for. \upr holds a text twice, in the code page
// and in \uN escapes (its {\*\ud ...} group): kUpr's groups wait for
// \ud, which reads as the \upr group did (upr_role), while the other is
// skipped.
enum class Role { kBody, kSkip, kFontTable, kInfo, kTitle, kUpr, kUprPart };

struct Group {
  Role role = Role::kBody;
  Role upr_role = Role::kBody;
  int skip_after_unicode = 1;  // \ucN
  int font = -1;              // \fN; -1: the default font (\deffN)
  bool hidden = false;
};

class RtfReader {
 public:
  explicit RtfReader(std::string_view s) : s_(s) {}

  bool Read(DocumentText* out, std::string* error) {
    groups_.push_back(Group{});
    groups_.back().role = Role::kSkip;  // nothing before the first "{"
    std::size_t i = 0;
    while (i < s_.size()) {
      const char c = s_[i];
      if (c == '{') {
        Flush();
        Group inner = groups_.back();
        if (groups_.size() == 1) inner.role = Role::kBody;
        if (inner.role == Role::kUpr) inner.role = Role::kUprPart;
        groups_.push_back(inner);
        if (groups_.size() > kMaxNesting) {
          *error = "nested too deeply (over " + std::to_string(kMaxNesting) +
                   " groups; the limit is " + std::to_string(kMaxNesting) + ")";
          return false;
        }
        ++i;
        continue;
      }
      if (c == '}') {
        Flush();
        EndGroup();
        if (groups_.size() == 1) break;  // the document's group ended
        ++i;
        continue;
      }
      if (c == '\\') {
        i = ControlAt(i);
        continue;
      }
      if (c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      Byte(c);
      ++i;
    }
    Flush();
    EndParagraph();
    out->title = CollapseSpace(title_);
    out->text = std::move(text_);
    return true;
  }

 private:
  Group& Top() { return groups_.back(); }

  bool Reading() const {
    const Group& g = groups_.back();
    return (g.role == Role::kBody || g.role == Role::kTitle) && !g.hidden;
  }

  void EndGroup() {
    if (groups_.back().role == Role::kFontTable && font_ >= 0) fonts_[font_] = font_code_page_;
    if (groups_.size() > 1) groups_.pop_back();
  }

  // One byte of text in the current code page (or a skipped fallback).
  void Byte(char c) {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (!Reading()) return;
    const int code_page = CodePage();
    if (code_page != pending_code_page_) Flush();
    pending_code_page_ = code_page;
    pending_ += c;
  }

  // The code page of the current font, else the document's.
  int CodePage() const {
    const int font = groups_.back().font >= 0 ? groups_.back().font : default_font_;
    const auto it = fonts_.find(font);
    return it != fonts_.end() && it->second != 0 ? it->second : document_code_page_;
  }

  void Flush() {
    if (pending_.empty()) return;
    std::string* target = Target();
    if (!decoder_.Append(pending_, IconvOfCodePage(pending_code_page_), target)) {
      decoder_.Append(pending_, "CP1252", target);
    }
    pending_.clear();
  }

  std::string* Target() { return groups_.back().role == Role::kTitle ? &title_ : &line_; }

  void Text(std::string_view utf8) {
    if (!Reading()) return;
    Flush();
    Target()->append(utf8);
  }

  void Character(char32_t cp) {
    std::string utf8;
    AppendUtf8(cp, &utf8);
    Text(utf8);
  }

  void EndParagraph() {
    if (groups_.back().role == Role::kTitle) return;
    Flush();
    std::string line = CollapseSpace(line_);
    line_.clear();
    if (line.empty()) return;
    if (!text_.empty()) text_ += '\n';
    text_ += line;
  }

  // Reads the control word or symbol at s_[i] == '\\'; returns where the
  // text goes on.
  std::size_t ControlAt(std::size_t i) {
    if (i + 1 >= s_.size()) return s_.size();
    const char next = s_[i + 1];
    const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
    if (!letter) return Symbol(i + 1);
    std::size_t j = i + 1;
    while (j < s_.size() && j - i <= 32 &&
           ((s_[j] >= 'a' && s_[j] <= 'z') || (s_[j] >= 'A' && s_[j] <= 'Z'))) {
      ++j;
    }
    const std::string_view word = s_.substr(i + 1, j - i - 1);
    bool has_number = false;
    long number = 0;
    bool negative = false;
    if (j < s_.size() && s_[j] == '-') {
      negative = true;
      ++j;
    }
    const std::size_t digits = j;
    while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9' && j - digits < 10) {
      number = number * 10 + (s_[j] - '0');
      ++j;
    }
    has_number = j > digits;
    if (negative) number = -number;
    if (j < s_.size() && s_[j] == ' ') ++j;
    if (word == "bin" && has_number) {
      // Raw bytes: skipped whole.
      return j + std::min<std::size_t>(static_cast<std::size_t>(std::max(number, 0L)),
                                       s_.size() - j);
    }
    Word(word, has_number, number);
    return j;
  }

  std::size_t Symbol(std::size_t k) {
    const char c = s_[k];
    switch (c) {
      case '\'': {
        const int hi = k + 1 < s_.size() ? HexValue(s_[k + 1]) : -1;
        const int lo = k + 2 < s_.size() ? HexValue(s_[k + 2]) : -1;
        if (hi < 0 || lo < 0) return k + 1;
        Byte(static_cast<char>(hi * 16 + lo));
        return k + 3;
      }
      case '*':
        // An ignorable destination: none of them holds the body's text
        // (\ud of \upr aside).
        Flush();
        if (Top().role != Role::kUprPart) Top().role = Role::kSkip;
        return k + 1;
      case '~':
        if (!Skipping()) Text("\xC2\xA0");
        return k + 1;
      case '_':
        if (!Skipping()) Text("-");
        return k + 1;
      case '-':
        Skipping();
        return k + 1;
      case '\r':
      case '\n':
        if (!Skipping()) EndParagraph();
        return k + 1;
      case '\\':
      case '{':
      case '}':
        Byte(c);
        return k + 1;
      default:
        return k + 1;
    }
  }

  // A control word or symbol right after \uN counts as one fallback
  // character; true when it was skipped so.
  bool Skipping() {
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    return false;
  }

  void Word(std::string_view word, bool has_number, long number) {
    if (word == "u" && has_number) {
      skip_ = 0;
      Unicode(number < 0 ? number + 65536 : number);
      skip_ = Top().skip_after_unicode;
      return;
    }
    if (Skipping()) return;
    Flush();
    Group& g = Top();
    if (g.role == Role::kUprPart) {
      g.role = word == "ud" ? g.upr_role : Role::kSkip;
      return;
    }
    if (word == "upr") {
      g.upr_role = g.role;
      g.role = Role::kUpr;
      return;
    }
    if (IsSkipped(word)) {
      g.role = word == "fonttbl" ? Role::kFontTable : Role::kSkip;
      return;
    }
    if (word == "info") {
      g.role = Role::kInfo;
      return;
    }
    if (word == "title" && g.role == Role::kInfo) {
      g.role = Role::kTitle;
      return;
    }
    if (g.role == Role::kFontTable) {
      if (word == "f" && has_number) {
        if (font_ >= 0) fonts_[font_] = font_code_page_;
        font_ = static_cast<int>(number);
        font_code_page_ = 0;
      } else if (word == "fcharset" && has_number) {
        font_code_page_ = CodePageOfCharset(static_cast<int>(number), 0);
      } else if (word == "cpg" && has_number) {
        font_code_page_ = static_cast<int>(number);
      }
      return;
    }
    if (word == "ansicpg" && has_number && number > 0) {
      document_code_page_ = static_cast<int>(number);
    } else if (word == "mac") {
      document_code_page_ = 10000;
    } else if (word == "pc") {
      document_code_page_ = 437;
    } else if (word == "pca") {
      document_code_page_ = 850;
    } else if (word == "uc" && has_number) {
      g.skip_after_unicode = static_cast<int>(std::clamp(number, 0L, 16L));
    } else if (word == "f" && has_number) {
      g.font = static_cast<int>(number);
    } else if (word == "deff" && has_number) {
      default_font_ = static_cast<int>(number);
    } else if (word == "v") {
      g.hidden = !has_number || number != 0;
    } else if (word == "deleted") {
      g.hidden = !has_number || number != 0;
    } else if (word == "par" || word == "sect" || word == "page" || word == "line" ||
               word == "row" || word == "column") {
      EndParagraph();
    } else if (word == "tab" || word == "cell" || word == "nestcell" || word == "emspace" ||
               word == "enspace" || word == "qmspace") {
      Text(" ");
    } else if (word == "emdash") {
      Text("\xE2\x80\x94");
    } else if (word == "endash") {
      Text("\xE2\x80\x93");
    } else if (word == "bullet") {
      // At a paragraph's start it is a list's mark, which lines need not.
      if (line_.find_first_not_of(" \t") != std::string::npos) Text("\xE2\x80\xA2");
    } else if (word == "lquote") {
      Text("\xE2\x80\x98");
    } else if (word == "rquote") {
      Text("\xE2\x80\x99");
    } else if (word == "ldblquote") {
      Text("\xE2\x80\x9C");
    } else if (word == "rdblquote") {
      Text("\xE2\x80\x9D");
    }
  }

  void Unicode(long unit) {
    const auto u = static_cast<char32_t>(unit);
    if (u >= 0xD800 && u <= 0xDBFF) {
      high_surrogate_ = u;
      return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
      if (high_surrogate_ != 0) {
        Character(0x10000 + ((high_surrogate_ - 0xD800) << 10) + (u - 0xDC00));
      } else {
        Character(0xFFFD);
      }
      high_surrogate_ = 0;
      return;
    }
    high_surrogate_ = 0;
    if (u == 0) return;
    Character(u);
  }

  std::string_view s_;
  std::vector<Group> groups_;
  int skip_ = 0;  // fallback characters still to skip after \uN
  char32_t high_surrogate_ = 0;
  int document_code_page_ = 1252;
  int default_font_ = -1;
  std::map<int, int> fonts_;  // font number -> code page (0: the document's)
  int font_ = -1;             // the font table's entry being read
  int font_code_page_ = 0;
  CharsetDecoder decoder_;
  std::string pending_;  // bytes not yet decoded, in pending_code_page_
  int pending_code_page_ = 0;
  std::string line_;
  std::string text_;
  std::string title_;
};

}  // namespace

bool LooksLikeRtf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes.starts_with("{\\rtf");
}

// s with every byte that begins no well-formed UTF-8 character made U+FFFD,
// so that a reader's text is UTF-8 whatever the file held. Linear.
static std::string ValidUtf8(std::string_view s) {
  std::string out;
  while (const std::optional<std::size_t> bad = FindInvalidUtf8(s)) {
    out.append(s.substr(0, *bad));
    out += "\xEF\xBF\xBD";
    s.remove_prefix(*bad + 1);
  }
  out.append(s);
  return out;
}

bool ReadRtf(std::string_view bytes, DocumentText* out, std::string* error) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (!LooksLikeRtf(bytes)) {
    *error = "not an RTF file (it does not start with {\\rtf)";
    return false;
  }
  if (!RtfReader(bytes).Read(out, error)) return false;
  // A \uN may name half of a surrogate pair, which is no character.
  out->title = ValidUtf8(out->title);
  // A title set both in \info and as the first line is said once, as
  // every other document's is.
  out->text = WithoutTitleLine(ValidUtf8(out->text), out->title);
  return true;
}

}  // namespace quillet::documents
