// The words of the short lines pages set around an article, read in the
// letter case they are written in, and the characters a text holds
// without showing them. The main-text rules compare lines with their
// tables of labels in lower case; labels in German, French, Polish and
// the like begin with capitals ASCII does not know ("Ähnliche Beiträge",
// "Źródło:", "ÜBER UNS"), so lowering ASCII alone missed them. Every
// function here is linear in its text and allocates at most its result.

#ifndef QUILLET_DOCUMENTS_LABEL_WORDS_H_
#define QUILLET_DOCUMENTS_LABEL_WORDS_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quillet::documents {

// text in lower case: ASCII, Latin-1, Latin Extended-A, Cyrillic and
// Greek capitals (without accents) made small, every other byte as it is.
std::string LabelLower(std::string_view text);

// The length of a character at s[i] that is in the text without being
// seen and that would cut a word in two for a reader of the extracted
// text and for a search in it: a soft hyphen, a zero-width space, a word
// joiner, a byte-order mark inside the text, and a zero-width joiner or
// non-joiner between two Latin letters (between letters of the scripts
// that shape with them, Arabic, Persian, Indic, and in emoji sequences,
// they are kept); else 0.
std::size_t InvisibleAt(std::string_view s, std::size_t i);

// Whether a short line (LabelLower, collapsed, no closing colon) is a
// link back to a list or a page the article was reached from ("Zurück zum
// Newsroom", "Back to overview", "Retour à la liste"), in the languages
// of the labels' tables.
bool IsBackLink(std::string_view label);

// Whether a short line (as IsBackLink) is a page's furniture that the
// main tables do not hold: the state of a reader's login, a counter of a
// forum's visitors, a rating not yet given.
bool IsStatusLine(std::string_view label);

// Whether a label (as IsBackLink) opens a box of related articles or of
// readers' comments in a language the main tables do not hold (Polish,
// Italian, Dutch, Portuguese, Russian, Arabic: "Czytaj także", "Lees ook",
// "Читайте также", "اقرأ أيضا").
bool IsBoxLabelInMoreLanguages(std::string_view label);

// Whether a short line (as IsBackLink) asks readers for something other
// than reading, in words the main tables do not hold: to support the
// site ("Wesprzyj nas", "Soutenez-nous"), after an article they liked
// ("Wenn Ihnen unser Artikel gefallen hat: …"), to become a member; or
// gives the article's particulars ("Veröffentlicht in …", "Publié le …").
bool IsPromptInMoreLanguages(std::string_view label);

// Whether a short line (as IsBackLink) ends with a news agency's mark
// after the editor's initials ("aja/PAP", "kna/epd").
bool EndsWithAgency(std::string_view label);

// Marks of a site's notices in more languages, as the main table of
// notice marks is read (a cookie notice, a disclaimer that the opinions
// are the author's, "Alle Angaben ohne Gewähr"): as written, not lowered.
std::span<const std::string_view> NoticeMarksInMoreLanguages();

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_LABEL_WORDS_H_
