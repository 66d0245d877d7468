#include "documents/html_prescan.h"

#include <algorithm>
#include <array>

#include "codec/ascii.h"
#include "documents/doc_tree.h"
#include "documents/html_reader.h"

namespace quillet::documents {

namespace {

bool IsVoidElement(std::string_view name) {
  static constexpr std::string_view kVoid[] = {
      "area", "base", "br", "col", "embed", "hr", "img", "input", "keygen", "link",
      "meta", "param", "source", "track", "wbr", "basefont", "bgsound", "frame", "image"};
  for (std::string_view v : kVoid) {
    if (v == name) return true;
  }
  return false;
}

bool IsRawText(std::string_view name) {
  return name == "script" || name == "style" || name == "textarea" || name == "title" ||
         name == "xmp" || name == "iframe" || name == "noembed" || name == "noframes";
}

// Elements whose start closes an open one of the same name.
bool ClosesItsLike(std::string_view name) {
  return name == "p" || name == "li" || name == "dt" || name == "dd" || name == "option" ||
         name == "tr" || name == "td" || name == "th" || name == "a";
}

// The shortest run of text worth a stand-in.
constexpr std::size_t kMinStoodIn = 16;

// The mark around a stand-in's number: U+E000, a private-use character.
constexpr std::string_view kMark = "\xEE\x80\x80";

// The length of the character at s[i] when the parser passes it through
// a text node unchanged wherever the text lands, else 0: printable ASCII
// but for markup's "<", ">" and "&", tab and line feed, and any other
// well-formed character but controls and noncharacters. (Carriage
// returns, NULs and character references the parser rewrites.)
std::size_t PlainCharAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    if (c == '\t' || c == '\n') return 1;
    return c >= 0x20 && c < 0x7F && c != '<' && c != '>' && c != '&' ? 1 : 0;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  const bool shortest = length == 2 ? cp >= 0x80 : length == 3 ? cp >= 0x800 : cp >= 0x10000;
  if (!shortest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (cp < 0xA0 || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return 0;
  return length;
}

bool IsSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// PlainCharAt of each ASCII byte, for the loop that asks it of every byte
// of a page's text.
constexpr std::array<bool, 128> kPlainAscii = [] {
  std::array<bool, 128> table{};
  for (int c = 0x20; c < 0x7F; ++c) table[c] = c != '<' && c != '>' && c != '&';
  table['\t'] = table['\n'] = true;
  return table;
}();

}  // namespace

PageScan ScanPage(std::string_view s) {
  PageScan scan;
  std::vector<std::string> open;
  const std::size_t cap = kMaxDepth - 100;
  std::size_t i = 0;
  std::size_t text_begin = 0;
  const auto text_until = [&](std::size_t end) {
    // A page refused for its elements needs no texts.
    if (end >= text_begin + kMinStoodIn && scan.elements <= kMaxHtmlElements) {
      scan.texts.emplace_back(text_begin, end);
    }
  };
  while ((i = s.find('<', i)) != std::string_view::npos) {
    const std::size_t begin = i;
    text_until(begin);
    text_begin = s.size();  // nothing read as text until the markup ends
    if (s.substr(i, 4) == "<!--") {
      const std::size_t end = s.find("-->", i + 4);
      if (end == std::string_view::npos) break;
      i = end + 3;
      text_begin = i;
      continue;
    }
    if (i + 1 >= s.size()) break;
    const char next = s[i + 1];
    if (next == '!' || next == '?') {
      const std::size_t end = s.find('>', i);
      if (end == std::string_view::npos) break;
      i = end + 1;
      text_begin = i;
      continue;
    }
    const bool closing = next == '/';
    std::size_t j = i + (closing ? 2 : 1);
    const char first = j < s.size() ? s[j] : '\0';
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) {
      // Not a tag: text, but for "</" and what follows up to ">", which
      // the parser reads as a comment.
      if (closing) {
        const std::size_t end = s.find('>', i);
        text_begin = end == std::string_view::npos ? s.size() : end + 1;
      } else {
        text_begin = begin;
      }
      ++i;
      continue;
    }
    std::string name;
    while (j < s.size() && !IsAsciiSpace(s[j]) && s[j] != '>' && s[j] != '/') {
      name += AsciiLower(s[j++]);
    }
    // The rest of the tag, quoted values skipped whole.
    char quote = 0;
    while (j < s.size() && (quote || s[j] != '>')) {
      if (quote) {
        if (s[j] == quote) quote = 0;
      } else if ((s[j] == '"' || s[j] == '\'') && (IsAsciiSpace(s[j - 1]) || s[j - 1] == '=')) {
        quote = s[j];
      }
      ++j;
    }
    if (j >= s.size()) break;
    const bool self_closing = s[j - 1] == '/';
    i = j + 1;
    if (closing) {
      bool found = false;
      for (std::size_t k = open.size(); k-- > 0 && open.size() - k <= 64;) {
        if (open[k] == name) {
          open.resize(k);
          found = true;
          break;
        }
      }
      if (!found && open.size() >= cap) scan.cuts.emplace_back(begin, i);
      text_begin = i;
      continue;
    }
    ++scan.elements;
    if (IsRawText(name)) {
      const std::string end_tag = "</" + name;
      std::size_t k = i;
      while ((k = s.find("</", k)) != std::string_view::npos &&
             AsciiLower(s.substr(k, end_tag.size())) != end_tag) {
        k += 2;
      }
      i = k == std::string_view::npos ? s.size() : k;
      text_begin = i;
      continue;
    }
    text_begin = i;
    if (IsVoidElement(name) || self_closing) continue;
    if (ClosesItsLike(name) && !open.empty() && open.back() == name) open.pop_back();
    if (open.size() >= cap) {
      scan.cuts.emplace_back(begin, i);
      continue;
    }
    open.push_back(std::move(name));
  }
  if (i == std::string_view::npos) text_until(s.size());
  return scan;
}

bool ParserInput::MayStandIn(std::string_view page) {
  return page.find(kMark) == std::string_view::npos;
}

ParserInput::ParserInput(std::string_view s, const PageScan& scan, bool stand_ins) {
  std::string& out = text_;
  std::vector<std::string_view>* stood_in = &stood_in_;
  out.reserve(s.size());
  std::size_t from = 0;
  std::size_t cut = 0;
  const auto copy_until = [&](std::size_t end) {
    // Cuts lie between texts, never inside one.
    while (cut < scan.cuts.size() && scan.cuts[cut].first < end) {
      out.append(s.substr(from, scan.cuts[cut].first - from));
      from = scan.cuts[cut].second;
      ++cut;
    }
    if (end > from) out.append(s.substr(from, end - from));
    from = std::max(from, end);
  };
  if (stand_ins) {
    for (const auto& [begin, end] : scan.texts) {
      std::size_t i = begin;
      while (i < end) {
        // A run of plain characters from i.
        std::size_t run_end = i;
        std::size_t last_solid = i;  // one past the last character that is not a space
        std::size_t first_solid = end;
        while (run_end < end) {
          const auto c = static_cast<unsigned char>(s[run_end]);
          if (c < 0x80) {
            if (!kPlainAscii[c]) break;
            if (!IsSpaceByte(static_cast<char>(c))) {
              if (first_solid == end) first_solid = run_end;
              last_solid = run_end + 1;
            }
            ++run_end;
            continue;
          }
          // A character of three bytes led by 0xE1 to 0xEC (U+1000 to
          // U+CFFF, Han among them) is never a control, a surrogate or a
          // noncharacter: well formed is plain.
          if (c >= 0xE1 && c <= 0xEC && run_end + 3 <= end &&
              (static_cast<unsigned char>(s[run_end + 1]) & 0xC0) == 0x80 &&
              (static_cast<unsigned char>(s[run_end + 2]) & 0xC0) == 0x80) {
            if (first_solid == end) first_solid = run_end;
            run_end += 3;
            last_solid = run_end;
            continue;
          }
          const std::size_t n = PlainCharAt(s, run_end);
          if (n == 0 || run_end + n > end) break;
          if (!IsSpaceByte(s[run_end])) {
            if (first_solid == end) first_solid = run_end;
            last_solid = run_end + n;
          }
          run_end += n;
        }
        if (first_solid < last_solid && last_solid - first_solid >= kMinStoodIn) {
          copy_until(first_solid);
          out += kMark;
          out += std::to_string(stood_in->size());
          out += kMark;
          stood_in->push_back(s.substr(first_solid, last_solid - first_solid));
          from = last_solid;
        }
        if (run_end == i) {
          // A character the parser rewrites; after "&", the rest of the
          // character reference too, so that no run starts inside one.
          const bool reference = s[i] == '&';
          ++i;
          while (reference && i < end &&
                 ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z') ||
                  (s[i] >= '0' && s[i] <= '9') || s[i] == '#' || s[i] == ';')) {
            ++i;
          }
        } else {
          i = run_end;
        }
      }
    }
  }
  copy_until(s.size());
  seen_.assign(stood_in_.size(), false);
}

std::string_view ParserInput::Restore(std::string_view text, std::string& buffer) {
  const std::vector<std::string_view>& stood_in = stood_in_;
  std::size_t at = text.find(kMark);
  if (at == std::string_view::npos) return text;
  buffer.clear();
  std::size_t from = 0;
  while (at != std::string_view::npos) {
    std::size_t digits_end = at + kMark.size();
    std::size_t number = 0;
    while (digits_end < text.size() && text[digits_end] >= '0' && text[digits_end] <= '9' &&
           digits_end - at < kMark.size() + 12) {
      number = number * 10 + static_cast<std::size_t>(text[digits_end] - '0');
      ++digits_end;
    }
    if (digits_end == at + kMark.size() || text.substr(digits_end, kMark.size()) != kMark ||
        number >= stood_in.size()) {
      // Not a stand-in whole: counted as lost by the caller.
      at = text.find(kMark, at + kMark.size());
      continue;
    }
    buffer.append(text.substr(from, at - from));
    buffer.append(stood_in[number]);
    if (!seen_[number]) {
      seen_[number] = true;
      ++restored_;
    }
    from = digits_end + kMark.size();
    at = text.find(kMark, from);
  }
  buffer.append(text.substr(from));
  return buffer;
}

}  // namespace quillet::documents
