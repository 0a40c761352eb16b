// Script lines the fuzz target of the --script parser found: each is refused with a clear
// error or gives sound values, never a position the screen cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "app/script.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using App::ParseScript;
using App::ScriptError;

struct ScriptInput {
  std::string text;
  const char* refusal;  // a part of the error's text; null when the line is taken
  Platform::Vector2 position;
};

class ScriptInputTest : public ::testing::TestWithParam<ScriptInput> {};

TEST_P(ScriptInputTest, IsRefusedOnItsLineOrGivesItsPosition) {
  const ScriptInput& input = GetParam();
  if (input.refusal) {
    try {
      ParseScript(input.text, "found.txt");
      ADD_FAILURE() << "taken: " << input.text;
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.Line(), 1);
      EXPECT_NE(std::string(error.what()).find(input.refusal), std::string::npos) << error.what();
    }
    return;
  }
  const App::Script script = ParseScript(input.text, "found.txt");
  ASSERT_EQ(script.events.size(), 1u);
  EXPECT_EQ(script.events[0].position.x, input.position.x);
  EXPECT_EQ(script.events[0].position.y, input.position.y);
}

// Numbers past the range of a float once read as a double are refused before the narrowing,
// as every position beyond the largest window; the largest window's edge is taken.
const char* const kOutside = "a position lies within the window";
INSTANTIATE_TEST_SUITE_P(Found, ScriptInputTest,
                         ::testing::Values(ScriptInput{"0 tap 1e300 5", kOutside, {}},
                                           ScriptInput{"0 press 5 1e39", kOutside, {}},
                                           ScriptInput{"0 move 3.5e38 0", kOutside, {}},
                                           ScriptInput{"0 tap 16384.5 0", kOutside, {}},
                                           ScriptInput{"0 tap 16384 5", nullptr, {16384, 5}}));

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
