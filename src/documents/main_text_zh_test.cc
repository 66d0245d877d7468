#include "documents/main_text_zh.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/doc_tree.h"
#include "documents/document.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"
#include "documents/parsed_page_testing.h"

namespace quillet::documents {
namespace {

using test_pages::Parse;
using test_pages::Article;

TEST(MainTextZhTest, ShortLinesReadByChineseHabits) {
  struct Case {
    const char* label;
    bool furniture;
  };
  const Case cases[] = {
      // an article's particulars: two labels, or a strong one first
      {"时间：2026-10-26 10:18 来源：县融媒体中心 编辑：张敏", true},
      {"文｜李青 编辑｜小禾 审核｜周然", true},
      {"【编辑：刘一】", true},
      {"发布日期：2026-11-05 信息来源：市住建局 浏览次数：2381", true},
      {"作者：陈明远（北川大学公共管理学院副教授）", true},
      {"本报记者 孙立群 通讯员 赵一帆", true},
      {"本报记者近日走访了十个村庄，", false},
      // an event's details and a sentence with a colon are the article's
      {"时间：12月10日上午 地点：市民中心", false},
      {"日期：12月10日 时间：上午九点", false},
      {"译文：山高月小，水落石出。", false},
      // pictures' credits and counters, never a heading about taking pictures
      {"11月8日，游客在观景台拍摄梯田风光。记者 赵阳 摄", true},
      {"（资料图）", true},
      {"（北川镇党政办供稿）", true},
      {"3/6", true},
      {"如何用手机拍摄", false},
      // prompts and notes, unless a sentence
      {"扫码下载北川房产app，查看更多房源", true},
      {"长按识别二维码 关注我们", true},
      {"（原标题：今冬首场寒潮来袭）", true},
      {"（本文仅代表作者个人观点）", true},
      {"市民可扫描二维码预约参观。", false},
      {"点击“在看”，把温暖传递给更多人", true},
      // an encyclopaedia's notices
      {"本词条缺少概述图，补充相关内容使词条更完整，赶紧来编辑吧！", true},
      {"此段落需要补充更多参考资料以供查证。", true},
      // runs of buttons
      {"【打印本页】【关闭窗口】", true},
      {"字体：大 中 小", true},
      {"- end -", true},
      {"阅读(356) 评论(4) 收藏 转载", true},
      {"上一页 1 2 3 下一页 共3页", true},
      {"上一篇：让老手艺走进年轻人的生活", true},
      {"特此通知。", false},
      {"一、按时启动供暖。", false},
  };
  for (const Case& c : cases) EXPECT_EQ(zh::IsFurnitureLine(c.label), c.furniture) << c.label;
  EXPECT_FALSE(zh::IsFurnitureLine("23/16", true));  // a table's figures

  for (const char* floor : {"2#", "#3", "5楼", "第12楼", " 2# "}) EXPECT_TRUE(zh::IsReplyFloor(floor)) << floor;
  for (const char* text : {"1#", "1楼", "楼主", "20", "02楼", "5楼层", "第2#"}) {
    EXPECT_FALSE(zh::IsReplyFloor(text)) << text;
  }

  EXPECT_TRUE(zh::ContactMarkWithoutNumber("服务热线", "了解详细信息。"));
  EXPECT_FALSE(zh::ContactMarkWithoutNumber("服务热线", "：400-000-0000"));
  EXPECT_FALSE(zh::ContactMarkWithoutNumber("客服热线", " 95000"));
  EXPECT_FALSE(zh::ContactMarkWithoutNumber("版权所有", "了解详细信息。"));

  EXPECT_TRUE(zh::SpeaksAsSiteNotice("本网所刊载的所有新闻，其著作权均属本网所有。", 200));
  EXPECT_TRUE(zh::SpeaksAsSiteNotice("本網站之所有內容，均受著作權法保護。", 200));
  EXPECT_TRUE(zh::SpeaksAsSiteNotice("版權聲明：未經同意不得使用。", 200));
  // The dateline names the site; an article on rights is no notice.
  EXPECT_FALSE(zh::SpeaksAsSiteNotice("本网讯 近日，法院审理了一起著作权侵权案件。", 200));
  EXPECT_FALSE(zh::SpeaksAsSiteNotice("法院认定被告未经授权转载了原告的文章。", 200));
}

// A short news item as Chinese sites set it: its particulars, a
// picture's credit, a prompt and buttons inside the article's box, a
// ticker of other news beside it, and a legal box of longer paragraphs
// that names no label.
TEST(MainTextZhTest, ShortItemAmongTickerAndUnlabelledNotices) {
  const std::string page = R"(<html><head><meta charset="utf-8"><title>高速公路今日通车-北川网</title></head><body>
<div class="main"><div class="art">
<div class="con"><div class="t">高速公路今日通车</div>
<div>时间：2026-11-18 来源：北川网 编辑：刘一</div><p>记者从省交通运输厅获悉，北川至临江高速公路今天上午十时正式通车，全长八十六公里。</p>
<p>通车后两地间行车时间将由两个半小时缩短至一小时左右，详情可拨打交通服务热线咨询。</p>
<p>通车仪式现场。记者 赵阳 摄</p>
<p>扫码下载北川新闻客户端</p><p>【打印】【关闭】</p></div></div>
<div class="box"><h3>滚动快讯</h3><ul>
<li><span>11:42</span><p>省气象台发布大风蓝色预警，预计今天夜间到明天白天，我省北部将出现六级以上大风。</p></li>
<li><span>11:30</span><p>省人社厅消息，今年前十个月全省城镇新增就业六十二万人，完成全年目标任务。</p></li>
<li><span>11:05</span><p>北川机场冬季航班增至每周三百班，新航季新开通至三亚、昆明等地航线。</p></li></ul></div></div>
<div class="b2"><p>本网所刊载的所有新闻、图片、音视频等作品，其著作权均属本网或原作者所有，任何媒体、网站或个人在转载使用前，须与本网签署授权协议。</p>
<p>对于未经授权擅自转载本网作品的行为，本网将依法追究其法律责任，转载目的在于传递更多信息，并不代表本网赞同其观点。</p>
<p>如认为本网转载的作品侵犯了您的合法权益，请及时与本网联系，本网将在核实后第一时间予以处理。</p></div>
</body></html>)";
  // The site's name set after a bare "-", and the title's line left out.
  const DocumentText text = ExtractMainText(Parse(page));
  EXPECT_EQ(text.title, "高速公路今日通车");
  EXPECT_EQ(text.text,
            "记者从省交通运输厅获悉，北川至临江高速公路今天上午十时正式通车，全长八十六公里。\n"
            "通车后两地间行车时间将由两个半小时缩短至一小时左右，详情可拨打交通服务热线咨询。");
}

// A forum's thread: the first post is the article, the replies (by their
// floor numbers) are its comments, however long; also when every post
// carries its time and a reply button, as readers' comments do.
TEST(MainTextZhTest, ForumRepliesLeftOutByTheirFloors) {
  for (const bool buttons : {false, true}) {
    const auto post = [buttons](const std::string& floor, const std::string& text) {
      return "<div class=\"post\"><div class=\"pi\"><a href=\"#\">" + floor +
             "</a> 发表于 2026-11-02 21:14</div><div class=\"t\">" + text + "</div>" +
             (buttons ? "<div class=\"po\"><a href=\"#r\">回复</a></div>" : "") + "</div>\n";
    };
    const std::string page =
        "<html><head><meta charset=\"utf-8\"><title>老式座钟不走了 - 论坛</title></head><body>"
        "<div id=\"postlist\">" +
        post("楼主",
             "家里有一台老式座钟，是爷爷年轻时候买的，前几年一直走得挺准。<br>"
             "上个月搬家以后，这钟就不走了，钟摆能摆几下，然后慢慢就停了。") +
        post("2#",
             "座钟搬动后最常见的是摆不正，你听一下嘀嗒声是不是一长一短，如果是，轻轻调整一下钟的底座，"
             "让声音均匀就行，不行的话再拿到店里去洗油保养，五十年的钟也该保养了。") +
        post("3#", "楼上说得对，先调声音。") + post("4#", "顶一下，我家也有一个类似的。") +
        "</div></body></html>";
    EXPECT_EQ(Article(page),
              "家里有一台老式座钟，是爷爷年轻时候买的，前几年一直走得挺准。\n"
              "上个月搬家以后，这钟就不走了，钟摆能摆几下，然后慢慢就停了。")
        << buttons;
  }
}

// An encyclopaedia's entry: its notices ("本词条缺少…", "此段落需要…"),
// the buttons beside its title and headings ("编辑", "[编辑]"), the marks
// of its notes and its references go; its section headings stay.
TEST(MainTextZhTest, EncyclopaediaEntryWithoutNoticesAndButtons) {
  const std::string para1 = "古桥始建于明万历十二年，原为木桥，清乾隆年间改建为石拱桥，民国时期曾两次遭洪水冲毁部分桥面。";
  const std::string para2 = "古桥全长六十二米，宽五米，共有五孔，以当地青石砌筑，桥面两侧设有石栏杆，栏板上雕刻有花卉图案。";
  const std::string page =
      "<html><head><meta charset=\"utf-8\"><title>北川古桥_百科</title></head><body><div class=\"main\">"
      "<h1>北川古桥</h1><a href=\"#\">编辑</a><a href=\"#\">讨论</a><a href=\"#\">收藏</a>"
      "<div class=\"notice\">本词条缺少概述图，补充相关内容使词条更完整，赶紧来<a href=\"#\">编辑</a>吧！</div>"
      "<div class=\"para-title\"><h2>历史沿革</h2><a class=\"edit\" href=\"#\">编辑</a>"
      "<a class=\"audio\" href=\"#\">播报</a></div>"
      "<div class=\"para\">" + para1 + "<sup>[1]</sup></div>"
      "<div class=\"notice\">此段落需要补充更多参考资料以供查证。请协助添加可靠来源。</div>"
      "<h2>建筑特点<span class=\"editsection\">[<a href=\"#\">编辑</a>]</span></h2>"
      "<div class=\"para\">" + para2 + "<sup>[2]</sup></div>"
      "<div class=\"references\"><h2>参考资料</h2><ol><li>北川市志．地方志出版社，2010</li>"
      "<li>古桥修缮工程竣工．北川日报，2020</li></ol></div></div></body></html>";
  EXPECT_EQ(Article(page), "历史沿革\n" + para1 + "\n建筑特点\n" + para2);
}

// A picture's caption set as a centred line under it goes; centred lines
// between a photo blog's pictures are its text. A table of a notice's
// particulars (索引号, 发文机关, 成文日期) goes; a table of figures with a
// date column stays.
TEST(MainTextZhTest, CaptionsUnderPicturesAndTablesOfParticulars) {
  const std::string para1 = "<p>12月6日，县民族文化馆举办少数民族传统服饰展，展出苗族、瑶族、侗族等民族的传统服饰两百余件。</p>";
  const std::string para2 = "<p>展览还设置了蜡染体验区，非遗传承人现场指导观众制作蜡染手帕，展览将持续至明年一月底。</p>";
  const std::string picture = "<p><img src=\"/p/1.jpg\"></p>";
  const auto page = [](const std::string& body) {
    return "<html><head><meta charset=\"utf-8\"><title>服饰展</title></head><body><div class=\"txt\">" + body +
           "</div></body></html>";
  };
  EXPECT_EQ(Article(page(para1 + picture + "<p style=\"text-align:center\">观众在展厅参观</p>" + para2)),
            "12月6日，县民族文化馆举办少数民族传统服饰展，展出苗族、瑶族、侗族等民族的传统服饰两百余件。\n"
            "展览还设置了蜡染体验区，非遗传承人现场指导观众制作蜡染手帕，展览将持续至明年一月底。");
  const std::string blog = para1 + picture + "<p style=\"text-align:center\">一波寒流报到 山峦披上嫣红的彩衣</p>" +
                           "<p style=\"text-align:center\">营区的招牌换成了原木招牌</p>" + picture +
                           "<p align=\"center\">落叶飘飘堆叠满地</p>" + picture + para2;
  const std::string blog_text = Article(page(blog));
  for (const char* line : {"一波寒流报到", "原木招牌", "落叶飘飘"}) {
    EXPECT_NE(blog_text.find(line), std::string::npos) << line;
  }

  const std::string particulars =
      "<table><tr><td>索引号：</td><td>000-0000/2026-01</td><td>主题分类：</td><td>农业</td></tr>"
      "<tr><td>发文机关：</td><td>县人民政府</td><td>成文日期：</td><td>2026-12-08</td></tr></table>";
  const std::string figures =
      "<table><tr><th>日期</th><th>最高气温</th><th>最低气温</th></tr>"
      "<tr><td>12月14日</td><td>8℃</td><td>-2℃</td></tr><tr><td>12月15日</td><td>6℃</td><td>-4℃</td></tr></table>";
  const std::string text = Article(page(particulars + para1 + figures + para2));
  EXPECT_EQ(text.find("索引号"), std::string::npos) << text;
  EXPECT_EQ(text.find("发文机关"), std::string::npos) << text;
  EXPECT_NE(text.find("最高气温"), std::string::npos) << text;
}

}  // namespace
}  // namespace quillet::documents
