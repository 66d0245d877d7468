// Tests of a line's first and last bytes; see line_edges.h.

#include "documents/line_edges.h"

#include <vector>

namespace quillet::documents {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …
constexpr std::string_view kDashes[] = {"-", "\xE2\x80\x93", "\xE2\x80\x94"};  // - – —

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  // A no-break space (U+00A0) trails many templates' text.
  while (s.ends_with("\xC2\xA0")) s.remove_suffix(2);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The length of the dash s opens with, 0 if none.
std::size_t DashAt(std::string_view s) {
  for (std::string_view dash : kDashes) {
    if (s.starts_with(dash)) return dash.size();
  }
  return 0;
}

std::size_t DashBefore(std::string_view s) {
  for (std::string_view dash : kDashes) {
    if (s.ends_with(dash)) return dash.size();
  }
  return 0;
}

// Letters and digits of s, in lower case, with the bytes of letters
// beyond ASCII; general punctuation (U+2000..U+206F: quotes, dashes, the
// ellipsis), guillemets and no-break spaces left out.
std::string FoldedHeadline(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if (u == 0xE2 && i + 2 < s.size() && (static_cast<unsigned char>(s[i + 1]) == 0x80 ||
                                          static_cast<unsigned char>(s[i + 1]) == 0x81)) {
      i += 2;
    } else if (u == 0xC2 && i + 1 < s.size()) {
      ++i;
    } else if (u >= 0x80 || (s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'z')) {
      out += s[i];
    } else if (s[i] >= 'A' && s[i] <= 'Z') {
      out += static_cast<char>(s[i] - 'A' + 'a');
    }
  }
  return out;
}

}  // namespace

std::string WithoutHeadline(const std::string& text, std::span<const std::string> headlines) {
  std::vector<std::string> folded;
  for (const std::string& h : headlines) {
    std::string f = FoldedHeadline(h);
    if (f.size() >= 8) folded.push_back(std::move(f));
  }
  if (folded.empty()) return text;
  std::size_t from = 0;
  for (int line = 0; line < 3 && from < text.size(); ++line) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    // A headline is short: a longer line is the article's first paragraph.
    if (end - from > 400) return text;
    const std::string line_folded = FoldedHeadline(std::string_view(text).substr(from, end - from));
    for (const std::string& f : folded) {
      if (line_folded == f) {
        std::string out = text.substr(0, from);
        if (end < text.size()) {
          out += text.substr(end + 1);
        } else if (!out.empty()) {
          out.pop_back();  // the newline before the headline, now last
        }
        return out;
      }
    }
    from = end + 1;
  }
  return text;
}

bool EndsAsExcerpt(std::string_view text) {
  std::string_view s = Trimmed(text);
  if (s.ends_with(']') || s.ends_with(')')) {
    s.remove_suffix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  }
  return s.ends_with(kEllipsis) || s.ends_with("...");
}

bool IsSignOff(std::string_view line) {
  std::string_view s = Trimmed(line);
  if (s.size() > 48) return false;
  const std::size_t dash = DashAt(s);
  if (dash == 0) return false;
  s.remove_prefix(dash);
  int names = 0;
  while (!s.empty()) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    if (s.empty()) break;
    if (!(s.front() >= 'A' && s.front() <= 'Z')) return false;
    std::size_t end = 1;
    // Letters of a name, an initial's dot, a hyphen or an apostrophe;
    // a comma or a word in lower case is a sentence or a title.
    while (end < s.size() && !IsSpace(s[end])) {
      const char c = s[end];
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          static_cast<unsigned char>(c) >= 0x80;
      if (!letter && c != '.' && c != '-' && c != '\'') return false;
      ++end;
    }
    s.remove_prefix(end);
    if (++names > 4) return false;
  }
  return names >= 1;
}

std::string_view WithoutWrappingDashes(std::string_view label) {
  for (;;) {
    label = Trimmed(label);
    if (std::size_t n = DashAt(label)) {
      label.remove_prefix(n);
    } else if (std::size_t m = DashBefore(label)) {
      label.remove_suffix(m);
    } else if (!label.empty() && (label.front() == '|' || label.front() == '*')) {
      label.remove_prefix(1);
    } else if (!label.empty() && (label.back() == '|' || label.back() == '*')) {
      label.remove_suffix(1);
    } else {
      return label;
    }
  }
}

}  // namespace quillet::documents
