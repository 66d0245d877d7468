#include "documents/main_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "documents/doc_tree.h"
#include "documents/document.h"
#include "documents/html_reader.h"
#include "documents/page_charset.h"
#include "documents/parsed_page_testing.h"

namespace quillet::documents {
namespace {

using test_pages::Article;
using test_pages::Parse;

// count numbered paragraphs of one report: running text that any rule
// takes for an article's.
std::string ReportParagraphs(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    out += "<p>Paragraph " + std::to_string(i) +
           " of the report on the ferry, which the council approved on Monday, after a long "
           "debate about the fares, the timetable and the harbour.</p>";
  }
  return out;
}

// A news page as sites make them: the article among a menu, share buttons,
// a sidebar of links, readers' comments, a footer, a script and a hidden
// box.
const char kNewsPage[] = R"(<!doctype html>
<html><head><title>Harbour ferry opens - The Daily Post</title>
<script>var tracking = "Tracking code, never text.";</script>
<style>p { color: red; }</style></head>
<body>
<header class="site-header"><nav class="main-menu"><ul>
  <li><a href="/">Home</a></li><li><a href="/world">World</a></li>
  <li><a href="/sport">Sport</a></li></ul></nav></header>
<div class="layout">
 <div class="article-body">
  <h1>Harbour ferry opens</h1>
  <div class="share-buttons"><a href="#">Share on social media</a> <a href="#">Email</a></div>
  <p>The harbour ferry carried its first passengers on Monday, crossing the bay in fifteen minutes.</p>
  <p>City officials said the boats, built at a local yard, would run every twenty minutes, seven days a week.</p>
  <h2>What riders said</h2>
  <p>Commuters who usually drive said the crossing was calm, quick, and cheaper than parking downtown.</p>
  <ul><li>Fares match a bus ticket, for three years.</li><li>Bicycles ride free, in the morning and evening.</li></ul>
  <div style="display: none">Subscribe now to read more, it is hidden anyway.</div>
 </div>
 <aside class="sidebar"><h3>Most read</h3><ul>
  <li><a href="/a">Mayor opens new park, crowds gather</a></li>
  <li><a href="/b">Storm warning for the weekend, officials say</a></li></ul></aside>
 <div id="comments" class="comments"><p>What a wonderful idea, I will take the ferry every day now.</p></div>
</div>
<footer><p>Copyright 2026 The Daily Post, all rights reserved.</p></footer>
</body></html>)";

TEST(MainTextTest, KeepsTheArticleAndLeavesOutWhatSurroundsIt) {
  const DocumentText text = ExtractMainText(Parse(kNewsPage));
  EXPECT_EQ(text.title, "Harbour ferry opens");
  EXPECT_EQ(text.text,
            "The harbour ferry carried its first passengers on Monday, crossing the bay in "
            "fifteen minutes.\n"
            "City officials said the boats, built at a local yard, would run every twenty "
            "minutes, seven days a week.\n"
            "What riders said\n"
            "Commuters who usually drive said the crossing was calm, quick, and cheaper than "
            "parking downtown.\n"
            "Fares match a bus ticket, for three years.\n"
            "Bicycles ride free, in the morning and evening.");
}

// Sites name <body> and the post's <article> for what the page offers: a
// body that says "comments-open", a post that says "commented", still hold
// the article.
TEST(MainTextTest, PageNamedForCommentsStillHasItsArticle) {
  const struct {
    const char* from;
    const char* to;
  } kCases[] = {
      {"<body>", R"(<body class="single post comments-open">)"},
      {"<h1>", R"(<article class="post commented"><h1>)"},
  };
  for (const auto& c : kCases) {
    std::string page = kNewsPage;
    page.replace(page.find(c.from), std::string_view(c.from).size(), c.to);
    EXPECT_EQ(ExtractMainText(Parse(page)).text, ExtractMainText(Parse(kNewsPage)).text) << c.to;
  }
}

// A gallery's captions can outweigh the article around them: its names
// still say it is not the article. A formula's text is the article's.
TEST(MainTextTest, GalleriesLeftOutFormulasKept) {
  std::string gallery = R"(<div class="media-widget type-gallery"><ul class="legends">)";
  for (int i = 1; i <= 12; ++i) {
    gallery += "<li><h2>" + std::to_string(i) +
               "/12 Markets</h2><p>Shares in the region rose again on Friday, after a week of "
               "losses, as traders weighed the latest figures from the central bank.</p></li>";
  }
  gallery += "</ul></div>";
  const std::string page =
      "<!doctype html><html><body><div class=\"story\">"
      "<p>The council voted on Thursday to close the old bridge to cars, from the spring.</p>" +
      gallery +
      "<p>Cyclists and walkers will keep the bridge, which is more than a century old.</p>"
      "<p>The equation <math><mi>a</mi><mo>+</mo><mi>b</mi><semantics><mn>2</mn>"
      "<annotation encoding=\"application/x-tex\">2</annotation></semantics></math> "
      "was on the council's slides, in a footnote.</p>"
      "</div></body></html>";
  EXPECT_EQ(ExtractMainText(Parse(page)).text,
            "The council voted on Thursday to close the old bridge to cars, from the spring.\n"
            "Cyclists and walkers will keep the bridge, which is more than a century old.\n"
            "The equation a+b2 was on the council's slides, in a footnote.");
}

// Headlines of other articles, each a link with a line of summary, and a
// video player's menus, inside the article's container: left out; but a
// front page that is nothing but headlines keeps them, and headings that
// link to the article's own sections stay.
TEST(MainTextTest, ListsOfOtherArticlesLeftOut) {
  const std::string article =
      "<p>The council voted on Thursday to close the old bridge to cars, from the spring.</p>"
      "<div class=\"video-player\"><div>Video Quality</div><div>Auto</div><div>High (HD)</div>"
      "<div>Closed Captions</div></div>"
      "<p>Cyclists and walkers will keep the bridge, which is more than a century old.</p>";
  std::string teasers = "<ul>";
  for (int i = 1; i <= 5; ++i) {
    teasers += "<li><h3><a href=\"/news/" + std::to_string(i) +
               "\">Another story, number " + std::to_string(i) +
               "</a></h3><p>A summary of that other story, in one sentence, with some "
               "commas, as sites write them.</p><span>Daily Post</span></li>";
  }
  teasers += "</ul>";
  const auto text_of = [](const std::string& body) {
    return ExtractMainText(Parse("<!doctype html><html><body><div class=\"story\">" + body +
                                 "</div></body></html>"))
        .text;
  };
  EXPECT_EQ(text_of(article + "<h2>More news</h2>" + teasers),
            "The council voted on Thursday to close the old bridge to cars, from the spring.\n"
            "Cyclists and walkers will keep the bridge, which is more than a century old.");

  // A list of products, each a linked name and a paragraph of review, is
  // the article.
  std::string products = "<ul>";
  for (int i = 1; i <= 4; ++i) {
    products += "<li><h3><a href=\"/shop/" + std::to_string(i) + "\">Kettle " +
                std::to_string(i) + "</a></h3><p>";
    for (int k = 0; k < 6; ++k) {
      products += "It boils a litre in three minutes, pours cleanly, and stays quiet. ";
    }
    products += "</p></li>";
  }
  products += "</ul>";
  EXPECT_NE(text_of(article + products).find("It boils a litre"), std::string::npos);

  // Headings that link to the article's own sections are the article's.
  std::string sections;
  for (int i = 1; i <= 4; ++i) {
    sections += "<section><h2><a href=\"#chapter" + std::to_string(i) + "\">Chapter " +
                std::to_string(i) + "</a></h2><p>What happened in chapter " + std::to_string(i) +
                " of the inquiry, told at some length, with its dates.</p></section>";
  }
  EXPECT_EQ(text_of(sections).substr(0, 10), "Chapter 1\n");

  const std::string front_page = text_of(teasers);
  EXPECT_NE(front_page.find("A summary of that other story"), std::string::npos) << front_page;
}

// Boxes whose names say nothing: their label ("Related:", "热门评论") does,
// and so do lines that are a page's furniture ("Advertisement", "返回顶部").
// The same words inside a sentence are the article's.
TEST(MainTextTest, BoxesLabelledAsCommentsOrRelatedAndFurnitureLeftOut) {
  const struct {
    const char* box;
    const char* kept;  // the page's last line when the box is not left out
  } kCases[] = {
      {"<div>\xE7\x83\xAD\xE9\x97\xA8\xE8\xAF\x84\xE8\xAE\xBA<div><span>\xE6\xB1\x9F\xE8\xBE\xB9"
       "\xE7\x9A\x84\xE9\xA3\x8E\xEF\xBC\x9A</span>\xE8\xBF\x99\xE6\x98\xAF\xE5\xA5\xBD\xE4\xBA\x8B"
       "\xE5\x95\x8A\xEF\xBC\x8C\xE5\xB8\x8C\xE6\x9C\x9B\xE8\x83\xBD\xE5\x9D\x9A\xE6\x8C\x81\xE5"
       "\x8A\x9E\xE4\xB8\x8B\xE5\x8E\xBB\xE3\x80\x82</div></div>",
       nullptr},
      {"<div><h3>Related:</h3><div>Council approves the budget for the coming year, after a long "
       "debate.</div></div>",
       nullptr},
      {"<div>Advertisement</div><p>Share this story:</p><div>\xE8\xBF\x94\xE5\x9B\x9E\xE9\xA1"
       "\xB6\xE9\x83\xA8</div>",
       nullptr},
      {"<div><p>Related to the vote, the council also named a new clerk, from the city's own "
       "staff.</p></div>",
       "Related to the vote, the council also named a new clerk, from the city's own staff."},
      // Labels in other languages, credits, bylines, prompts to subscribe.
      {"<div><h3>Mehr zum Thema</h3><div>Stadtrat beschlie\xC3\x9Ft den Haushalt, nach langer "
       "Debatte.</div></div>",
       nullptr},
      {"<p>Foto: Anna Weber / Stadtarchiv</p><div>Diese Seite teilen</div>", nullptr},
      {"<p>By Jane Smith, Senior Transport Reporter</p>", nullptr},
      {"<div><h3>About the author</h3><p>Jane Smith writes about the city's streets, bridges "
       "and trains, and has done so for ten years.</p></div>",
       nullptr},
      {"<p>*Werbung. Dieser Beitrag enth\xC3\xA4lt Werbung f\xC3\xBCr eine Marke.</p>", nullptr},
      {"<p>Sign up for our newsletter, the day's news every morning.</p>"
       "<p>Never miss a story: <a href=\"/s\">subscribe</a> today.</p>",
       nullptr},
      {"<p>By the spring, the council's newsletter will list the new opening hours.</p>",
       "By the spring, the council's newsletter will list the new opening hours."},
      // Lines that are only a date or a time; figures are not dates.
      {"<p>5. Februar 2020</p><div>05.02.2020, 14:30 Uhr</div><div>Jan 5, 2021 3:59 PM</div>",
       nullptr},
      {"<p>63, 56, 46</p>", "63, 56, 46"},
      // The particulars around an article and prompts to give, write or
      // follow, at the start of a short line only.
      {"<p>5 min read</p><div>Kategorie: News</div><p>Aktualisiert am 5. Februar</p>"
       "<p>Weitere Informationen:</p><p>Kontakt:</p>",
       nullptr},
      {"<p>Never miss a story: get the app.</p><p>If you enjoyed reading this post, share it.</p>"
       "<p>\xC2\xBFYa sab\xC3\xAD" "as que tenemos canal de Telegram?</p>",
       nullptr},
      {"<p>Dieser Beitrag wurde am 5. Februar in Stadt ver\xC3\xB6" "ffentlicht.</p>"
       "<p>Posted in News, Bridges</p><p>Abbildung 3: Die Br\xC3\xBC" "cke im Jahr 1920.</p>",
       nullptr},
      // An author's box, even one also named as content.
      {"<div class=\"author-box entry-content\"><p>Hello, I am Jane: I write about bridges, "
       "rivers, ferries and the people who keep them going, every week.</p></div>",
       nullptr},
      {"<div class=\"ArticlePage-authorInfo-bio\"><p>Jane writes about bridges, rivers and "
       "ferries, and the people who keep them going.</p></div><div class=\"affiliate-disclosure\"><p>"
       "We earn a commission when you buy through our links, at no cost to you.</p></div>",
       nullptr},
      // A teaser of another article, a fact box set inside the article.
      {"<div class=\"inline-teaser\"><p>Ferries: how the town crossed the river before, in "
       "winter and in summer.</p></div><div class=\"factbox\"><p>The bridge: built 1901, "
       "120 metres, steel.</p></div>",
       nullptr},
      {"<p>Officials will follow the plan, and never miss a date, the mayor said.</p>",
       "Officials will follow the plan, and never miss a date, the mayor said."},
      // News pages' furniture and credits by how they open or end.
      {"<p>Story continues below advertisement</p><p>Drew Angerer/Getty Images</p>"
       "<p>Photo by Anna Weber for The Daily Post</p>",
       nullptr},
      // Chinese pages' editor lines, buttons and a platform's notice.
      {"<p>责任编辑：王芳</p><div>打印</div><div>关闭窗口</div>"
       "<p>声明：该文观点仅代表作者本人，本平台仅提供信息存储空间服务。</p>",
       nullptr},
      // A line that points to another article after a box's label, and a
      // label longer than most.
      {"<p>Lesen Sie auch: <a href=\"/b\">Die alte Br\xC3\xBC" "cke wird hundert</a></p>"
       "<h3>Sie k\xC3\xB6nnten auch an folgenden Artikeln interessiert sein</h3>",
       nullptr},
      // An author's name, a date set inline as most of their line; a date
      // inside a sentence is the sentence's.
      {"<p><span class=\"post-author\">Michael Weber</span></p><div><time datetime=\"2020-02-05\">"
       "Aktualisiert: gestern</time></div>",
       nullptr},
      {"<p>The bridge closes <time datetime=\"2027-03-01\">on 1 March</time>, the council said, "
       "and reopens in May.</p>",
       "The bridge closes on 1 March, the council said, and reopens in May."},
      // Pictures' captions and credits, a credit set inline; an element
      // named for having no caption is no caption.
      {"<figure><img src=\"b.jpg\"><figcaption>The bridge in 1920, seen from the river, "
       "before its first repair.</figcaption></figure>",
       nullptr},
      {"<div class=\"image-caption\">The bridge in 1920, seen from the river.</div>", nullptr},
      {"<p>The bridge at dusk, from the river path. <span class=\"photo-credit\">Anna Weber / "
       "Stadtarchiv</span></p>",
       "The bridge at dusk, from the river path."},
      {"<div class=\"item no-caption\"><p>The new deck, of oak, will be laid in the autumn, the "
       "council said.</p></div>",
       "The new deck, of oak, will be laid in the autumn, the council said."},
      // A site's notices inside the article's box; a picture's "©" is no
      // copyright line.
      {"<p>\xC2\xA9 2026 The Daily Post. All rights reserved.</p>", nullptr},
      {"<p>版权所有，未经授权不得转载。</p>", nullptr},
      {"<div><p>Diese Website verwendet Cookies, damit Sie sie gut nutzen k\xC3\xB6nnen.</p></div>",
       nullptr},
      {"<p>The bridge at dusk, from the river path, in a photograph of 1920 (\xC2\xA9 Stadtarchiv).</p>",
       "The bridge at dusk, from the river path, in a photograph of 1920 (\xC2\xA9 Stadtarchiv)."},
  };
  for (const auto& c : kCases) {
    const std::string page =
        std::string("<!doctype html><html><body><div>"
                    "<p>The council voted on Thursday to close the old bridge to cars, from the "
                    "spring, after years of repairs.</p>"
                    "<p>Cyclists and walkers will keep the bridge, which is more than a century "
                    "old, and the river path.</p>") +
        c.box + "</div></body></html>";
    const std::string text = ExtractMainText(Parse(page)).text;
    const std::string last = text.substr(text.rfind('\n') + 1);
    EXPECT_EQ(last, c.kept != nullptr ? c.kept
                                      : "Cyclists and walkers will keep the bridge, which is more "
                                        "than a century old, and the river path.")
        << c.box;
  }
}

// What real pages set among an article's lines and a reader knows for
// notes: a caption set inline that opens with its picture's credit,
// however long, a numbered figure's caption, bylines a template writes in
// lower case or between bars, skip links, a video's consent box. A long
// caption without its credit first stays, as lines that tell of signing
// up in sentences of their own do.
TEST(MainTextTest, CaptionsNotesAndBylinesOfRealPagesLeftOut) {
  const std::string kCaption =
      "The old bridge at dusk, seen from the river path on the first evening of the closure, when "
      "hundreds of people walked across it one last time before the barriers went up, and the "
      "council's engineers began the survey that will decide how much of the deck can be saved.";
  const struct {
    const char* box;
    const char* kept;  // the page's last line when the box is not left out
  } kCases[] = {
      {"<span class=\"storyimage\"><span class=\"image\"><img src=\"a.jpg\"></span>"
       "<span class=\"caption\">\xC2\xA9 Getty Images KCAPTION</span></span>",
       nullptr},
      {"<div class=\"inline-photo\"><img src=\"c.jpg\"><br><span class=\"pb-caption\">"
       "KCAPTION</span></div>",
       "KCAPTION"},
      {"<p><img src=\"b.png\"></p><p><em>Figure 2: The deck's load, by span, in tonnes.</em></p>",
       nullptr},
      {"<p>Figure 2 shows the deck's load, by span, which the engineers measured in May.</p>",
       "Figure 2 shows the deck's load, by span, which the engineers measured in May."},
      {"<p>by Bob Yirka , Phys.org</p><div>Lifestyle | By Cara Stiles | April 13, 2020</div>",
       nullptr},
      {"<div><a href=\"#nav\">Jump to navigation</a> <a href=\"#s\">Jump to search</a></div>"
       "<p>To reach the reporter behind this story, contact jane@post.example.</p>",
       nullptr},
      {"<p>Enjoyed this? <a href=\"/n\">Sign up</a> for our daily newsletter.</p>", nullptr},
      {"<div><p>Please accept YouTube cookies to play this video. By accepting you will be "
       "accessing content from YouTube, a service provided by a third party.</p></div>",
       nullptr},
      {"<ul><li>The shop has two models listed. It takes no orders, but you can sign up to be "
       "told when they come in, from <a href=\"/x\">its page</a>.</li></ul>",
       "The shop has two models listed. It takes no orders, but you can sign up to be told when "
       "they come in, from its page."},
  };
  // The caption stands in the table by a mark, being long.
  const auto with_caption = [&kCaption](std::string s) {
    if (const std::size_t at = s.find("KCAPTION"); at != std::string::npos) {
      s.replace(at, 8, kCaption);
    }
    return s;
  };
  for (const auto& c : kCases) {
    const std::string page =
        "<!doctype html><html><body><div>"
        "<p>The council voted on Thursday to close the old bridge to cars, from the spring, after "
        "years of repairs.</p>"
        "<p>Cyclists and walkers will keep the bridge, which is more than a century old, and the "
        "river path.</p>" +
        with_caption(c.box) + "</div></body></html>";
    const std::string text = ExtractMainText(Parse(page)).text;
    const std::string last = text.substr(text.rfind('\n') + 1);
    EXPECT_EQ(last, with_caption(c.kept != nullptr ? c.kept
                                                   : "Cyclists and walkers will keep the bridge, "
                                                     "which is more than a century old, and the "
                                                     "river path."))
        << c.box;
  }
}

// A short post beside a longer box of text in the sidebar (a notice, a
// text widget, recent comments) keeps its post; but a column named as a
// sidebar that holds the post's <article> is no such box.
TEST(MainTextTest, ShortPostWinsOverALongerSidebar) {
  const std::string post =
      "<article><h1>Nummer zwei</h1><p>It has been a while since the first one arrived, and a "
      "few days ago the second made it too.</p><p>This is how it looked when they met.</p>"
      "</article>";
  std::string notice = "<ul><li class=\"widget\"><h3>Disclaimer</h3><p>";
  for (int i = 0; i < 4; ++i) {
    notice += "The owner of this blog takes no responsibility for the content of the pages it "
              "links to, which are the responsibility of their own publishers. ";
  }
  notice += "</p></li>";
  for (int i = 0; i < 40; ++i) notice += "<li><a href=\"/old\">An older post of this blog</a></li>";
  notice += "</ul>";
  const auto text_of = [](const std::string& body) {
    return ExtractMainText(Parse("<!doctype html><html><body>" + body + "</body></html>")).text;
  };
  const std::string expected =
      "It has been a while since the first one arrived, and a few days ago the second made it "
      "too.\nThis is how it looked when they met.";
  EXPECT_EQ(text_of("<div id=\"content\">" + post + "</div><div id=\"sidebar\">" + notice +
                    "</div>"),
            expected);
  EXPECT_EQ(text_of("<div id=\"content\">" + post + "</div><aside>" + notice + "</aside>"),
            expected);
  EXPECT_EQ(text_of("<div class=\"sticky-sidebar\">" + post + "</div>"), expected);

  // A post of links, with a line of its own, beside a text box titled
  // with an <h1>, as old themes title them.
  std::string roll = "<article><p>Read this week, with a note or two of mine.</p><ul>";
  for (int i = 0; i < 12; ++i) {
    roll += "<li><a href=\"https://example.org/" + std::to_string(i) +
            "\">A long headline of an article read this week, number " + std::to_string(i) +
            "</a></li>";
  }
  roll += "</ul></article>";
  const std::string widget =
      "<div id=\"secondary\" class=\"widget-area\"><aside class=\"widget\"><h1>Series</h1>"
      "<div>My little series on founders, investors and artists, with a dozen articles so far, "
      "and more to come, I hope, in the spring, as time allows.</div></aside></div>";
  const std::string text = text_of("<div id=\"content\">" + roll + "</div>" + widget);
  EXPECT_EQ(text.find("Read this week"), 0u) << text;
  EXPECT_EQ(text.find("My little series"), std::string::npos) << text;
}

// A site's legal notice, disclaimer, customer-service box or copyright
// footer, longer than a short article and named for nothing, never takes
// the article's place: the notices are known by their marks ("版权所有",
// "All rights reserved", "客服热线") or by the label over them; a page
// whose title names the notice is the notice. Nor does a list of related
// articles with long teasers under its label ("相关阅读", "Read more").
TEST(MainTextTest, SiteNoticesNeverTakenOverTheArticle) {
  const auto text_of = [](const std::string& title, const std::string& body) {
    return ExtractMainText(Parse("<!doctype html><html><head><title>" + title +
                                 "</title></head><body><div class=\"top\"><a href=\"/\">首页</a> "
                                 "<a href=\"/n\">News</a></div>" + body + "</body></html>"))
        .text;
  };
  const std::string zh_article =
      "<div class=\"l\"><h1>市民公园新增儿童游乐区</h1><div class=\"t\">"
      "<p>本报讯 市民公园儿童游乐区昨日正式开放，新增滑梯、沙坑和攀爬架等设施。</p>"
      "<p>公园管理处表示，游乐区每天早上八点至晚上六点开放，节假日延长一小时。</p></div></div>";
  const std::string zh_notices =
      "<div class=\"bq\"><p>版权声明：凡本网注明“来源：本地新闻网”的所有作品，版权均属于本地新闻网，"
      "未经本网授权不得转载、摘编或利用其它方式使用上述作品。违反上述声明者，本网将追究其相关法律责任。</p>"
      "<p>免责声明：凡本网注明“来源：XXX”的作品，均转载自其它媒体，转载目的在于传递更多信息，"
      "并不代表本网赞同其观点和对其真实性负责。如因作品内容、版权和其它问题需要同本网联系的，"
      "请在三十日内进行。</p></div>"
      "<div class=\"kf\"><p>客服热线：400-123-4567（工作日九点至十八点），客服邮箱：service@example.com，"
      "地址：某某市某某区某某路一号新闻大厦十二层。</p><p>违法和不良信息举报电话：010-12345678，"
      "举报邮箱：jubao@example.com。</p></div>"
      "<div class=\"db\"><p>Copyright © 2026 本地新闻网 版权所有 京ICP备12345678号</p></div>";
  EXPECT_EQ(text_of("市民公园新增儿童游乐区_本地新闻", zh_article + zh_notices),
            "本报讯 市民公园儿童游乐区昨日正式开放，新增滑梯、沙坑和攀爬架等设施。\n"
            "公园管理处表示，游乐区每天早上八点至晚上六点开放，节假日延长一小时。");

  const std::string en_article =
      "<div id=\"c1\"><h1>Library extends its hours</h1><p>The town library will stay open "
      "until nine in the evening from next month, the council said.</p><p>Students had asked "
      "for longer hours, and the reading room will be heated on weekends.</p></div>";
  std::string en_notices = "<div id=\"c2\"><h4>Legal notice</h4>";
  for (int i = 0; i < 3; ++i) {
    en_notices += "<p>The content of this page is for general information only. We make no "
                  "warranties of any kind, express or implied, about its completeness, "
                  "accuracy or reliability, and accept no liability for any loss.</p>";
  }
  en_notices += "</div><div id=\"c3\"><p>Use of this website constitutes acceptance of our "
                "Terms of Use and Privacy Policy. This material may not be published, "
                "broadcast, rewritten or redistributed.</p><p>Copyright 2026 Valley Courier "
                "Media, all rights reserved. Reproduction in any form is prohibited.</p></div>";
  EXPECT_EQ(text_of("Library extends its hours", en_article + en_notices),
            "The town library will stay open until nine in the evening from next month, the "
            "council said.\nStudents had asked for longer hours, and the reading room will be "
            "heated on weekends.");

  // Lists of related articles whose teasers are running text, and a
  // cookie notice, however long, under their labels or with their marks.
  std::string zh_related = "<div class=\"box2\"><h3>相关阅读</h3><ul>";
  std::string en_related = "<div class=\"box2\"><h3>Read more</h3><ul>";
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    zh_related += "<li><a href=\"/n/" + n + "\">本市第" + n + "座体育馆即将开工</a><p>据了解，该体育馆总投资约" +
                  n + "亿元，建成后将向市民免费开放部分场地，预计两年后完工。</p></li>";
    en_related += "<li><a href=\"/n/" + n + "\">Council approves plan " + n +
                  "</a><p>The council approved the plan on Monday after a long debate, and "
                  "work on the new sites will start in spring, officials said.</p></li>";
  }
  zh_related += "</ul></div>";
  en_related += "</ul></div>";
  EXPECT_EQ(text_of("市民公园新增儿童游乐区_本地新闻", zh_article + zh_related),
            "本报讯 市民公园儿童游乐区昨日正式开放，新增滑梯、沙坑和攀爬架等设施。\n"
            "公园管理处表示，游乐区每天早上八点至晚上六点开放，节假日延长一小时。");
  const std::string cookies =
      "<div class=\"cc\"><p>We use cookies to give you the best experience of our website. By "
      "browsing on, you agree to our use of cookies; you can change your settings at any time, "
      "and our cookie policy explains how and why we use them.</p></div>";
  EXPECT_EQ(text_of("Library extends its hours", cookies + en_article + en_related),
            "The town library will stay open until nine in the evening from next month, the "
            "council said.\nStudents had asked for longer hours, and the reading room will be "
            "heated on weekends.");

  // A footer whose copyright paragraph outweighs the disclaimer after it
  // (no mark of its own) is one notice, and a very short article beside
  // it, in the same wrapper, is still the article.
  const std::string footer =
      "<div class=\"bottom\"><p>\xC2\xA9 2026 Valley Courier Media. All rights reserved. This "
      "material may not be published, broadcast, rewritten or redistributed without written "
      "permission. Use of this website constitutes acceptance of our Terms of Use and Privacy "
      "Policy, which may change from time to time.</p><p>Valley Courier Media is not responsible "
      "for the content of external sites. Reader comments are the opinions of their authors, "
      "not of the publisher.</p></div>";
  EXPECT_EQ(text_of("Library extends its hours",
                    "<div id=\"wrap\"><div class=\"story\"><p>The town library will stay open "
                    "until nine in the evening from next month, the council said.</p><p>Students "
                    "had asked for longer hours.</p></div>" + footer + "</div>"),
            "The town library will stay open until nine in the evening from next month, the "
            "council said.\nStudents had asked for longer hours.");

  // An article of one long paragraph that ends with its own notice is
  // still an article.
  std::string brief = "<div class=\"t\"><p>";
  for (int i = 0; i < 6; ++i) brief += "公园管理处表示，游乐区每天早上八点至晚上六点开放，节假日延长一小时。";
  brief += "（本网版权所有，未经授权不得转载）</p></div>";
  const std::string other =
      "<div class=\"r\"><p>本市将新建三座体育馆，总投资约十亿元，建成后将承办省级体育赛事。</p></div>";
  const std::string text = text_of("游乐区开放时间延长", brief + other);
  EXPECT_EQ(text.find("公园管理处表示"), 0u) << text;

  // The page of the legal notice itself.
  const std::string notice_page = text_of("Legal notice | Valley Courier", en_notices);
  EXPECT_NE(notice_page.find("The content of this page is for general information only."),
            std::string::npos)
      << notice_page;
}

// Names that file a post under its categories and tags, or call it an
// opinion piece, are not what the element is; and long running text is the
// article's whatever its boxes are named ("elementor-widget").
TEST(MainTextTest, NamesThatDoNotSayWhatAnElementIs) {
  std::string paragraphs;
  for (int i = 0; i < 3; ++i) {
    paragraphs += "<div class=\"elementor-widget elementor-widget-text-editor\"><p>";
    for (int k = 0; k < 5; ++k) {
      paragraphs += "The strategy hub met for the " + std::to_string(i + 1) +
                    " time this year, with scholars, officials and students, and wrote down "
                    "what it heard. ";
    }
    paragraphs += "</p></div>";
  }
  const std::string menu =
      "<ul class=\"menu\"><li><a href=\"/\">Home</a></li><li><a href=\"/a\">About</a></li></ul>";
  for (const char* names : {"post category-slider_home format-gallery", "post tag-comments",
                            "sect_article news commentary", "content"}) {
    const std::string page = "<!doctype html><html><body>" + menu + "<div class=\"" + names +
                             "\">" + paragraphs + "</div></body></html>";
    const std::string text = ExtractMainText(Parse(page)).text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << names << ": " << text;
    EXPECT_EQ(text.find("Home"), std::string::npos) << names;
  }
}

// An encyclopaedia's article among its link-heavy boxes (a notice, an
// infobox, a box of navigation) is the whole article, not its longest
// paragraph; the boxes are left out.
TEST(MainTextTest, ArticleAmongBoxesOfLinksIsKeptWhole) {
  std::string links;
  for (int i = 0; i < 80; ++i) {
    links += "<td><a href=\"/wiki/Spell_" + std::to_string(i) + "\">Spell number " +
             std::to_string(i) + "</a></td>";
  }
  std::string article = "<div class=\"mw-parser-output\"><table class=\"notice\"><tr>" +
                        links + "</tr></table>";
  for (int i = 1; i <= 4; ++i) {
    article += "<p>Paragraph " + std::to_string(i) +
               " tells how the water-making spell was used, by whom, and with what result, "
               "in the books and in the films, as the sources record it.</p>";
    if (i == 2) article += "<dl><dd><i>A jet of water flew out of the tip.</i></dd></dl>";
  }
  article += "<table class=\"navbox\"><tr>" + links + "</tr></table></div>";
  const std::string text =
      ExtractMainText(Parse("<!doctype html><html><body>" + article + "</body></html>")).text;
  EXPECT_EQ(text.substr(0, 12), "Paragraph 1 ") << text;
  EXPECT_NE(text.find("Paragraph 4 "), std::string::npos) << text;
  EXPECT_NE(text.find("A jet of water"), std::string::npos) << text;
  EXPECT_EQ(text.find("Spell number"), std::string::npos) << text;
}

// A hand-made page of sections, each a heading whose named anchor is never
// closed and a blockquote of paragraphs: the anchor is no link, every
// section is the article's and the list of links to them is not.
TEST(MainTextTest, SectionsUnderUnclosedNamedAnchorsKept) {
  std::string page = "<html><head><title>Rsync over a tunnel</title></head><body>"
                     "<h1>Rsync over a tunnel</h1><h2>Contents</h2><ul>";
  const char* const kSections[] = {"Overview", "Building", "Certificates", "Testing"};
  for (const char* name : kSections) {
    page += std::string("<li><a href=\"#") + name + "\">" + name + "</a>";
  }
  page += "</ul>";
  int n = 0;
  int section = 0;
  for (const char* name : kSections) {
    page += std::string("<h2><a name=\"") + name + "\">" + name + "</h2><blockquote>";
    const int paragraphs = section++ == 1 ? 6 : 2;
    for (int i = 0; i < paragraphs; ++i) {
      page += "<p>Step " + std::to_string(++n) +
              " of the set-up: build the sources, sign the keys, copy them over, and see "
              "that the daemon answers on its port before the first backup runs.</p>";
    }
    page += "</blockquote>";
  }
  const std::string text = ExtractMainText(Parse(page + "</body></html>")).text;
  for (int i = 1; i <= n; ++i) {
    EXPECT_NE(text.find("Step " + std::to_string(i) + " "), std::string::npos) << i << text;
  }
  // The page's contents, links within it, is no part of the text.
  EXPECT_EQ(text.find("Overview\nBuilding\nCertificates"), std::string::npos) << text;
}

// A second story boxed inside the first, with its own headline and byline,
// is not the article's; a box of the article's own facts stays.
TEST(MainTextTest, StoryBoxedInsideTheArticleLeftOut) {
  std::string body = "<h1>Chefs urge a ban on imported food</h1><p>By Ann Lee</p>";
  for (int i = 1; i <= 6; ++i) {
    body += "<p>Paragraph " + std::to_string(i) +
            " of the letter's story: the chefs and charities call on the minister to keep "
            "the food standards, and the vote comes within a fortnight.</p>";
    if (i == 2) {
      body += "<div class=\"box\"><h3>Prince warns a million young people need help</h3>"
              "<p>By Tom Pyman for the Wire</p><p>As many as a million young people need "
              "urgent help, the prince said, writing in a newspaper on Sunday.</p><p>His "
              "charity was set up in 1976 to give young people skills and chances.</p></div>";
    }
    if (i == 4) {
      body += "<div class=\"box\"><h3>What the letter asks</h3><p>Three things: labels, "
              "checks at the border, and a vote of the parliament on every trade deal.</p>"
              "<p>The letter was signed by sixty chefs and twelve charities.</p></div>";
    }
  }
  const std::string text = test_pages::Article(
      "<html><head><title>Chefs' letter</title></head><body><article>" + body +
      "</article></body></html>");
  EXPECT_NE(text.find("Paragraph 6 "), std::string::npos) << text;
  EXPECT_EQ(text.find("million young people"), std::string::npos) << text;
  EXPECT_EQ(text.find("Tom Pyman"), std::string::npos) << text;
  EXPECT_NE(text.find("Three things"), std::string::npos) << text;
}

// The points a news page sets under its headline go (the body says them
// again); a list of points inside the body stays.
TEST(MainTextTest, SummaryPointsUnderTheHeadlineLeftOut) {
  std::string body = "<h2>Chefs and a fitness coach lead a plea to the minister to block "
                     "imported food below our standards</h2><ul>"
                     "<li>Open letter written by a host of stars including chefs</li>"
                     "<li>Members of parliament add pressure to protect the standards</li>"
                     "<li>A vote will soon decide the watchdog's powers</li></ul>";
  for (int i = 1; i <= 5; ++i) {
    body += "<p>Paragraph " + std::to_string(i) +
            " of the letter's story: the chefs and charities call on the minister to keep "
            "the food standards, and the vote comes within a fortnight.</p>";
    if (i == 3) {
      body += "<ul><li>Labels that say where the meat was raised</li>"
              "<li>Checks at the border on every shipment</li></ul>";
    }
  }
  const std::string text = test_pages::Article(
      "<html><head><title>Chefs' letter</title></head><body><article>" + body +
      "</article></body></html>");
  EXPECT_NE(text.find("Paragraph 1 "), std::string::npos) << text;
  EXPECT_EQ(text.find("Open letter written"), std::string::npos) << text;
  EXPECT_EQ(text.find("watchdog"), std::string::npos) << text;
  EXPECT_NE(text.find("Checks at the border"), std::string::npos) << text;
}

// The lead that sites set apart under the headline, outside the body's
// container, is the article's first paragraph.
TEST(MainTextTest, LeadBeforeTheBodyKept) {
  std::string body = "<div class=\"article-body\">";
  body += ReportParagraphs(3);
  body += "</div>";
  const std::string page =
      "<!doctype html><html><body><header class=\"article-header\"><h1>Ferry approved</h1>"
      "<p class=\"article-lead\">The council approved the harbour ferry on Monday, "
      "ending a debate of three years.</p></header>" +
      body + "</body></html>";
  const std::string text = ExtractMainText(Parse(page)).text;
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "The council approved the harbour ferry on Monday, ending a debate of three years.")
      << text;
  EXPECT_NE(text.find("Paragraph 3 "), std::string::npos) << text;
}

// A teaser set apart under the headline, in a heading or a box no name
// marks as a lead, is found by the page's description repeating it (cut
// short with an ellipsis); a description the page does not show adds
// nothing, and one that repeats a sidebar's link list does not bring it in.
TEST(MainTextTest, LeadRepeatedByThePageDescriptionKept) {
  std::string body = "<div class=\"article-body\">";
  body += ReportParagraphs(3);
  body += "</div>";
  const auto page = [&body](const std::string& description, const std::string& header) {
    return "<!doctype html><html><head><meta property=\"og:description\" content=\"" +
           description + "\"></head><body><header class=\"head\"><h1>Ferry approved</h1>" +
           header + "</header>" + body + "</body></html>";
  };
  const std::string teaser =
      "The council approved the harbour ferry on Monday, ending a debate of three years.";
  for (const std::string& header : {"<h2 class=\"sub\">" + teaser + "</h2>",
                                    "<div class=\"box\"><span>" + teaser + "</span></div>"}) {
    const std::string cut_short =
        "The council approved the harbour ferry on Monday, ending a de\xE2\x80\xA6";
    const std::string text = ExtractMainText(Parse(page(cut_short, header))).text;
    EXPECT_EQ(text.substr(0, text.find('\n')), teaser) << text;
    EXPECT_NE(text.find("Paragraph 3 "), std::string::npos) << text;
  }
  const std::string plain = ExtractMainText(Parse(page(teaser, ""))).text;
  EXPECT_EQ(plain.substr(0, 12), "Paragraph 1 ") << plain;
  // A lead video captioned with the description: a caption, no lead.
  const std::string video = ExtractMainText(Parse(page(
      teaser, "<div class=\"video-player\"><div class=\"image-caption\"><p>" + teaser +
                  "</p></div></div>"))).text;
  EXPECT_EQ(video.substr(0, 12), "Paragraph 1 ") << video;
  const std::string links =
      "<ul><li><a href=\"/a\">The council approved the harbour ferry on Monday</a></li>"
      "<li><a href=\"/b\">Storm warning for the weekend, officials say</a></li></ul>";
  const std::string linked = ExtractMainText(Parse(page(teaser, links))).text;
  EXPECT_EQ(linked.substr(0, 12), "Paragraph 1 ") << linked;
  // A page of next to no text of its own (a photograph's) says what it is
  // in its description, read first.
  const std::string photo =
      "<!doctype html><html><head><meta name=\"description\" content=\"Places: the harbour and "
      "the old town. Film: a slow one, in the evening light.\"></head><body><div class=\"photo\">"
      "<img src=\"a.jpg\"></div><p>Copyright 2018.</p></body></html>";
  EXPECT_EQ(ExtractMainText(Parse(photo)).text,
            "Places: the harbour and the old town. Film: a slow one, in the evening light.\n"
            "Copyright 2018.");
}

// A byline whose writers' names link to their pages, with their titles,
// is longer than most template lines; a paragraph that opens with a link
// is the article's.
TEST(MainTextTest, LinkedBylineOfTwoWritersLeftOut) {
  const std::string page =
      "<html><head><title>Ferry</title></head><body><div class=\"post\"><h1>Ferry</h1>"
      "<div class=\"blog-author\"><a href=\"/bio/jane\">Jane Doe</a>, Staff Attorney, "
      "Racial Justice Program<br>&amp; <a href=\"/bio/ana\">Ana Mu\xC3\xB1oz</a>, Director of "
      "Education Equity, Foundations of California</div>" +
      ReportParagraphs(3) +
      "<p><a href=\"/ferry\">The ferry's timetable</a> is posted at the pier, and the "
      "council will review the fares next spring.</p></div></body></html>";
  const std::string text = ExtractMainText(Parse(page)).text;
  EXPECT_EQ(text.find("Attorney"), std::string::npos) << text;
  EXPECT_NE(text.find("timetable is posted"), std::string::npos) << text;
  EXPECT_NE(text.find("Paragraph 3 "), std::string::npos) << text;
}

// An article rendered by scripts is read from the page's JSON-LD, its
// markup made text and its character references decoded, only when the
// markup's own article is short: data never hides a real article.
TEST(MainTextTest, ArticleOnlyInStructuredDataReadFromIt) {
  const auto page = [](const std::string& data, const std::string& body) {
    return "<!doctype html><html><head><title>Ferry approved</title>"
           "<script type=\"application/ld+json\">" + data + "</script></head><body>" + body +
           "</body></html>";
  };
  const std::string article =
      R"({"@context": "https://schema.org", "@graph": [{"@type": "WebPage", "name": "x"},)"
      R"( {"@type": ["NewsArticle"], "headline": "Ferry approved", "articleBody": "<p>The )"
      R"(council approved the harbour ferry on Monday &amp; ended a debate of three years.)"
      R"(</p><p>Fares will match a bus ticket: \u201Cfair\u201D, the mayor said &#8211; )"
      R"(&#x41;nd riders agreed &hellip; if 2 < 3 &amp;&amp; 3 > 2 &bogus; &#xD800; &#1114112; )" +
      std::string(300, 'x') + R"(</p>"}]})";
  const std::string notice = "<div class=\"app\"><p>Loading the article, please wait.</p></div>";
  const std::string text = ExtractMainText(Parse(page(article, notice))).text;
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "The council approved the harbour ferry on Monday & ended a debate of three years.");
  EXPECT_NE(text.find("Fares will match a bus ticket: \xE2\x80\x9C"
                      "fair\xE2\x80\x9D, the mayor said "
                      "\xE2\x80\x93 And riders agreed \xE2\x80\xA6 if 2 < 3 && 3 > 2 &bogus; "
                      "&#xD800; &#1114112; "),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Loading"), std::string::npos) << text;
  // A recipe's description, when that is all the data has.
  const std::string recipe =
      R"({"@type": "Recipe", "name": "Plum cake", "description": "A plum cake with a crumble, )"
      R"(baked on a tray: the plums halved, the dough rolled thin, the crumble made with )"
      R"(butter, sugar and flour, and the whole baked for forty minutes until golden and )"
      R"(the plums are soft, then cooled, cut into squares and served with cream, whipped )"
      R"(or sour, on the day it is baked or the day after, when the plums have soaked in."})";
  EXPECT_EQ(ExtractMainText(Parse(page(recipe, notice))).text.substr(0, 17), "A plum cake with ");
  // The markup's own article, long enough, is kept; data that is not an
  // article, or not JSON, adds nothing.
  std::string body = "<article>";
  body += ReportParagraphs(5);
  body += "</article>";
  EXPECT_EQ(ExtractMainText(Parse(page(article, body))).text.substr(0, 12), "Paragraph 1 ");
  // A body beyond 256 KiB is cut at a line's end.
  std::string huge = R"({"@type": "NewsArticle", "articleBody": ")";
  for (int i = 0; i < 5000; ++i) huge += "A line of the long report, sixty bytes or so of it.<br>";
  huge += "\"}";
  const std::string cut = ExtractMainText(Parse(page(huge, notice))).text;
  EXPECT_LE(cut.size(), std::size_t{256} << 10);
  EXPECT_GT(cut.size(), std::size_t{250} << 10);
  EXPECT_TRUE(cut.ends_with("so of it.")) << cut.substr(cut.size() - 40);
  for (const std::string& data : {std::string(R"({"@type": "Organization", "description": ")") +
                                      std::string(600, 'y') + "\"}",
                                  std::string("{\"@type\": \"NewsArticle\", \"articleBody\": \"") +
                                      std::string(600, 'y')}) {
    EXPECT_EQ(ExtractMainText(Parse(page(data, notice))).text, "Loading the article, please wait.");
  }
}

// A menu whose entries carry teasers of running text outweighs the short
// article in the page's <main>: the <main> is the article.
TEST(MainTextTest, MainElementWinsOverAMenuOfTeasers) {
  std::string page = "<!doctype html><html><body><div class=\"canvas\"><ul class=\"mega\">";
  for (int i = 1; i <= 3; ++i) {
    page += "<li><a href=\"/s" + std::to_string(i) + "\">Section " + std::to_string(i) +
            "</a><p>Teaser " + std::to_string(i) +
            " of a section of the site, with a line of running text about what the section "
            "holds, its reports, its interviews, its long reads and its archive of older "
            "pieces, sorted by year and by the towns they are about.</p></li>";
  }
  page += "</ul><main><article><h1>Ferry approved</h1>";
  for (int i = 1; i <= 3; ++i) {
    page += "<p>Paragraph " + std::to_string(i) +
            " of the report: the council approved the harbour ferry on Monday, ending a "
            "debate of three years.</p>";
  }
  page += "</article></main></div></body></html>";
  const std::string text = ExtractMainText(Parse(page)).text;
  EXPECT_EQ(text.substr(0, 12), "Paragraph 1 ") << text;
  EXPECT_EQ(text.find("Teaser"), std::string::npos) << text;
}

// A tag left open inside <noscript> keeps the parser in it to the end of
// the page; the page is still read, as browsers that run scripts show it.
TEST(MainTextTest, NoscriptLeftOpenStillReadsThePage) {
  std::string page =
      "<!doctype html><html><body><noscript><div id=\"nojs\"></noscript><ul class=\"menu\">";
  for (int i = 0; i < 40; ++i) page += "<li><a href=\"/p" + std::to_string(i) + "\">Page</a></li>";
  page += "</ul><div id=\"text\"><p>The bear population of the park grew again last year, with "
          "a record number of cubs, the rangers said.</p></div></body></html>";
  EXPECT_EQ(ExtractMainText(Parse(page)).text,
            "The bear population of the park grew again last year, with a record number of cubs, "
            "the rangers said.");
  // A <noscript> of its own, a tracking picture or a note, is left out.
  EXPECT_EQ(VisibleText(Parse("<!doctype html><body><noscript><p>Turn on scripts.</p></noscript>"
                              "<p>Text.</p></body>")),
            "Text.");
}

// A post that scripts render, with a copy in <noscript> for browsers
// without them, is read from the copy; a page with an article of its own
// keeps it, whatever its <noscript> holds.
TEST(MainTextTest, PostOnlyInNoscriptReadFromIt) {
  std::string post;
  for (int i = 1; i <= 3; ++i) {
    post += "<p>Paragraph " + std::to_string(i) +
            " of the post: the browser's new sandbox keeps each site's scripts apart, "
            "so that one page cannot read another's memory.</p>";
  }
  const std::string scripted =
      "<!doctype html><html><body><div class=\"blog\"><div id=\"app\">Loading\xE2\x80\xA6</div>"
      "<noscript><div class=\"post-body\">" + post + "</div></noscript></div>"
      "<div class=\"footer\">Powered by a blog engine, all rights reserved.</div></body></html>";
  const std::string text = ExtractMainText(Parse(scripted)).text;
  EXPECT_EQ(text.substr(0, 12), "Paragraph 1 ") << text;
  EXPECT_NE(text.find("Paragraph 3 "), std::string::npos) << text;
  EXPECT_EQ(text.find("Powered"), std::string::npos) << text;
  std::string own = "<!doctype html><html><body><article>";
  for (int i = 1; i <= 6; ++i) {
    own += "<p>Line " + std::to_string(i) +
           " of the article itself, long enough to be the page's own text, about ferries.</p>";
  }
  own += "</article><noscript><div>" + post + "</div></noscript></body></html>";
  EXPECT_EQ(ExtractMainText(Parse(own)).text.find("Paragraph"), std::string::npos);
}

// A recipe's ingredients, a box of its own beside the steps (a table or a
// list, each line a link to the product), are read with the steps, in the
// page's order.
TEST(MainTextTest, RecipeIngredientsBesideTheStepsKept) {
  std::string page =
      "<!doctype html><html><head><script type=\"application/ld+json\">{\"@type\": \"Recipe\", "
      "\"name\": \"Plum cake\"}</script></head><body><main>"
      "<div class=\"box recipe-ingredients\"><h2>Ingredients</h2>"
      "<ul>";
  for (const char* item : {"250 g flour", "125 g butter", "2 eggs", "500 g plums"}) {
    page += std::string("<li><a href=\"/shop/item\">") + item + "</a></li>";
  }
  page += "</ul></div><div class=\"box\"><div class=\"steps\"><h2>Method</h2>";
  for (int i = 1; i <= 3; ++i) {
    page += "<p>Step " + std::to_string(i) +
            ": work the butter into the flour, add the eggs, and knead the dough until it is "
            "smooth, then rest it for an hour.</p>";
  }
  page += "</div></div><div class=\"box related\"><ul><li><a href=\"/x\">Apple cake</a></li>"
          "<li><a href=\"/y\">Cherry pie</a></li></ul></div></main></body></html>";
  const std::string text = ExtractMainText(Parse(page)).text;
  EXPECT_EQ(text.substr(0, text.find("Step 1")),
            "Ingredients\n250 g flour\n125 g butter\n2 eggs\n500 g plums\nMethod\n")
      << text;
  EXPECT_EQ(text.find("Cherry pie"), std::string::npos) << text;
}

// Shops set the ingredients in a column of their own beside the steps, a
// table of rows each marked as an ingredient.
TEST(MainTextTest, RecipeIngredientsInAColumnBesideTheStepsKept) {
  std::string page =
      "<!doctype html><html><body><div class=\"recipe\">"
      "<div class=\"aside-column\"><div class=\"accordion\"><div class=\"m053-ingredients\">"
      "<h2>Zutaten</h2><table>";
  for (const char* item : {"250 g Mehl", "125 g Butter", "2 Eier"}) {
    page += std::string("<tr itemprop=\"ingredients\"><td><a href=\"/p\">") + item +
            "</a></td></tr>";
  }
  page += "</table></div></div></div><div class=\"steps\"><h2>Zubereitung</h2>";
  for (int i = 1; i <= 3; ++i) {
    page += "<p>Schritt " + std::to_string(i) +
            ": Die Butter in das Mehl arbeiten, die Eier zugeben und den Teig kneten, bis er "
            "glatt ist, dann eine Stunde ruhen lassen.</p>";
  }
  page += "</div></div></body></html>";
  const std::string text = ExtractMainText(Parse(page)).text;
  EXPECT_EQ(text.substr(0, text.find("Schritt 1")),
            "Zutaten\n250 g Mehl\n125 g Butter\n2 Eier\nZubereitung\n")
      << text;
}

// A blog's page of several posts is about the post its title names, though
// another is longer; an article cut into parts, each an <article>, the
// first under the title, is read whole.
TEST(MainTextTest, PostNamedByTheTitleChosenAmongSeveral) {
  const auto post = [](const std::string& heading, const std::string& line, int lines) {
    std::string out = "<article class=\"post\"><h2>" + heading + "</h2>";
    for (int i = 1; i <= lines; ++i) out += "<p>" + line + " " + std::to_string(i) + ".</p>";
    return out + "</article>";
  };
  const std::string ferry = "The ferry, which the council approved on Monday, runs every hour";
  const std::string garden = "The garden, which the council opened in spring, is full of roses";
  std::string links = "<ul class=\"archive\">";
  for (int i = 0; i < 40; ++i) {
    links += "<li><a href=\"/p" + std::to_string(i) + "\">Older post</a></li>";
  }
  links += "</ul>";
  const std::string blog =
      "<!doctype html><html><head><meta property=\"og:title\" content=\"Ferry approved\">"
      "</head><body><main>" + post("Garden opens", garden, 8) + links +
      post("Ferry approved", ferry, 3) + "</main></body></html>";
  const std::string text = ExtractMainText(Parse(blog)).text;
  EXPECT_EQ(text.substr(0, 9), "The ferry") << text;
  EXPECT_EQ(text.find("garden"), std::string::npos) << text;
  const std::string parts =
      "<!doctype html><html><head><meta property=\"og:title\" content=\"Ferry approved\">"
      "</head><body><main>" + post("Ferry approved", ferry, 1) + post("The fares", ferry, 4) +
      post("The boats", ferry, 4) + "</main></body></html>";
  EXPECT_NE(ExtractMainText(Parse(parts)).text.find("every hour 4."), std::string::npos);
}

TEST(MainTextTest, StepsOfAnArticleShownOneAtATimeKept) {
  // A list split into sections that a script reveals in turn: every section
  // but the first is hidden, with the first one's tag and classes. A hidden
  // dialog of other classes beside them stays out.
  const std::string section =
      "<p>The folding ladder stores flat against a wall and opens to a full two metres, which "
      "makes it one of the handiest things in a small flat.</p><p>Reviewers praised its hinges "
      "and its rubber feet, though a few wished it came in more colours.</p>";
  const std::string page =
      "<html><head><title>Things you never knew you wanted</title></head><body><article>"
      "<div class=\"step\" style=\"display:block\"><h2>3. A folding ladder</h2>" + section +
      "</div><div class=\"step hidden\" style=\"display: none\"><h2>2. A ferry-shaped lamp</h2>"
      "<p>The brass lamp looks like the harbour ferry and glows softly enough for a child's room, "
      "so parents bought it faster than the shop could stock it.</p></div>"
      "<div class=\"step hidden\" style=\"display: none\"><h2>1. A kettle that sings</h2>"
      "<p>Its whistle plays three notes of an old sea shanty when the water boils, which delighted "
      "some buyers and drove their neighbours to distraction.</p></div>"
      "<div class=\"dialog\" style=\"display:none\"><p>Subscribe to our newsletter for more lists "
      "like this one, sent every morning to your inbox.</p></div></article></body></html>";
  const std::string text = Article(page);
  EXPECT_NE(text.find("folding ladder stores flat"), std::string::npos) << text;
  EXPECT_NE(text.find("brass lamp"), std::string::npos) << text;
  EXPECT_NE(text.find("sea shanty"), std::string::npos) << text;
  EXPECT_EQ(text.find("Subscribe"), std::string::npos) << text;
}

// A hidden step is kept when it holds every class of the shown one before
// it, in any order and repeated, and a paragraph at any depth; a class
// found only inside a longer name, or no paragraph, keeps it out.
TEST(MainTextTest, HiddenStepKeptByItsClassesAndParagraphs) {
  const std::string shown_step =
      "<p>The folding ladder stores flat against a wall and opens to a full two metres, which "
      "makes it one of the handiest things in a small flat.</p><p>Reviewers praised its hinges "
      "and its rubber feet, though a few wished it came in more colours.</p>";
  const struct {
    const char* shown_class;
    const char* hidden_class;
    int paragraph;  // 0: a child, 1: nested deeper, 2: none (a division)
    bool kept;
  } kCases[] = {
      {"step card", "card  hidden step", 0, true},
      {"step step", "step", 1, true},
      {"step", "step", 2, false},
      {"step", "steps", 0, false},
      {"card", "step card-x", 0, false},
      {"", "step", 0, false},
  };
  for (const auto& c : kCases) {
    const std::string lamp =
        "The brass lamp looks like the harbour ferry and glows softly enough for a child's room, "
        "so parents bought it faster than the shop could stock it.";
    const std::string hidden_body = c.paragraph == 0   ? "<p>" + lamp + "</p>"
                                    : c.paragraph == 1 ? "<div><div><p>" + lamp + "</p></div></div>"
                                                       : "<div>" + lamp + "</div>";
    const std::string page = std::string("<html><body><article><div class='") + c.shown_class +
                             "'><h2>A folding ladder</h2>" + shown_step + "</div><div class='" +
                             c.hidden_class + "' style='display: none'><h2>A lamp</h2>" +
                             hidden_body + "</div></article></body></html>";
    const std::string text = Article(page);
    EXPECT_EQ(text.find("brass lamp") != std::string::npos, c.kept)
        << c.shown_class << " / " << c.hidden_class << "\n" << text;
  }
}

TEST(MainTextTest, TitleFromMetadataHeadingOrTitleLessTheSiteName) {
  const struct {
    const char* head;
    const char* body;
    const char* title;
  } kCases[] = {
      {R"(<meta property="og:title" content="From  og:title"><title>Other | Site</title>)",
       "<h1>Heading</h1>", "From og:title"},
      {"<title>The Site | Storm hits the coast</title>", "<h1>Storm hits the coast</h1>",
       "Storm hits the coast"},
      {"<title>Storm hits the coast tonight - Site</title>", "<h1>Other</h1>",
       "Storm hits the coast tonight"},
      {"<title>风暴袭击沿海地区_新闻中心_某某网</title>", "", "风暴袭击沿海地区"},
      {"<title>No separator here</title>", "", "No separator here"},
      {"", "<h1>Only heading</h1>", "Only heading"},
      {"", "", ""},
  };
  for (const auto& c : kCases) {
    const std::string page = std::string("<!doctype html><html><head>") + c.head +
                             "</head><body>" + c.body + "<p>Some text, here.</p></body></html>";
    EXPECT_EQ(PageTitle(Parse(page)), c.title) << page;
  }
}

// The browser module builds the tree from DOMParser's and hands it over in
// the serialised form: the same tree must give the same text.
TEST(DocTreeTest, SerialisedTreeGivesTheSameText) {
  const DocTree tree = Parse(kNewsPage);
  const std::string serialized = SerializeTree(tree);
  bool overflowed = true;
  const DocTree again = ParseSerializedTree(serialized, &overflowed);
  EXPECT_FALSE(overflowed);
  EXPECT_EQ(SerializeTree(again), serialized);
  EXPECT_EQ(ExtractMainText(again).text, ExtractMainText(tree).text);
  EXPECT_EQ(ExtractMainText(again).title, ExtractMainText(tree).title);
}

TEST(DocTreeTest, NestingBeyondTheCapIsFlattenedTextKept) {
  DocTreeBuilder builder;
  for (int i = 0; i < 5000; ++i) builder.Start("div");
  builder.Text("deep text");
  for (int i = 0; i < 5000; ++i) builder.End();
  builder.Text("after");
  const DocTree tree = builder.Finish();
  EXPECT_EQ(builder.deepest(), 5000);
  EXPECT_EQ(tree.nodes.size(), 1u + kMaxDepth + 2u);
  EXPECT_EQ(VisibleText(tree), "deep text\nafter");
}

TEST(HtmlReaderTest, DeepPagesAndEncodings) {
  // Nesting within the limit is read; beyond it the page is refused.
  std::string deep = "<!doctype html><body>";
  for (int i = 0; i < 500; ++i) deep += "<div>";
  deep += "<p>Deep text, still read.</p>";
  EXPECT_EQ(VisibleText(Parse(deep)), "Deep text, still read.");
  for (int i = 0; i < 100000; ++i) deep += "<div>";
  DocTree tree;
  std::string error;
  EXPECT_FALSE(ParseHtml(deep, &tree, &error));
  EXPECT_EQ(error, "nested too deeply (100500; the limit is 512)");

  // GBK declared, GBK undeclared (read as GB18030), windows-1252 declared.
  EXPECT_EQ(HtmlToUtf8("<meta charset=gbk><p>\xD6\xD0\xCE\xC4</p>"),
            "<meta charset=gbk><p>\xE4\xB8\xAD\xE6\x96\x87</p>");
  EXPECT_EQ(HtmlToUtf8("<p>\xD6\xD0\xCE\xC4</p>"), "<p>\xE4\xB8\xAD\xE6\x96\x87</p>");
  EXPECT_EQ(HtmlToUtf8(R"(<meta http-equiv="Content-Type" content="text/html; charset=ISO-8859-1"><p>caf)"
                       "\xE9</p>"),
            R"(<meta http-equiv="Content-Type" content="text/html; charset=ISO-8859-1"><p>caf)"
            "\xC3\xA9</p>");
  EXPECT_EQ(HtmlToUtf8(std::string("\xFF\xFE<\0p\0>\0", 8)), "<p>");
}

// Long runs of plain text reach the parser through short stand-ins; the
// text must come out as the parser reads the page itself, around character
// references, carriage returns, a <pre>'s first line break, text the
// parser moves out of a table or drops, and markup that is a comment to it.
TEST(HtmlReaderTest, TextReadAsTheParserReadsIt) {
  const struct {
    const char* body;
    const char* text;
  } kCases[] = {
      {"<p>Fish &amp; chips for everyone, &#x41;nd more text after the references&amp;</p>",
       "Fish & chips for everyone, And more text after the references&"},
      {"<pre>\nThe first line break is dropped\r\nand a carriage return is a line feed</pre>",
       "The first line break is dropped\nand a carriage return is a line feed"},
      {"<table>Text that the parser moves out of the table<tr><td>A cell with enough text"
       " in it</td></tr></table>",
       "Text that the parser moves out of the table\nA cell with enough text in it"},
      {"<p>Before the markup that is a comment</ to the parser, all of it>and after it</p>",
       "Before the markup that is a commentand after it"},
      {"<p>A page that holds \xEE\x80\x80 itself, the private-use mark, 1\xEE\x80\x80</p>",
       "A page that holds \xEE\x80\x80 itself, the private-use mark, 1\xEE\x80\x80"},
      {"<p>Lines of text in a paragraph, <b>some in bold <i>and</b> italic</i> as well</p>",
       "Lines of text in a paragraph, some in bold and italic as well"},
  };
  for (const auto& c : kCases) {
    const std::string page = std::string("<!doctype html><html><body>") + c.body + "</body></html>";
    EXPECT_EQ(VisibleText(Parse(page)), c.text) << c.body;
  }
  std::string frameset = "<!doctype html><frameset>";
  frameset += "Text in a frameset is not a page's text</frameset>";
  EXPECT_EQ(VisibleText(Parse(frameset)), "");
}

TEST(DocumentInputTest, SniffingIsConservative) {
  const struct {
    const char* bytes;
    const char* name;
    const char* content_type;
    InputFormat format;
  } kCases[] = {
      {"  \n<!DOCTYPE html><p>x", "a.txt", "", InputFormat::kHtml},
      {"<HTML><body>x", "", "", InputFormat::kHtml},
      {"<?xml version=\"1.0\"?>\n<!-- saved -->\n<html xmlns=\"x\">", "", "", InputFormat::kHtml},
      {"<?xml version=\"1.0\"?><note>x</note>", "", "", InputFormat::kText},
      {"<p>A paragraph in tags is still text</p>", "", "", InputFormat::kText},
      {"Tags <html> later in a text", "", "", InputFormat::kText},
      {"<p>named as a page</p>", "saved.HTM", "", InputFormat::kHtml},
      {"<p>sent as a page</p>", "", "text/html; charset=utf-8", InputFormat::kHtml},
      {"%PDF-1.4 ...", "", "", InputFormat::kPdf},
      {"PK\x03\x04 not really a zip", "", "", InputFormat::kText},
      {"plain words", "", "text/plain", InputFormat::kText},
      {"{\\rtf1\\ansi hello}", "", "", InputFormat::kRtf},
      {"MIME-Version: 1.0\nContent-Type: multipart/related; boundary=b\n\n", "", "",
       InputFormat::kMhtml},
      {"From: x\nContent-Type: text/plain\n\n", "mail.eml", "", InputFormat::kText},
      {"<p>saved</p>", "page.mht", "", InputFormat::kMhtml},
      // Markdown only by its name or type: a # line is text elsewhere.
      {"# Heading\n\nText", "notes.md", "", InputFormat::kMarkdown},
      {"# Heading\n\nText", "notes.txt", "", InputFormat::kText},
      {"# Heading", "", "text/markdown", InputFormat::kMarkdown},
  };
  for (const auto& c : kCases) {
    DocumentOptions options;
    options.name = c.name;
    options.content_type = c.content_type;
    EXPECT_EQ(SniffFormat(c.bytes, options), c.format) << c.bytes;
  }
  EXPECT_EQ(FormatOfContentType("application/vnd.openxmlformats-officedocument."
                                "wordprocessingml.document"),
            InputFormat::kDocx);
  EXPECT_EQ(FormatOfContentType("application/epub+zip"), InputFormat::kEpub);
  EXPECT_EQ(FormatOfContentType("Application/XHTML+XML"), InputFormat::kHtml);
}

}  // namespace
}  // namespace quillet::documents
