/*
 * Tests two text helpers that take UTF-8 strings: one counts the UTF-16 units a text would need,
 * the other strips white space from both ends. Both must cope with malformed bytes instead of
 * failing. Each suite feeds a table of named cases to a single assertion.
 */
#include "online_scenes/form_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace Corvanta::Tessellon::FormText {
namespace {

struct LengthCase {
  const char* name;
  std::string utf8;
  std::size_t units;
};
// GoogleTest finds this overload through the namespace of the type, and prints the case name in
// place of the struct's contents.
void PrintTo(const LengthCase& c, std::ostream* out) {
  *out << c.name;
}

class Utf16LengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(Utf16LengthTest, CountsUtf16Units) {
  EXPECT_EQ(Utf16Length(GetParam().utf8), GetParam().units);
}

// A four-byte sequence counts as two units, a surrogate pair, so "ab" plus one such character
// gives 4. Bytes that form no valid sequence count one each.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16LengthTest,
    testing::Values(LengthCase{"Empty", "", 0}, LengthCase{"Ascii", "abcd", 4},
                    LengthCase{"TwoByteLetters", "\xC3\xA9t\xC3\xA9", 3},
                    LengthCase{"ThreeByteSign", "\xE2\x82\xAC", 1},
                    LengthCase{"OutsideTheBasicPlaneCountsTwo", "ab\xF0\x9F\x98\x80", 4},
                    LengthCase{"StrayByte",
                               "a\xFF"
                               "b",
                               3},
                    LengthCase{"CutSequenceCountsEachByte", "\xE2\x82", 2},
                    LengthCase{"OverlongFormCountsEachByte", "\xC0\xAF", 2},
                    LengthCase{"EncodedSurrogateCountsEachByte", "\xED\xA0\x80", 3}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct TrimCase {
  const char* name;
  std::string input;
  std::string trimmed;
};
void PrintTo(const TrimCase& c, std::ostream* out) {
  *out << c.name;
}

class TrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesWhiteSpaceAtBothEndsOnly) {
  EXPECT_EQ(Trim(GetParam().input), GetParam().trimmed);
}

// White space is matched as whole characters, not bytes: the two-byte no-break space and the
// three-byte ideographic space both go. Literals are split after some escapes because a hex escape
// would swallow a following a or b.
INSTANTIATE_TEST_SUITE_P(
    Texts, TrimTest,
    testing::Values(TrimCase{"Empty", "", ""}, TrimCase{"OnlySpaces", "    ", ""},
                    TrimCase{"Spaces", "  abcd  ", "abcd"},
                    TrimCase{"TabsAndLineBreaks", "\t\r\nabcd\n\v\f", "abcd"},
                    TrimCase{"NoBreakAndIdeographicSpaces",
                             "\xC2\xA0"
                             "abcd\xE3\x80\x80",
                             "abcd"},
                    TrimCase{"InnerSpacesKept", " a b ", "a b"},
                    TrimCase{"LettersAroundKept", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
                    TrimCase{"MalformedBytesKept",
                             " \xFF"
                             "ab ",
                             "\xFF"
                             "ab"}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::FormText
