// The plain text of small rich-text documents, written out by hand: what a word processor shows.
#include "report/print/tree/rtf_text.h"

#include <gtest/gtest.h>

namespace print {
namespace {

TEST(TRtfToText, KeepsTheBodyAndLeavesOutTablesAndControlWords) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}\f0\fs20 Disclaimer\par Second line}\par})",
       "Disclaimer\nSecond line"},
      {R"({\rtf1 caf\'e9 \'80 5\u8364?\par})", "caf\u00e9 \u20ac 5\u20ac"},  // é, the euro sign twice
      {R"({\rtf1 a\tab b\line c\~d \{x\} \\})", "a\tb\nc\u00a0d {x} \\"},
      {R"({\rtf1 {\*\generator Writer;}visible})", "visible"},
      {R"({\rtf1 \uc2\u945 xxA})", "\u03b1A"},  // two fallback characters skipped
      // Damaged escapes and no closing brace; the blank ends \u's number and "e" is its fallback character.
      {R"({\rtf1 broken \'z \u-999999999999 end)", "broken z ?nd"},
  };
  for (const auto& [rtf, text] : cases) EXPECT_EQ(RtfToText(rtf), text) << rtf;
}

TEST(TRtfToText, HidesTextNestedBeyondTheDepthBound) {
  std::string deep(200, '{');
  deep += "deep";
  deep += std::string(200, '}');
  EXPECT_EQ(RtfToText("{\\rtf1 top" + deep + "}"), "top");
}

}  // namespace
}  // namespace print
