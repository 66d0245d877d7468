#include "documents/main_text_zh.h"

#include <algorithm>

#include "documents/word_filter.h"

namespace quillet::documents::zh {

namespace {

using std::string_view;

// Labels of an article's particulars as Chinese pages print them before
// a colon or a bar: its source, people, dates, counters and the size of
// its type ("来源：", "责任编辑：", "文｜", "浏览次数：", "字号："). A label is
// found by how the text before a separator ends, so "责任编辑" is "编辑".
constexpr char kFieldLabels[] =
    "微信号,公众号,来源,來源,作者,编辑,編輯,责编,美编,审核,審核,初审,复审,"
    "终审,校对,校對,记者,記者,通讯员,通訊員,摄影,攝影,摄像,文,"
    "图,圖,撰文,策划,策劃,监制,監製,统筹,出品,制作,设计,排版,"
    "主编,编审,供稿,稿源,出处,时间,時間,日期,浏览,瀏覽,阅读,"
    "閱讀,点击,點擊,点阅,點閱,次数,次數,浏览量,阅读量,阅读数,"
    "点击数,点击量,访问量,字体,字號,字号,发布者,发布人";

// The labels above that are enough alone to make a line of particulars
// when they open it ("来源：北川日报"); the rest open an event's details
// too ("时间：12月10日").
constexpr char kStrongFields[] =
    "微信号,公众号,来源,來源,作者,编辑,編輯,责任编辑,責任編輯,责编,审核,"
    "審核,校对,记者,記者,通讯员,摄影,攝影,摄像,文,图,圖,撰文,"
    "策划,监制,统筹,出品,供稿,稿源,出处,信息来源,稿件来源,"
    "发布时间,发布日期,發布時間,更新时间,更新時間,浏览次数,"
    "瀏覽次數,点击数,点击量,阅读量,阅读数,字号,字號,字体,"
    "发布者";

constexpr char kSeparators[] =
    "：,:,｜,|,丨,/,／";

// How lines open that ask readers for something, note where an article
// was first printed, or label a picture.
constexpr char kStarts[] =
    "楼主,上一篇,下一篇,上一条,下一条,上篇,下篇,前一篇,后一篇,扫码,扫一扫,扫描二维码,扫描下方,微信扫一扫,長按,"
    "长按识别,长按二维码,长按扫码,长按关注,点击上方,"
    "点击下方,点击关注,点击进入,点击查看,点击阅读,点击这里,"
    "点这里,戳这里,关注我们,关注公众号,欢迎关注,欢迎转发,"
    "欢迎分享,喜欢就,喜欢本文,觉得不错,觉得好看,点个,"
    "阅读原文,打开app,下载app,前往app,更多精彩,原标题,原題,"
    "本文转载自,转载自,本文来自,本文系,本文仅代表,本文为,"
    "本文由,声明：,声明:,風險提示,风险提示,特别声明,图｜,图|,"
    "图/,图：,图丨,图为,圖為,图片：,上图,下图,左图,右图,"
    "本期编辑,點我,按我,點此,点此,立即下载,立即下載,"
    "本词条,此词条,本条目,此条目,本條目,此條目,此段落需要,"
    "本段落需要,此章节需要,此章節需要";

// How bylines open that name their reporters without a colon ("本报记者
// 张三 通讯员 李四"), read only in a line of no clause, since articles
// open so too ("本报记者近日走访了…，").
constexpr char kBylineStarts[] =
    "本报记者,本報記者,新华社记者,特约记者,特约撰稿,实习生,通讯员,本刊记者,文/,文／";

// Words of short prompts wherever they stand, in lines that are no
// sentence: to scan a code, download an app, follow an account; and the
// disclaimers set under an opinion or a market report.
constexpr char kPromptWords[] =
    "扫码,二维码,下载客户端,下载app,打开app,下載app,下載客戶端,"
    "開啟app,訂閱電子報,關注我們,关注我们,点个在看,点亮在看,"
    "仅代表作者,不代表本,不构成投资建议,风险自负,风险自担,"
    "仅供参考,“在看”";

// How a picture's credit ends: the photographer's "摄", the agency's or
// the reader's picture.
constexpr char kCreditEnds[] =
    "摄,攝,供图,供圖,资料图,资料图片,资料照,資料照,资料照片,"
    "网络图片,图源网络,图片来源网络,来源网络,视频截图,"
    "视频截屏,供稿";

// Words whose run alone makes a line of buttons: print, close, share,
// the size of the type, the pages before and after.
constexpr char kButtonWords[] =
    "阅读,转载,点赞,赞,回复,引用,顶,踩,在看,浏览,打印本页,打印此文,打印文章,打印,关闭窗口,关闭本页,关闭,"
    "返回顶部,返回列表,返回,收藏本文,收藏,分享到,分享至,分享,讨论,討論,播报,"
    "我要纠错,纠错,举报,我要评论,评论,字号,字体,放大,缩小,"
    "默认,大,中,小,上一篇,下一篇,上一页,下一页,首页,尾页,"
    "上一张,下一张,复制链接,朋友圈,微信,微博,qq空间,qq,列印,"
    "關閉,回到頂部,分享至";

// What a run of buttons puts between them.
constexpr char kButtonGlue[] =
    "【,】,[,],〔,〕,(,),（,）, ,|,｜,：,:,/,·,丨,0,1,2,3,4,5,6,7,8,9,第,页,頁,共";

// Labels of the boxes beside an article: news tickers, other articles,
// readers' comments, in simplified and traditional characters.
constexpr char kBoxLabels[] =
    "滚动快讯,快讯,最新快讯,实时快讯,7×24小时快讯,"
    "7x24小时快讯,滚动新闻,即时新闻,即時新聞,最新新闻,"
    "最新消息,最新文章,最新资讯,今日热点,今日熱點,热点,热门,"
    "熱門,热点推荐,热门资讯,热门排行,阅读排行,点击排行,"
    "24小时热文,本周热门,更多新闻,更多阅读,更多图集,更多视频,"
    "相关视频,相关图集,相关链接,相关专题,相关问题,相关搜索,"
    "相关话题,相關新聞,相關閱讀,相關文章,延伸閱讀,熱門新聞,"
    "熱門文章,推薦閱讀,猜你喜歡,看更多,往期回顾,往期推荐,"
    "往期精彩,精选推荐,本版新闻,本版其他新闻,同类文章,"
    "推荐文章,推荐视频,网友留言,發表評論,发表评论,我要评论,"
    "全部评论,精彩评论,读者评论,用户评论,网友热议,網友評論,"
    "熱門評論,最新評論,評論,留言,喜欢此内容的人还喜欢,"
    "你可能感兴趣,您可能感兴趣,您可能感兴趣的文章,"
    "大家还在看,热门标签,更多评论,热门科普,热门问答,"
    "热门视频,热门图集,参考资料,參考資料,参考文献,參考文獻,"
    "参考来源,外部链接,外部連結";

// Labels of a table of an article's particulars, set before it on
// government sites (索引号, 发文机关, 成文日期) and news sites (發布單位).
constexpr char kParticularsLabels[] =
    "索引号,索引號,主题分类,主題分類,发文机关,發文機關,发布机构,發布機構,"
    "发布机关,發布機關,成文日期,发文日期,发布日期,發布日期,公开日期,"
    "公開日期,发文字号,發文字號,文号,文號,发布单位,發布單位,来源,來源,"
    "信息来源,資料來源,发布时间,發布時間,更新日期,更新時間,"
    "主题词,主題詞,有效性,体裁分类,公开方式,公开范围";

// An encyclopaedia's buttons to edit a section, set beside its heading.
constexpr char kEditButtons[] =
    "编辑,編輯,编辑本段,[编辑],[編輯],[ 编辑 ],修改";

// Contact lines' labels in a site's notices, which an article names too.
constexpr char kContactMarks[] =
    "客服热线,客服电话,服务热线,举报电话,举报邮箱";

// How a site names itself in its notices, and what its notices speak of.
constexpr char kSiteSelf[] =
    "本网,本網,本站,本网站,本網站,本平台,本公司";
constexpr char kRightsWords[] =
    "转载,轉載,版权,版權,著作权,著作權,授权,授權,侵权,侵權,"
    "法律责任,法律責任,免责,免責,不代表,不负,不負,不承担,"
    "不承擔";

// Labels of notices in traditional characters, and of service boxes.
constexpr char kNoticeOpenings[] =
    "版權聲明,免責聲明,法律聲明,版權所有";
constexpr char kNoticeLabels[] =
    "版權聲明,免責聲明,法律聲明,網站聲明,聯絡我們,關於我們,"
    "私隱政策,隱私權政策,隱私政策,使用條款,服務條款,"
    "常见问题,常見問題,在线客服,在線客服,帮助中心,幫助中心,"
    "客户服务,客戶服務,服务指南,隐私声明,版权及免责声明,"
    "网站声明,使用协议,用户协议";

// How a text is compared with the words of a list.
enum class Match { kWhole, kStart, kEnd, kWithin };

// The first word of a list (words between commas: the tables above, kept
// as one string each for the browser module's size) that text matches as
// asked, or "" when none does.
string_view FirstMatch(string_view list, string_view text, Match how) {
  // Most lines match no word, which the filter tells from a byte or three.
  const WordFilter& filter = FilterOfList(list, ',');
  const bool may = how == Match::kWhole   ? filter.MayBe(text)
                   : how == Match::kStart ? filter.MayOpen(text)
                   : how == Match::kEnd   ? filter.MayEnd(text)
                                          : filter.MayHold(text);
  if (!may) return {};
  for (std::size_t from = 0, to = 0; from < list.size(); from = to + 1) {
    for (to = from; to < list.size() && list[to] != ',';) ++to;
    const string_view w = list.substr(from, to - from);
    // The first and last bytes are compared before the whole: most words
    // differ there, and a call to compare costs more than the comparison.
    const std::size_t n = w.size();
    const bool hit =
        how == Match::kWhole   ? text == w
        : how == Match::kStart ? text.size() >= n && text[0] == w[0] && text[n - 1] == w[n - 1] &&
                                     text.starts_with(w)
        : how == Match::kEnd   ? text.size() >= n && text[text.size() - 1] == w[n - 1] &&
                                   text[text.size() - n] == w[0] && text.ends_with(w)
                               : text.find(w) != string_view::npos;
    if (hit) return w;
  }
  return {};
}

// Whether s is one of a list's words, none of which is longer than 48
// bytes: most texts asked about are paragraphs, passed by at once.
bool Among(string_view list, string_view s) {
  return s.size() <= 48 && !FirstMatch(list, s, Match::kWhole).empty();
}

bool StartsWithAny(string_view s, string_view list) {
  return !FirstMatch(list, s, Match::kStart).empty();
}

// The line without the brackets and spaces that wrap it ("【编辑：刘一】",
// "（本文仅代表作者个人观点）").
string_view Unwrapped(string_view s) {
  for (bool again = true; again;) {
    const string_view open = FirstMatch("【,（,(,[,〔, ", s, Match::kStart);
    const string_view close = FirstMatch("】,）,),],〕, ", s.substr(open.size()), Match::kEnd);
    s = s.substr(open.size(), s.size() - open.size() - close.size());
    again = !open.empty() || !close.empty();
  }
  return s;
}

// The field label that text before a separator ends with, or "". A label
// of one character stands alone ("文｜", never "译文：").
string_view FieldLabelBefore(string_view before) {
  const string_view l = FirstMatch(kFieldLabels, before, Match::kEnd);
  const string_view rest = before.substr(0, before.size() - l.size());
  if (l.size() > 3 || rest.empty() || !FirstMatch(" ,】,|,｜", rest, Match::kEnd).empty()) return l;
  return {};
}

// Whether a line is its article's particulars: one of the strong labels
// opening it, or two labels, not both of the date and time (an event's
// details, "日期：… 时间：…"), each before a separator.
bool IsParticulars(string_view s) {
  int fields = 0;
  int dates = 0;
  for (std::size_t at = 0; at < s.size(); ++at) {
    // The separators open with these bytes: the rest are passed by.
    const char c = s[at];
    if (c != ':' && c != '|' && c != '/' && c != '\xEF' && c != '\xE4') continue;
    const string_view sep = FirstMatch(kSeparators, s.substr(at), Match::kStart);
    if (!sep.empty()) {
      string_view before = s.substr(0, at);
      while (before.ends_with(" ")) before.remove_suffix(1);
      const string_view label = FieldLabelBefore(before);
      if (!label.empty()) {
        if (fields == 0 && Among(kStrongFields, before)) return true;
        ++fields;
        if (label == "时间" || label == "時間" || label == "日期") ++dates;
        if (fields >= 2 && fields > dates) return true;
      }
      at += sep.size() - 1;
    }
  }
  return false;
}

// Whether a line ends as a sentence does, which prompts seldom do.
bool EndsSentence(string_view s) { return !FirstMatch("。,！,？,；,.,!,?", s, Match::kEnd).empty(); }

// Whether a line is a picture's credit by its end: "记者 赵阳 摄", never
// "如何拍摄".
bool EndsAsCredit(string_view s) {
  const string_view end = FirstMatch(kCreditEnds, s, Match::kEnd);
  const string_view before = s.substr(0, s.size() - end.size());
  return !end.empty() && (end.size() > 3 || (!before.empty() && !before.ends_with("拍")));
}

// Whether a line is only buttons and their counts (kButtonWords, with
// brackets, bars, spaces and numbers between): "【打印本页】【关闭窗口】",
// "字号：大 中 小", "阅读(356) 评论(4)", "上一页 1 2 3 下一页".
bool IsButtonRun(string_view s) {
  int words = 0;
  while (!s.empty()) {
    const string_view glue = FirstMatch(kButtonGlue, s, Match::kStart);
    const string_view word = glue.empty() ? FirstMatch(kButtonWords, s, Match::kStart) : glue;
    if (word.empty()) return false;
    if (glue.empty()) ++words;
    s.remove_prefix(word.size());
  }
  return words > 0;
}

std::size_t Digits(string_view s, std::size_t at) {
  std::size_t n = 0;
  while (at + n < s.size() && s[at + n] >= '0' && s[at + n] <= '9') ++n;
  return n;
}

// Whether a line is a gallery's counter: "3/6", "3 / 6".
bool IsCounter(string_view s) {
  const std::size_t a = Digits(s, 0);
  if (a == 0 || a > 3) return false;
  std::size_t at = a;
  while (at < s.size() && s[at] == ' ') ++at;
  if (s.compare(at, 1, "/") == 0) {
    at += 1;
  } else if (s.compare(at, 3, "／") == 0) {
    at += 3;
  } else {
    return false;
  }
  while (at < s.size() && s[at] == ' ') ++at;
  const std::size_t b = Digits(s, at);
  return b > 0 && b <= 3 && at + b == s.size();
}

}  // namespace

bool IsFurnitureLine(std::string_view label, bool table_cell) {
  const string_view s = Unwrapped(label);
  if (s.empty() || s.size() > 600) return false;
  if (StartsWithAny(s, kStarts)) return true;
  // The rest is never a sentence: a line that ends as one (most of an
  // article's) is passed by at once.
  if (EndsSentence(s)) return false;
  if (IsParticulars(s) || EndsAsCredit(s) || IsButtonRun(s) || (!table_cell && IsCounter(s)) ||
      Among("end,- end -,-end-,—end—,— end —", s)) {
    return true;
  }
  // Bylines, prompts, counts of comments and a post's time.
  if (StartsWithAny(s, kBylineStarts) && s.find("，") == string_view::npos) return true;
  return !FirstMatch(kPromptWords, s, Match::kWithin).empty() ||
         !FirstMatch("条评论,人参与,条回复,人评论,发表于,發表於", s, Match::kWithin).empty();
}

bool IsBoxLabel(std::string_view label) { return Among(kBoxLabels, label); }

bool EndsAsSentence(std::string_view text) {
  while (text.ends_with(" ")) text.remove_suffix(1);
  return EndsSentence(text) || !FirstMatch("”,\",）,)", text, Match::kEnd).empty();
}

bool IsParticularsLabel(std::string_view label) {
  string_view s = label;
  while (!FirstMatch("：,:, ", s, Match::kEnd).empty()) {
    s.remove_suffix(FirstMatch("：,:, ", s, Match::kEnd).size());
  }
  return Among(kParticularsLabels, s);
}

bool IsEditButtonOrNoteMark(std::string_view text, bool after_han) {
  if (text.size() < 3 || text.size() > 24) return false;
  if (after_han && text.front() == '[' && text.back() == ']' && text.size() <= 6) {
    const string_view inside = text.substr(1, text.size() - 2);
    return Digits(inside, 0) == inside.size();
  }
  return Among(kEditButtons, text);
}

bool IsNoticeLabel(std::string_view label) { return Among(kNoticeLabels, label); }

bool SpeaksAsSiteNotice(std::string_view text, std::size_t limit) {
  string_view head = text.substr(0, std::min(text.size(), limit));
  while (head.starts_with(" ")) head.remove_prefix(1);
  if (StartsWithAny(head, kNoticeOpenings)) return true;
  // One search for "本", then what follows it: every paragraph is read so.
  bool self = false;
  for (std::size_t at = head.find("本"); at != string_view::npos && !self;
       at = head.find("本", at + 3)) {
    const string_view next = text.substr(at);
    self = StartsWithAny(next, kSiteSelf) && !next.substr(3).starts_with("网讯") &&
           !next.substr(3).starts_with("網訊") && !next.substr(3).starts_with("站讯");
  }
  return self && !FirstMatch(kRightsWords, head, Match::kWithin).empty();
}

bool IsReplyFloor(std::string_view text) {
  string_view s = Unwrapped(text);
  const bool hash_first = s.starts_with("#");
  if (hash_first) s.remove_prefix(1);
  const bool ordinal = s.starts_with("第");
  if (ordinal) s.remove_prefix(std::string_view("第").size());
  const std::size_t n = Digits(s, 0);
  if (n == 0 || n > 5 || s[0] == '0' || (n == 1 && s[0] == '1')) return false;
  string_view rest = s.substr(n);
  while (rest.starts_with(" ")) rest.remove_prefix(1);
  if (hash_first) return rest.empty();
  return rest == "楼" || rest == "樓" || (!ordinal && rest == "#");
}

std::size_t TitleSeparatorAt(std::string_view title, std::size_t from) {
  for (std::size_t at = std::max<std::size_t>(from, 1); at + 1 < title.size(); ++at) {
    if ((title[at] == '-' || title[at] == '|') && static_cast<unsigned char>(title[at - 1]) >= 0x80 &&
        static_cast<unsigned char>(title[at + 1]) >= 0x80) {
      return at;
    }
  }
  return std::string_view::npos;
}

bool ContactMarkWithoutNumber(std::string_view mark, std::string_view after) {
  if (!Among(kContactMarks, mark)) return false;
  while (!after.empty() && (after[0] == ' ' || after[0] == '\t' || after[0] == '\n')) {
    after.remove_prefix(1);
  }
  if (after.empty()) return true;
  if (after[0] >= '0' && after[0] <= '9') return false;
  return !StartsWithAny(after, "：,:,（,(");
}

}  // namespace quillet::documents::zh
