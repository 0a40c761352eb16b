// Script lines the fuzz target of the --script parser found: each is refused with a clear
// error or gives sound values, never a position the screen cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/script.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using App::ParseScript;
using App::ScriptError;

class ScriptInputTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptInputTest, IsRefusedOrGivesAFinitePosition) {
  try {
    const App::Script script = ParseScript(GetParam(), "found.txt");
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_TRUE(std::isfinite(script.events[0].position.x));
    EXPECT_TRUE(std::isfinite(script.events[0].position.y));
  } catch (const ScriptError& error) {
    EXPECT_EQ(error.Line(), 1);
  }
}

// Numbers past the range of a float once read as a double.
INSTANTIATE_TEST_SUITE_P(Found, ScriptInputTest,
                         ::testing::Values("0 tap 1e300 5", "0 press 5 1e39", "0 move 3.5e38 0"));

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
