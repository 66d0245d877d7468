#include "documents/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet::documents {
namespace {

std::string Text(std::string_view rtf) {
  DocumentText out;
  std::string error;
  EXPECT_TRUE(ReadRtf(rtf, &out, &error)) << error;
  return out.title + "|" + out.text;
}

TEST(RtfReaderTest, ReadsTextInTheDeclaredCodePages) {
  struct Case {
    const char* rtf;
    const char* text;  // title|text
  } cases[] = {
      // GBK by \ansicpg936 and a font of charset 134; Latin in a charset 0
      // font; \uN with its fallback skipped; the title from \info.
      {R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 SimSun;}{\f1\fswiss\fcharset0 Arial;}})"
       R"({\info{\title \'d6\'d0\'ce\'c4}{\author Someone}}\f0 \'d0\'c2\'b4\'ac\'bf\'aa\'cd\'a8\par)"
       R"(\uc1\u20013?\u25991? {\f1 caf\'e9}\par})",
       "\xE4\xB8\xAD\xE6\x96\x87|\xE6\x96\xB0\xE8\x88\xB9\xE5\xBC\x80\xE9\x80\x9A\n"
       "\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9"},
      // Pictures, field instructions, headers, starred destinations and
      // hidden text left out; a field's result kept.
      {R"({\rtf1\ansi{\header Page header\par}Before {\pict\pngblip 89504e470d0a}{\*\shppict{\pict 00}})"
       R"({\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt the link}} and {\v hidden }after.\par)"
       R"({\*\generator Writer;}{\footnote A note.}End\line next\par})",
       "|Before the link and after.\nEnd\nnext"},
      // Escapes and control symbols; \uc2 skips two fallback bytes; a
      // surrogate pair makes one character.
      {R"({\rtf1\ansi \ldblquote Hi\rdblquote\~\emdash a\_b\-c \{x\}\\\par)"
       R"(\uc2\u8364\'80\'80 \u-10179\u-8704\'3f\'3f\cell x\par})",
       "|\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x94" "a-bc {x}\\\n"
       "\xE2\x82\xAC \xF0\x9F\x98\x80 x"},
      // \upr holds the title twice, in the code page (here without the
      // Han it cannot hold) and in \uN escapes: the second is read.
      {R"({\rtf1\ansi{\info{\upr{\title \'3f\'3f}{\*\ud{\title \u20013\'3f\u25991\'3f}}}})"
       R"({\upr{x}{\*\ud{\u20013\'3f}}} text\par})",
       "\xE4\xB8\xAD\xE6\x96\x87|\xE4\xB8\xAD text"},
      // The \info title set again as the first line is left out there.
      {R"({\rtf1\ansi\ansicpg936{\info{\title \'d6\'d0\'ce\'c4}}{\b \'d6\'d0\'ce\'c4}\par text\par})",
       "\xE4\xB8\xAD\xE6\x96\x87|text"},
      // A bullet that starts a paragraph is a list's mark.
      {R"({\rtf1 {\pard \bullet \tab one item\par}{\pard a \bullet b\par}})",
       "|one item\na \xE2\x80\xA2" "b"},  // the space after a control word ends it
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.rtf), c.text) << c.rtf;
}

TEST(RtfReaderTest, RefusesWhatIsNotRtfAndDeepGroups) {
  DocumentText out;
  std::string error;
  EXPECT_FALSE(ReadRtf("plain text", &out, &error));
  EXPECT_EQ(error, "not an RTF file (it does not start with {\\rtf)");
  std::string deep = "{\\rtf1 ";
  for (int i = 0; i < 100'000; ++i) deep += '{';
  EXPECT_FALSE(ReadRtf(deep, &out, &error));
  EXPECT_EQ(error, "nested too deeply (over 512 groups; the limit is 512)");
  // An unclosed file gives what it holds.
  EXPECT_EQ(Text("{\\rtf1 {\\b cut short"), "|cut short");
}

}  // namespace
}  // namespace quillet::documents
