// The engine's C functions under random call sequences. The input is a program: each byte picks
// a call (new engine, a line with any integers, a search stopped after a few microseconds, a
// stop while idle, reading the published turn, delete, calls on stale or made-up handles, the
// values of the open lines, perhaps stopped from another thread). A
// model of each board checks every answer: a line is taken exactly when it is on the board and
// still open, a turn holds open lines that each complete a box but the last, the published
// buffer is the last turn, and a deleted or unknown handle is refused.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "tsgame.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : _data(data), _size(size) {}
  bool Empty() const { return _at >= _size; }
  uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{Byte()} << (8 * i);
    return static_cast<int32_t>(v);
  }

 private:
  const uint8_t* _data;
  size_t _size;
  size_t _at = 0;
};

using Line = std::tuple<int32_t, int32_t, int32_t>;  // s, t, direction

// What a board of w x h dots holds, kept beside the engine.
struct Game {
  void* handle = nullptr;
  int32_t w = 0, h = 0;
  std::set<Line> drawn;
  std::vector<Line> lastTurn;

  bool OnBoard(const Line& l) const {
    auto [s, t, d] = l;
    if (d == 0) return s >= 1 && s < w && t >= 0 && t < h;
    if (d == 1) return s >= 0 && s < w && t >= 1 && t < h;
    return false;
  }
  int32_t LineCount() const { return (w - 1) * h + w * (h - 1); }
  bool Full() const { return static_cast<int32_t>(drawn.size()) == LineCount(); }
  bool BoxClosed(int32_t i, int32_t j) const {
    if (i < 0 || j < 0 || i > w - 2 || j > h - 2) return false;
    return drawn.count({i + 1, j, 0}) && drawn.count({i + 1, j + 1, 0}) &&
           drawn.count({i, j + 1, 1}) && drawn.count({i + 1, j + 1, 1});
  }
  // Boxes `l` completes once drawn (it must be drawn already).
  int Completes(const Line& l) const {
    auto [s, t, d] = l;
    if (d == 0) return BoxClosed(s - 1, t - 1) + BoxClosed(s - 1, t);
    return BoxClosed(s - 1, t - 1) + BoxClosed(s, t - 1);
  }
};

std::vector<Line> ReadTurn(const void* buffer) {
  auto word = [&](size_t offset) {
    const auto* b = static_cast<const unsigned char*>(buffer) + offset;
    return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                uint32_t{b[3]} << 24);
  };
  const int32_t count = word(0);
  Check(count >= 0 && count <= 60);
  std::vector<Line> turn;
  for (int32_t i = 0; i < count; ++i)
    turn.emplace_back(word(4 + 12 * i), word(8 + 12 * i), word(12 + 12 * i));
  return turn;
}

// Applies a published turn to the model; false when it is not a legal whole turn there.
bool Apply(Game& game, const std::vector<Line>& turn) {
  if (turn.empty()) return false;
  for (size_t i = 0; i < turn.size(); ++i) {
    if (!game.OnBoard(turn[i]) || game.drawn.count(turn[i])) return false;
    game.drawn.insert(turn[i]);
    const bool last = i + 1 == turn.size();
    if (!last && game.Completes(turn[i]) == 0) return false;
    if (last && !game.Full() && game.Completes(turn[i]) > 0) return false;
  }
  game.lastTurn = turn;
  return true;
}

// Draws an open line on the model; false when it is not open.
bool Draw(Game& game, const Line& l) {
  if (!game.OnBoard(l) || game.drawn.count(l)) return false;
  game.drawn.insert(l);
  return true;
}

void RefusedEverywhere(void* handle) {
  Check(TsGame_AddLine(handle, 1, 0, 0) == 0);
  Check(TsGame_MyMove(handle) == 0);
  Check(TsGame_MyMoveStop(handle) == 0);
  Check(TsGame_GetLastSegments(handle) == nullptr);
  Check(TsGame_LineValues(handle, 1) == nullptr);
  Check(TsGame_Delete(handle) == 0);
}

// A search on a worker thread, stopped after `micros`; meanwhile a line may be sent, which is
// refused while the search runs and taken (if open) when it comes before the search began (the
// search waits for it) or once the search has returned. A search is refused only on a full board.
void Search(Game& game, Input& in) {
  const int micros = in.Byte() * 8;
  const bool lineDuring = in.Byte() & 1;
  const Line during{1 + in.Byte() % 6, in.Byte() % 6, in.Byte() % 2};
  const bool wasFull = game.Full();
  std::atomic<int32_t> result{-1};
  std::thread worker([&] { result = TsGame_MyMove(game.handle); });
  std::this_thread::sleep_for(std::chrono::microseconds(micros));
  int32_t lineResult = lineDuring ? TsGame_AddLine(game.handle, std::get<0>(during),
                                                   std::get<1>(during), std::get<2>(during))
                                  : 0;
  // A stop that comes before the search has begun is a stop while idle and is forgotten: stop
  // again until one is taken or the search has returned. A stop taken is not repeated: it must
  // end the search by itself (one taken and lost runs to the engine's limit, up to years, and
  // the run's timeout reports it).
  while (result == -1) {
    const int32_t stopped = TsGame_MyMoveStop(game.handle);  // 0 until the search has begun
    Check(stopped == 0 || stopped == 1);
    if (stopped == 1) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  worker.join();
  const std::vector<Line> turn = ReadTurn(TsGame_GetLastSegments(game.handle));
  if (wasFull) {
    Check(result == 0 && turn.empty());
    game.lastTurn.clear();
    if (lineResult == 1) Check(false);  // a full board has no open line
    return;
  }
  if (result == 0) {  // only when the line came first and filled the board
    Check(lineResult == 1 && Draw(game, during) && game.Full() && turn.empty());
    game.lastTurn.clear();
    return;
  }
  Check(result == 1);
  if (lineResult != 1) return Check(Apply(game, turn));
  // The line was taken, so no search ran at that moment: it came either before the search began
  // or after it returned. One of the two orders must explain the turn.
  Game before = game, after = game;
  const bool lineFirst = Draw(before, during) && Apply(before, turn);
  const bool lineLast = Apply(after, turn) && Draw(after, during);
  Check(lineFirst || lineLast);
  game = lineFirst ? before : after;
}

// The values of the open lines, for a few milliseconds or stopped from another thread: one record
// per open line, each line once, bounds of the parity of the open boxes within their number; the
// board and the published turn stay as they were.
void LineValues(Game& game, Input& in) {
  const int32_t milliseconds = static_cast<int8_t>(in.Byte()) % 5;
  const bool stopped = in.Byte() & 1;
  std::atomic<bool> done{false};
  const void* buffer = nullptr;
  std::thread worker([&] {
    buffer = TsGame_LineValues(game.handle, milliseconds);
    done = true;
  });
  while (stopped && !done) {
    TsGame_MyMoveStop(game.handle);
    std::this_thread::yield();
  }
  worker.join();
  Check(buffer != nullptr);
  auto word = [&](size_t offset) {
    const auto* b = static_cast<const unsigned char*>(buffer) + offset;
    return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                uint32_t{b[3]} << 24);
  };
  int32_t openBoxes = 0;
  for (int32_t i = 0; i + 1 < game.w; ++i)
    for (int32_t j = 0; j + 1 < game.h; ++j) openBoxes += !game.BoxClosed(i, j);
  const int32_t count = word(0);
  Check(count == game.LineCount() - static_cast<int32_t>(game.drawn.size()));
  std::set<Line> seen;
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = 4 + 20 * static_cast<size_t>(i);
    const Line l{word(at), word(at + 4), word(at + 8)};
    const int32_t low = word(at + 12), high = word(at + 16);
    Check(game.OnBoard(l) && !game.drawn.count(l) && seen.insert(l).second);
    Check(-openBoxes <= low && low <= high && high <= openBoxes);
    Check((low + openBoxes) % 2 == 0 && (high + openBoxes) % 2 == 0);
  }
  Check(ReadTurn(TsGame_GetLastSegments(game.handle)) == game.lastTurn);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  std::vector<Game> games;
  std::vector<void*> stale;
  int steps = 0;
  while (!in.Empty() && ++steps < 64) {
    const uint8_t op = in.Byte();
    Game* game = games.empty() ? nullptr : &games[in.Byte() % games.size()];
    switch (op % 9) {
      case 0: {  // a new engine: mostly a playable board, sometimes any numbers
        if (games.size() >= 3) break;
        const uint8_t shape = in.Byte();
        Game g;
        g.w = shape & 0x80 ? in.Int() : 2 + shape % 5;
        g.h = shape & 0x80 ? in.Int() : 2 + (shape >> 3) % 5;
        const int32_t depth = shape & 0x40 ? in.Int() : int32_t{2} << (in.Byte() % 4);
        const int32_t limit = shape & 0x20 ? in.Int() : 1;
        g.handle = TsGame_New(g.w, g.h, depth, limit, in.Byte() & 1);
        const bool supported = g.w >= 2 && g.h >= 2 && g.w <= 60 && g.h <= 60 &&
                               (int64_t{g.w} - 1) * g.h + int64_t{g.w} * (g.h - 1) <= 60;
        Check((g.handle != nullptr) == supported);
        if (g.handle) {
          Check(ReadTurn(TsGame_GetLastSegments(g.handle)).empty());
          games.push_back(g);
        }
        break;
      }
      case 1: {  // a line near the board
        if (!game) break;
        const Line l{static_cast<int8_t>(in.Byte()) % 8, static_cast<int8_t>(in.Byte()) % 8,
                     in.Byte() % 4 - 1};
        const bool open = game->OnBoard(l) && !game->drawn.count(l);
        Check(TsGame_AddLine(game->handle, std::get<0>(l), std::get<1>(l), std::get<2>(l)) ==
              (open ? 1 : 0));
        if (open) game->drawn.insert(l);
        break;
      }
      case 2: {  // a line with any integers
        if (!game) break;
        const Line l{in.Int(), in.Int(), in.Int()};
        const bool open = game->OnBoard(l) && !game->drawn.count(l);
        Check(TsGame_AddLine(game->handle, std::get<0>(l), std::get<1>(l), std::get<2>(l)) ==
              (open ? 1 : 0));
        if (open) game->drawn.insert(l);
        break;
      }
      case 3:
        if (game) Search(*game, in);
        break;
      case 4:  // a stop with no search running changes nothing
        if (game) Check(TsGame_MyMoveStop(game->handle) == 0);
        break;
      case 5:
        if (game) {
          const void* buffer = TsGame_GetLastSegments(game->handle);
          Check(buffer != nullptr && ReadTurn(buffer) == game->lastTurn);
        }
        break;
      case 6:
        if (game) {
          Check(TsGame_Delete(game->handle) == 1);
          stale.push_back(game->handle);
          *game = games.back();
          games.pop_back();
        }
        break;
      case 7: {  // a stale, null or made-up handle
        const uint8_t pick = in.Byte();
        void* handle = !stale.empty() && pick % 3 == 0
                           ? stale[pick % stale.size()]
                           : reinterpret_cast<void*>(static_cast<uintptr_t>(
                                 static_cast<uint32_t>(pick % 3 == 1 ? 0 : in.Int())));
        bool live = false;
        for (const Game& g : games) live = live || g.handle == handle;
        if (!live) RefusedEverywhere(handle);
        break;
      }
      case 8:
        if (game) LineValues(*game, in);
        break;
    }
  }
  for (Game& g : games) Check(TsGame_Delete(g.handle) == 1);
  return 0;
}
