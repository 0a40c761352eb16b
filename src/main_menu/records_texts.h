#pragma once
// What the records screen says: the rows of the results page (a heading, the column names and a
// row for each board and level played, against the computer and then between two players), the
// line of the current run of wins, and the two lines of a recent game. `text` gives the
// catalogue's text of a key in the language in force.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "records/game_records.h"

namespace Corvanta::Tessellon {

using TextOf = std::function<std::string(const char*)>;

struct RecordsRow {
  // A part's heading, the column names, a level's name (against the computer), a board's counts.
  enum class Kind { Heading, Columns, Level, Tally };
  Kind kind = Kind::Tally;
  std::string label;                 // the heading, the level, or the board
  std::array<std::string, 5> cells;  // the column names, or the counts
};

// Against the computer (each level played, easy first, with its boards), then between two
// players (their boards); a part without games has no rows. Columns: won, lost, drawn, most wins in
// a row, widest win ("+N", or "–" before the first win); between two players: player 1's wins,
// player 2's, draws, an empty column and the widest win.
std::vector<RecordsRow> ResultRows(const Records::GameRecords& records, const TextOf& text);

// "Wins in a row now: 2 · best: 5".
std::string StreakLine(const Records::GameRecords& records, const TextOf& text);

// "Won 6–3 · 4×4 Easy" (the player's boxes first) or "Ana 8–8 Léo · 5×5"; a name left empty is
// "Player 1" or "Player 2".
std::string RecentGameLine(const Records::FinishedGame& game, const TextOf& text);
// "2027-01-03 08:41 · review it", the time in the device's time zone; without a time only the
// offer to review it.
std::string RecentGameDetail(const Records::FinishedGame& game, const TextOf& text);

// The level's name: "Easy", "Normal", "Hard".
const char* LevelKey(int32_t level);

}  // namespace Corvanta::Tessellon
