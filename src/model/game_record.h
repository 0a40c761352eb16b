#pragma once
// The record of one game: every line in the order played, who drew it, the boxes it completed
// and both scores after it. Enough to replay a game exactly, to take turns back and to save it.
//
// A turn is a run of lines by the same player. The text form is one turn a line: the player
// number, white space, then the turn's lines in playing order in the engine tool's line names
// ("h1.0" horizontal, "v2.3" vertical: the column and row of the end dot with the larger index),
// separated by commas and/or white space. Blank lines and lines starting with '#' are ignored.
//
//     # Tessellon game record, 4x4 dots
//     1 h1.0
//     2 v0.1
//     1 h2.0
//
// Plain data, no thread of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/board.h"
#include "model/segment.h"

namespace Corvanta::Tessellon::Model {

struct RecordedLine {
  int32_t player = 1;  // 1 or 2
  Segment segment;
  int32_t boxes = 0;         // boxes this line completed
  int32_t player1Score = 0;  // scores once it was drawn
  int32_t player2Score = 0;
};

// One turn: `count` lines from `first` on, all drawn by `player`.
struct RecordedTurn {
  int32_t player = 1;
  size_t first = 0;
  size_t count = 0;
};

class GameRecord {
 public:
  // An empty record of a game on `boardSize` x `boardSize` dots (2 or more).
  explicit GameRecord(int32_t boardSize);

  int32_t BoardSize() const noexcept { return _boardSize; }
  const std::vector<RecordedLine>& Lines() const noexcept { return _lines; }
  bool Empty() const noexcept { return _lines.empty(); }

  // Adds a line drawn by `player` that completed `boxes` boxes, with the scores after it.
  void Append(int32_t player, const Segment& segment, int32_t boxes, int32_t player1Score,
              int32_t player2Score);
  // Keeps the first `lineCount` lines (all of them when there are fewer).
  void Truncate(size_t lineCount);

  // The turns, in order: runs of lines by the same player.
  std::vector<RecordedTurn> Turns() const;
  // The scores after the last line (0, 0 for an empty record).
  int32_t Player1Score() const noexcept;
  int32_t Player2Score() const noexcept;

  // The line name of the engine tool: "h1.0", "v2.3".
  static std::string LineName(const Segment& segment);
  // The board segment that `name` names on a board of side `boardSize`; none for a malformed
  // name or one outside the board.
  static std::optional<Segment> ParseLineName(std::string_view name, int32_t boardSize);

  // The text form, with a first comment naming the board.
  std::string ToText() const;
  // Reads the text form of a game on `boardSize` dots and replays it to find the boxes and
  // scores. None, with the reason in *error (naming the text line), when a line is malformed,
  // names no line of the board or one already drawn, the players do not take turns, a turn goes
  // on after a line that completed no box, or stops after one that completed a box before the
  // board is full. With `lastTurnMayGoOn`, the last turn may stop after a line that completed a
  // box: a game saved while its player was still on turn.
  static std::optional<GameRecord> FromText(std::string_view text, int32_t boardSize,
                                            std::string* error = nullptr,
                                            bool lastTurnMayGoOn = false);

  // The position after the first `lineCount` lines: the board with those lines drawn and scored.
  Board Replay(size_t lineCount) const;
  Board Replay() const { return Replay(_lines.size()); }

  bool operator==(const GameRecord& other) const;

 private:
  int32_t _boardSize;
  std::vector<RecordedLine> _lines;
};

}  // namespace Corvanta::Tessellon::Model
