// Telling the lines about an article from the article's own, by their
// words: what a byline, a dateline, a share bar, a newsletter's insert or an
// author's bio is made of, in the words templates use for them. Each line
// is lowered and split into words once; tables are searched linearly (they
// are short). Nothing here knows a site.

#include "documents/boilerplate_lines.h"

#include <algorithm>
#include <string>
#include <vector>

#include "codec/ascii.h"
#include "documents/line_edges.h"
#include "documents/word_filter.h"

namespace quillet::documents {

namespace {

using Words = std::vector<std::string_view>;

// The tables below are lists in one string, each entry between two bars
// ("|jan|feb|"): the module that runs these rules in the browser is
// downloaded, and a list of views costs more bytes than its text.
template <typename Visit>
bool AnyListed(std::string_view list, Visit visit) {
  for (std::size_t from = 1; from < list.size();) {
    const std::size_t bar = list.find('|', from);
    if (visit(list.substr(from, bar - from))) return true;
    from = bar + 1;
  }
  return false;
}

bool Among(std::string_view word, std::string_view list) {
  if (!FilterOfList(list, '|').MayBe(word)) return false;
  return AnyListed(list, [word](std::string_view entry) { return entry == word; });
}

bool StartsWithAny(std::string_view text, std::string_view list) {
  if (!FilterOfList(list, '|').MayOpen(text)) return false;
  return AnyListed(list, [text](std::string_view entry) { return text.starts_with(entry); });
}

bool Has(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The words of a lowered line: runs of letters, digits and any non-ASCII
// byte (so that a word of another script is one word and matches nothing
// below); dots vanish first, so that "a.m." is "am" and "1.2k" one word.
Words SplitWords(std::string_view lower, std::string& storage) {
  storage.clear();
  for (char c : lower) {
    if (c != '.') storage += c;
  }
  Words words;
  std::size_t start = std::string::npos;
  for (std::size_t i = 0; i <= storage.size(); ++i) {
    const bool word_char = i < storage.size() &&
                           (IsAsciiLetter(storage[i]) || IsDigit(storage[i]) ||
                            static_cast<unsigned char>(storage[i]) >= 0x80);
    if (word_char && start == std::string::npos) start = i;
    if (!word_char && start != std::string::npos) {
      words.push_back(std::string_view(storage).substr(start, i - start));
      start = std::string::npos;
    }
  }
  return words;
}

// A count or a figure: digits, perhaps an ordinal's or a thousand's
// ending ("16th", "12k").
bool IsNumber(std::string_view w) {
  std::size_t digits = 0;
  while (digits < w.size() && IsDigit(w[digits])) ++digits;
  if (digits == 0) return false;
  const std::string_view rest = w.substr(digits);
  return rest.empty() || rest == "st" || rest == "nd" || rest == "rd" || rest == "th" ||
         rest == "k" || rest == "m";
}

// Words a dateline is made of besides figures: months, weekdays, the
// marks of the hour and of time zones, the units of "3 hours ago", and the
// labels before them.
constexpr std::string_view kCalendar =
    "|jan|january|feb|february|mar|march|apr|april|may|jun|june|"
    "jul|july|aug|august|sep|sept|september|oct|october|nov|"
    "november|dec|december|mon|monday|tue|tues|tuesday|wed|"
    "wednesday|thu|thur|thurs|thursday|fri|friday|sat|saturday|sun|"
    "sunday|yesterday|today|ago|";
constexpr std::string_view kClock =
    "|am|pm|et|est|edt|ct|cst|cdt|mt|mst|mdt|pt|pst|pdt|"
    "gmt|utc|bst|cet|cest|ist|aest|aedt|hkt|sgt|jst|min|"
    "mins|minute|minutes|hr|hrs|hour|hours|h|day|days|week|"
    "weeks|month|months|year|years|s|sec|secs|second|seconds|"
    "just|now|at|on|of|and|the|updated|update|published|posted|"
    "modified|last|first|originally|date|time|read|reading|";

// A time with its mark of the hour written on: "35am" of "7:35AM".
bool IsGluedTime(std::string_view w) {
  if (!(w.ends_with("am") || w.ends_with("pm"))) return false;
  w.remove_suffix(2);
  return !w.empty() && w.size() <= 4 && std::all_of(w.begin(), w.end(), IsDigit);
}

// Whether a line is only a date, a time or how long ago: "Updated 3 hours
// ago", "Published November 10, 2026, 2:02 p.m. ET", "Mon, November 16,
// 2026 at 9:12 AM". A figure and a calendar's word or a clock's mark.
bool IsDateline(const Words& words, std::string_view lower) {
  if (lower.size() > 100 || words.empty()) return false;
  bool number = false;
  bool calendar = false;
  bool clock = false;
  for (std::string_view w : words) {
    if (IsNumber(w)) {
      number = true;
    } else if (IsGluedTime(w)) {
      number = clock = true;
    } else if (Among(w, kCalendar)) {
      calendar = true;
    } else if (Among(w, kClock)) {
      clock = clock || w == "am" || w == "pm";
    } else {
      return false;
    }
  }
  const bool relative = Has(lower, "ago") || Has(lower, "yesterday") || Has(lower, "today") ||
                        Has(lower, "just now");
  return (number && (calendar || clock || Has(lower, ":"))) || relative;
}

// Words of a line of counts: "248 shares", "21 Comments / 21 New",
// "Comments (34)".
constexpr std::string_view kCountWords =
    "|share|shares|comment|comments|like|likes|view|views|reply|"
    "replies|reaction|reactions|response|responses|vote|votes|new|"
    "reads|shared|times|";

bool IsCountLine(const Words& words) {
  if (words.empty() || words.size() > 8) return false;
  bool number = false;
  bool counted = false;
  for (std::string_view w : words) {
    if (IsNumber(w)) {
      number = true;
    } else if (Among(w, kCountWords)) {
      counted = true;
    } else {
      return false;
    }
  }
  return number && counted;
}

// A line of links to a story's pages: "Pages: 1 2 3 4", "Page 2 of 5",
// "1 2 3 Next". Figures, and a word that names pages or turns them.
bool IsPagination(const Words& words) {
  if (words.size() < 3 || words.size() > 16) return false;
  int figures = 0;
  bool paging = false;
  for (std::string_view w : words) {
    if (IsNumber(w)) {
      ++figures;
    } else if (w == "page" || w == "pages" || w == "next" || w == "previous" || w == "prev") {
      paging = true;
    } else if (w != "of") {
      return false;
    }
  }
  return paging && figures >= 2;
}

// A bar of social networks and sharing: "Facebook Twitter Email", "Share
// on X", "Copy link". Two networks at least, or sharing and one.
constexpr std::string_view kNetworks =
    "|facebook|twitter|x|email|mail|whatsapp|linkedin|reddit|pinterest|"
    "messenger|telegram|flipboard|tumblr|sms|threads|bluesky|instagram|"
    "youtube|tiktok|mastodon|pocket|print|copy|link|copied|save|"
    "gift|comments|comment|";
constexpr std::string_view kSharingWords =
    "|share|sharing|on|via|to|this|article|story|post|page|the|"
    "us|follow|with|friends|a|friend|send|tweet|pin|it|e|";

bool IsShareBar(const Words& words) {
  if (words.size() < 2 || words.size() > 16) return false;
  int networks = 0;
  bool sharing = false;
  for (std::string_view w : words) {
    if (Among(w, kNetworks)) {
      ++networks;
    } else if (Among(w, kSharingWords)) {
      sharing = sharing || w == "share" || w == "sharing" || w == "follow" || w == "tweet";
    } else {
      return false;
    }
  }
  return networks >= 2 || (networks >= 1 && sharing);
}

// Words that name a newsroom's jobs, in bylines and in bios.
constexpr std::string_view kJobs =
    "|reporter|reporters|correspondent|correspondents|writer|writers|editor|"
    "editors|journalist|journalists|columnist|contributor|producer|"
    "photographer|critic|anchor|bureau|staff|freelance|contributing|";
// Words a byline may hold in lower case between the names and titles.
constexpr std::string_view kBylineGlue =
    "|by|and|of|the|at|for|in|on|a|an|with|min|read|am|"
    "pm|ago|hours|hour|minutes|updated|published|";

// Whether a line is a byline with a job title: "By Jane Doe, Senior
// Correspondent", "Tom Becker · Senior Autos Reporter · Mon, Nov 16", "By
// ROBERT MILLS Associated Writer". Names and titles are capitalised; the
// line is no sentence.
bool IsBylineWithTitle(const Words& words, std::string_view text, std::string_view lower) {
  // Two writers with their titles make a longer line.
  if (text.size() > 200 || words.size() < 2 || words.size() > 28) return false;
  if (text.back() == '.' || Has(text, "? ") || Has(text, "! ") || Has(text, "\"")) return false;
  // Wire stories end on who reported and edited them: the story's own
  // closing line, which readers keep.
  if (Has(lower, "reporting by") || Has(lower, "editing by") || Has(lower, "contributed")) {
    return false;
  }
  bool job = false;
  for (std::string_view w : words) job = job || Among(w, kJobs);
  if (!job) return false;
  // Capitals are read from the text as written, word by word.
  std::size_t capitalised = 0;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (!IsAsciiLetter(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    // A name's letters beyond ASCII ("Guillén") are of its word.
    while (end < text.size() && (IsAsciiLetter(text[end]) || text[end] == '\'' ||
                                 static_cast<unsigned char>(text[end]) >= 0x80)) {
      ++end;
    }
    const std::string word = AsciiLower(text.substr(i, end - i));
    ++letters;
    if ((text[i] >= 'A' && text[i] <= 'Z') || Among(word, kJobs) || Among(word, kBylineGlue) ||
        Among(std::string_view(word), kCalendar)) {
      ++capitalised;
    }
    i = end;
  }
  // "by" opens the line, or a capitalised name does.
  const bool opens = lower.starts_with("by ") || (text[0] >= 'A' && text[0] <= 'Z') ||
                     IsDigit(text[0]);
  return opens && letters >= 2 && capitalised == letters;
}

// How the lines that credit the people behind a story open.
constexpr std::string_view kCreditOpenings =
    "|words by |words: |text by |story by |photography by |photographs by |"
    "interview by |illustrations by |illustration by |video by |graphics by |"
    "reported by |compiled by |published by |edited by |";

// Whether a short line credits its people: "Words by James Hale |
// Photography by Ana Silva".
bool IsCreditLine(std::string_view text, std::string_view lower) {
  return text.size() <= 140 && text.back() != '.' && StartsWithAny(lower, kCreditOpenings);
}

// How the lines that ask readers for something open: to sign up, to
// follow, to click, to download.
constexpr std::string_view kPromptOpenings =
    "|get our |get the latest|sign up for|sign up to|subscribe to|subscribe for|"
    "to subscribe|click here for|click here to read|click here to subscribe|"
    "click here to sign|click here to get|click here to learn|click here to download|"
    "download our|download the|want more|like what you|enjoyed this|join our|"
    "become a member|become a subscriber|already a subscriber|"
    "already have an account|create a free account|have a news tip|got a news tip|"
    "got a tip|have a tip|send us your|support our journalism|support independent|"
    "read our |listen to this article|listen to the article|this article is free|"
    "follow us|follow @|";
// How a paywall's and an app's notes open, where a story stops or ends:
// sentences, unlike most prompts, so looked for in running text too.
constexpr std::string_view kPaywallOpenings =
    "|to view the full story|to read the full story|to read the full article|"
    "to continue reading|subscribe now|subscribe today|first-time subscribers|"
    "if you're seeing this message|if you\xE2\x80\x99re seeing this message|"
    "for the latest stories|for the latest news|for the latest updates|";
constexpr std::string_view kNetworkMentions =
    "| on twitter| on x| on facebook| on instagram| on linkedin| on threads|"
    " on bluesky| on mastodon| on tiktok| on youtube| on x.|";

// Whether a line asks to follow someone on a network: "Follow Leo Park
// on Twitter", "Follow us on X"; not "Follow these steps shared on
// Twitter". Those followed are a pronoun, a handle or capitalised names.
bool IsFollowPrompt(std::string_view text, std::string_view lower) {
  std::size_t at = 0;
  if (lower.starts_with("follow ")) {
    at = 7;
  } else if (lower.starts_with("you can follow ")) {
    at = 15;
  } else {
    return false;
  }
  if (lower.substr(at).starts_with("@")) return true;
  std::size_t on = std::string_view::npos;
  AnyListed(kNetworkMentions, [&](std::string_view mention) {
    on = std::min(on, lower.find(mention, at));
    return false;
  });
  if (on == std::string_view::npos || on - at > 48) return false;
  const std::string_view who = lower.substr(at, on - at);
  if (who == "us" || who == "me" || who == "him" || who == "her" || who == "them") return true;
  for (std::size_t i = at; i < on; ++i) {
    if ((i == at || text[i - 1] == ' ') && !(text[i] >= 'A' && text[i] <= 'Z')) return false;
  }
  return true;
}

// Whether a short line is a prompt: to sign up for a newsletter, to
// follow someone on a network, to click or download.
bool IsPrompt(std::string_view text, std::string_view lower) {
  if (lower.size() > 240) return false;
  if (StartsWithAny(lower, kPromptOpenings) || StartsWithAny(lower, kPaywallOpenings)) return true;
  if (Has(lower, "newsletter") &&
      (Has(lower, "sign up") || Has(lower, "subscribe") || Has(lower, "inbox") ||
       Has(lower, "delivered"))) {
    return true;
  }
  if ((Has(lower, "in your inbox") || Has(lower, "to your inbox")) &&
      (lower.starts_with("get ") || Has(lower, "headlines") || Has(lower, "delivered") ||
       Has(lower, "sign up") || Has(lower, "subscribe"))) {
    return true;
  }
  return IsFollowPrompt(text, lower);
}

// How the notes that a story was first published elsewhere open.
constexpr std::string_view kSyndicationOpenings =
    "|this article originally|this story originally|this piece originally|"
    "this post originally|this article was originally|this story was originally|"
    "this piece was originally|this post was originally|this article first|"
    "this story first|this article appeared|this story appeared|originally published|"
    "a version of this article|a version of this story|this article is republished|"
    "this story is republished|this article was republished|republished with permission|"
    "this article was produced|this story was produced|this story is published in|"
    "this article is published in|";

bool IsSyndicationNote(std::string_view lower) {
  const std::size_t at = lower.find_first_not_of("*([ ");
  return lower.size() <= 300 && at != std::string_view::npos &&
         StartsWithAny(lower.substr(at), kSyndicationOpenings);
}

// Labels of a line that points to another article: "See also: …",
// "Don't miss: …". Compared in lower case, before the colon.
constexpr std::string_view kTeaserLabels =
    "|see also|also see|don't miss|don\xE2\x80\x99t miss|must read|"
    "related story|related article|related coverage|more coverage|recommended|"
    "read|watch|listen|more|top stories|trending|also on|related|"
    "read more|also read|read also|read next|more from|related link|"
    "related links|recommended reading|latest|popular|editor's pick|"
    "editor\xE2\x80\x99s pick|explore more|keep reading|continue reading|"
    "further reading|";

// Whether a line is a label and a colon before links that make most of
// it: a teaser of other articles set between paragraphs.
bool IsTeaserLine(std::string_view lower, float link_share) {
  if (lower.size() > 300 || link_share < 0.5f) return false;
  const std::size_t colon = lower.find(':');
  if (colon == std::string_view::npos || colon > 40) return false;
  std::string_view label = lower.substr(0, colon);
  while (!label.empty() && (label.back() == ' ' || label.back() == '*')) label.remove_suffix(1);
  while (!label.empty() && (label.front() == ' ' || label.front() == '*')) label.remove_prefix(1);
  return Among(label, kTeaserLabels);
}

// Lines that are a template's furniture wherever they stand, compared
// whole, in lower case, without a closing colon.
constexpr std::string_view kFurniture =
    "|advertisement - scroll to continue|article continues after advertisement|"
    "article continues below advertisement|story continues below|"
    "story continues after advertisement|continue reading below advertisement|"
    "content continues below|ad|ads|skip advertisement|sponsored content|"
    "paid content|promoted content|share this|like this|copy link copied|"
    "link copied|link copied!|view comments|show comments|hide comments|"
    "comments|join the conversation|comments are closed|add a comment|"
    "post a comment|add comment|save article|save story|gift this article|"
    "gift article|share full article|see more|show more|load more|view more|"
    "next article|previous article|next story|previous story|next post|"
    "previous post|go to comments|jump to comments|log in to comment|"
    "sign in to comment|view gallery|watch video|play video|toggle caption|"
    "hide caption|enlarge this image|expand|more on this|related topics|"
    "share via|share on|follow us|listen|listen to this story|"
    "listen to this article|subscribe|sign up|newsletter|"
    "sign up for our newsletter|subscribe to our newsletter|";

// How the lines that give a story's tags and topics open.
constexpr std::string_view kTagOpenings =
    "|tagged |tagged:|topics:|topic:|keywords:|more about:|related topics:|"
    "more on:|tags |labels:|see more on|";

// Whether a short paragraph, among the last of an article, is its
// author's bio: a name, then "is a" (or "covers", "writes"), and a
// newsroom's job or the author's books, or a handle to follow.
bool IsAuthorBio(std::string_view text, std::string_view lower, const LinePlace& place) {
  if (text.size() > 500 || text.size() < 20 || !(text[0] >= 'A' && text[0] <= 'Z')) {
    return false;
  }
  if (!place.paragraph) return false;
  const bool follow = Has(lower, "follow him") || Has(lower, "follow her") ||
                      Has(lower, "follow them") || Has(lower, "on twitter @") ||
                      Has(lower, "on x @") || Has(lower, "email him at") ||
                      Has(lower, "email her at");
  if (!place.near_end && !follow) return false;
  // The name: up to four capitalised words (or initials) before the verb.
  std::size_t i = 0;
  int names = 0;
  while (i < text.size() && names < 5) {
    if (!(text[i] >= 'A' && text[i] <= 'Z')) break;
    // Templates that set the name as a link capitalise the verb after it
    // ("Jane Doe Is a senior reporter").
    if (text.substr(i).starts_with("Is ") || text.substr(i).starts_with("Was ")) break;
    while (i < text.size() && text[i] != ' ') ++i;
    ++names;
    if (i < text.size()) ++i;
  }
  if (names == 0 || names > 4) return false;
  const std::string_view rest = lower.substr(std::min(i, lower.size()));
  constexpr std::string_view kVerbs =
    "|is a |is an |is the |was a |covers |writes |has written |has been |"
    "reports |";
  if (!StartsWithAny(rest, kVerbs)) return false;
  const std::string_view head = rest.substr(0, 160);
  std::string storage;
  for (std::string_view w : SplitWords(head, storage)) {
    if (Among(w, kJobs)) return true;
  }
  return Has(head, "author of") || follow;
}

// Letters and digits of a line, lowered: how a headline is matched to the
// page's title whatever their marks and spaces.
std::string FoldedLine(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (IsAsciiLetter(c) || IsDigit(c) || static_cast<unsigned char>(c) >= 0x80) {
      out += AsciiLower(c);
    }
  }
  return out;
}

// A kicker: a few words, no sentence's marks.
bool IsKicker(std::string_view line) {
  if (line.empty() || line.size() > 40 || line.find_first_of(".,;?!") != std::string_view::npos) {
    return false;
  }
  return std::count(line.begin(), line.end(), ' ') < 4;
}

}  // namespace

std::string WithoutKickers(const std::string& text, std::string_view title) {
  const std::string folded_title = FoldedLine(title);
  if (folded_title.size() < 8) return text;
  std::size_t from = 0;
  for (int line = 0; line < 4 && from < text.size(); ++line) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string_view current = std::string_view(text).substr(from, end - from);
    if (line > 0 && FoldedLine(current) == folded_title) return text.substr(from);
    if (!IsKicker(current)) return text;
    from = end + 1;
  }
  return text;
}

namespace {

// A summary's words without its label ("摘要：", "【摘要】", "Summary:") and closing
// ellipsis, folded as FoldedLine does; marked tells whether it had either.
std::string FoldedSummary(std::string_view line, bool* marked) {
  *marked = false;
  for (std::string_view colon : {"\xEF\xBC\x9A", ":", "\xE3\x80\x91"}) {  // ：, :, 】
    const std::size_t at = line.find(colon);
    if (at != std::string_view::npos && at <= 18) {
      line.remove_prefix(at + colon.size());
      *marked = true;
      break;
    }
  }
  for (std::string_view end : {"\xE2\x80\xA6", "...", " "}) {
    while (line.ends_with(end)) {
      line.remove_suffix(end.size());
      *marked = *marked || end != " ";
    }
  }
  return FoldedLine(line);
}

}  // namespace

std::string WithoutRepeatedLead(const std::string& text) {
  constexpr std::size_t kLines = 5;
  std::size_t starts[kLines + 1];
  std::size_t lines = 0;
  for (std::size_t from = 0; lines < kLines && from < text.size(); ++lines) {
    starts[lines] = from;
    const std::size_t end = text.find('\n', from);
    from = end == std::string::npos ? text.size() : end + 1;
    starts[lines + 1] = from;
  }
  const auto line_at = [&](std::size_t i) {
    std::string_view line = std::string_view(text).substr(starts[i], starts[i + 1] - starts[i]);
    if (line.ends_with("\n")) line.remove_suffix(1);
    return line;
  };
  for (std::size_t i = 0; i + 1 < lines; ++i) {
    bool marked = false;
    const std::string summary = FoldedSummary(line_at(i), &marked);
    if (summary.size() < 30) continue;
    for (std::size_t j = i + 1; j < lines && j <= i + 2; ++j) {
      // A paragraph set twice over, word for word, is the page's own
      // doing: only a summary by its marks, or one the body goes beyond.
      const std::string body = FoldedLine(line_at(j));
      if (body.starts_with(summary) && (marked || body.size() > summary.size())) {
        return text.substr(0, starts[i]) + text.substr(starts[i + 1]);
      }
    }
  }
  return text;
}

bool MayBeBoilerplateParagraph(std::string_view opening, bool holds_marks, bool sentences) {
  if (holds_marks) return true;
  const std::size_t at = opening.find_first_not_of(" \t\r\n*([");
  if (at == std::string_view::npos) return false;
  char buffer[48];
  const std::size_t n = std::min(opening.size() - at, sizeof buffer);
  for (std::size_t i = 0; i < n; ++i) buffer[i] = AsciiLower(opening[at + i]);
  const std::string_view lower(buffer, n);
  // Sentences of an article's kind: only a note of syndication opens so.
  if (sentences) {
    return lower.starts_with("this ") || lower.starts_with("a version") ||
           lower.starts_with("originally") || lower.starts_with("republished") ||
           StartsWithAny(lower, kPaywallOpenings);
  }
  return StartsWithAny(lower, kPromptOpenings) || StartsWithAny(lower, kSyndicationOpenings) ||
         StartsWithAny(lower, kCreditOpenings) || StartsWithAny(lower, kTagOpenings);
}

bool IsBoilerplateLine(std::string_view text, const LinePlace& place) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty() || text.size() > 500) return false;
  std::string lower = AsciiLower(text);
  if (IsAuthorBio(text, lower, place)) return true;
  // A story's last lines may sign it with its writer's name alone.
  if (place.near_end && IsSignOff(text)) return true;
  if (IsSyndicationNote(lower)) return true;
  if (text.size() > 300) return false;
  if (IsTeaserLine(lower, place.link_share)) return true;
  if (IsPrompt(text, lower) || IsCreditLine(text, lower)) return true;
  if (StartsWithAny(lower, kTagOpenings) && place.link_share >= 0.5f) return true;
  while (!lower.empty() && (lower.back() == ':' || lower.back() == ' ')) lower.pop_back();
  if (Among(std::string_view(lower), kFurniture)) return true;
  // Datelines, counts, share bars and bylines are short and no sentence:
  // running text is spared splitting into words.
  if (text.size() > 200 || (text.size() > 100 && text.back() == '.')) return false;
  std::string storage;
  const Words words = SplitWords(lower, storage);
  if (!place.cell && !place.heading && IsDateline(words, lower)) return true;
  if (!place.cell && (IsCountLine(words) || IsPagination(words))) return true;
  if (IsShareBar(words)) return true;
  // A heading of a few capitalised words may name a job ("Meet the
  // Reporter"); one that opens with "By" or a date is a byline.
  if (place.heading && !lower.starts_with("by ") && !IsDigit(text[0])) return false;
  return IsBylineWithTitle(words, text, lower);
}

}  // namespace quillet::documents
