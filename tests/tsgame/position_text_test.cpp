/*
 * Checks that a list of lines survives the trip to a position and back, and that malformed lists
 * are refused with a message.
 */
#include <gtest/gtest.h>

#include "position_text.h"

namespace TsGame {
namespace {

TEST(PositionText, RoundTripsAndAcceptsEitherCaseAndSeparator) {
  const Geometry geometry(4, 4);
  const auto position = ParsePosition(geometry, "h1.0, V3.2\th2.3\n v0.1");
  ASSERT_TRUE(position);
  EXPECT_EQ(std::popcount(*position), 4);
  // The position holds only a set of bits, so the order and the capital V of the input are lost.
  EXPECT_EQ(FormatPosition(geometry, *position), "h1.0,h2.3,v0.1,v3.2");
  EXPECT_EQ(ParsePosition(geometry, FormatPosition(geometry, *position)), position);
  EXPECT_EQ(ParsePosition(geometry, ""), Position{0});
  const auto lines = ParseLines(geometry, "v3.2,h1.0");
  ASSERT_TRUE(lines);
  EXPECT_EQ(FormatLines(geometry, *lines), "v3.2,h1.0") << "order as written";
}

class BadPositionTextTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadPositionTextTest, IsRefusedWithAReason) {
  const Geometry geometry(4, 4);
  std::string error;
  EXPECT_FALSE(ParsePosition(geometry, GetParam(), &error));
  EXPECT_FALSE(error.empty());
}

// On 4 x 4 dots h1 to h3 exist, so h4.0 is off the board; h1.0,h1.0 fails only by its repeat.
INSTANTIATE_TEST_SUITE_P(Texts, BadPositionTextTest,
                         ::testing::Values("x1.0", "h1", "h1.", "h.1", "h1.0.2", "h1,0", "h4.0",
                                           "v0.0", "h1.0,h1.0", "h-1.0", "h1.0x",
                                           "h99999999999.0"));

}  // namespace
}  // namespace TsGame
