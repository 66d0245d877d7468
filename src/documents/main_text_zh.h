// The main-text rules that read Chinese pages' own habits: the short lines
// Chinese sites set about an article (a line of its particulars, "来源：…
// 编辑：… 浏览次数：…", a picture's credit "记者 某某 摄", a prompt to scan
// a code or download the app, an original title), the labels of the boxes
// beside it (滚动快讯, 热点推荐, 相關新聞), a forum's reply by its floor
// number ("2#", "5楼"), contact lines that need a number to be a
// site's notice, an encyclopaedia's notices and edit buttons ("本词条…",
// "[编辑]") and the labels of a table of particulars ("索引号"). Tables of words and a few byte comparisons: each test is
// linear in the line it reads, and only short lines are read.

#ifndef QUILLET_DOCUMENTS_MAIN_TEXT_ZH_H_
#define QUILLET_DOCUMENTS_MAIN_TEXT_ZH_H_

#include <cstddef>
#include <string_view>

namespace quillet::documents::zh {

// Whether a short line (white space collapsed, ASCII in lower case, no
// closing colon) is what Chinese pages set about an article rather than a
// part of it: its particulars, a picture's credit or caption label, a
// prompt, a note on where it was first printed, a counter of pictures
// (never in a table's cell, where "23/16" is a figure).
bool IsFurnitureLine(std::string_view label, bool table_cell = false);

// Whether a box's label (as above) opens a box of other articles, news
// items or readers' comments on a Chinese page.
bool IsBoxLabel(std::string_view label);

// Whether a link's or a superscript's whole text (collapsed, ASCII in
// lower case) is a Chinese encyclopaedia's button to edit a section
// ("编辑", "[编辑]") or, set after Chinese text (after_han), a mark of a
// note ("[3]"): neither is read there. English pages' "[edit]" and "[3]"
// are left as readers copy them.
bool IsEditButtonOrNoteMark(std::string_view text, bool after_han);

// Whether a text ends as a sentence or a quotation does (。！？.!? or a
// closing quote or bracket).
bool EndsAsSentence(std::string_view text);

// Whether a table cell's text (as IsFurnitureLine reads it, a closing
// colon allowed) labels an article's particulars: its index number,
// issuing office, dates, source ("索引号", "发文机关：", "發布單位").
bool IsParticularsLabel(std::string_view label);

// Whether a short text is the floor number of a reply in a forum's thread
// ("2#", "#3", "5楼", "第12楼"): the first floor is the post itself.
bool IsReplyFloor(std::string_view text);

// Whether a paragraph's first limit bytes speak as a site's notice does:
// the site naming itself ("本网", "本站", "本網站", not the dateline "本网讯")
// and its rights or disclaimers (转载, 版权, 著作權, 法律责任) together; or
// open with a notice's label in traditional characters ("版權聲明").
bool SpeaksAsSiteNotice(std::string_view text, std::size_t limit);

// Whether a box's label names a site's notice or service box: its help,
// its frequent questions, its legal pages in traditional characters.
bool IsNoticeLabel(std::string_view label);

// Where, from a byte on, a page's title holds a separator Chinese sites
// set between the article's title and their name without spaces: "-" or
// "|" between two characters beyond ASCII ("标题-北川新闻"); npos when none.
std::size_t TitleSeparatorAt(std::string_view title, std::size_t from);

// Whether a notice's mark found in text is a contact line's label
// ("服务热线", "举报电话") that nothing like a number follows (after is the
// text after the mark): an article tells readers to call a hotline, a
// site's notice gives its number.
bool ContactMarkWithoutNumber(std::string_view mark, std::string_view after);

}  // namespace quillet::documents::zh

#endif  // QUILLET_DOCUMENTS_MAIN_TEXT_ZH_H_
