#include "documents/boilerplate_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/doc_tree.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"

namespace quillet::documents {
namespace {

// Lines that templates set about an article, and lines of articles that
// look like them, each judged alone in the middle of an article.
TEST(BoilerplateLinesTest, TellsTemplateLinesFromTheArticles) {
  const struct {
    const char* line;
    bool boilerplate;
  } kCases[] = {
      // bylines with job titles, datelines, counts
      {"By Megan Kerr, Senior Transport Reporter", true},
      {"By ROBERT MILLS Associated Writer", true},
      {"Tom Becker \xC2\xB7 Senior Autos Reporter \xC2\xB7 Mon, November 16, 2026 at 9:12 AM", true},
      {"Words by James Hale | Photography by Ana Silva", true},
      {"Sarah Hinger, Staff Attorney, Racial Justice Program & Sylvia Torres-Guill\xC3\xA9n, "
       "Deputy Editor, Foundations of California", true},
      {"November 12, 2026 Updated 3 hours ago", true},
      {"Published November 10, 2026, 2:02 p.m. ET", true},
      {"248 shares", true},
      {"21 Comments / 21 New", true},
      {"Comments (34)", true},
      {"Pages: 1 2 3 4", true},
      {"Page 2 of 5", true},
      {"Facebook Twitter Email", true},
      {"Copy link copied", true},
      {"Story continues after advertisement", true},
      // prompts, teasers, notes of syndication
      {"Sign up for the Morning Brief newsletter: markets before the bell.", true},
      {"Get the day's local headlines in your inbox every weekday.", true},
      {"Follow Leo Park on Twitter for more on cities and energy.", true},
      {"This article originally appeared in The Farm Weekly.", true},
      {"(This story was originally published by the Herald.)", true},
      {"To view the full story, please subscribe to The Bay Times. You can choose a yearly "
       "subscription or a weekly pass.", true},
      {"Subscribe now to our e-edition for the full story.", true},
      // the article's own lines
      {"Additional reporting by Steve Gorman; Editing by Marguerita Choy", false},
      {"Lisa Chang and Omar Haddad contributed to this report.", false},
      {"Follow these steps shared on Twitter to stay safe on the train.", false},
      {"Follow her lead and prune the roses in March.", false},
      {"The committee met on Monday, November 16, to vote on the plan.", false},
      {"By Monday, the council had approved the plan.", false},
      {"01 02 03 04", false},
      {"1 / 5", false},
      {"Pages 12 to 14 of the report", false},
      {"Correction: An earlier version of this article misstated the size of the farm.", false},
      {"Click here to watch the video, because I can't embed it here.", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsBoilerplateLine(c.line, LinePlace{}), c.boilerplate) << c.line;
  }
}

// What a line is depends on where it stands: a teaser's label needs its
// links, a date in a table is data, a bio is one at the end of the
// article, a heading of capitalised words is no byline.
TEST(BoilerplateLinesTest, PlaceDecidesTheCloseCases) {
  const std::string bio =
      "Megan Kerr is a senior transport reporter at the Courier. She has covered roads, rail "
      "and ports since 2015.";
  LinePlace end;
  end.near_end = true;
  end.paragraph = true;
  EXPECT_TRUE(IsBoilerplateLine(bio, end));
  LinePlace middle;
  middle.paragraph = true;
  EXPECT_FALSE(IsBoilerplateLine(bio, middle));
  // Anywhere, when it asks to follow its author.
  EXPECT_TRUE(IsBoilerplateLine(bio + " Follow her on Twitter @megankerr.", middle));
  // A box of several blocks is judged by its paragraphs, not whole.
  end.paragraph = false;
  EXPECT_FALSE(IsBoilerplateLine(bio, end));

  LinePlace linked;
  linked.link_share = 0.8f;
  EXPECT_TRUE(IsBoilerplateLine("See also: Ferry fares to rise by ten percent", linked));
  EXPECT_FALSE(IsBoilerplateLine("See also: Ferry fares to rise by ten percent", LinePlace{}));

  LinePlace cell;
  cell.cell = true;
  EXPECT_FALSE(IsBoilerplateLine("Mon, November 16, 2026", cell));
  EXPECT_FALSE(IsBoilerplateLine("12 votes", cell));

  LinePlace heading;
  heading.heading = true;
  EXPECT_FALSE(IsBoilerplateLine("Meet the Senior Reporter", heading));
  EXPECT_TRUE(IsBoilerplateLine("2/26/2015 7:11 AM PST BY NEWS STAFF", heading));
}

// Labels above the headline go; a caption or the article's first line
// above it, or a headline further down, leave the text as it is.
TEST(BoilerplateLinesTest, KickersAboveTheHeadline) {
  const std::string title = "Harbour bridge repairs to close two lanes";
  EXPECT_EQ(WithoutKickers("Local\nExclusive\nHarbour bridge repairs to close two lanes\nText.",
                           title),
            "Harbour bridge repairs to close two lanes\nText.");
  const std::string caption =
      "Crews at work on the bridge, in March.\nHarbour bridge repairs to close two lanes\nText.";
  EXPECT_EQ(WithoutKickers(caption, title), caption);
  const std::string far = "A\nB\nC\nD\nHarbour bridge repairs to close two lanes\nText.";
  EXPECT_EQ(WithoutKickers(far, title), far);
}

// An abstract above the body that the body's first paragraph repeats
// goes, by its label or ellipsis or as the body's opening; one that says
// something else, is too short to tell, or a paragraph set twice, stays.
TEST(BoilerplateLinesTest, AbstractRepeatedByTheFirstParagraph) {
  const std::string zh_lead = "12月10日，北川市首条跨江隧道顺利贯通，建成后过江车程将缩短至八分钟。";
  const std::string en_lead =
      "The council voted on Tuesday to reopen the old ferry pier, closed since the storm.";
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"摘要：" + zh_lead + "\n" + zh_lead + "\n隧道采用盾构法施工。", zh_lead + "\n隧道采用盾构法施工。"},
      {"Summary: The council voted on Tuesday to reopen the old ferry…\nPhoto: the pier\n" + en_lead,
       "Photo: the pier\n" + en_lead},
      {"导读：北川市出台新规，明年起老旧小区加装电梯可申请补贴。\n" + zh_lead,
       "导读：北川市出台新规，明年起老旧小区加装电梯可申请补贴。\n" + zh_lead},
      {"Ferry pier\nFerry pier reopens as the council votes", "Ferry pier\nFerry pier reopens as the council votes"},
      {en_lead + "\n" + en_lead, en_lead + "\n" + en_lead},
      {"【摘要】12月10日，北川市首条跨江隧道顺利贯通，建成后过江车程……\n" + zh_lead, zh_lead},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutRepeatedLead(c.text), c.expected) << c.text;
}

// A story page as a newsroom's template makes it: a kicker, a byline with
// a job title, a dateline, counts, a newsletter's insert, a teaser and an
// advertisement's label between paragraphs, and after the story a note of
// where it first appeared and its author's bio. The story's paragraphs
// stay, its correction too, and so does a bio-like sentence in its middle.
TEST(BoilerplateLinesTest, NewsTemplateLinesLeftOutOfTheArticle) {
  const std::string page = R"(<!doctype html><html><head><title>Drought lifts grain prices</title>
</head><body><main><article>
<div class="top"><span>Business</span><h1>Drought lifts grain prices</h1>
<div class="line">By Daniel Osei, Commodities Correspondent</div>
<div class="when">Updated 3 hours ago</div><div class="counts">132 comments</div></div>
<p>Wheat prices rose for a fourth week on Tuesday, as a dry autumn cut the outlook for the harvest.</p>
<p>Sign up for our morning newsletter to get the day's headlines in your inbox.</p>
<p>Hannah Lind is a former reporter who farms outside Merton, and she has waited for rain.</p>
<p>See also: <a href="/business/reserve">How the grain reserve works</a></p>
<p>Millers said flour prices would follow within weeks, and bakers warned of dearer bread.</p>
<div>Story continues after advertisement</div>
<p>The ministry said it had no plans to release grain from the reserve, which holds six weeks.</p>
<p>Correction: An earlier version of this article misstated the size of the farm.</p>
<p>This article originally appeared in The Farm Weekly.</p>
<p>Daniel Osei is a commodities correspondent at the Ledger, covering farming and food.</p>
</article></main></body></html>)";
  DocTree tree;
  std::string error;
  ASSERT_TRUE(ParseHtml(page, &tree, &error)) << error;
  EXPECT_EQ(ExtractMainText(tree).text,
            "Wheat prices rose for a fourth week on Tuesday, as a dry autumn cut the outlook for "
            "the harvest.\n"
            "Hannah Lind is a former reporter who farms outside Merton, and she has waited for "
            "rain.\n"
            "Millers said flour prices would follow within weeks, and bakers warned of dearer "
            "bread.\n"
            "The ministry said it had no plans to release grain from the reserve, which holds "
            "six weeks.\n"
            "Correction: An earlier version of this article misstated the size of the farm.");
}

}  // namespace
}  // namespace quillet::documents

namespace quillet::documents {
namespace {

// A paywall's note is written in sentences, yet the cheap test of a long
// paragraph's opening lets it through; an article's sentences it does not.
TEST(BoilerplateLinesTest, PaywallNotesPassTheTestOfOpenings) {
  EXPECT_TRUE(MayBeBoilerplateParagraph("To view the full story, please subscribe to", false, true));
  EXPECT_TRUE(MayBeBoilerplateParagraph("If you\xE2\x80\x99re seeing this message but you", false,
                                        true));
  EXPECT_FALSE(MayBeBoilerplateParagraph("To view the harbour, walk past the old pier", false,
                                         true));
}

}  // namespace
}  // namespace quillet::documents
