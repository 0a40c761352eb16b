/*
 * Pins down the text form of stored booleans: writing gives one exact spelling, while reading
 * accepts either word in any letter case and otherwise returns the caller's fallback. The
 * parameterised test runs once for each row of the table at the end.
 */
#include "settings/stored_boolean.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace Corvanta::Tessellon {
namespace {

TEST(StoredBoolean, WritesCapitalisedWords) {
  EXPECT_EQ(FormatStoredBoolean(true), "True");
  EXPECT_EQ(FormatStoredBoolean(false), "False");
}

struct ParseCase {
  std::string text;
  bool fallback;
  bool expected;
  // GoogleTest finds this friend by argument-dependent lookup and uses it to show a failing case
  // readably.
  friend void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" fallback " << c.fallback;
  }
};

class ParseStoredBooleanTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseStoredBooleanTest, ReadsAnyLetterCaseAndFallsBackOnOtherText) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(ParseStoredBoolean(c.text, c.fallback), c.expected) << '"' << c.text << '"';
}

// In the word rows the fallback is the opposite of the expected value, so returning it by mistake
// fails. The explicit length 6 keeps the embedded null; without it the string would end at "true"
// and parse as a word.
INSTANTIATE_TEST_SUITE_P(Texts, ParseStoredBooleanTest,
                         testing::Values(
                             // Words read the same whatever the fallback.
                             ParseCase{"True", false, true}, ParseCase{"true", false, true},
                             ParseCase{"TRUE", false, true}, ParseCase{"tRuE", false, true},
                             ParseCase{"False", true, false}, ParseCase{"false", true, false},
                             ParseCase{"FALSE", true, false}, ParseCase{" False\n", true, false},
                             // Anything else is not a stored boolean: the fallback decides.
                             ParseCase{"", true, true}, ParseCase{"", false, false},
                             ParseCase{"1", false, false}, ParseCase{"0", true, true},
                             ParseCase{"yes", false, false}, ParseCase{"Truee", false, false},
                             ParseCase{"fals", true, true}, ParseCase{"tru", false, false},
                             ParseCase{std::string("true\0x", 6), false, false}));

}  // namespace
}  // namespace Corvanta::Tessellon
