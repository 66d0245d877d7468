// Boxes around an article known by their shape rather than their names:
// a thread of readers' comments (items that each carry a time and a reply
// link), lists of other articles whose items are a link and a line of
// summary, and profile cards of authors. Sites that name their boxes
// neutrally ("c-item", "tile", "card") still build them so. Each rule is one
// or two passes over the tree, linear in it; main_text.cc measures the
// figures they read.

#ifndef QUILLET_DOCUMENTS_BOX_SHAPES_H_
#define QUILLET_DOCUMENTS_BOX_SHAPES_H_

#include <cstdint>
#include <vector>

#include "documents/doc_tree.h"

namespace quillet::documents {

// What the main-text rules measured of each node of a tree.
struct NodeFigures {
  const DocTree& tree;
  const std::vector<bool>& dropped;  // hidden or never text, with their subtrees
  const std::vector<bool>& block;    // elements that start and end a line
  const std::vector<std::uint32_t>& weight;         // subtree's text weight
  const std::vector<std::uint32_t>& link_weight;    // of it inside links
  const std::vector<std::uint32_t>& far_link_weight;  // inside links to other pages
};

// Containers of readers' comments by their items: three or more of their
// blocks, two thirds of those holding text, each carry a time (a <time>, a
// short line with a time of day, a date or "2 hours ago") and a link or
// button that only says "Reply" (in one of a few languages). A live blog's
// entries carry times but no reply links; a forum's posts are a thread too.
std::vector<bool> CommentThreads(const NodeFigures& figures);

// Blocks that are a teaser of another article: at most max_weight of text
// that opens with a link to another page (a headline of some length),
// followed by a block of a line or two of plain text (its summary).
std::vector<bool> LinkAndSummaryItems(const NodeFigures& figures, std::uint32_t max_weight);

// Profile cards: a box of at most a paragraph or two (and a picture or a
// link) whose first line is a name that its paragraph then opens with
// ("Jane Smith" over "Jane Smith is a reporter who…"): an author's card.
std::vector<bool> ProfileCards(const NodeFigures& figures);

// Whether part, a sibling of the article's box top, is more of it: sites
// that break an article with advertisements, forms or figures close its box
// and open one alike (the same element, the same class names) after them.
// A list's next post is alike too, but opens with its headline.
bool ReopensBox(const DocTree& tree, std::size_t top, std::size_t part);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_BOX_SHAPES_H_
