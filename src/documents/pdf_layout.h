// The text of a PDF rebuilt from the boxes pdftotext -bbox-layout prints:
// pages of blocks of lines of words, each with its box. From these the
// article is put back in reading order without the page's furniture:
//   - lines repeated at the top or bottom of most pages (running headers,
//     footers, page numbers, their digits free to vary) are left out, and
//     so are page numbers by their shape, a page's top or bottom row that
//     holds the page's own number, and, in a short document, a small
//     header standing apart over a later page;
//   - pieces of one line that pdftotext gave as blocks of their own (a
//     heading's or a note's number) are put back in it;
//   - on a page of two columns, blocks are read column by column between
//     the blocks that span both, each part top to bottom, once blocks
//     whose lines pdftotext ran across the gutter are cut there (blocks
//     of one line too, as it gives lines set far apart);
//   - small raised digits (footnote markers) are dropped from the words,
//     and from the lines pdftotext gives them alone, and footnotes (small
//     text low on a page, opening with a number, in a block of their own
//     or at the foot of a column's) follow the article;
//   - a paragraph cut by a page or column break is joined again, and so is
//     a word hyphenated at a line end, unless the document shows the
//     hyphen to be the writer's ("long-" "term" beside "short-term"); a
//     block right under a line that reaches its column's right margin goes
//     on with that line's paragraph; in a block of several paragraphs an
//     indented first line (from the column's margin) after a sentence's
//     end starts one;
//   - a table's cells, which pdftotext gives as blocks of their own (or a
//     block a column), are read row by row, each cell a paragraph;
//   - on page one, the first lines in the largest text are the title, and
//     the short byline and date lines right under it are left out of the
//     text.
// Linear in the size of the input, apart from sorting each page's blocks
// and comparing a page's short lines with each other (a table's cells).
// Standard C++ only: the scanner reads poppler's own regular output, so the
// builds without an XML library read PDF as well.

#ifndef QUILLET_DOCUMENTS_PDF_LAYOUT_H_
#define QUILLET_DOCUMENTS_PDF_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

namespace quillet::documents {

struct PdfBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y grows down the page
};

struct PdfWord {
  PdfBox box;
  std::string text;  // UTF-8, entities decoded
};

struct PdfLine {
  PdfBox box;
  std::vector<PdfWord> words;
};

struct PdfBlock {
  PdfBox box;
  std::vector<PdfLine> lines;
  bool table_row = false;  // a row of a table: its cells' lines, left to right
};

struct PdfPage {
  double width = 0, height = 0;
  std::vector<PdfBlock> blocks;
};

// What pdftotext -bbox-layout printed: the information dictionary's title,
// author and dates (as poppler writes them), and the pages.
struct PdfBoxes {
  std::string meta_title;
  std::string meta_author;
  std::string meta_created;
  std::string meta_modified;
  std::vector<PdfPage> pages;
};

// Reads pdftotext -bbox-layout's XHTML. Unknown elements are skipped; a
// word outside a line (or a line outside a block) is ignored.
PdfBoxes ParsePdfBoxes(std::string_view xhtml);

// The article rebuilt from boxes, as the header describes.
struct PdfArticle {
  std::string title;      // the largest first lines of page one, or ""
  std::string text;       // paragraphs joined by "\n", none blank
  std::vector<std::string> byline;  // the byline and date lines under the title
  int furniture_lines = 0;  // header, footer and page-number lines left out
  int words = 0;            // words on all pages, before anything is left out
};

PdfArticle ArrangePdfText(const PdfBoxes& boxes);

// A date of a PDF's information dictionary in ISO 8601: poppler's
// "2024-03-05T08:30:00+08:00" and the dictionary's own
// "D:20240305083000+08'00'" (any tail of it left out); "" for none.
std::string PdfDate(std::string_view text);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_PDF_LAYOUT_H_
