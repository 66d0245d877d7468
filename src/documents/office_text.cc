#include "documents/office_text.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "documents/metadata.h"

namespace quillet::documents {

namespace {

// Lines built from paragraphs: each paragraph's white space collapsed, and
// its non-breaking hyphens (U+2011, as LibreOffice writes them) made plain
// ones, as Word's w:noBreakHyphen is: GBK holds no U+2011.
class Paragraphs {
 public:
  void Append(std::string_view text) { current_ += text; }
  void End() {
    for (std::size_t at = 0; (at = current_.find("\xE2\x80\x91", at)) != std::string::npos;) {
      current_.replace(at, 3, "-");
    }
    std::string line = CollapseSpace(current_);
    current_.clear();
    if (line.empty()) return;
    if (!text_.empty()) text_ += '\n';
    text_ += line;
  }
  std::string Take() {
    End();
    return std::move(text_);
  }
  // Where the next line will start, and the lines from such a place on
  // joined by spaces: a paragraph's text as shown, broken lines and all.
  std::size_t Mark() const { return text_.size(); }
  std::string LinesSince(std::size_t mark) const {
    std::string lines = text_.substr(std::min(mark, text_.size()));
    if (lines.starts_with('\n')) lines.erase(0, 1);
    std::replace(lines.begin(), lines.end(), '\n', ' ');
    return lines;
  }

 private:
  std::string current_;
  std::string text_;
};

// The first element named name in document order, or 0.
std::size_t FindElement(const DocTree& tree, std::string_view name, std::size_t from = 0) {
  for (std::size_t i = from; i < tree.nodes.size(); ++i) {
    if (!tree.IsText(i) && tree.Name(i) == name) return i;
  }
  return 0;
}

// The first element named name inside node's subtree, or 0.
std::size_t FindWithin(const DocTree& tree, std::string_view name, std::size_t node) {
  for (std::size_t i = node + 1; i < tree.End(node); ++i) {
    if (!tree.IsText(i) && tree.Name(i) == name) return i;
  }
  return 0;
}

std::string TextOf(const DocTree& tree, std::size_t node) {
  std::string out;
  for (std::size_t i = node; i < tree.End(node); ++i) {
    if (tree.IsText(i)) out += tree.Text(i);
  }
  return CollapseSpace(out);
}

// The title of Dublin Core metadata (docProps/core.xml, meta.xml, the OPF).
std::string DublinCoreTitle(const DocTree& tree) {
  const std::size_t title = FindElement(tree, "title");
  return title == 0 ? std::string() : TextOf(tree, title);
}

// The text of every element named name, in document order.
std::vector<std::string> TextsOf(const DocTree& tree, std::string_view name) {
  std::vector<std::string> texts;
  for (std::size_t i = FindElement(tree, name); i != 0; i = FindElement(tree, name, i + 1)) {
    if (std::string text = TextOf(tree, i); !text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

std::string FirstTextOf(const DocTree& tree, std::string_view name) {
  const std::size_t node = FindElement(tree, name);
  return node == 0 ? std::string() : TextOf(tree, node);
}

// What a document's Dublin Core says of it: DOCX's docProps/core.xml
// (dc:creator, dcterms:created and modified), ODT's meta.xml (the first
// author in meta:initial-creator, else the last editor in dc:creator;
// meta:creation-date; dc:date, its last change) and EPUB's package
// document (each dc:creator, dc:date, dcterms:modified, dc:publisher).
// Dates as ISO 8601; a date no rule reads is left out.
Metadata DublinCore(const DocTree& tree, OfficeFormat format) {
  Metadata metadata;
  metadata.headline = FirstTextOf(tree, "title");
  metadata.language = LanguageTag(FirstTextOf(tree, "language"));
  switch (format) {
    case OfficeFormat::kDocx:
      // Word keeps several authors in one dc:creator, split by ";".
      for (const std::string& creator : TextsOf(tree, "creator")) {
        for (std::size_t start = 0; start <= creator.size();) {
          std::size_t end = creator.find(';', start);
          if (end == std::string::npos) end = creator.size();
          const std::string name = CollapseSpace(creator.substr(start, end - start));
          if (!name.empty()) metadata.authors.push_back(name);
          start = end + 1;
        }
      }
      metadata.published = IsoDate(FirstTextOf(tree, "created"));
      metadata.modified = IsoDate(FirstTextOf(tree, "modified"));
      break;
    case OfficeFormat::kOdt:
      metadata.authors = TextsOf(tree, "initial-creator");
      if (metadata.authors.empty()) metadata.authors = TextsOf(tree, "creator");
      metadata.published = IsoDate(FirstTextOf(tree, "creation-date"));
      metadata.modified = IsoDate(FirstTextOf(tree, "date"));
      break;
    case OfficeFormat::kEpub:
      metadata.authors = TextsOf(tree, "creator");
      metadata.published = IsoDate(FirstTextOf(tree, "date"));
      metadata.site = FirstTextOf(tree, "publisher");
      // EPUB 3 gives the last change as <meta property="dcterms:modified">.
      for (std::size_t i = FindElement(tree, "meta"); i != 0; i = FindElement(tree, "meta", i + 1)) {
        if (tree.Attr(i, "property") == "dcterms:modified") {
          metadata.modified = IsoDate(TextOf(tree, i));
          break;
        }
      }
      break;
  }
  return metadata;
}

bool IsTitleStyle(std::string_view style) {
  std::string lower;
  for (char c : style) {
    if (c != ' ' && c != '_' && c != '-') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return lower == "title" || lower == "heading1";
}

std::optional<DocTree> NeedTree(ArchiveMembers& archive, std::string_view name,
                                std::string* error) {
  std::string why;
  std::optional<DocTree> tree = archive.Tree(name, false, &why);
  if (!tree) *error = why.empty() ? "the member " + std::string(name) + " is missing" : why;
  return tree;
}

// Ends a document's reading: the text from lines, the title from the
// Dublin Core member named (when it is there and reads), else
// heading_title, and the title's own line left out of the text. A
// metadata member that does not read costs only the title.
void TakeTextAndTitle(ArchiveMembers& archive, std::string_view metadata, OfficeFormat format,
                      Paragraphs* lines, const std::string& heading_title, DocumentText* out,
                      Metadata* said) {
  out->text = lines->Take();
  std::string ignored;
  if (archive.Has(metadata)) {
    if (std::optional<DocTree> meta = archive.Tree(metadata, false, &ignored)) {
      out->title = DublinCoreTitle(*meta);
      if (said != nullptr) *said = DublinCore(*meta, format);
    }
  }
  if (out->title.empty()) out->title = heading_title;
  out->text = WithoutTitleLine(out->text, out->title);
}

// Word: the paragraphs (w:p) of word/document.xml, text from w:t, w:tab
// and breaks; deleted text, field codes and the fallbacks of alternate
// content are not read (they are other elements or skipped here).
bool ReadDocx(ArchiveMembers& archive, DocumentText* out, Metadata* metadata,
              std::string* error) {
  std::optional<DocTree> doc = NeedTree(archive, "word/document.xml", error);
  if (!doc) return false;
  const DocTree& tree = *doc;
  Paragraphs lines;
  std::string first_heading;
  bool first_paragraph_is_heading = false;
  std::size_t paragraphs = 0;
  std::vector<std::size_t> open;  // paragraphs entered
  // The first heading's paragraph and where its lines start: its title is
  // its text as shown (no deleted or moved-away words, its non-breaking
  // hyphens kept), as its line in the text is.
  std::size_t heading_paragraph = 0, heading_mark = 0;
  for (std::size_t i = 0; i < tree.nodes.size();) {
    while (!open.empty() && tree.End(open.back()) <= i) {
      lines.End();
      if (open.back() == heading_paragraph) first_heading = lines.LinesSince(heading_mark);
      open.pop_back();
    }
    if (tree.IsText(i)) {
      if (tree.Name(tree.nodes[i].parent) == "t") lines.Append(tree.Text(i));
      ++i;
      continue;
    }
    const std::string_view name = tree.Name(i);
    // A tracked move keeps its text at the new place (moveTo) only.
    if (name == "Fallback" || name == "del" || name == "delText" || name == "moveFrom" ||
        name == "instrText" ||
        name == "rPr" || name == "footnoteReference" || name == "endnoteReference" ||
        name == "commentReference") {
      i = tree.End(i);
      continue;
    }
    if (name == "r") {
      // A run marked hidden (w:vanish) is not shown.
      bool hidden = false;
      for (std::size_t c = tree.FirstChild(i); c < tree.End(i); c = tree.End(c)) {
        if (!tree.IsText(c) && tree.Name(c) == "rPr" && FindWithin(tree, "vanish", c) != 0) {
          hidden = true;
        }
      }
      if (hidden) {
        i = tree.End(i);
        continue;
      }
    } else if (name == "noBreakHyphen") {
      lines.Append("-");
    } else if (name == "tab") {
      lines.Append(" ");
    } else if (name == "br" || name == "cr") {
      lines.End();
    } else if (name == "p") {
      lines.End();
      open.push_back(i);
      ++paragraphs;
      // The paragraph's own properties come first; a nested paragraph's
      // (in a text box) are not its.
      const std::size_t properties = tree.FirstChild(i) < tree.End(i) &&
                                             !tree.IsText(tree.FirstChild(i)) &&
                                             tree.Name(tree.FirstChild(i)) == "pPr"
                                         ? tree.FirstChild(i)
                                         : 0;
      const std::size_t style = properties == 0 ? 0 : FindWithin(tree, "pStyle", properties);
      const bool heading = style != 0 && IsTitleStyle(tree.Attr(style, "val"));
      if (heading && heading_paragraph == 0) {
        heading_paragraph = i;
        heading_mark = lines.Mark();
        if (paragraphs == 1) first_paragraph_is_heading = true;
      }
    }
    ++i;
  }
  for (; !open.empty(); open.pop_back()) {
    lines.End();
    if (open.back() == heading_paragraph) first_heading = lines.LinesSince(heading_mark);
  }
  TakeTextAndTitle(archive, "docProps/core.xml", OfficeFormat::kDocx, &lines,
                   first_paragraph_is_heading ? first_heading : std::string(), out, metadata);
  return true;
}

// OpenDocument: text:p and text:h of the body; notes, annotations,
// tracked changes and generated indexes are not read.
bool ReadOdt(ArchiveMembers& archive, DocumentText* out, Metadata* metadata,
             std::string* error) {
  std::optional<DocTree> doc = NeedTree(archive, "content.xml", error);
  if (!doc) return false;
  const DocTree& tree = *doc;
  // Automatic paragraph styles named for the styles they derive from.
  std::vector<std::pair<std::string, std::string>> parents;
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    if (!tree.IsText(i) && tree.Name(i) == "style" && tree.HasAttr(i, "parent-style-name")) {
      parents.emplace_back(tree.Attr(i, "name"), tree.Attr(i, "parent-style-name"));
    }
  }
  const auto title_style = [&](std::string_view style) {
    for (int hops = 0; hops < 8; ++hops) {
      if (IsTitleStyle(style)) return true;
      const auto it = std::find_if(parents.begin(), parents.end(),
                                   [&](const auto& p) { return p.first == style; });
      if (it == parents.end()) return false;
      style = it->second;
    }
    return false;
  };
  const std::size_t body = FindElement(tree, "body");
  Paragraphs lines;
  std::string first_heading;
  bool first_paragraph_is_heading = false;
  std::size_t paragraphs = 0;
  std::vector<std::size_t> open;
  std::size_t heading_paragraph = 0, heading_mark = 0;  // as in ReadDocx
  const std::size_t end = body == 0 ? 0 : tree.End(body);
  for (std::size_t i = body; i < end;) {
    while (!open.empty() && tree.End(open.back()) <= i) {
      lines.End();
      if (open.back() == heading_paragraph) first_heading = lines.LinesSince(heading_mark);
      open.pop_back();
    }
    if (tree.IsText(i)) {
      if (!open.empty()) lines.Append(tree.Text(i));
      ++i;
      continue;
    }
    const std::string_view name = tree.Name(i);
    if (name == "note" || name == "annotation" || name == "tracked-changes" ||
        name == "table-of-content" || name == "alphabetical-index" ||
        name == "illustration-index" || name == "bibliography" || name == "sequence-decls" ||
        name == "deletion") {
      i = tree.End(i);
      continue;
    }
    if (name == "s") {
      const std::string_view count = tree.Attr(i, "c");
      int n = count.empty() ? 1 : std::clamp(std::atoi(std::string(count).c_str()), 1, 16);
      lines.Append(std::string(static_cast<std::size_t>(n), ' '));
    } else if (name == "tab") {
      lines.Append(" ");
    } else if (name == "line-break") {
      lines.End();
    } else if (name == "p" || name == "h") {
      lines.End();
      open.push_back(i);
      ++paragraphs;
      const bool heading = (name == "h" && tree.Attr(i, "outline-level") == "1") ||
                           title_style(tree.Attr(i, "style-name"));
      if (heading && heading_paragraph == 0) {
        heading_paragraph = i;
        heading_mark = lines.Mark();
        if (paragraphs == 1) first_paragraph_is_heading = true;
      }
    }
    ++i;
  }
  for (; !open.empty(); open.pop_back()) {
    lines.End();
    if (open.back() == heading_paragraph) first_heading = lines.LinesSince(heading_mark);
  }
  TakeTextAndTitle(archive, "meta.xml", OfficeFormat::kOdt, &lines,
                   first_paragraph_is_heading ? first_heading : std::string(), out, metadata);
  return true;
}

// A member's path from an href relative to the folder of base.
std::string ResolveHref(std::string_view base, std::string_view href) {
  href = href.substr(0, href.find('#'));
  std::string decoded;
  for (std::size_t i = 0; i < href.size(); ++i) {
    if (href[i] == '%' && i + 2 < href.size()) {
      const std::string hex(href.substr(i + 1, 2));
      char* end = nullptr;
      const long value = std::strtol(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 2) {
        decoded += static_cast<char>(value);
        i += 2;
        continue;
      }
    }
    decoded += href[i];
  }
  std::vector<std::string> parts;
  const std::size_t slash = base.rfind('/');
  std::string path = slash == std::string_view::npos ? decoded
                                                     : std::string(base.substr(0, slash + 1)) + decoded;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t at = path.find('/', from);
    if (at == std::string::npos) at = path.size();
    const std::string part = path.substr(from, at - from);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    from = at + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

// The most chapters of an EPUB read.
constexpr std::size_t kMaxChapters = 10000;

// EPUB: the package document named by META-INF/container.xml, and the
// documents of its spine in order, each read whole but for its navigation,
// notes and title page.
bool ReadEpub(ArchiveMembers& archive, DocumentText* out, Metadata* metadata,
              std::string* error) {
  std::optional<DocTree> container = NeedTree(archive, "META-INF/container.xml", error);
  if (!container) return false;
  const std::size_t rootfile = FindElement(*container, "rootfile");
  if (rootfile == 0 || container->Attr(rootfile, "full-path").empty()) {
    *error = "META-INF/container.xml names no package document";
    return false;
  }
  const std::string opf_path(container->Attr(rootfile, "full-path"));
  std::optional<DocTree> opf = NeedTree(archive, opf_path, error);
  if (!opf) return false;
  const DocTree& package = *opf;
  out->title = DublinCoreTitle(package);
  if (metadata != nullptr) *metadata = DublinCore(package, OfficeFormat::kEpub);
  std::vector<std::pair<std::string, std::size_t>> items;  // id, node
  for (std::size_t i = 0; i < package.nodes.size(); ++i) {
    if (!package.IsText(i) && package.Name(i) == "item") {
      items.emplace_back(package.Attr(i, "id"), i);
    }
  }
  std::sort(items.begin(), items.end());
  std::string text;
  std::size_t chapters = 0;
  for (std::size_t i = 0; i < package.nodes.size(); ++i) {
    if (package.IsText(i) || package.Name(i) != "itemref") continue;
    if (package.Attr(i, "linear") == "no") continue;
    const std::string id(package.Attr(i, "idref"));
    const auto it = std::lower_bound(items.begin(), items.end(), std::make_pair(id, std::size_t{0}));
    if (it == items.end() || it->first != id) continue;
    const std::size_t item = it->second;
    const std::string_view properties = package.Attr(item, "properties");
    if (properties.find("nav") != std::string_view::npos) continue;
    if (++chapters > kMaxChapters) {
      *error = "more than " + std::to_string(kMaxChapters) + " chapters";
      return false;
    }
    const std::string path = ResolveHref(opf_path, package.Attr(item, "href"));
    std::string why;
    std::optional<DocTree> chapter = archive.Tree(path, true, &why);
    if (!chapter) {
      if (!why.empty()) {
        *error = why;
        return false;
      }
      continue;  // listed but missing: the rest is still the book
    }
    const std::string chapter_text = VisibleText(*chapter, true);
    if (chapter_text.empty()) continue;
    if (!text.empty()) text += '\n';
    text += chapter_text;
  }
  out->text = WithoutTitleLine(text, out->title);
  return true;
}

}  // namespace

std::optional<OfficeFormat> SniffArchive(ArchiveMembers& archive, std::string* error) {
  if (archive.Has("mimetype")) {
    std::string why;
    const std::optional<std::string> type = archive.Bytes("mimetype", &why);
    if (!type) {
      *error = why;
      return std::nullopt;
    }
    const std::string_view t = *type;
    if (t.starts_with("application/epub+zip")) return OfficeFormat::kEpub;
    if (t.starts_with("application/vnd.oasis.opendocument.text")) return OfficeFormat::kOdt;
    if (t.starts_with("application/vnd.oasis.opendocument.")) {
      *error = "an OpenDocument file that is not a text document (" +
               std::string(t.substr(0, 80)) + ")";
      return std::nullopt;
    }
  }
  if (archive.Has("word/document.xml")) return OfficeFormat::kDocx;
  if (archive.Has("content.xml") && archive.Has("META-INF/manifest.xml")) return OfficeFormat::kOdt;
  if (archive.Has("META-INF/container.xml")) return OfficeFormat::kEpub;
  *error = "a zip archive that is not a DOCX, ODT or EPUB document";
  return std::nullopt;
}

bool ReadOfficeText(ArchiveMembers& archive, OfficeFormat format, DocumentText* out,
                    std::string* error, Metadata* metadata) {
  switch (format) {
    case OfficeFormat::kDocx:
      return ReadDocx(archive, out, metadata, error);
    case OfficeFormat::kOdt:
      return ReadOdt(archive, out, metadata, error);
    case OfficeFormat::kEpub:
      return ReadEpub(archive, out, metadata, error);
  }
  return false;
}

}  // namespace quillet::documents
