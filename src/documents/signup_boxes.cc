// E-mail sign-up boxes by the field they hold; see signup_boxes.h.

#include "documents/signup_boxes.h"

#include "codec/ascii.h"

namespace quillet::documents {

namespace {

bool IsEmailField(const DocTree& tree, std::size_t node) {
  if (tree.Name(node) != "input") return false;
  const std::string type = AsciiLower(tree.Attr(node, "type"));
  if (type == "email") return true;
  if (!type.empty() && type != "text") return false;
  const std::string name = AsciiLower(tree.Attr(node, "name"));
  return name == "email" || name == "e-mail" || name == "mail";
}

// Whether up, the parent of box, holds beside box a paragraph of some
// length (an article's, whose box a short sign-up form sits in), or more
// elements than a form's box has: the walk up stops below it.
bool HoldsMoreThanTheBox(const NodeFigures& figures, std::size_t up, std::size_t box) {
  const DocTree& tree = figures.tree;
  constexpr std::size_t kMostNodes = 256;
  const std::size_t end = tree.End(up);
  if (end - up - (tree.End(box) - box) > kMostNodes) return true;
  for (std::size_t i = up + 1; i < end; ++i) {
    if (i == box) {
      i = tree.End(box) - 1;
      continue;
    }
    if (!tree.IsText(i) && tree.Name(i) == "p" && figures.weight[i] >= 80) return true;
  }
  return false;
}

}  // namespace

std::vector<bool> SignUpBoxes(const NodeFigures& figures, std::uint32_t max_weight) {
  const DocTree& tree = figures.tree;
  std::vector<bool> box(tree.nodes.size(), false);
  for (std::size_t i = 1; i < tree.nodes.size(); ++i) {
    if (tree.IsText(i) || !IsEmailField(tree, i)) continue;
    std::size_t largest = 0;
    for (std::size_t below = i, up = tree.nodes[i].parent;
         up != 0 && figures.weight[up] <= max_weight && !HoldsMoreThanTheBox(figures, up, below);
         below = up, up = tree.nodes[up].parent) {
      if (figures.block[up]) largest = up;
      // Nested fields meet an ancestor already marked: the walk ends there.
      if (box[up]) break;
    }
    if (largest != 0) box[largest] = true;
  }
  return box;
}

}  // namespace quillet::documents
