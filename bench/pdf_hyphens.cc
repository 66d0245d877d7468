// Line-end hyphens as the PDF reader judges them, for
// bench/pdf_hyphens_bench.py: reads from standard input a document's words
// ("D\tWORDS") and then cases in it ("C\tN\tHEAD\tTAIL": its word N broken
// in two, HEAD ending in its hyphen), sets each case as a page of ten-word
// lines, one of them ending after HEAD, and prints the word the reader made
// of HEAD and TAIL, a line a case. A case costs one layout of its document.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "documents/pdf_layout.h"

namespace {

std::string Line(const std::vector<std::string>& words, double y) {
  std::string out = "<line xMin=\"50\" yMin=\"" + std::to_string(y) + "\" xMax=\"550\" yMax=\"" +
                    std::to_string(y + 10) + "\">";
  double x = 50;
  for (const std::string& w : words) {
    const double right = x + 5.0 * static_cast<double>(w.size());
    out += "<word xMin=\"" + std::to_string(x) + "\" yMin=\"" + std::to_string(y) + "\" xMax=\"" +
           std::to_string(right) + "\" yMax=\"" + std::to_string(y + 10) + "\">" + w + "</word>";
    x = right + 3;
  }
  return out + "</line>\n";
}

std::vector<std::string> Split(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

int main() {
  std::vector<std::string> document;
  for (std::string row; std::getline(std::cin, row);) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = row.find('\t', from)) != std::string::npos; from = at + 1) {
      fields.push_back(row.substr(from, at - from));
    }
    fields.push_back(row.substr(from));
    if (fields.size() == 2 && fields[0] == "D") {
      document = Split(fields[1]);
      continue;
    }
    if (fields.size() != 4 || fields[0] != "C") continue;
    const std::size_t n = std::stoul(fields[1]);
    if (n >= document.size()) continue;
    std::vector<std::string> before(document.begin(), document.begin() + static_cast<long>(n));
    std::vector<std::string> after(document.begin() + static_cast<long>(n) + 1, document.end());
    before.push_back(fields[2]);
    after.insert(after.begin(), fields[3]);
    // Lines of ten words, the last of "before" ending with the head; the
    // page one block, as pdftotext gives a column of running text.
    std::string lines;
    double y = 60;
    const auto emit = [&](const std::vector<std::string>& words, bool head_last) {
      std::size_t n = words.size();
      std::size_t first = head_last ? n % 10 : 0;
      if (head_last && first > 0) lines += Line({words.begin(), words.begin() + static_cast<long>(first)}, y += 12);
      for (std::size_t i = first; i < n; i += 10) {
        lines += Line({words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(std::min(n, i + 10))},
                      y += 12);
      }
    };
    emit(before, true);
    emit(after, false);
    const std::string xhtml = "<doc><page width=\"600\" height=\"" + std::to_string(y + 100) +
                              "\"><flow><block xMin=\"50\" yMin=\"60\" xMax=\"550\" yMax=\"" + std::to_string(y + 12) +
                              "\">" + lines + "</block></flow></page></doc>";
    const quillet::documents::PdfArticle article =
        quillet::documents::ArrangePdfText(quillet::documents::ParsePdfBoxes(xhtml));
    const std::vector<std::string> words = Split(article.text);
    const std::size_t at = before.size() - 1;
    std::cout << (at < words.size() ? words[at] : std::string("?")) << '\n';
  }
}
