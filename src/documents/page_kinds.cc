#include "documents/page_kinds.h"

#include <algorithm>
#include <span>

namespace quillet::documents {

namespace {

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

using Words = std::span<const std::string_view>;

bool OpensWithOneOf(std::string_view text, Words starts) {
  for (std::string_view s : starts) {
    if (text.starts_with(s)) return true;
  }
  return false;
}

bool HoldsOneOf(std::string_view text, Words parts) {
  for (std::string_view s : parts) {
    if (Holds(text, s)) return true;
  }
  return false;
}

bool IsOneOf(std::string_view text, Words words) {
  for (std::string_view s : words) {
    if (text == s) return true;
  }
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The words of a mark in brackets that an editor or a reference work's
// software sets in the text (a note's number is kept: readers cite it).
constexpr std::string_view kBracketMarks[] = {
    "edit", "edit source", "edit | edit source", "citation needed", "clarification needed",
    "verification needed", "dubious", "when?", "who?", "which?", "according to whom?",
    "by whom?", "better source needed", "page needed", "update"};

// How a reference work's notices open, and the words they ask for help in.
constexpr std::string_view kNoticeOpenings[] = {
    "this article ", "this section ", "this page ", "this list ", "this biography ",
    "this entry ", "warning: this page ", "warning: this article "};
constexpr std::string_view kNoticeAsks[] = {
    "please help", "you can help", "help improve", "by expanding it", "additional citations",
    "does not cite", "contains spoilers", "may need to be rewritten", "please improve",
    "needs more", "needs additional", "is a stub", "needs to be updated", "needs attention"};

constexpr std::string_view kBoxLabels[] = {
    "guest book", "guestbook", "sign the guest book", "cite this", "cite this article",
    "cite this episode", "cite this video", "cite this page", "cite this story", "how to cite",
    "how to cite this article", "contact the newsroom", "contact the newsdesk",
    "contact our newsroom", "join the discussion", "join the conversation", "have your say",
    "what do you think?", "got a story?", "have a story?", "got a news tip?", "send us a tip",
    // the apparatus after a reference work's, a paper's or a science desk's text
    "affiliations", "author affiliations",
    "story source", "journal reference", "journal references", "cite this page",
    // an obituary's arrangements, a review's and a recipe's particulars
    "funeral notice", "funeral arrangements", "funeral details", "service details",
    "specifications", "specs", "tech specs", "key specs", "nutrition", "nutrition facts",
    "nutrition information", "reviews", "ratings and reviews"};

constexpr std::string_view kLines[] = {
    "jump to search", "jump to navigation", "jump to content", "jump to recipe",
    "print recipe", "back to news", "back to all news"};

// Tools a row of them may name, between bars ("Print | Email | Save").
constexpr std::string_view kTools[] = {
    "print", "print this story", "print this article", "print this page", "email",
    "e-mail", "email this", "email this story", "email this article", "email to a friend", "e-mail to a friend", "send to a friend",
    "share", "save", "rss", "download pdf", "pdf", "comment", "comments", "reprints",
    "text size", "a a a", "bookmark"};

// How the lines of a post's, a recipe's, a thread's particulars open
// ("Posted 7/12/2026", "Prep Time 15 mins", "asked Jul 28, 2014 at 22:22").
constexpr std::string_view kParticulars[] = {
    "keywords:", "key words:", "posted on ", "published on ", "posted at ", "posted ",
    "released ", "last updated", "prep time", "cook time", "total time", "calories:",
    "nutrition per ", "asked ", "answered ", "edited ", "sorted by", "source: ", "source "};

// How the notes that end an article's page open, full stop and all: where
// readers send letters, whose materials a story was made from, where to
// edit the page, the recipe's and the column's invitations.
constexpr std::string_view kClosingNotes[] = {
    "send your letters", "letters may be edited", "materials provided by",
    "edit this page", "tried this recipe", "do you have an opinion on the issues",
    "if you would like to submit a response"};

// How the lines that sell a paywalled article open.
constexpr std::string_view kAccessStarts[] = {
    "access this article", "buy this article", "purchase this article", "rent this article",
    "become a member to read", "log in via an institution"};

// What a picture's caption ends with in brackets: its source.
constexpr std::string_view kCaptionSources[] = {
    "(photo:", "(photo by", "(photograph:", "(picture:", "(image:", "(credit:", "(pictured",
    "(file photo", "(photo courtesy", "(courtesy"};

constexpr std::string_view kThingsToFollow[] = {
    "twitter", "facebook", "instagram", "tiktok", "youtube", "linkedin", "whatsapp",
    "telegram", "threads", "bluesky", "mastodon", "@", " on x", "live", "latest",
    "coverage", "updates", "newsletter", "podcast"};

constexpr std::string_view kConsentMarks[] = {
    "legitimate interest", "access information on", "We value your privacy",
    "We care about your privacy",
    // a publisher's particulars under its pages
    "registered in England", "Registered in England", "Registered office", "registered office",
    "Editors' Code", "Registered charity", "registered charity"};

// Whether a label is two years and a dash between them, perhaps in
// brackets: a life's span set alone under an obituary's name.
bool IsLifeSpan(std::string_view label) {
  if (label.size() < 9 || label.size() > 16) return false;
  if (label.front() == '(' && label.back() == ')') label = label.substr(1, label.size() - 2);
  const auto year_at = [label](std::size_t at) {
    return at + 4 <= label.size() && std::all_of(label.begin() + at, label.begin() + at + 4, IsDigit);
  };
  if (!year_at(0) || !year_at(label.size() - 4)) return false;
  std::string_view between = label.substr(4, label.size() - 8);
  while (!between.empty() && between.front() == ' ') between.remove_prefix(1);
  while (!between.empty() && between.back() == ' ') between.remove_suffix(1);
  return between == "-" || between == "\xE2\x80\x93" || between == "\xE2\x80\x94";
}

// Whether a label is a row of tools between bars, each one of kTools, or a
// row of three or more short links (a menu, a page counter): prose sets
// bars between no three short phrases.
bool IsToolRow(std::string_view label) {
  if (label.size() > 100 || !Holds(label, "|")) return false;
  const bool menu = std::count(label.begin(), label.end(), '|') >= 2;
  for (std::size_t from = 0; from <= label.size();) {
    std::size_t end = label.find('|', from);
    if (end == std::string_view::npos) end = label.size();
    std::string_view part = label.substr(from, end - from);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    const bool short_part = part.size() <= 40 && std::count(part.begin(), part.end(), ' ') <= 3;
    if (!(menu ? short_part : IsOneOf(part, kTools))) return false;
    from = end + 1;
  }
  return true;
}

// Whether a label is one address alone ("https://doi.org/10.1000/x").
bool IsBareAddress(std::string_view label) {
  return (label.starts_with("https://") || label.starts_with("http://")) && !Holds(label, " ");
}

// Whether a label is a paper's history: when it was received and accepted.
bool IsPaperHistory(std::string_view label) {
  return label.starts_with("received") && Holds(label, "accepted") && label.size() <= 160;
}

// Whether a short label ends with a picture's source in brackets, which
// begins late in it ("The ferry at the pier. (Photo: Island News)").
bool EndsWithCaptionSource(std::string_view label) {
  if (label.empty() || label.back() != ')') return false;
  const std::size_t open = label.rfind('(');
  if (open == std::string_view::npos || label.size() - open > 60) return false;
  return OpensWithOneOf(label.substr(open), kCaptionSources);
}

// Whether a label is a thread's "asked"/"answered" line: the word, then a
// date ("asked jul 28, 2014 at 22:22 hamza y. 38.5k"), whatever follows.
bool IsThreadDate(std::string_view label) {
  constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
  for (std::string_view word : {std::string_view("asked "), std::string_view("answered ")}) {
    if (!label.starts_with(word)) continue;
    const std::string_view rest = label.substr(word.size());
    return (!rest.empty() && IsDigit(rest.front())) || OpensWithOneOf(rest, kMonths);
  }
  return false;
}

// Whether a label opens with a post's dated particulars and says nothing
// else: short, and no sentence in it.
bool IsParticularsLine(std::string_view label) {
  if (label.size() > 100 || !OpensWithOneOf(label, kParticulars)) return false;
  if (IsThreadDate(label)) return true;
  // A sentence opens with these words too ("Asked why, she laughed.").
  if (label.back() == '.' || Holds(label, ", and ") || Holds(label, "? ")) return false;
  return label.starts_with("key") || !Holds(label, ". ");
}

// Whether a label is an author's affiliation under a paper's title: its
// number, then the department or institute ("1 Department of Geography, …").
bool IsAffiliation(std::string_view label) {
  std::size_t i = 0;
  while (i < label.size() && i < 3 && IsDigit(label[i])) ++i;
  if (i == 0 || i >= label.size() || label[i] != ' ' || label.size() > 160) return false;
  constexpr std::string_view kBodies[] = {"department of", "institute", "school of",
                                          "faculty of", "university", "laboratory", "centre for",
                                          "center for", "college"};
  return OpensWithOneOf(label.substr(i + 1), kBodies) && !Holds(label, ". ") && label.back() != '.';
}

// Whether a line is made of stars and hashes alone: a rating ("★★★★☆"),
// a release's end mark ("###", "* * *"). Rules of dashes or underscores
// are left to the text: they part its sections.
bool IsStarsOrHashes(std::string_view label) {
  for (std::size_t i = 0; i < label.size();) {
    const char c = label[i];
    if (c == '#' || c == '*' || c == ' ') {
      ++i;
    } else if (label.substr(i, 2) == "\xE2\x98" && i + 2 < label.size()) {
      i += 3;  // U+2600-U+263F: stars and other signs
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsEditorialMark(std::string_view text) {
  if (text.size() < 3 || text.size() > 40 || text.front() != '[' || text.back() != ']') {
    return false;
  }
  // Marks made of several elements come with spaces between their texts.
  std::string_view inner = text.substr(1, text.size() - 2);
  while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
  while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
  // Compared in lower case, byte by byte: the marks are ASCII.
  for (std::string_view mark : kBracketMarks) {
    if (mark.size() != inner.size()) continue;
    std::size_t k = 0;
    while (k < mark.size() && mark[k] == (inner[k] | (inner[k] >= 'A' && inner[k] <= 'Z' ? 32 : 0))) ++k;
    if (k == mark.size()) return true;
  }
  return false;
}

bool IsMaintenanceNotice(std::string_view label) {
  return label.size() <= 600 && OpensWithOneOf(label, kNoticeOpenings) &&
         HoldsOneOf(label, kNoticeAsks);
}

bool IsPageKindBoxLabel(std::string_view label) {
  if (label.size() > 64 || label.empty()) return false;
  // A count in brackets says nothing more ("Guest book (12 entries)").
  if (label.back() == ')') {
    const std::size_t open = label.rfind(" (");
    if (open != std::string_view::npos) label = label.substr(0, open);
  }
  return IsOneOf(label, kBoxLabels);
}

bool IsPageKindLine(std::string_view label) {
  if (!label.empty() && label.size() <= 24 && IsStarsOrHashes(label)) return true;
  if (label.size() < 9 || label.size() > 200) return false;
  // Most lines are turned away by their first and last bytes before any
  // table is read: a sentence's full stop ends none of these.
  const char first = label.front();
  const char last = label.back();
  if (last == '.') {
    return ((first == 'a' || first == 'b' || first == 'p' || first == 'r' || first == 'l') &&
            OpensWithOneOf(label, kAccessStarts)) ||
           ((first == 't' || first == 'w') && IsMaintenanceNotice(label)) ||
           (first == 'a' && IsThreadDate(label)) ||
           ((first == 's' || first == 'l' || first == 'm' || first == 'e' || first == 'd' ||
             first == 'i') && OpensWithOneOf(label, kClosingNotes)) ||
           label.ends_with("the free encyclopedia.");
  }
  if ((first == 's' || first == 'l' || first == 'm' || first == 'e' || first == 't' ||
       first == 'd' || first == 'i') &&
      OpensWithOneOf(label, kClosingNotes)) {
    return true;
  }
  if (first == 'j' && label.starts_with("jump to ") && label.size() <= 48) return true;
  if (IsDigit(first) && IsAffiliation(label)) return true;
  if (first == 'f' && label.starts_with("from ") && label.size() <= 80 &&
      (label.ends_with("encyclopedia") || label.ends_with("encyclopaedia") ||
       label.ends_with("wiki"))) {
    return true;
  }
  if ((first == 'j' || first == 'b' || first == 'p') && IsOneOf(label, kLines)) return true;
  if ((first == 'k' || first == 'p' || first == 'r' || first == 'l' || first == 'c' ||
       first == 't' || first == 'n' || first == 'a' || first == 'e' || first == 's') &&
      IsParticularsLine(label)) {
    return true;
  }
  if (first == 'r' && IsPaperHistory(label)) return true;
  if (first == 'h' && IsBareAddress(label)) return true;
  if ((IsDigit(first) || first == '(') && IsLifeSpan(label)) return true;
  if (last == ')') return EndsWithCaptionSource(label);
  if (last == 'a' && label.ends_with("the free encyclopedia")) return true;
  return label.size() <= 100 && IsToolRow(label);
}

std::span<const std::string_view> SiteNoticeMarks() { return kConsentMarks; }

bool NamesSomethingToFollow(std::string_view label) {
  return HoldsOneOf(label, kThingsToFollow);
}

}  // namespace quillet::documents
