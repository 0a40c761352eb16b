#include "analysis.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "position_text.h"
#include "rules.h"
#include "tsgame_turn_cost.h"

namespace TsGame {

namespace {

// One position after an open line, with what is known of its value for its side to move.
struct Child {
  Position position;
  int won;        // boxes the line completes: the mover moves again when it is not 0
  int remaining;  // boxes left after the line
  int low, high;
  int guess;
};

}  // namespace

std::vector<LineValue> AnalyseLines(Searcher& searcher, const Geometry& geometry, Position position,
                                    Clock::time_point deadline) {
  const Position open = geometry.AllLines() & ~position;
  const int remaining = geometry.BoxCount() - CompletedBoxes(geometry, position);
  const Sides sides(geometry, position);
  std::vector<Child> children;
  std::vector<int> childOf;                // per open line, in index order
  std::unordered_map<Position, int> seen;  // canonical position after the line: its child
  for (Position rest = open; rest; rest &= rest - 1) {
    const int line = std::countr_zero(rest);
    const Position next = position | Position{1} << line;
    const int won = Completes(geometry, sides, line);
    // Equal positions have as many boxes complete, so their lines completed as many.
    auto [found, added] = seen.emplace(geometry.Canonical(next), static_cast<int>(children.size()));
    if (added) {
      const int left = remaining - won;
      children.push_back({next, won, left, -left, left, 0});
    }
    childOf.push_back(found->second);
  }

  // Round after round, one test for each child not yet exact: when time runs out every line has
  // had a similar share of it. A settled line's value guides the first test of the next.
  int lastValue = 0;  // for the mover
  bool stopped = false;
  for (bool unsettled = true; unsettled && !stopped;) {
    unsettled = false;
    for (Child& c : children) {
      if (c.low >= c.high) continue;
      if (c.low == -c.remaining && c.high == c.remaining)
        c.guess = c.won > 0 ? lastValue - c.won : -lastValue;
      const int value = RoundDown(std::clamp(c.guess, c.low, c.high), c.remaining);
      const int beta = value <= c.low ? c.low + 2 : value;
      const std::optional<int> result = searcher.Test(c.position, beta, deadline);
      if (!result) {
        stopped = true;
        break;
      }
      if (*result < beta) {
        c.high = std::min(c.high, RoundDown(*result, c.remaining));
        c.guess = c.high;
      } else {
        c.low = std::max(c.low, RoundUp(*result, c.remaining));
        c.guess = c.low;
      }
      if (c.low >= c.high) {
        c.high = c.low;
        lastValue = c.won > 0 ? c.won + c.low : -c.low;
      } else {
        unsettled = true;
      }
    }
  }

  std::vector<LineValue> values;
  values.reserve(childOf.size());
  int i = 0;
  for (Position rest = open; rest; rest &= rest - 1, ++i) {
    const Child& c = children[childOf[i]];
    LineValue value{std::countr_zero(rest), {-remaining, remaining}};
    const bool unknown = c.low == -c.remaining && c.high == c.remaining && c.remaining > 0;
    if (!unknown)
      value.value = c.won > 0 ? Bounds{c.won + c.low, c.won + c.high} : Bounds{-c.high, -c.low};
    values.push_back(value);
  }
  return values;
}

std::optional<bool> MoverInControl(ChainBattle& battle, Position position,
                                   Clock::time_point deadline) {
  const Geometry& geometry = battle.Board();
  Position taken = position;
  if (TakeEveryBox(geometry, taken) > 0) {
    // Drawing a line the taking would draw anyway, one that completes no box yet, hands every box
    // back: the other side takes them and must move in the very position the mover would have
    // reached, so the mover picks whichever of the two wins. Completing is monotone (a box only
    // gains sides), so if no such line exists now, none does later in the turn.
    const Sides sides(geometry, position);
    for (Position rest = taken & ~position; rest; rest &= rest - 1)
      if (Completes(geometry, sides, std::countr_zero(rest)) == 0) return true;
  }
  // The battle keeps what it has valued between calls: slices of work until one decides.
  constexpr uint64_t kSlice = 20000;
  do {
    const int wins = battle.Wins(taken, kSlice);
    if (wins != ChainBattle::kUnknown) return wins == 1;
  } while (Clock::now() < deadline);
  return std::nullopt;
}

Bounds PositionValue(const std::vector<LineValue>& lines) {
  if (lines.empty()) return {0, 0};
  Bounds best{lines[0].value};
  for (const LineValue& l : lines) {
    best.low = std::max(best.low, l.value.low);
    best.high = std::max(best.high, l.value.high);
  }
  return best;
}

int ProvenBest(const std::vector<LineValue>& lines) {
  const LineValue* best = nullptr;
  for (const LineValue& l : lines)
    if (!best || l.value.low > best->value.low) best = &l;
  if (!best) return -1;
  for (const LineValue& l : lines)
    if (&l != best && l.value.high > best->value.low) return -1;
  return best->line;
}

std::optional<std::vector<RecordedTurn>> ParseGameRecord(const Geometry& geometry,
                                                         std::string_view text,
                                                         std::string* error) {
  std::vector<RecordedTurn> turns;
  Position board = 0;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<RecordedTurn>> {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const size_t first = row.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || row[first] == '#') continue;
    row.remove_prefix(first);
    const size_t numberEnd = row.find_first_of(" \t\r,");
    const std::string_view number = row.substr(0, numberEnd);
    if (number != "1" && number != "2")
      return fail(std::string("a turn starts with the player number, 1 or 2, not \"")
                      .append(number)
                      .append("\""));
    const int player = number[0] - '0';
    if (board == geometry.AllLines()) return fail("the board is already full");
    if (!turns.empty() && turns.back().player == player)
      return fail(
          std::string("player ").append(number).append(" had the turn before, which ended"));
    std::string why;
    const auto lines = ParseLines(
        geometry, numberEnd == std::string_view::npos ? "" : row.substr(numberEnd), &why);
    if (!lines) return fail(why);
    if (lines->empty()) return fail("a turn needs at least one line");
    for (size_t i = 0; i < lines->size(); ++i) {
      const int line = (*lines)[i];
      std::string name(1, '"');
      name.append(FormatLine(geometry, line)).push_back('"');
      if (board >> line & 1) return fail(name + " is drawn already");
      const int won = Completes(geometry, board, line);
      board |= Position{1} << line;
      const bool last = i + 1 == lines->size();
      if (!last && won == 0)
        return fail(name + " completes no box, so the turn ends there, but more lines follow");
      if (last && won > 0 && board != geometry.AllLines())
        return fail(name + " completes a box, so the turn goes on, but no line follows");
    }
    turns.push_back({player, *lines, lineNumber});
  }
  return turns;
}

std::vector<TurnReview> ReviewGame(Searcher& searcher, const Geometry& geometry,
                                   const std::vector<RecordedTurn>& turns,
                                   Clock::duration perPosition) {
  // The position before each turn, and the one after the last.
  std::vector<Position> starts{0};
  std::vector<int> won;  // boxes each turn completed
  for (const RecordedTurn& turn : turns) {
    Position board = starts.back();
    int boxes = 0;
    for (int line : turn.lines) {
      boxes += Completes(geometry, board, line);
      board |= Position{1} << line;
    }
    starts.push_back(board);
    won.push_back(boxes);
  }
  std::vector<TurnReview> reviews(turns.size());
  // The value of the position after the turn being reviewed, for the player to move there.
  Bounds after{0, 0};
  if (!turns.empty() && starts.back() != geometry.AllLines())
    after =
        PositionValue(AnalyseLines(searcher, geometry, starts.back(), Clock::now() + perPosition));
  for (size_t i = turns.size(); i-- > 0;) {
    const auto lines = AnalyseLines(searcher, geometry, starts[i], Clock::now() + perPosition);
    TurnReview& review = reviews[i];
    review.before = PositionValue(lines);
    review.best = ProvenBest(lines);
    // The other player moves after the turn (nothing when the board is full: `after` is 0 then).
    review.cost = TurnCost(review.before, won[i], after);
    after = review.before;
  }
  return reviews;
}

}  // namespace TsGame
