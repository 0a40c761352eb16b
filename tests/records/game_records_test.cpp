// The counting of finished games: each result lands in its board's and level's tally, from the
// player's side whichever side the computer played, and the runs of wins and the widest wins
// follow the results in order.
#include "records/game_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finished_games.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using Records::FinishedGame;
using Records::GameRecords;
using Records::Outcome;
using Records::Tally;
using Records::TallyKey;

constexpr TallyKey kEasy5{GameMode::SinglePlayer, 5, 2};
constexpr TallyKey kHard4{GameMode::SinglePlayer, 4, 20};
constexpr TallyKey kTwo5{GameMode::Multiplayer, 5, 0};

struct Expected {
  TallyKey key;
  Tally tally;
};

struct CountCase {
  const char* name;
  std::vector<FinishedGame> games;  // in the order they ended
  std::vector<Expected> tallies;    // every tally there must be
  int32_t streak;                   // against the computer, any board
  int32_t bestStreak;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

FinishedGame Easy5(int32_t aiPlayer, Outcome outcome, int32_t margin) {
  return ComputerGame(5, 2, aiPlayer, outcome, margin);
}

class CountingTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountingTest, EachResultLandsInItsTally) {
  GameRecords records;
  for (const FinishedGame& game : GetParam().games) records.Add(game);
  ASSERT_EQ(records.Tallies().size(), GetParam().tallies.size());
  for (const Expected& expected : GetParam().tallies) {
    const Tally tally = records.TallyOf(expected.key);
    SCOPED_TRACE("board " + std::to_string(expected.key.boardSize) + ", level " +
                 std::to_string(expected.key.aiLevel));
    EXPECT_EQ(tally.wins, expected.tally.wins);
    EXPECT_EQ(tally.losses, expected.tally.losses);
    EXPECT_EQ(tally.draws, expected.tally.draws);
    EXPECT_EQ(tally.streak, expected.tally.streak);
    EXPECT_EQ(tally.bestStreak, expected.tally.bestStreak);
    EXPECT_EQ(tally.bestMargin, expected.tally.bestMargin);
  }
  EXPECT_EQ(records.Streak(), GetParam().streak);
  EXPECT_EQ(records.BestStreak(), GetParam().bestStreak);
  EXPECT_EQ(records.Recent().size(), GetParam().games.size());
}

INSTANTIATE_TEST_SUITE_P(
    Results, CountingTest,
    testing::Values(
        // The player's side is the one the computer does not play.
        CountCase{"AWinWhenTheComputerPlaysSecond",
                  {Easy5(2, Outcome::Won, 4)},
                  {{kEasy5, {1, 0, 0, 1, 1, 4}}},
                  1,
                  1},
        CountCase{"AWinWhenTheComputerPlaysFirst",
                  {Easy5(1, Outcome::Won, 2)},
                  {{kEasy5, {1, 0, 0, 1, 1, 2}}},
                  1,
                  1},
        CountCase{"ALossWhenTheComputerPlaysFirst",
                  {Easy5(1, Outcome::Lost, 6)},
                  {{kEasy5, {0, 1, 0, 0, 0, 0}}},
                  0,
                  0},
        CountCase{"ADraw", {Easy5(2, Outcome::Drawn, 0)}, {{kEasy5, {0, 0, 1, 0, 0, 0}}}, 0, 0},
        // A loss or a draw ends a run of wins; the best run stays; the widest win is the
        // widest of the wins only.
        CountCase{
            "RunsOfWinsAndTheWidestWin",
            {Easy5(2, Outcome::Won, 2), Easy5(1, Outcome::Won, 6), Easy5(2, Outcome::Lost, 10),
             Easy5(2, Outcome::Won, 4), Easy5(2, Outcome::Drawn, 0), Easy5(1, Outcome::Won, 2)},
            {{kEasy5, {4, 1, 1, 1, 2, 6}}},
            1,
            2},
        // Boards and levels are counted apart; the run against the computer spans them all,
        // and a two-player game neither adds to it nor ends it.
        CountCase{"BoardsLevelsAndTwoPlayerGamesApart",
                  {Easy5(2, Outcome::Won, 2), ComputerGame(4, 20, 1, Outcome::Won, 1),
                   TwoPlayerGame(5, Outcome::Lost, 8), ComputerGame(4, 20, 2, Outcome::Won, 3),
                   Easy5(2, Outcome::Lost, 2)},
                  {{kEasy5, {1, 1, 0, 0, 1, 2}},
                   {kHard4, {2, 0, 0, 2, 2, 3}},
                   {kTwo5, {0, 1, 0, 0, 0, 8}}},
                  0,
                  3},
        // Between two players: player 1's wins, player 2's wins, draws, and the widest win
        // of either; no runs.
        CountCase{"TwoPlayers",
                  {TwoPlayerGame(5, Outcome::Won, 2), TwoPlayerGame(5, Outcome::Lost, 6),
                   TwoPlayerGame(5, Outcome::Drawn, 0), TwoPlayerGame(5, Outcome::Won, 4)},
                  {{kTwo5, {2, 1, 1, 0, 0, 6}}},
                  0,
                  0},
        // A level between the offered ones (a hand-edited setting) counts as the nearest.
        CountCase{"ALevelBetweenTheOfferedOnes",
                  {ComputerGame(4, 17, 2, Outcome::Won, 1)},
                  {{kHard4, {1, 0, 0, 1, 1, 1}}},
                  1,
                  1}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(GameRecordsTest, KeepsTheNewestGamesFirstUpToTheCap) {
  GameRecords records;
  const std::size_t played = GameRecords::kMaxRecentGames + 5;
  for (std::size_t i = 0; i < played; ++i) {
    FinishedGame game = Easy5(2, Outcome::Won, 2);
    game.finishedAt = static_cast<int64_t>(i);
    records.Add(game);
  }
  ASSERT_EQ(records.Recent().size(), GameRecords::kMaxRecentGames);
  for (std::size_t i = 0; i < records.Recent().size(); ++i)
    EXPECT_EQ(records.Recent()[i].finishedAt, static_cast<int64_t>(played - 1 - i));
  // Every game is counted, the dropped ones too.
  EXPECT_EQ(records.TallyOf(kEasy5).wins, static_cast<int32_t>(played));
}

TEST(GameRecordsTest, CountsStopAtTheLargestValue) {
  GameRecords records;
  records.SetTally(kEasy5, {2147483647, 0, 0, 2147483647, 2147483647, 3});
  records.SetStreak(2147483647, 2147483647);
  records.Add(Easy5(2, Outcome::Won, 2));
  EXPECT_EQ(records.TallyOf(kEasy5).wins, 2147483647);
  EXPECT_EQ(records.TallyOf(kEasy5).streak, 2147483647);
  EXPECT_EQ(records.Streak(), 2147483647);
}

TEST(GameRecordsTest, TheOutcomeAndMarginReadTheScoresFromThePlayersSide) {
  struct Case {
    FinishedGame game;
    Outcome outcome;
    int32_t margin;
  };
  for (const Case& c : {Case{Easy5(1, Outcome::Won, 4), Outcome::Won, 4},
                        Case{Easy5(2, Outcome::Lost, 4), Outcome::Lost, 4},
                        Case{TwoPlayerGame(4, Outcome::Won, 3), Outcome::Won, 3},
                        Case{TwoPlayerGame(5, Outcome::Drawn, 0), Outcome::Drawn, 0}}) {
    EXPECT_EQ(Records::OutcomeOf(c.game), c.outcome);
    EXPECT_EQ(Records::MarginOf(c.game), c.margin);
  }
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
