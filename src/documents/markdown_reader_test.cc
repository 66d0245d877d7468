#include "documents/markdown_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quillet::documents {
namespace {

std::string Text(std::string_view markdown) {
  DocumentText out;
  std::string error;
  EXPECT_TRUE(ReadMarkdown(markdown, &out, &error)) << error;
  EXPECT_EQ(out.title, "");
  return out.text;
}

TEST(MarkdownReaderTest, TextWithoutItsSyntax) {
  EXPECT_EQ(Text("---\ntitle: Front\ntags: [a, b]\n---\n"
                 "# The ferry opens\n\n"
                 "The **ferry** crossed the _bay_ (see [the map](http://x.org/map \"Map\")),\n"
                 "<b>on time</b> ![a photo](p.jpg)\n\n"
                 "Setext heading\n---\n\n"
                 "- one item\n- two `code`\n\n"
                 "> quoted line\n\n"
                 "| a | b |\n|---|---|\n| c | d |\n\n"
                 "```\nfirst line\nsecond line\n```\n"
                 "\xE6\x96\xB0\xE8\x88\xB9**\xE5\xBC\x80\xE9\x80\x9A**. &amp; &#x4E2D;\n"),
            "The ferry opens\n"
            "The ferry crossed the bay (see the map), on time\n"
            "Setext heading\none item\ntwo code\nquoted line\na b\nc d\n"
            "first line\nsecond line\n"
            "\xE6\x96\xB0\xE8\x88\xB9\xE5\xBC\x80\xE9\x80\x9A. & \xE4\xB8\xAD");
}

TEST(MarkdownReaderTest, FrontMatterOnlyWhenFenced) {
  EXPECT_EQ(Text("+++\ntitle = \"x\"\n+++\nBody.\n"), "Body.");
  EXPECT_EQ(Text("---\ntitle: x\n...\nBody.\n"), "Body.");
  // A rule that never closes is a rule, and what follows is text.
  EXPECT_EQ(Text("---\nBody.\n"), "Body.");
  // GBK bytes, as a text file may hold them.
  EXPECT_EQ(Text("# \xD6\xD0\xCE\xC4\n"), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(MarkdownReaderTest, NameSaysMarkdown) {
  EXPECT_TRUE(NameSaysMarkdown("notes/README.md"));
  EXPECT_TRUE(NameSaysMarkdown("a.Markdown"));
  EXPECT_FALSE(NameSaysMarkdown("a.mdx.txt"));
}

// Bytes without a name: Markdown by its look, plain text kept plain.
TEST(MarkdownReaderTest, LooksLikeMarkdown) {
  const std::pair<const char*, bool> cases[] = {
      {"---\ntitle: The ferry\n---\nBody.\n", true},
      {"\xEF\xBB\xBF+++\ntitle = \"x\"\n+++\nBody.\n", true},
      {"# The ferry opens\n\nIt crossed the **bay** today.\n", true},
      {"Intro.\n\nSee [the map](https://x.org/map) for the route.\n\n1. one\n2. two\n", true},
      {"## Setup\r\n\r\n```\r\nmake\r\n```\r\n", true},
      // Plain text: a list and starred words, a lone hashtag or heading,
      // a rule of dashes with no key after it, brackets that are no link.
      {"Hi all,\n\n- bring food\n- bring a *coat*\n\n**Thanks**, Ann\n", false},
      {"#harbour news\nThe ferry [again] (at last) runs.\n", false},
      {"# Notes\nA plain line of text.\n", false},
      {"---\nA story told between rules.\n---\nThe end.\n", false},
      {"\xE6\x96\xB0\xE8\x88\xB9\xE5\xBC\x80\xE9\x80\x9A\xE3\x80\x82\n", false},
  };
  for (const auto& [bytes, markdown] : cases) EXPECT_EQ(LooksLikeMarkdown(bytes), markdown) << bytes;
}

}  // namespace
}  // namespace quillet::documents
