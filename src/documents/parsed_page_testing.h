// Test helpers shared by the main-text rules' tests: a page of HTML parsed
// into its tree (a failed parse fails the test) and the main text of one.
// Header-only, for test programs alone.

#ifndef QUILLET_DOCUMENTS_PARSED_PAGE_TESTING_H_
#define QUILLET_DOCUMENTS_PARSED_PAGE_TESTING_H_

#include <gtest/gtest.h>

#include <string>

#include "documents/doc_tree.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"

namespace quillet::documents::test_pages {

// The tree of `html`; an empty one, with the test failed, when it does not parse.
inline DocTree Parse(const std::string& html) {
  DocTree tree;
  std::string error;
  EXPECT_TRUE(ParseHtml(html, &tree, &error)) << error;
  return tree;
}

// The main text the extractor finds in `html`.
inline std::string Article(const std::string& html) { return ExtractMainText(Parse(html)).text; }

}  // namespace quillet::documents::test_pages

#endif  // QUILLET_DOCUMENTS_PARSED_PAGE_TESTING_H_
