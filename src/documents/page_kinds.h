// The apparatus that kinds of article page other than news stories set
// in and around their text, told by words: a reference work's "[edit]"
// and "[citation needed]" marks and its maintenance notices; the particulars of a scholarly article (keywords, its received
// and accepted dates, a bare address); an obituary's life dates and guest
// book; a show's "Cite this" box; a news desk's "Contact the newsroom"
// box; dated "Posted on … by …" lines and lines of print and mail tools.
// A page author sets these apart in the same words whatever the site, so
// the tests read words, never a site's class names. Every test is linear
// in its text, allocates nothing, and turns most texts away on their
// first or last bytes.

#ifndef QUILLET_DOCUMENTS_PAGE_KINDS_H_
#define QUILLET_DOCUMENTS_PAGE_KINDS_H_

#include <span>
#include <string_view>

namespace quillet::documents {

// Whether an inline element's whole text (collapsed) is a mark in brackets
// that asks for work rather than says anything: "[citation needed]",
// "[when?]", an "[edit]" or "[edit | edit source]" link.
bool IsEditorialMark(std::string_view text);

// Whether a short block's text (lower case, collapsed) is a reference
// work's maintenance notice: "This article needs additional citations …
// Please help improve it", "This section is a stub. You can help …".
bool IsMaintenanceNotice(std::string_view label);

// Whether a label (lower case, collapsed, no closing colon) opens a box
// around an article on these kinds of page: a guest book, a "Cite this"
// box, a newsroom's contact box, readers' discussion ("Join the
// discussion", "Have your say"), a science item's source and journal
// reference, a paper's affiliations, a funeral notice, a review's or a
// recipe's specifications, nutrition and reviews.
bool IsPageKindBoxLabel(std::string_view label);

// Whether a short line (lower case, collapsed, no closing colon) is these
// pages' furniture: "From X, the free encyclopedia", "Jump to search",
// "Posted on … by …", a picture's caption ending "(Photo: …)", life dates
// alone ("1947 - 2026"), a row of tools ("Print this story | Email to a
// friend"), keywords, a paper's received/accepted dates, a bare address,
// a paywall's offer ("Access this article: log in via an institution");
// a thread's "asked …"/"answered …", a recipe's times and calories,
// "Released …" dates; an author's numbered affiliation; a rating's stars
// or "###" alone; a menu of three or more short links between bars;
// closing notes ("Send your letters to …", "Materials provided by …").
bool IsPageKindLine(std::string_view label);

// Marks of a site's consent notice and of its publisher's particulars, in
// the letter case they are written in: the words every consent notice uses
// for what it asks to be allowed ("legitimate interest", "store and access
// information on a device"), a company's registration ("Registered in
// England and Wales", "Registered office"); chosen to open with bytes
// running text seldom has.
// Read beside the other marks of a site's notices.
std::span<const std::string_view> SiteNoticeMarks();

// Whether a short line (lower case) that opens with "follow the " names
// something to follow a site on (a network, a handle, live coverage), as
// a prompt does; "Follow the towpath to the lock" names none.
bool NamesSomethingToFollow(std::string_view label);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_PAGE_KINDS_H_
