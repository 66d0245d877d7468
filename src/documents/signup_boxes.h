// Boxes that ask for a reader's e-mail address: a newsletter's sign-up
// set inside or after an article, a comment form. Known by the field they
// hold (an <input> of type "email" or named so) rather than by their
// names or words: their title, consent text, error and thank-you lines
// (shown by scripts once the form is sent) are all the box's, never the
// article's. One pass over the tree, and a walk up from each such field
// that stops at the first box of more than a few lines: linear in the
// tree for the few fields a page holds.

#ifndef QUILLET_DOCUMENTS_SIGNUP_BOXES_H_
#define QUILLET_DOCUMENTS_SIGNUP_BOXES_H_

#include <vector>

#include "documents/box_shapes.h"

namespace quillet::documents {

// The largest block around each e-mail field that holds at most
// max_weight of text (the field's form and the lines about it).
std::vector<bool> SignUpBoxes(const NodeFigures& figures, std::uint32_t max_weight);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_SIGNUP_BOXES_H_
