// What the ends of a line say about the block that holds it: an excerpt
// cut short ("… […]"), the mark of a list of other articles' teasers; a
// sign-off ("– Jane Doe") that closes a news story with its writer's
// name; a template's label wrapped in dashes ("- Advertisement -"). Each
// test reads a few bytes at a line's ends, or a short line once: constant
// or linear in the line, never in the page.

#ifndef QUILLET_DOCUMENTS_LINE_EDGES_H_
#define QUILLET_DOCUMENTS_LINE_EDGES_H_

#include <span>
#include <string>
#include <string_view>

namespace quillet::documents {

// Whether text (white space at its end ignored) ends as an excerpt cut
// short does: an ellipsis, alone or in brackets ("…", "...", "[…]",
// "[...]", "(…)").
bool EndsAsExcerpt(std::string_view text);

// Whether a short line is a sign-off: a dash, then one to four
// capitalised names and nothing else ("– David Dunkley", "—J. Smith").
bool IsSignOff(std::string_view line);

// label without the dashes, bars and bullets a template wraps it in
// ("- advertisement -", "| share |"), and the spaces beside them.
std::string_view WithoutWrappingDashes(std::string_view label);

// text without its headline: the first of its first three lines that
// reads as one of headlines (the page's <h1> texts), letters and digits
// compared, case, marks and quotes of any kind aside. The page's title is
// shown apart; a headline worded otherwise than the title still repeats it.
std::string WithoutHeadline(const std::string& text, std::span<const std::string> headlines);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_LINE_EDGES_H_
