#include "computer/coach_explain.h"

#include <array>
#include <set>
#include <tuple>
#include <vector>

namespace Corvanta::Tessellon::Minimax {

namespace {

// A line by the engine's name: (s, t) its end dot with the larger index, 0 across, 1 down.
using Line = std::tuple<int32_t, int32_t, int32_t>;

// The drawn lines of a board of n x n dots and its boxes' sides.
class Grid {
 public:
  explicit Grid(int32_t dots) : _boxes(dots - 1) {}

  void Draw(const Line& line) { _drawn.insert(line); }
  bool Drawn(const Line& line) const { return _drawn.count(line) > 0; }
  int32_t BoxCount() const { return _boxes * _boxes; }

  // Box b (row-major) is bounded above, below, left and right by these lines.
  std::array<Line, 4> Sides(int32_t box) const {
    const int32_t c = box % _boxes, r = box / _boxes;
    return {Line{c + 1, r, 0}, Line{c + 1, r + 1, 0}, Line{c, r + 1, 1}, Line{c + 1, r + 1, 1}};
  }
  int32_t SidesDrawn(int32_t box) const {
    int32_t drawn = 0;
    for (const Line& side : Sides(box)) drawn += Drawn(side);
    return drawn;
  }
  // The boxes `line` bounds (one at the border).
  std::vector<int32_t> BoxesOf(const Line& line) const {
    std::vector<int32_t> boxes;
    for (int32_t box = 0; box < BoxCount(); ++box)
      for (const Line& side : Sides(box))
        if (side == line) boxes.push_back(box);
    return boxes;
  }
  // Boxes handed over now could be handed back: a line the taking of them draws completes no
  // box yet (the last two of a chain, four of a loop, are left for the other player).
  bool CanDecline() const {
    Grid taking = *this;
    taking.TakeAll();
    for (const Line& line : taking._drawn) {
      if (Drawn(line)) continue;
      bool completes = false;
      for (int32_t box : BoxesOf(line)) completes = completes || SidesDrawn(box) == 3;
      if (!completes) return true;
    }
    return false;
  }
  bool CanTake() const {
    for (int32_t box = 0; box < BoxCount(); ++box)
      if (SidesDrawn(box) == 3) return true;
    return false;
  }
  // Takes every box that can be taken, one after another; the boxes taken (a line may complete
  // two at once).
  std::vector<int32_t> TakeAll() {
    std::vector<int32_t> taken;
    std::vector<bool> complete(static_cast<size_t>(BoxCount()));
    for (int32_t box = 0; box < BoxCount(); ++box) complete[box] = SidesDrawn(box) == 4;
    for (bool more = true; more;) {
      more = false;
      for (int32_t box = 0; box < BoxCount(); ++box) {
        if (complete[box] || SidesDrawn(box) != 3) continue;
        for (const Line& side : Sides(box))
          if (!Drawn(side)) Draw(side);
        for (int32_t other = 0; other < BoxCount(); ++other)
          if (!complete[other] && SidesDrawn(other) == 4) {
            complete[other] = true;
            taken.push_back(other);
          }
        more = true;
      }
    }
    return taken;
  }

 private:
  int32_t _boxes;
  std::set<Line> _drawn;
};

Line NameOf(const Model::Segment& segment) {
  return {segment.S(), segment.T(), static_cast<int32_t>(segment.Direction())};
}

}  // namespace

TurnStory ExplainTurn(const Model::GameRecord& record, size_t turnIndex,
                      std::optional<bool> moverInControlBefore,
                      std::optional<bool> moverInControlAfter) {
  TurnStory story;
  const auto turns = record.Turns();
  if (turnIndex >= turns.size()) return story;
  const Model::RecordedTurn& turn = turns[turnIndex];
  const size_t end = turn.first + turn.count;
  Grid grid(record.BoardSize());
  for (size_t i = 0; i < turn.first; ++i) grid.Draw(NameOf(record.Lines()[i].segment));
  const bool couldDecline = grid.CanDecline();
  int32_t won = 0;
  for (size_t i = turn.first; i < end; ++i) won += record.Lines()[i].boxes;
  for (size_t i = turn.first; i + 1 < end; ++i) grid.Draw(NameOf(record.Lines()[i].segment));
  // Before the turn's last line: a box to take that the turn left is a box declined.
  const bool couldTake = grid.CanTake();
  grid.Draw(NameOf(record.Lines()[end - 1].segment));
  const bool lastWon = record.Lines()[end - 1].boxes > 0;

  story.controlBefore = moverInControlBefore;
  if (end < record.Lines().size() && moverInControlAfter)
    story.controlAfter = !*moverInControlAfter;

  const Grid before = grid;
  const std::vector<int32_t> taken = grid.TakeAll();
  story.handedBoxes = static_cast<int32_t>(taken.size());
  story.declined = couldTake && !lastWon && !taken.empty();
  if (couldDecline && !story.declined && won > 0) story.tookAll = won;
  if (taken.empty()) return story;
  // A loop: every undrawn side of the boxes handed over joins two of them. Otherwise a chain
  // when the other player could decline some: a line the taking draws completes no box yet.
  const std::set<int32_t> handed(taken.begin(), taken.end());
  bool closed = true, declinable = false;
  for (int32_t box : taken)
    for (const Line& side : before.Sides(box)) {
      if (before.Drawn(side)) continue;
      const std::vector<int32_t> boxes = before.BoxesOf(side);
      if (boxes.size() != 2 || !handed.count(boxes[0]) || !handed.count(boxes[1])) closed = false;
      bool completes = false;
      for (int32_t b : boxes) completes = completes || before.SidesDrawn(b) == 3;
      if (!completes) declinable = true;
    }
  if (closed && story.handedBoxes >= 4)
    story.handed = TurnStory::Handed::Loop;
  else if (declinable)
    story.handed = TurnStory::Handed::Chain;
  else
    story.handed = TurnStory::Handed::Boxes;
  return story;
}

}  // namespace Corvanta::Tessellon::Minimax
