#include "documents/box_shapes.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/doc_tree.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"

namespace quillet::documents {
namespace {

std::string ArticleOf(const std::string& body) {
  DocTree tree;
  std::string error;
  EXPECT_TRUE(ParseHtml("<!doctype html><html><head><title>Ferry - Post</title></head><body>" +
                            body + "</body></html>",
                        &tree, &error))
      << error;
  return ExtractMainText(tree).text;
}

// Three paragraphs of one report, and the text the extraction should give.
const std::string kArticle =
    "<div class=\"story\"><p>The harbour ferry carried its first passengers on Monday, crossing "
    "the bay in fifteen minutes.</p><p>City officials said the boats, built at a local yard, "
    "would run every twenty minutes, seven days a week.</p><p>Commuters who usually drive said "
    "the crossing was calm, quick, and cheaper than parking downtown.</p></div>";
const std::string kArticleText =
    "The harbour ferry carried its first passengers on Monday, crossing the bay in fifteen "
    "minutes.\nCity officials said the boats, built at a local yard, would run every twenty "
    "minutes, seven days a week.\nCommuters who usually drive said the crossing was calm, "
    "quick, and cheaper than parking downtown.";

// Long comments, each a paragraph of running text longer than the article's.
std::string Comment(const std::string& name, const std::string& when, const std::string& reply) {
  std::string text;
  for (int k = 0; k < 3; ++k) {
    text += "I have taken the old bus for years, and I am glad the city finally listened to the "
            "people who live on the other side of the bay. ";
  }
  return "<div class=\"c-item\"><div class=\"c-head\"><span>" + name + "</span> <span>" + when +
         "</span></div><div class=\"c-body\"><p>" + text + "</p></div><div class=\"c-foot\">" +
         reply + " <a href=\"#like\">Like</a></div></div>";
}

TEST(BoxShapesTest, CommentsKnownByTimeAndReplyLinkLeftOutWhateverTheirNames) {
  struct Case {
    const char* when;
    const char* reply;
  };
  const Case cases[] = {
      {"March 3, 2024 at 4:12 pm", "<a href=\"#r\">Reply</a>"},
      {"vor 2 Stunden", "<button>Antworten</button>"},
      {"2024-03-03 16:12", "<a href=\"#r\">\xE5\x9B\x9E\xE5\xA4\x8D</a>"},  // 回复
      {"<time datetime=\"2024-03-03\">Sunday</time>", "<span role=\"button\">reply</span>"},
  };
  for (const Case& c : cases) {
    std::string thread;
    for (const char* name : {"Margaret Hill", "dave_k", "Priya S.", "R. Okafor"}) {
      thread += Comment(name, c.when, c.reply);
    }
    EXPECT_EQ(ArticleOf(kArticle + "<section class=\"c-wrap\"><div class=\"c-list\">" + thread +
                        "</div></section>"),
              kArticleText)
        << c.when;
  }
}

// A live blog's entries carry times and no reply links: they are the article.
TEST(BoxShapesTest, EntriesWithTimesAloneStayTheArticle) {
  std::string blog = "<div class=\"updates\">";
  for (const char* time : {"09:12", "10:40", "11:05", "12:30"}) {
    blog += std::string("<div class=\"entry\"><span>") + time +
            "</span><p>The ferry left the pier again, with more passengers than the last time, "
            "and the captain said the sea was calm.</p></div>";
  }
  // Every entry stays; a time standing alone on its line is a date line,
  // which the line rules may leave out.
  const std::string text = ArticleOf(blog + "</div>");
  std::size_t entries = 0;
  for (std::size_t at = text.find("The ferry left"); at != std::string::npos;
       at = text.find("The ferry left", at + 1)) {
    ++entries;
  }
  EXPECT_EQ(entries, 4u) << text;
}

std::string Tile(int k, const std::string& summary_tag) {
  return "<div class=\"tile\"><a href=\"/2024/05/story-" + std::to_string(k) +
         ".html\">Council approves new budget after a marathon session " + std::to_string(k) +
         "</a><" + summary_tag + ">The decision came after months of debate and a public "
         "consultation that drew thousands of responses. Critics say it does little for the people "
         "who need help the most.</" + summary_tag + "></div>";
}

TEST(BoxShapesTest, TeasersOfALinkAndASummaryLeftOut) {
  for (const char* summary_tag : {"p", "div"}) {
    std::string grid = "<div class=\"grid-row\">";
    for (int k = 0; k < 5; ++k) grid += Tile(k, summary_tag);
    // In one box with the article, as a page's main column holds both.
    EXPECT_EQ(ArticleOf("<div class=\"col\">" + kArticle + grid + "</div></div>"), kArticleText)
        << summary_tag;
  }
  // A list in the article whose items open with a link and go on in the
  // same line is the article's.
  const std::string list =
      "<ul><li><a href=\"/ferries\">The old ferry</a> ran until 1998, when the pier "
      "closed.</li><li><a href=\"/buses\">The bus line</a> took its riders, and took an hour "
      "longer.</li><li><a href=\"/bridge\">The bridge plan</a> was dropped for its cost, "
      "twice.</li></ul>";
  const std::string text = ArticleOf("<div class=\"story\">" + kArticle + list + "</div>");
  EXPECT_NE(text.find("The bus line took its riders"), std::string::npos) << text;
}

TEST(BoxShapesTest, AuthorsCardsLeftOutAListOfProductsKept) {
  std::string cards;
  for (const char* name : {"Anna Berg", "Helen Ward"}) {
    cards += std::string("<div class=\"card\"><img src=\"a.jpg\" alt=\"\"><h4>") + name +
             "</h4><p>" + name +
             " is a senior correspondent who covers energy, climate and the economy. Before "
             "joining the paper in 2015, she reported from Brussels and Nairobi for a news "
             "agency, and later edited its weekend magazine, which won two awards.</p></div>";
  }
  EXPECT_EQ(ArticleOf(kArticle + "<div class=\"col\">" + cards + "</div>"), kArticleText);
  // A product's name over a paragraph that opens with it, no job named.
  std::string products = "<div class=\"story\">";
  for (const char* name : {"Sony A7", "Nikon Z6", "Canon R8"}) {
    products += std::string("<div class=\"item\"><h3>") + name + "</h3><p>" + name +
                " is a camera for people who want a light body, a good sensor and a battery "
                "that lasts a whole day of walking in the city.</p></div>";
  }
  const std::string text = ArticleOf(products + "</div>");
  EXPECT_NE(text.find("Nikon Z6 is a camera"), std::string::npos) << text;
}

// A site's legal and cookie text in a plain box after the article: only
// some of its paragraphs carry a notice's marks, the rest are as long.
TEST(BoxShapesTest, LegalTextBesideTheArticleLeftOut) {
  const std::string legal =
      "<div class=\"box\"><p>We use cookies and similar technologies to recognise your repeat "
      "visits and preferences, and to measure the effectiveness of campaigns.</p><p>Links to "
      "other websites are given for convenience, and we are not responsible for the content or "
      "the practices of those sites.</p><p>The personal data we collect is processed in "
      "accordance with the law, including your rights to see, correct and erase "
      "it.</p><p>The information provided is for general purposes only and does not constitute "
      "legal, financial or professional advice of any kind.</p><p>\xC2\xA9 2024 The Daily "
      "Courier Ltd. All rights reserved. Registered in England and Wales, number "
      "01234567.</p></div>";
  EXPECT_EQ(ArticleOf("<div class=\"col\">" + kArticle + legal + "</div>"), kArticleText);
}

// An article broken by an advertisement and a figure into boxes of the
// same class, beside a long list of links that keeps the page's body from
// being taken whole: every part is read, short ones too.
TEST(BoxShapesTest, ArticleBrokenByInsertsReadWhole) {
  std::string menu = "<div class=\"nav\"><ul>";
  for (int k = 0; k < 30; ++k) {
    menu += "<li><a href=\"/section/" + std::to_string(k) + "\">Section number " +
            std::to_string(k) + "</a></li>";
  }
  menu += "</ul></div>";
  const std::string page =
      menu + "<div class=\"text\">" + kArticle +
      "</div><div class=\"slot\"><span>Advertisement</span></div><div class=\"text\"><p>The "
      "fares, the mayor said, will stay as low as a bus ticket.</p></div><figure><img "
      "src=\"f.jpg\"><figcaption>The ferry at the pier.</figcaption></figure><div "
      "class=\"text\"><p>It runs until midnight, and on Sundays until ten.</p></div>";
  EXPECT_EQ(ArticleOf(page), kArticleText +
                                 "\nThe fares, the mayor said, will stay as low as a bus ticket."
                                 "\nIt runs until midnight, and on Sundays until ten.");
}

}  // namespace
}  // namespace quillet::documents
