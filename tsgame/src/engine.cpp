#include "engine.h"

#include <algorithm>
#include <bit>
#include <thread>

#include "analysis.h"
#include "rules.h"

namespace TsGame {

namespace {

// A turn must be complete when the caller's own clock runs out, so the search stops a little
// before the limit to leave time for the rest of the turn.
constexpr auto kMargin = std::chrono::milliseconds(15);

int32_t LittleEndian(int32_t value) {
  if constexpr (std::endian::native == std::endian::big)
    return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(value)));
  return value;
}

}  // namespace

size_t DefaultTableBytes(const Geometry& geometry, int maxDepth) {
  return maxDepth >= kUnlimitedFromDepth && geometry.LineCount() > 40 ? kLargeExactTableBytes
                                                                      : kDefaultTableBytes;
}

int DefaultThreads() {
  const unsigned hardware = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(hardware, 1u, 4u));
}

std::unique_ptr<Engine> Engine::Create(const EngineOptions& options) {
  if (!Geometry::Supports(options.width, options.height)) return nullptr;
  auto geometry = std::make_unique<Geometry>(options.width, options.height);
  return std::unique_ptr<Engine>(new Engine(options, std::move(geometry)));
}

Engine::Engine(const EngineOptions& options, std::unique_ptr<Geometry> geometry)
    : _options(options),
      _geometry(std::move(geometry)),
      _searcher(*_geometry, options.tableBytes > 0
                                ? options.tableBytes
                                : DefaultTableBytes(*_geometry, options.maxDepth)) {
  _searcher.SetPlainEvaluation(!options.doubleCross);
  _searcher.SetBattleJudgement(options.battleLeaves && options.doubleCross &&
                               options.maxDepth >= kUnlimitedFromDepth);
  if (options.maxDepth >= kUnlimitedFromDepth)
    _searcher.SetThreads(options.threads > 0 ? options.threads : DefaultThreads());
  std::vector<int> none;
  Publish(none, false);
}

bool Engine::AddLine(int s, int t, int direction) {
  const int line = _geometry->LineIndex(s, t, direction);
  if (line < 0 || (_position >> line & 1)) return false;
  _position |= Position{1} << line;
  return true;
}

bool Engine::MyMove() {
  // The turn is built aside and committed at the end, so a failure half-way (out of memory)
  // leaves the board and the published turn as they were.
  std::vector<int> turn;
  bool exact = true;
  if (_position == _geometry->AllLines()) {
    Publish(turn, exact);
    return false;
  }
  const auto start = Clock::now();
  const auto hard = _options.timeLimitSeconds > 0
                        ? start +
                              std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(_options.timeLimitSeconds)) -
                              kMargin
                        : Clock::time_point::max();
  const int maxDraft =
      _options.maxDepth >= kUnlimitedFromDepth ? kUnlimited : std::max(1, _options.maxDepth);
  Position board = _position;
  while (board != _geometry->AllLines()) {
    const Sides sides(*_geometry, board);
    int line = ForcedCapture(*_geometry, sides, board);
    if (line < 0 && !_options.doubleCross) line = AnyCapture(*_geometry, sides, board);
    if (line < 0) {
      // A choice may not start a deeper iteration after half the time left, and leaves a
      // little for the choices that may follow it in the same turn.
      const auto now = Clock::now();
      const bool timed = hard != Clock::time_point::max();
      const auto soft = timed ? now + (hard - now) / 2 : hard;
      const auto last = timed ? now + (hard - now) / 8 * 7 : hard;  // no overflow for long limits
      const Choice choice = _searcher.Choose(board, maxDraft, soft, last);
      line = choice.line;
      exact &= choice.exact;
    }
    const int won = Completes(*_geometry, sides, line);
    board |= Position{1} << line;
    turn.push_back(line);
    if (won == 0) break;
  }
  Publish(turn, exact);
  _position = board;
  return true;
}

const int32_t* Engine::LineValues(int milliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(1, milliseconds));
  const std::vector<LineValue> values = AnalyseLines(_searcher, *_geometry, _position, deadline);
  std::vector<int32_t> buffer(1 + 5 * values.size(), 0);
  buffer[0] = LittleEndian(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    const LineName name = _geometry->Name(values[i].line);
    const int32_t record[5] = {name.s, name.t, name.direction, values[i].value.low,
                               values[i].value.high};
    for (int j = 0; j < 5; ++j) buffer[1 + 5 * i + j] = LittleEndian(record[j]);
  }
  _valuesBuffer.swap(buffer);
  return _valuesBuffer.data();
}

int Engine::Control(int milliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(1, milliseconds));
  // A small table: the questions are asked of a few positions of one game.
  constexpr int kControlTableBits = 18;
  if (!_battle) _battle = std::make_unique<ChainBattle>(*_geometry, kControlTableBits);
  const std::optional<bool> control = MoverInControl(*_battle, _position, deadline);
  return control ? static_cast<int>(*control) : -1;
}

void Engine::Publish(std::vector<int>& turn, bool exact) {
  std::vector<int32_t> buffer(1 + 3 * turn.size(), 0);
  buffer[0] = LittleEndian(static_cast<int32_t>(turn.size()));
  for (size_t i = 0; i < turn.size(); ++i) {
    const LineName name = _geometry->Name(turn[i]);
    buffer[1 + 3 * i] = LittleEndian(name.s);
    buffer[2 + 3 * i] = LittleEndian(name.t);
    buffer[3 + 3 * i] = LittleEndian(name.direction);
  }
  _buffer.swap(buffer);
  _lastTurn.swap(turn);
  _lastTurnExact = exact;
}

}  // namespace TsGame
