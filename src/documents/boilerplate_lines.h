// Lines that news templates set inside or right beside an article's body
// and that are about the article, not of it: bylines with job titles,
// dates and "Updated 3 hours ago", share and comment counts, bars of
// social networks, prompts to sign up or follow, teasers of other
// articles ("See also: …"), author bios at the end, notes that a story
// first appeared elsewhere. Judged by a line's words alone, in English and
// a few other languages; main_text.cc asks about the short blocks of the
// chosen content. Each test looks at a line of at most a few hundred
// bytes once: linear in the text.

#ifndef QUILLET_DOCUMENTS_BOILERPLATE_LINES_H_
#define QUILLET_DOCUMENTS_BOILERPLATE_LINES_H_

#include <string>
#include <string_view>

namespace quillet::documents {

// Where a line stands, as the tests need it.
struct LinePlace {
  bool heading = false;    // the line is a heading
  bool cell = false;       // a table's cell, where dates and counts are data
  bool near_end = false;   // among the last blocks of running text of the article
  bool paragraph = false;  // its text is its own, in no block nested inside it
  float link_share = 0.0f;  // share of its text inside links
};

// Whether a block's text (white space collapsed) is one of the lines above.
bool IsBoilerplateLine(std::string_view text, const LinePlace& place);

// Whether a long block of running text may still be one of the lines
// above, by its opening (the start of its first text, as written), by
// whether its text holds a prompt's marks (holds_marks: any of
// kPromptMarks) and whether it has the sentences of an article (two
// commas or sentence ends at least): the cheap test that spares building
// the text of every paragraph of an article.
bool MayBeBoilerplateParagraph(std::string_view opening, bool holds_marks, bool sentences);

// Fragments of the words that prompts hold anywhere in their text
// ("newsletter", "inbox", "follow", a handle's "@"), as written, in lower
// case: their first letters are left out to meet capitals too.
inline constexpr std::string_view kPromptMarks[] = {"ewsletter", "nbox", "ollow", "@"};

// text (lines) without the labels a template sets above an article's
// headline: a section's name, a kicker ("Features", "Exclusive"), short
// lines of a few words with no sentence, when the headline (the line that
// repeats title, by letters and digits) follows them among the first
// lines. Else text as it is.
std::string WithoutKickers(const std::string& text, std::string_view title);

// text (lines) without a summary among its first lines that a following
// line repeats from its start: templates set the lead apart as an
// abstract ("摘要：…", "Summary: …", cut with an ellipsis or whole) above
// the body that opens with it. Compared by letters and digits, after a
// short label and its colon; summaries of fewer than 30 such bytes stay,
// and so does a paragraph the page sets twice word for word.
std::string WithoutRepeatedLead(const std::string& text);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_BOILERPLATE_LINES_H_
