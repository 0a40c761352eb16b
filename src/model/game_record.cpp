/*
 * Keeps a game as one flat list of drawn lines; turns, scores and positions are worked out from
 * that list when asked for. Append stores what it is given without checking it against a board.
 * ToText writes just players and line names, so FromText plays the text on a fresh Board, which
 * both checks the moves and yields the boxes and scores again. Replay uses the same drawing to
 * rebuild a position from the stored lines.
 */
#include "model/game_record.h"

#include <algorithm>
#include <charconv>

namespace Corvanta::Tessellon::Model {

namespace {

// "\"text\"", built by appending (the operator+ chain trips a false GCC 12 warning).
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).append(1, '"');
  return quoted;
}

bool IsSeparator(char c) {
  return c == ',' || c == ' ' || c == '\t' || c == '\r';
}

// Blank lines are kept, so that an index here plus one is the line number given in error messages;
// a final newline adds no extra line. The views point into `text` and last no longer than it does.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A run of separators counts as one, so "1 h1.0, h2.0" gives three tokens. The carriage return is
// among them, which lets text with Windows line ends through.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsSeparator(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    if (end > at) tokens.push_back(line.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// The whole text must be the number: "3x" fails, as does a value too large for int32_t. `value`
// may have been written even when the result is false.
bool ParseNumber(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

GameRecord::GameRecord(int32_t boardSize) : _boardSize(boardSize) {}

void GameRecord::Append(int32_t player, const Segment& segment, int32_t boxes, int32_t player1Score,
                        int32_t player2Score) {
  _lines.push_back({player, segment, boxes, player1Score, player2Score});
}

// The scores are read from the last line kept, so they go back along with it.
void GameRecord::Truncate(size_t lineCount) {
  if (lineCount < _lines.size()) _lines.resize(lineCount);
}

std::vector<RecordedTurn> GameRecord::Turns() const {
  std::vector<RecordedTurn> turns;
  for (size_t i = 0; i < _lines.size(); ++i) {
    // Lines by players 1, 1, 2 give two turns: player 1 from index 0 with count 2, then player 2
    // from index 2 with count 1.
    if (turns.empty() || turns.back().player != _lines[i].player)
      turns.push_back({_lines[i].player, i, 0});
    ++turns.back().count;
  }
  return turns;
}

int32_t GameRecord::Player1Score() const noexcept {
  return _lines.empty() ? 0 : _lines.back().player1Score;
}

int32_t GameRecord::Player2Score() const noexcept {
  return _lines.empty() ? 0 : _lines.back().player2Score;
}

std::string GameRecord::LineName(const Segment& segment) {
  std::string name(1, segment.Direction() == SegmentDirection::Vertical ? 'v' : 'h');
  name.append(std::to_string(segment.S())).append(1, '.').append(std::to_string(segment.T()));
  return name;
}

std::optional<Segment> GameRecord::ParseLineName(std::string_view name, int32_t boardSize) {
  // The shortest name, such as "h1.0", has four characters.
  if (name.size() < 4) return std::nullopt;
  const char letter = name[0];
  const bool vertical = letter == 'v' || letter == 'V';
  if (!vertical && letter != 'h' && letter != 'H') return std::nullopt;
  name.remove_prefix(1);
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  int32_t s = 0, t = 0;
  if (!ParseNumber(name.substr(0, dot), s) || !ParseNumber(name.substr(dot + 1), t))
    return std::nullopt;
  const int32_t n = boardSize;
  if (s < 0 || t < 0 || s >= n || t >= n) return std::nullopt;
  // Dots are numbered row by row, t * n + s, and the name gives the end dot. On a side of 4,
  // "v2.3" joins dots 10 and 14, and "h1.0" joins 0 and 1. A vertical line needs a row above its
  // end dot, a horizontal one a column to the left, hence the tests for t and s below 1.
  if (vertical) {
    if (t < 1) return std::nullopt;
    return Segment((t - 1) * n + s, t * n + s, SegmentDirection::Vertical, s, t);
  }
  if (s < 1) return std::nullopt;
  return Segment(t * n + s - 1, t * n + s, SegmentDirection::Horizontal, s, t);
}

// FromText skips the heading as a comment, so the board's side has to be passed to it separately.
std::string GameRecord::ToText() const {
  std::string text = "# Tessellon game record, " + std::to_string(_boardSize) + "x" +
                     std::to_string(_boardSize) + " dots\n";
  for (const RecordedTurn& turn : Turns()) {
    text += std::to_string(turn.player);
    for (size_t i = turn.first; i < turn.first + turn.count; ++i)
      text.append(1, i == turn.first ? ' ' : ',').append(LineName(_lines[i].segment));
    text += '\n';
  }
  return text;
}

std::optional<GameRecord> GameRecord::FromText(std::string_view text, int32_t boardSize,
                                               std::string* error, bool lastTurnMayGoOn) {
  auto fail = [error](size_t lineNumber, const std::string& why) -> std::optional<GameRecord> {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  if (boardSize < 2) return fail(0, "no board of side " + std::to_string(boardSize));

  GameRecord record(boardSize);
  Board board(boardSize);
  // 0 is no player's number, so either player may begin.
  int32_t lastPlayer = 0;
  size_t unfinishedTurnLine = 0;  // the text line of a turn that stopped after a box
  const std::vector<std::string_view> lines = SplitLines(text);
  for (size_t number = 1; number <= lines.size(); ++number) {
    const std::vector<std::string_view> tokens = Tokens(lines[number - 1]);
    if (tokens.empty() || tokens[0].front() == '#') continue;
    // Reached only with lastTurnMayGoOn: another turn follows, so the one that stopped early was
    // not the last. The message names that earlier line, not this one.
    if (unfinishedTurnLine != 0)
      return fail(unfinishedTurnLine, "the turn stops after a line that completed a box");
    int32_t player = 0;
    if (!ParseNumber(tokens[0], player) || (player != 1 && player != 2))
      return fail(number, Quoted(tokens[0]) + " is not a player (1 or 2)");
    if (tokens.size() < 2) return fail(number, "a turn without lines");
    if (player == lastPlayer)
      return fail(number, "player " + std::to_string(player) + " plays two turns in a row");
    if (board.Squares().empty()) return fail(number, "a turn after the board is full");
    for (size_t k = 1; k < tokens.size(); ++k) {
      const std::string name(tokens[k]);
      const std::optional<Segment> segment = ParseLineName(name, boardSize);
      if (!segment) return fail(number, Quoted(name) + " names no line of the board");
      // This must come before DrawSegment, which does not check that the segment is free.
      if (!board.TruthTable().IsTrue(segment->StartPoint(), segment->EndPoint()))
        return fail(number, Quoted(name) + " is already drawn");
      // For k = 1 the last recorded line belongs to the previous turn, or there is none yet, so
      // the test starts with the second line of a turn.
      if (k > 1 && record._lines.back().boxes == 0)
        return fail(number, "the turn goes on after a line that completed no box");
      const auto completed = static_cast<int32_t>(board.DrawSegment(*segment, player).size());
      record.Append(player, *segment, completed, board.Player1Score(), board.Player2Score());
    }
    // A turn has at least one line by now, so back() exists. The line that fills the board may
    // complete a box and still end the turn, since nothing is left to draw.
    if (record._lines.back().boxes != 0 && !board.Squares().empty()) {
      if (!lastTurnMayGoOn) return fail(number, "the turn stops after a line that completed a box");
      unfinishedTurnLine = number;
    }
    lastPlayer = player;
  }
  return record;
}

// Boxes and scores come from drawing again, not from the stored values; a count beyond the end
// gives the final position.
Board GameRecord::Replay(size_t lineCount) const {
  Board board(_boardSize);
  lineCount = std::min(lineCount, _lines.size());
  for (size_t i = 0; i < lineCount; ++i) board.DrawSegment(_lines[i].segment, _lines[i].player);
  return board;
}

bool GameRecord::operator==(const GameRecord& other) const {
  // Equal lengths are settled first, so the loop can index both lists.
  if (_boardSize != other._boardSize || _lines.size() != other._lines.size()) return false;
  for (size_t i = 0; i < _lines.size(); ++i) {
    const RecordedLine& a = _lines[i];
    const RecordedLine& b = other._lines[i];
    if (a.player != b.player || !(a.segment == b.segment) || a.boxes != b.boxes ||
        a.player1Score != b.player1Score || a.player2Score != b.player2Score)
      return false;
  }
  return true;
}

}  // namespace Corvanta::Tessellon::Model
