#include "front/html_reader.h"

#include <gumbo.h>
#include <iconv.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "codec/gbk_codec.h"

namespace quillet::front {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// bytes converted from charset by iconv; a byte that is not a character
// becomes U+FFFD. nullopt when iconv does not know the charset.
std::optional<std::string> ConvertWithIconv(std::string_view bytes, const std::string& charset) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  char buffer[16384];
  char* src = const_cast<char*>(bytes.data());
  std::size_t src_left = bytes.size();
  while (src_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";
      ++src;
      --src_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// The value of name="..." (or unquoted) in a tag's text, lower case.
std::string AttributeIn(std::string_view tag, std::string_view name) {
  const std::string lower = LowerAscii(tag);
  for (std::size_t at = 0; (at = lower.find(name, at)) != std::string::npos; at += name.size()) {
    if (at > 0 && !IsAsciiSpace(lower[at - 1]) && lower[at - 1] != '?' && lower[at - 1] != ';') continue;
    std::size_t i = at + name.size();
    while (i < lower.size() && IsAsciiSpace(lower[i])) ++i;
    if (i >= lower.size() || lower[i] != '=') continue;
    ++i;
    while (i < lower.size() && IsAsciiSpace(lower[i])) ++i;
    std::string value;
    const char quote = i < lower.size() && (lower[i] == '"' || lower[i] == '\'') ? lower[i] : 0;
    if (quote) ++i;
    while (i < lower.size() && (quote ? lower[i] != quote
                                      : !IsAsciiSpace(lower[i]) && lower[i] != '>' &&
                                            lower[i] != ';' && lower[i] != '"' && lower[i] != '\'')) {
      value += lower[i++];
    }
    return value;
  }
  return "";
}

// The charset a page declares in its first 4 KiB: <meta charset>, <meta
// http-equiv content="...; charset=...">, or an XML declaration's encoding.
std::string DeclaredCharset(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 4096);
  if (head.starts_with("<?xml")) {
    const std::size_t end = head.find("?>");
    if (end != std::string_view::npos) {
      const std::string encoding = AttributeIn(head.substr(0, end), "encoding");
      if (!encoding.empty()) return encoding;
    }
  }
  const std::string lower = LowerAscii(head);
  for (std::size_t at = 0; (at = lower.find("<meta", at)) != std::string::npos; at += 5) {
    const std::size_t end = lower.find('>', at);
    if (end == std::string::npos) break;
    const std::string_view tag = std::string_view(lower).substr(at, end - at);
    std::string charset = AttributeIn(tag, "charset");
    if (!charset.empty()) return charset;
  }
  return "";
}

// The iconv name of a declared charset; the Chinese ones all read as
// GB18030, which holds GB2312 and GBK.
std::string IconvCharset(const std::string& declared) {
  if (declared == "gb2312" || declared == "gbk" || declared == "x-gbk" ||
      declared == "gb18030" || declared == "cp936" || declared == "euc-cn" ||
      declared == "hz-gb-2312") {
    return "GB18030";
  }
  // As browsers do: Latin-1 is read as its superset windows-1252.
  if (declared == "iso-8859-1" || declared == "latin1" || declared == "us-ascii" ||
      declared == "ascii") {
    return "WINDOWS-1252";
  }
  return declared;
}

}  // namespace

std::string HtmlToUtf8(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  else if (bytes.starts_with("\xFF\xFE")) return *ConvertWithIconv(bytes.substr(2), "UTF-16LE");
  else if (bytes.starts_with("\xFE\xFF")) return *ConvertWithIconv(bytes.substr(2), "UTF-16BE");
  const std::string declared = DeclaredCharset(bytes);
  if (!declared.empty() && declared != "utf-8" && declared != "utf8") {
    // A page saved as UTF-8 often keeps the charset it was served in.
    if (!FindInvalidUtf8(bytes)) return std::string(bytes);
    if (auto converted = ConvertWithIconv(bytes, IconvCharset(declared))) return *converted;
  }
  if (!FindInvalidUtf8(bytes)) return std::string(bytes);
  if (declared.empty()) {
    // Undeclared and not UTF-8: GB18030 when it reads as such, as for a
    // text file, else the web's default.
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
      std::string out(bytes.size() * 2 + 16, '\0');
      char* src = const_cast<char*>(bytes.data());
      std::size_t src_left = bytes.size();
      char* dst = out.data();
      std::size_t dst_left = out.size();
      const bool ok = iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1);
      iconv_close(cd);
      if (ok && src_left == 0) {
        out.resize(out.size() - dst_left);
        return out;
      }
    }
    return *ConvertWithIconv(bytes, "WINDOWS-1252");
  }
  return *ConvertWithIconv(bytes, "UTF-8");
}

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

// What the scan before parsing found.
struct Scan {
  std::size_t elements = 0;
  std::vector<std::pair<std::size_t, std::size_t>> cuts;  // tags cut: [begin, end)
};

// Counts the start tags and keeps an estimate of the nesting as the parser
// will build it; the tags that would open beyond kMaxDepth - 100 levels,
// and the end tags that close nothing kept, are marked to be cut. The
// estimate errs on the deep side for unclosed inline tags, which only
// flattens markup that was broken anyway.
Scan ScanTags(std::string_view s) {
  Scan scan;
  std::vector<std::string> open;
  const std::size_t cap = kMaxDepth - 100;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != std::string_view::npos) {
    const std::size_t begin = i;
    if (s.substr(i, 4) == "<!--") {
      const std::size_t end = s.find("-->", i + 4);
      if (end == std::string_view::npos) break;
      i = end + 3;
      continue;
    }
    if (i + 1 >= s.size()) break;
    const char next = s[i + 1];
    if (next == '!' || next == '?') {
      const std::size_t end = s.find('>', i);
      if (end == std::string_view::npos) break;
      i = end + 1;
      continue;
    }
    const bool closing = next == '/';
    std::size_t j = i + (closing ? 2 : 1);
    const char first = j < s.size() ? s[j] : '\0';
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) {
      ++i;
      continue;
    }
    std::string name;
    while (j < s.size() && !IsAsciiSpace(s[j]) && s[j] != '>' && s[j] != '/') {
      name += Lower(s[j++]);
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
      continue;
    }
    ++scan.elements;
    if (IsRawText(name)) {
      const std::string end_tag = "</" + name;
      std::size_t k = i;
      while ((k = s.find("</", k)) != std::string_view::npos &&
             LowerAscii(s.substr(k, end_tag.size())) != end_tag) {
        k += 2;
      }
      i = k == std::string_view::npos ? s.size() : k;
      continue;
    }
    if (IsVoidElement(name) || self_closing) continue;
    if (ClosesItsLike(name) && !open.empty() && open.back() == name) open.pop_back();
    if (open.size() >= cap) {
      scan.cuts.emplace_back(begin, i);
      continue;
    }
    open.push_back(std::move(name));
  }
  return scan;
}

std::string WithoutCuts(std::string_view s, const Scan& scan) {
  std::string out;
  out.reserve(s.size());
  std::size_t from = 0;
  for (const auto& [begin, end] : scan.cuts) {
    out.append(s.substr(from, begin - from));
    from = end;
  }
  out.append(s.substr(from));
  return out;
}

// Gumbo's tree into the builder, without recursion.
void BuildTree(const GumboNode* root, DocTreeBuilder& builder) {
  struct Frame {
    const GumboNode* node;
    unsigned int next_child;
  };
  std::vector<Frame> stack;
  stack.push_back({root, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const GumboVector& children = frame.node->type == GUMBO_NODE_DOCUMENT
                                      ? frame.node->v.document.children
                                      : frame.node->v.element.children;
    if (frame.next_child >= children.length) {
      if (frame.node->type != GUMBO_NODE_DOCUMENT) builder.End();
      stack.pop_back();
      continue;
    }
    const auto* child = static_cast<const GumboNode*>(children.data[frame.next_child++]);
    switch (child->type) {
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& element = child->v.element;
        if (element.tag == GUMBO_TAG_UNKNOWN) {
          GumboStringPiece piece = element.original_tag;
          gumbo_tag_from_original_text(&piece);
          builder.Start(LowerAscii(std::string_view(piece.data, piece.length)));
        } else {
          builder.Start(gumbo_normalized_tagname(element.tag));
        }
        for (unsigned int a = 0; a < element.attributes.length; ++a) {
          const auto* attr = static_cast<const GumboAttribute*>(element.attributes.data[a]);
          builder.Attribute(attr->name, attr->value);
        }
        stack.push_back({child, 0});
        break;
      }
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_CDATA:
      case GUMBO_NODE_WHITESPACE:
        builder.Text(child->v.text.text);
        break;
      default:
        break;
    }
  }
}

}  // namespace

bool ParseHtml(std::string_view bytes, DocTree* tree, std::string* error) {
  std::string page = HtmlToUtf8(bytes);
  const Scan scan = ScanTags(page);
  if (scan.elements > kMaxHtmlElements) {
    *error = "too many elements (" + std::to_string(scan.elements) + "; the limit is " +
             std::to_string(kMaxHtmlElements) + ")";
    return false;
  }
  if (!scan.cuts.empty()) page = WithoutCuts(page, scan);
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
  DocTreeBuilder builder;
  BuildTree(output->document, builder);
  gumbo_destroy_output(&options, output);
  if (builder.overflowed()) {
    *error = "too many elements (the limit is " + std::to_string(kMaxNodes) + " nodes)";
    return false;
  }
  *tree = builder.Finish();
  return true;
}

}  // namespace quillet::front
