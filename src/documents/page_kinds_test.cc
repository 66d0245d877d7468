#include "documents/page_kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/doc_tree.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"

namespace quillet::documents {
namespace {

std::string Extract(const std::string& body) {
  DocTree tree;
  std::string error;
  EXPECT_TRUE(ParseHtml("<!doctype html><html><head><title>Skerry Rock</title></head><body>" +
                            body + "</body></html>",
                        &tree, &error))
      << error;
  return ExtractMainText(tree).text;
}

// Paragraphs of running text that any rule takes for an article's.
const std::string kStory =
    "<p>The lighthouse on Skerry Rock was built between 1846 and 1851 by masons who lived "
    "in a barrack on iron legs beside the site, and it was automated in 1998.</p>"
    "<p>Keepers served six weeks on the rock and two weeks ashore, trimming the wicks, "
    "winding the clockwork and writing the weather into a log every three hours.</p>";

TEST(PageKindsTest, TellsMarksNoticesLabelsAndLines) {
  struct Case {
    bool (*test)(std::string_view);
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {IsEditorialMark, "[edit]", true},
      {IsEditorialMark, "[ edit | edit source ]", true},
      {IsEditorialMark, "[Citation needed]", true},
      {IsEditorialMark, "[1]", false},  // a note's number is the text's
      {IsEditorialMark, "[sic]", false},
      {IsEditorialMark, "edit", false},
      {IsMaintenanceNotice,
       "this article needs additional citations for verification. please help improve this "
       "article by adding citations to reliable sources.",
       true},
      {IsMaintenanceNotice, "this article is a stub. you can help by expanding it.", true},
      {IsMaintenanceNotice,
       "this article was amended on 5 may to correct the name of the harbour master.", false},
      {IsPageKindBoxLabel, "guest book (12 entries)", true},
      {IsPageKindBoxLabel, "cite this episode", true},
      {IsPageKindBoxLabel, "contact the newsroom", true},
      {IsPageKindBoxLabel, "join the discussion", true},
      {IsPageKindBoxLabel, "guest", false},
      {IsPageKindLine, "from openpedia, the free encyclopedia", true},
      {IsPageKindLine, "posted on december 3, 2026 by ella marsh", true},
      {IsPageKindLine, "dana reyes at the training ground. (photo: sports desk)", true},
      {IsPageKindLine, "1947 - 2026", true},
      {IsPageKindLine, "(1947\xE2\x80\x93" "2026)", true},
      {IsPageKindLine, "print this story | email to a friend", true},
      {IsPageKindLine, "keywords: sediment; flood mapping", true},
      {IsPageKindLine, "received 3 march 2026; accepted 12 august 2026", true},
      {IsPageKindLine, "https://doi.org/10.0000/jrs.2026.0142", true},
      {IsPageKindLine, "access this article: log in via an institution, or buy it. price excludes vat.",
       true},
      {IsPageKindLine, "access to the article was limited to subscribers.", false},
      {IsPageKindLine, "posted on the door of the town hall. the notice was removed.", false},
      {IsPageKindLine, "the bridge opened in 1947 - and closed in 2026", false},
      {IsPageKindLine, "tickets cost 5 pounds | children go free", false},
      {IsPageKindLine, "the ferry (pictured) sails at noon on weekdays", false},
      {IsMaintenanceNotice, "this article needs more sources.", true},
      {IsPageKindBoxLabel, "journal reference", true},
      {IsPageKindBoxLabel, "funeral notice", true},
      {IsPageKindBoxLabel, "specifications", true},
      {IsPageKindLine, "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x86", true},  // stars
      {IsPageKindLine, "###", true},
      {IsPageKindLine, "\xE5\x8C\x97\xE4\xBA\xAC", false},  // a word in another script
      {IsPageKindLine, "home | news | events", true},
      {IsPageKindLine, "page hits: 10482 | sign our guestbook | webmaster: w@marston.example", true},
      {IsPageKindLine, "the 12 | 14 | 16 bus routes were cut, the council said on monday", false},
      {IsPageKindLine, "posted 7/12/2026", true},
      {IsPageKindLine, "released 11 december 2026", true},
      {IsPageKindLine, "asked jul 28, 2014 at 22:22 hamza y. 38.5k 13 gold badges", true},
      {IsPageKindLine, "answered jul 29, 2014 by zed.", true},
      {IsPageKindLine, "asked why she stayed so long, the keeper laughed.", false},
      {IsPageKindLine, "prep time 15 mins cook time 45 mins", true},
      {IsPageKindLine, "1 department of geography, university of the north", true},
      {IsPageKindLine, "3 colleges will close next year.", false},
      {IsPageKindLine, "from localpedia, the local encyclopedia", true},
      {IsPageKindLine, "jump to recipe print recipe save", true},
      {IsPageKindLine, "send your letters to letters@gazette.example. letters may be edited.", true},
      {IsPageKindLine, "edit this page on github. last updated 11 december 2026.", true},
      {NamesSomethingToFollow, "follow the gleaner on twitter", true},
      {NamesSomethingToFollow, "follow the latest updates", true},
      {NamesSomethingToFollow, "follow the towpath from brook lock to the aqueduct", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.test(c.text), c.expected) << c.text;
}

// A reference work's entry: its notices, "[edit]" links and the line
// naming the work are left out; the text's notes' numbers stay.
TEST(PageKindsTest, ReferenceEntryWithoutItsApparatus) {
  const std::string text = Extract(
      "<div id=\"content\"><h1>Skerry Rock</h1><div>From OpenPedia, the free encyclopedia</div>"
      "<table class=\"box\"><tr><td><img src=\"q.png\"></td><td>This article <b>needs additional "
      "citations for verification</b>. Please help improve this article by adding citations to "
      "reliable sources. Unsourced material may be challenged and removed.</td></tr></table>"
      "<p>Skerry Rock is an island with a lighthouse.<sup><a href=\"#n1\">[1]</a></sup> It lies "
      "off the north coast, fourteen kilometres out, in a sea known for its fogs.<sup>[<i>"
      "citation needed</i>]</sup></p>"
      "<h2><span>History</span><span class=\"es\">[<a href=\"/e\">edit</a>]</span></h2>" +
      kStory + "</div>");
  EXPECT_EQ(text,
            "Skerry Rock is an island with a lighthouse.[1] It lies off the north coast, fourteen "
            "kilometres out, in a sea known for its fogs.\nHistory\n"
            "The lighthouse on Skerry Rock was built between 1846 and 1851 by masons who lived in "
            "a barrack on iron legs beside the site, and it was automated in 1998.\n"
            "Keepers served six weeks on the rock and two weeks ashore, trimming the wicks, "
            "winding the clockwork and writing the weather into a log every three hours.");
}

// An old site's article set in one big cell of a layout table: its lines
// are tested like any others; a real table's figures are not.
TEST(PageKindsTest, LayoutCellLinesTestedFiguresKept) {
  const std::string text = Extract(
      "<table><tr><td><a href=\"/\">Home</a> | <a href=\"/news\">News</a></td></tr><tr><td>"
      "<b>Published: 15:22 Wednesday 09 December 2026</b><br>Posted on December 9, 2026 by "
      "admin<br><br>"
      "The lighthouse on Skerry Rock was built between 1846 and 1851 by masons who lived in a "
      "barrack on iron legs beside the site, and it was automated in 1998.<br><br>Keepers served "
      "six weeks on the rock and two weeks ashore, trimming the wicks and winding the "
      "clockwork.<br><br>The first light on the rock was a wooden beacon put up in 1790 after the "
      "loss of a ship, and it was washed away by a storm in 1811.<br><br>The present tower was "
      "designed by an engineer who worked on it only in summer, when the sea was calm enough to "
      "land stone.<br><br><a href=\"/p\">Print this story</a> | <a href=\"/e\">Email to a "
      "friend</a><br><table><tr><th>Keeper</th><th>Published</th></tr><tr><td>Tom Rennie</td>"
      "<td>1951 - 1998</td></tr></table></td></tr></table>");
  EXPECT_EQ(text.find("Posted on"), std::string::npos) << text;
  EXPECT_EQ(text.find("Published: 15:22"), std::string::npos) << text;
  EXPECT_EQ(text.find("Print this story"), std::string::npos) << text;
  EXPECT_NE(text.find("Keepers served six weeks"), std::string::npos) << text;
  EXPECT_NE(text.find("1951 - 1998"), std::string::npos) << text;
}

// Boxes and lines that obituaries, show pages, journals and local news
// set under a story, and a paragraph that only opens like a prompt.
TEST(PageKindsTest, BoxesAndLinesAroundOtherKindsOfArticle) {
  const std::string text = Extract(
      "<article><div>1851 - 1998</div>" + kStory +
      "<p>Follow the towpath from Brook Lock to the aqueduct and take the bus back. Herons are "
      "common near the locks in the morning.</p>"
      "<div class=\"pic\">The tower from the relief boat. (Photo: Sam Reyes)</div>"
      "<div><h3>Guest book (3 entries)</h3><p>So sorry for your loss, she was a remarkable "
      "woman and a great friend to our family for many years.</p></div>"
      "<div><h3>Cite this episode</h3><p>Hall, J. (2026, December 4). Why lighthouses went dark "
      "(No. 212) [Audio podcast episode]. In The Engineering Hour.</p></div>"
      "<div><h3>Contact the newsroom</h3><p>Have a story? Call our newsroom on 01234 567890, or "
      "write to us at 5 Bridge Street, and we will keep your details confidential.</p></div>"
      "</article>");
  EXPECT_EQ(text,
            "The lighthouse on Skerry Rock was built between 1846 and 1851 by masons who lived in "
            "a barrack on iron legs beside the site, and it was automated in 1998.\n"
            "Keepers served six weeks on the rock and two weeks ashore, trimming the wicks, "
            "winding the clockwork and writing the weather into a log every three hours.\n"
            "Follow the towpath from Brook Lock to the aqueduct and take the bus back. Herons are "
            "common near the locks in the morning.");
}

// A short brief does not lose to a consent notice longer than it, whose
// words say what it is though it names no cookie.
TEST(PageKindsTest, ShortBriefWinsOverAConsentNotice) {
  const std::string text = Extract(
      "<div class=\"consent\"><h3>Your privacy</h3><p>We care about your privacy. When you visit "
      "our website, we and our trusted partners may collect and process personal data such as "
      "your IP address and device identifiers in order to deliver personalised advertising, "
      "measure the performance of content and ads, and provide social media features.</p>"
      "<p>Processing purposes: store and access information on a device; use limited data to "
      "select advertising; create profiles for personalised advertising; measure advertising "
      "performance; some partners rely on legitimate interest.</p></div>"
      "<main><article><p>Household bin collections in "
      "Riverside will move from Friday to Tuesday from January 5, the council said.</p><p>"
      "Residents will get a new calendar through the door before Christmas.</p></article></main>");
  EXPECT_EQ(text,
            "Household bin collections in Riverside will move from Friday to Tuesday from January "
            "5, the council said.\nResidents will get a new calendar through the door before "
            "Christmas.");
}

// A publisher's particulars a template sets inside the article's box, and
// readers' discussion under a label only: both left out of a short brief.
TEST(PageKindsTest, PublisherParticularsAndDiscussionLeftOut) {
  std::string discussion = "<div class=\"cc\"><h3>Join the discussion</h3>";
  for (const char* said : {"This is exactly what happens when nobody plans ahead, and the same "
                           "thing happened in 2019 and nobody learnt anything from it at all.",
                           "I live two streets away and the noise has been awful for months, so "
                           "if this finally gets sorted I will be very happy, not holding my "
                           "breath though."}) {
    discussion += std::string("<div class=\"c\"><div>reader_one</div><div>") + said + "</div></div>";
  }
  const std::string text = Extract(
      "<div class=\"main\"><div class=\"txt\"><p>Police have closed the coast road between "
      "Alder and Linton after a landslip on Sunday night left rocks across both lanes.</p><p>"
      "Engineers said the road would stay shut for at least a week while the cliff is made "
      "safe. A diversion adds about twenty minutes.</p><p>The Alder Post is published by Alder "
      "Media Ltd, registered in England and Wales. We abide by the Editors' Code; complaints "
      "go to the editor.</p></div>" +
      discussion + "</div></div>");
  EXPECT_EQ(text,
            "Police have closed the coast road between Alder and Linton after a landslip on Sunday "
            "night left rocks across both lanes.\nEngineers said the road would stay shut for at "
            "least a week while the cliff is made safe. A diversion adds about twenty minutes.");
}

// The apparatus after a science desk's or a reference work's text: its
// source and journal reference under labels, a short notice, a rating's
// stars, a release date and a menu of short links set as lines.
TEST(PageKindsTest, ApparatusAfterScienceAndReferenceTextLeftOut) {
  const std::string text = Extract(
      "<article><div class=\"amb\">This article needs more sources.</div>"
      "<div>Home | Science | Nature | Archive</div><div>Released 9 December 2026</div>"
      "<div class=\"r\">\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x86</div>" +
      kStory +
      "<div><h3>Story Source:</h3><p>Materials provided by the Northern Lights Board. Note: "
      "content may be edited for style and length.</p></div>"
      "<div><h3>Journal Reference:</h3><ol><li>Hale R, Wen L. Keepers' logs as a weather record, "
      "1851-1998. Journal of Coastal History, 2026; 12 (3): 44.</li></ol></div></article>");
  EXPECT_EQ(text,
            "The lighthouse on Skerry Rock was built between 1846 and 1851 by masons who lived in "
            "a barrack on iron legs beside the site, and it was automated in 1998.\n"
            "Keepers served six weeks on the rock and two weeks ashore, trimming the wicks, "
            "winding the clockwork and writing the weather into a log every three hours.");
}

}  // namespace
}  // namespace quillet::documents
