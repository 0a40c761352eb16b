/*
 * Pins how FormatText fills numbered placeholders such as {0} from a list of arguments, and which
 * parameter it blames when it cannot. Two tables drive two parameterised tests: a row of the first
 * holds a format, its arguments and the exact result, a row of the second a format that must raise
 * FormatError and the parameter name the error must carry. A new case needs a new row and no
 * change to the test bodies.
 */
#include "i18n/composite_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace Corvanta::Tessellon {
namespace {

struct FormatCase {
  std::string name;
  std::string format;
  std::vector<FormatArgument> arguments;
  std::string expected;
};

// googletest finds this overload through the argument's namespace and prints the case by its name
// instead of dumping the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class FormatTextTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextTest, ReplacesPlaceholders) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatText(c.format, c.arguments), c.expected);
}

// An argument's text is not scanned again once put in: "Zoë {1} }{" comes out as it went in,
// although part of it looks like a placeholder. A doubled brace stands for one literal brace, so
// "{{0}} is {0}" with 3 gives "{0} is 3".
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextTest,
    testing::Values(
        FormatCase{"NoPlaceholder", "Game over", {}, "Game over"}, FormatCase{"Empty", "", {7}, ""},
        FormatCase{"OneInteger", "Player {0} won", {2}, "Player 2 won"},
        FormatCase{"SameIndexTwice", "{0}x{0} Board", {6}, "6x6 Board"},
        FormatCase{"IndicesOutOfOrder", "{1}-{0}", {"a", "b"}, "b-a"},
        FormatCase{"UnusedArgumentsIgnored", "~{0} Seconds", {10, 99}, "~10 Seconds"},
        FormatCase{"NegativeInteger", "{0}", {-42}, "-42"},
        FormatCase{"NoGroupingForLargeIntegers", "{0}", {1234567}, "1234567"},
        FormatCase{"SmallestInt32", "{0}", {std::numeric_limits<int32_t>::min()}, "-2147483648"},
        FormatCase{
            "LargestInt64", "{0}", {std::numeric_limits<int64_t>::max()}, "9223372036854775807"},
        FormatCase{"UnsignedInteger", "{0}", {std::numeric_limits<uint32_t>::max()}, "4294967295"},
        FormatCase{"TextKeptAsItStands", "{0} a gagne", {"Zoë {1} }{"}, "Zoë {1} }{ a gagne"},
        FormatCase{"StdStringArgument", "{0}", {std::string("Ana")}, "Ana"},
        FormatCase{"EscapedBraces", "{{0}} is {0}", {3}, "{0} is 3"},
        FormatCase{"LeadingZerosInIndex", "{00}", {5}, "5"},
        FormatCase{"Utf8AroundPlaceholder", "¡{0}×{0}!", {4}, "¡4×4!"},
        FormatCase{"LineFeedsKept", "a\n{0}\n", {1}, "a\n1\n"}),
    [](const auto& tc) { return tc.param.name; });

struct BadFormatCase {
  std::string name;
  std::string format;
  std::vector<FormatArgument> arguments;
  std::string paramName;  // the argument at fault
};

void PrintTo(const BadFormatCase& c, std::ostream* os) {
  *os << c.name;
}

class FormatTextErrorTest : public testing::TestWithParam<BadFormatCase> {};

TEST_P(FormatTextErrorTest, ThrowsNamingTheArgumentAtFault) {
  const BadFormatCase& c = GetParam();
  try {
    FormatText(c.format, c.arguments);
    // Reached only when FormatText returns normally; without it a format that is wrongly accepted
    // would pass the test unnoticed.
    ADD_FAILURE() << "no FormatError";
  } catch (const FormatError& e) {
    EXPECT_EQ(e.ParamName(), c.paramName) << e.what();
  }
}

// "arguments" is blamed when the placeholder reads well but its index has no element, as {1} with
// a single argument. "format" is blamed when the text itself cannot be read, and that includes an
// index too large for 64 bits, although it also lies past the last argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextErrorTest,
    testing::Values(BadFormatCase{"NoArguments", "Player {0} won", {}, "arguments"},
                    BadFormatCase{"IndexPastLastArgument", "{0} {1}", {1}, "arguments"},
                    BadFormatCase{"HugeIndex", "{99999999999999999999999}", {1}, "format"},
                    BadFormatCase{"UnclosedPlaceholder", "Player {0", {1}, "format"},
                    BadFormatCase{"EmptyPlaceholder", "{}", {1}, "format"},
                    BadFormatCase{"NotANumber", "{x}", {1}, "format"},
                    BadFormatCase{"NegativeIndex", "{-1}", {1}, "format"},
                    BadFormatCase{"Alignment", "{0,5}", {1}, "format"},
                    BadFormatCase{"FormatString", "{0:D}", {1}, "format"},
                    BadFormatCase{"LoneOpeningBraceAtEnd", "abc{", {1}, "format"},
                    BadFormatCase{"LoneClosingBrace", "a}b", {1}, "format"}),
    [](const auto& tc) { return tc.param.name; });

}  // namespace
}  // namespace Corvanta::Tessellon
