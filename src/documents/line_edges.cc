// Tests of a line's first and last bytes; see line_edges.h.

#include "documents/line_edges.h"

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

}  // namespace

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
