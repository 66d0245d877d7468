// Lines left standing by a template; see leftover_lines.h.

#include "documents/leftover_lines.h"

#include <algorithm>
#include <string>

#include "codec/ascii.h"

namespace quillet::documents {

namespace {

// Each table is one string of entries between bars, read in order.
template <typename Visit>
bool AnyListed(std::string_view list, Visit visit) {
  for (std::size_t from = 1; from < list.size();) {
    const std::size_t bar = list.find('|', from);
    if (visit(list.substr(from, bar - from))) return true;
    from = bar + 1;
  }
  return false;
}

bool OpensWithAny(std::string_view lower, std::string_view list) {
  return AnyListed(list, [lower](std::string_view e) { return lower.starts_with(e); });
}

bool HoldsAny(std::string_view lower, std::string_view list) {
  return AnyListed(list, [lower](std::string_view e) { return lower.find(e) != lower.npos; });
}

// A rule drawn with characters: underscores, dashes, equals signs, stars.
bool IsDrawnRule(std::string_view text) {
  if (text.size() < 3) return false;
  for (char c : text) {
    if (c != '_' && c != '-' && c != '=' && c != '*' && c != '~' && c != ' ') return false;
  }
  return true;
}

// Labels that stood over a list of links to other stories, and that end
// in a colon with nothing after it once the list is gone.
constexpr std::string_view kListLabels =
    "|more on |more about |more from |read more|related|see also|also read|"
    "further reading|recommended|";

// Labels of an embedded gallery, slideshow or video, before its title.
constexpr std::string_view kMediaLabels =
    "|gallery:|photo gallery:|photos:|slideshow:|in pictures:|video:|watch:|";

constexpr std::string_view kMonths = "|jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec|";

constexpr std::string_view kWeekdays =
    "|monday|tuesday|wednesday|thursday|friday|saturday|sunday|";

// What a call for readers' stories says, after its question.
constexpr std::string_view kReadersCall =
    "|want to hear from you|love to hear from you|like to hear from you|"
    "get in touch with us|share your story|share your experience|tell us your story|";

// The fields of a recipe's card around its ingredients and steps: what it
// is ("Course: Dessert"), how long it takes, its nutrition panel, and the
// card's buttons and prompts.
constexpr std::string_view kRecipeFields =
    "|course:|cuisine:|keyword:|keywords:|servings:|yield:|calories:|prep time:|"
    "cook time:|total time:|author:|nutrition facts|amount per serving|% daily value|"
    "* percent daily values|percent daily values|rate this recipe|print recipe|"
    "tried this recipe|did you make this recipe|";

constexpr std::string_view kQuestionOpenings =
    "|are you |do you |have you |did you |were you |is your |has your |";

}  // namespace

bool MayBeReadersCall(std::string_view opening) {
  char buffer[16];
  const std::size_t n = std::min(opening.size(), sizeof buffer);
  for (std::size_t i = 0; i < n; ++i) buffer[i] = AsciiLower(opening[i]);
  return OpensWithAny(std::string_view(buffer, n), kQuestionOpenings);
}

bool IsLeftoverLine(std::string_view text, const LinePlace& place) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty() || text.size() > 400) return false;
  if (IsDrawnRule(text)) return true;
  // Every line of an article comes here: its openings are read in a
  // lowered copy of its first bytes, the whole line only for a question.
  char buffer[48];
  const std::size_t n = std::min(text.size(), sizeof buffer);
  for (std::size_t i = 0; i < n; ++i) buffer[i] = AsciiLower(text[i]);
  const std::string_view opening(buffer, n);
  // A question to readers, then the newsroom's wish for their stories.
  if (OpensWithAny(opening, kQuestionOpenings)) {
    const std::string lower = AsciiLower(text);
    return lower.find('?') != lower.npos && HoldsAny(lower, kReadersCall);
  }
  if (text.size() > 120) return false;
  if (text.back() == ':' && text.size() <= 48 && place.link_share < 0.5f &&
      OpensWithAny(opening, kListLabels)) {
    return true;
  }
  if (OpensWithAny(opening, kRecipeFields)) return true;
  if (OpensWithAny(opening, kMediaLabels) && text.back() != '.' && text.back() != '?') {
    return true;
  }
  // A date with a weekday as a blog's heading, or a date and "report":
  // the rest a dateline as IsBoilerplateLine reads one.
  LinePlace line = place;
  line.heading = false;
  if (place.heading && OpensWithAny(opening, kWeekdays)) return IsBoilerplateLine(text, line);
  const bool dated = (text[0] >= '0' && text[0] <= '9') || OpensWithAny(opening, kMonths);
  if (dated && text.size() > 8 && text.size() <= 40 &&
      AsciiLower(text.substr(text.size() - 7)) == " report") {
    return IsBoilerplateLine(text.substr(0, text.size() - 7), line);
  }
  return false;
}

}  // namespace quillet::documents
