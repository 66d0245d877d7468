// Lines a template leaves standing once what they belonged to is gone or
// was never the article's: a rule drawn in underscores, a label whose list
// of links was taken out ("More on coronavirus:"), the label of an
// embedded gallery or video ("Gallery: …"), a blog's date heading
// ("Wednesday, October 16, 2019"), a wire service's date line ("October
// 22, 2019 report"), a recipe card's fields and nutrition panel
// ("Cuisine: Italian", "% Daily Value") and a call for readers' stories
// ("Are you …? We want to hear from you"). Each test reads one short line once: linear
// in it.

#ifndef QUILLET_DOCUMENTS_LEFTOVER_LINES_H_
#define QUILLET_DOCUMENTS_LEFTOVER_LINES_H_

#include <string_view>

#include "documents/boilerplate_lines.h"

namespace quillet::documents {

// Whether a block's text (white space collapsed), standing where place
// says, is one of the lines above.
bool IsLeftoverLine(std::string_view text, const LinePlace& place);

// Whether a paragraph of running text may still be a call for readers'
// stories, by its opening (as written): it opens with a question to the
// reader ("Are you a tenant …?"). The cheap test before IsLeftoverLine.
bool MayBeReadersCall(std::string_view opening);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_LEFTOVER_LINES_H_
