// Why a turn was good or bad, read from the record: what it handed over, what it declined, and
// whether it gave control away.
#include "computer/coach_explain.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "model/game_record.h"

namespace Corvanta::Tessellon::Minimax {
namespace {

using Handed = TurnStory::Handed;

struct StoryCase {
  const char* name;
  int32_t dots;
  const char* record;  // the game so far; its last turn is explained
  Handed handed;
  int32_t handedBoxes;
  bool declined;
};

std::ostream& operator<<(std::ostream& out, const StoryCase& c) {
  return out << c.name;
}

class TurnStoryTest : public ::testing::TestWithParam<StoryCase> {};

TEST_P(TurnStoryTest, TellsWhatTheTurnHandedOver) {
  const StoryCase& c = GetParam();
  const auto record = Model::GameRecord::FromText(c.record, c.dots);
  ASSERT_TRUE(record);
  const TurnStory story = ExplainTurn(*record, record->Turns().size() - 1, true, false);
  EXPECT_EQ(story.handed, c.handed);
  EXPECT_EQ(story.handedBoxes, c.handedBoxes);
  EXPECT_EQ(story.declined, c.declined);
}

// On 3x3 dots the boxes are A B above, C D below; the border is h1.0 h2.0 (top), h1.2 h2.2
// (bottom), v0.1 v0.2 (left), v2.1 v2.2 (right). On 4x4 dots the top row's boxes lie between
// h1.0 h2.0 h3.0 and h1.1 h2.1 h3.1, with v0.1 to v3.1 at their sides.
constexpr const char* kBorder = "1 h1.0\n2 h2.0\n1 h1.2\n2 h2.2\n1 v0.1\n2 v0.2\n1 v2.1\n2 v2.2\n";
constexpr const char* kTopRow = "1 h1.0\n2 h2.0\n1 h3.0\n2 h1.1\n1 h2.1\n2 h3.1\n";
constexpr const char* kPairOnTop = "1 h1.0\n2 h2.0\n1 h1.1\n2 h2.1\n";

std::string With(const char* start, const char* more) {
  return std::string(start) + more;
}

const std::string kLoopOpened = With(kBorder, "1 v1.1\n");
const std::string kLoopDeclined = With(kBorder, "1 v1.1\n2 v1.2\n");
const std::string kChainOpened = With(kTopRow, "1 v0.1\n");
const std::string kChainDeclined = With(kTopRow, "1 v0.1\n2 v1.1,v3.1\n");
const std::string kPairInTheMiddle = With(kPairOnTop, "1 v1.1\n");
const std::string kPairAtItsEnd = With(kPairOnTop, "1 v0.1\n");

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnStoryTest,
    ::testing::Values(
        StoryCase{"a safe line", 3, "1 h1.0\n", Handed::Nothing, 0, false},
        StoryCase{"one box given", 3, "1 h1.0\n2 v0.1\n1 h1.1\n", Handed::Boxes, 1, false},
        StoryCase{"a pair opened in its middle", 3, kPairInTheMiddle.c_str(), Handed::Boxes, 2,
                  false},
        StoryCase{"a pair opened at its end", 3, kPairAtItsEnd.c_str(), Handed::Chain, 2, false},
        StoryCase{"a chain of three opened", 4, kChainOpened.c_str(), Handed::Chain, 3, false},
        StoryCase{"the chain's last two declined", 4, kChainDeclined.c_str(), Handed::Boxes, 2,
                  true},
        StoryCase{"a loop of four opened", 3, kLoopOpened.c_str(), Handed::Loop, 4, false},
        StoryCase{"the loop declined whole", 3, kLoopDeclined.c_str(), Handed::Loop, 4, true}),
    [](const auto& param) {
      std::string name = param.param.name;
      for (char& ch : name)
        if (ch == ' ' || ch == '\'') ch = '_';
      return name;
    });

struct ControlCase {
  std::optional<bool> before, afterForTheOther;
  std::optional<bool> controlAfter;
  bool gaveAway;
};

class TurnControlTest : public ::testing::TestWithParam<ControlCase> {};

// The engine answers for the mover of each position: after the turn that is the other player.
TEST_P(TurnControlTest, ReadsControlForTheTurnsPlayer) {
  const auto record = Model::GameRecord::FromText(kChainOpened, 4);
  ASSERT_TRUE(record);
  const ControlCase& c = GetParam();
  const TurnStory story = ExplainTurn(*record, 5, c.before, c.afterForTheOther);
  EXPECT_EQ(story.controlBefore, c.before);
  EXPECT_EQ(story.controlAfter, c.controlAfter);
  EXPECT_EQ(story.GaveAwayControl(), c.gaveAway);
}

INSTANTIATE_TEST_SUITE_P(Answers, TurnControlTest,
                         ::testing::Values(ControlCase{true, true, false, true},
                                           ControlCase{true, false, true, false},
                                           ControlCase{false, true, false, false},
                                           ControlCase{true, std::nullopt, std::nullopt, false},
                                           ControlCase{std::nullopt, true, false, false}));

// A turn that took every box of a chain it could have handed the last two of back: the
// double-cross it did not play. One that had no such choice, or took it, took nothing of the kind.
TEST(TurnStoryTest, TellsATurnThatTookEveryBoxItCouldHaveDeclined) {
  const auto took = Model::GameRecord::FromText(kChainOpened + "2 v1.1,v2.1,v3.1,h1.2\n", 4);
  ASSERT_TRUE(took);
  EXPECT_EQ(ExplainTurn(*took, 7, true, true).tookAll, 3);
  const auto declined = Model::GameRecord::FromText(kChainDeclined, 4);
  ASSERT_TRUE(declined);
  EXPECT_EQ(ExplainTurn(*declined, 7, true, false).tookAll, 0);
  const auto pair =
      Model::GameRecord::FromText(With(kPairInTheMiddle.c_str(), "2 v0.1,v2.1,h1.2\n"), 3);
  ASSERT_TRUE(pair);
  EXPECT_EQ(ExplainTurn(*pair, 5, true, false).tookAll, 0) << "a pair opened in its middle";
}

// After the last turn the board is full: nothing is left to control.
TEST(TurnStoryTest, TheLastTurnLeavesNothingToControl) {
  const auto record = Model::GameRecord::FromText(With(kLoopDeclined.c_str(), "1 h1.1,h2.1\n"), 3);
  ASSERT_TRUE(record);
  const TurnStory story = ExplainTurn(*record, record->Turns().size() - 1, true, false);
  EXPECT_EQ(story.handed, Handed::Nothing);
  EXPECT_FALSE(story.controlAfter);
  EXPECT_FALSE(story.GaveAwayControl());
}

}  // namespace
}  // namespace Corvanta::Tessellon::Minimax
