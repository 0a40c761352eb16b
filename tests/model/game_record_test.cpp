/*
 * Reads games from text and checks the records that come out. A text line is one turn: the
 * player's number, then the names of the lines drawn, parted by commas or blanks; comments and
 * empty lines are skipped. FromText applies the rules of play while it reads, so each recorded
 * line carries the boxes it completed and the scores after it. A text that breaks them yields no
 * record, and a reason goes to the error string. Writing, replaying and truncating work on the
 * recorded lines.
 */
#include "model/game_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvanta::Tessellon::Model {
namespace {

using testing::HasSubstr;

// A whole game on 3x3 dots (4 boxes): player 2 takes boxes 1, 2 and 3, player 1 box 4.
constexpr const char* kSmallGame =
    "# a small game\n"
    "1 h1.0\n"
    "2 h1.1\n"
    "\n"
    "1 v0.1\n"
    "2 v1.1, h2.0\n"
    "1 h2.1\n"
    "2 v2.1 v0.2\n"
    "1 v1.2\n"
    "2 h1.2,h2.2\n"
    "1 v2.2\n";

TEST(GameRecordTest, ReadsAGameAndCountsBoxesAndScoresLineByLine) {
  std::string error;
  const auto record = GameRecord::FromText(kSmallGame, 3, &error);
  ASSERT_TRUE(record) << error;
  ASSERT_EQ(record->Lines().size(), 12u);
  // The boxes are those completed by this line alone; the scores are the totals after it. So v1.1
  // has one box and makes the score 0 to 1.
  struct Expected {
    const char* name;
    int32_t player, boxes, score1, score2;
  };
  const std::vector<Expected> expected = {
      {"h1.0", 1, 0, 0, 0}, {"h1.1", 2, 0, 0, 0}, {"v0.1", 1, 0, 0, 0}, {"v1.1", 2, 1, 0, 1},
      {"h2.0", 2, 0, 0, 1}, {"h2.1", 1, 0, 0, 1}, {"v2.1", 2, 1, 0, 2}, {"v0.2", 2, 0, 0, 2},
      {"v1.2", 1, 0, 0, 2}, {"h1.2", 2, 1, 0, 3}, {"h2.2", 2, 0, 0, 3}, {"v2.2", 1, 1, 1, 3},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    const RecordedLine& line = record->Lines()[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(GameRecord::LineName(line.segment), expected[i].name);
    EXPECT_EQ(line.player, expected[i].player);
    EXPECT_EQ(line.boxes, expected[i].boxes);
    EXPECT_EQ(line.player1Score, expected[i].score1);
    EXPECT_EQ(line.player2Score, expected[i].score2);
  }
  // Nine turns for twelve lines, since three of the turns go on after a completed box.
  EXPECT_EQ(record->Turns().size(), 9u);
  EXPECT_EQ(record->Turns()[3].first, 3u);
  EXPECT_EQ(record->Turns()[3].count, 2u);
}

TEST(GameRecordTest, TextRoundTripsAndReplayMatchesTheScores) {
  const auto record = GameRecord::FromText(kSmallGame, 3);
  ASSERT_TRUE(record);
  const std::string text = record->ToText();
  // The text gets its own heading, while the comment and the empty line of the source are gone.
  EXPECT_THAT(text, HasSubstr("# Tessellon game record, 3x3 dots\n1 h1.0\n2 h1.1\n"));
  // Lines of one turn are joined by a comma without a blank, however the source parted them.
  EXPECT_THAT(text, HasSubstr("\n2 v1.1,h2.0\n"));
  const auto again = GameRecord::FromText(text, 3);
  ASSERT_TRUE(again);
  EXPECT_TRUE(*again == *record);

  const Board middle = record->Replay(7);
  EXPECT_EQ(middle.Player1Score(), 0);
  EXPECT_EQ(middle.Player2Score(), 2);
  EXPECT_EQ(middle.Squares().size(), 2u);
  // A name gives the column and row of the end dot: v2.1 ends at 1 * 3 + 2 = 5 and starts one row
  // higher, at 2.
  EXPECT_FALSE(middle.TruthTable().IsTrue(2, 5));  // v2.1, the seventh line
  EXPECT_TRUE(middle.TruthTable().IsTrue(3, 6));   // v0.2, the eighth
  // Without a count, the whole record is replayed.
  const Board end = record->Replay();
  EXPECT_TRUE(end.Squares().empty());
  EXPECT_EQ(end.Player1Score(), 1);
  EXPECT_EQ(end.Player2Score(), 3);
}

TEST(GameRecordTest, TruncateKeepsTheFirstLines) {
  auto record = GameRecord::FromText(kSmallGame, 3);
  ASSERT_TRUE(record);
  record->Truncate(5);
  EXPECT_EQ(record->Lines().size(), 5u);
  // The five lines kept end with h2.0, so the box completed by v1.1 still counts.
  EXPECT_EQ(record->Player2Score(), 1);
  // A count beyond the end changes nothing.
  record->Truncate(50);
  EXPECT_EQ(record->Lines().size(), 5u);
  record->Truncate(0);
  EXPECT_TRUE(record->Empty());
  EXPECT_EQ(record->ToText(), "# Tessellon game record, 3x3 dots\n");
}

TEST(GameRecordTest, LineNamesFollowTheEngineToolOnEveryBoard) {
  for (int32_t n : {2, 4, 6}) {
    Board board(n);
    for (const Segment& segment : board.Segments()) {
      if (segment.StartPoint() == segment.EndPoint()) continue;  // cells no line joins
      const auto back = GameRecord::ParseLineName(GameRecord::LineName(segment), n);
      ASSERT_TRUE(back) << segment;
      // Compares each field, because segment equality would pass on the end dots alone.
      EXPECT_EQ(back->StartPoint(), segment.StartPoint());
      EXPECT_EQ(back->EndPoint(), segment.EndPoint());
      EXPECT_EQ(back->Direction(), segment.Direction());
      EXPECT_EQ(back->S(), segment.S());
      EXPECT_EQ(back->T(), segment.T());
    }
  }
  // A capital letter is accepted as well.
  EXPECT_TRUE(GameRecord::ParseLineName("V2.3", 4));
  // On side 4 the numbers end at 3. A horizontal line can't end in column 0, nor a vertical one in
  // row 0, as there is no dot before it; the other names are malformed.
  for (const char* bad : {"h0.0", "v1.0", "h4.0", "v0.4", "h1", "h1.", "x1.0", "h-1.0", "h1.0x"})
    EXPECT_FALSE(GameRecord::ParseLineName(bad, 4)) << bad;
}

TEST(GameRecordTest, RefusesTextsThatAreNotAGame) {
  const std::string full(kSmallGame);
  // The reason only has to occur within the message, so some cases leave out the line number.
  struct Case {
    std::string text;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"3 h1.0", "line 1: \"3\" is not a player"},
      {"1", "line 1: a turn without lines"},
      {"1 h1.0\n1 h1.1", "line 2: player 1 plays two turns in a row"},
      {"1 x1.0", "\"x1.0\" names no line"},
      {"1 h0.0", "\"h0.0\" names no line"},
      {"1 h3.0", "\"h3.0\" names no line"},
      {"1 h1.0\n2 h1.0", "line 2: \"h1.0\" is already drawn"},
      {"1 h1.0,h1.1", "goes on after a line that completed no box"},
      {"1 h1.0\n2 h1.1\n1 v0.1\n2 v1.1", "line 4: the turn stops after a line that completed"},
      {full + "2 h1.0\n", "line 12: a turn after the board is full"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(GameRecord::FromText(c.text, 3, &error)) << c.text;
    EXPECT_THAT(error, HasSubstr(c.reason)) << c.text;
  }
  // Side 1 is refused even for an empty text, while a text without turns is fine on side 3.
  EXPECT_FALSE(GameRecord::FromText("", 1));
  // A game saved while its player is still on turn: only its last turn may stop after a box.
  const std::string onTurn = "1 h1.0\n2 h1.1\n1 v0.1\n2 v1.1";
  EXPECT_TRUE(GameRecord::FromText(onTurn, 3, nullptr, true));
  std::string error;
  EXPECT_FALSE(GameRecord::FromText(onTurn + "\n1 h2.0", 3, &error, true));
  EXPECT_THAT(error, HasSubstr("line 4: the turn stops after"));
  EXPECT_TRUE(GameRecord::FromText("# nothing yet\n\n", 3));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Model
