#include "engine.h"

#include <bit>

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

std::unique_ptr<Engine> Engine::Create(const EngineOptions& options) {
  if (!Geometry::Supports(options.width, options.height)) return nullptr;
  auto geometry = std::make_unique<Geometry>(options.width, options.height);
  return std::unique_ptr<Engine>(new Engine(options, std::move(geometry)));
}

Engine::Engine(const EngineOptions& options, std::unique_ptr<Geometry> geometry)
    : _options(options), _geometry(std::move(geometry)), _searcher(*_geometry, options.tableBytes) {
  _searcher.SetPlainEvaluation(!options.doubleCross);
  Publish();
}

bool Engine::AddLine(int s, int t, int direction) {
  const int line = _geometry->LineIndex(s, t, direction);
  if (line < 0 || (_position >> line & 1)) return false;
  _position |= Position{1} << line;
  return true;
}

bool Engine::MyMove() {
  _lastTurn.clear();
  _lastTurnExact = true;
  if (_position == _geometry->AllLines()) {
    Publish();
    return false;
  }
  _searcher.ClearStop();
  const auto start = Clock::now();
  const auto hard = _options.timeLimitSeconds > 0
                        ? start +
                              std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(_options.timeLimitSeconds)) -
                              kMargin
                        : Clock::time_point::max();
  const int maxDraft =
      _options.maxDepth >= kUnlimitedFromDepth ? kUnlimited : std::max(1, _options.maxDepth);
  while (_position != _geometry->AllLines()) {
    const Sides sides(*_geometry, _position);
    int line = ForcedCapture(*_geometry, sides, _position);
    if (line < 0 && !_options.doubleCross) line = AnyCapture(*_geometry, sides, _position);
    if (line < 0) {
      // A choice may not start a deeper iteration after half the time left, and leaves a
      // little for the choices that may follow it in the same turn.
      const auto now = Clock::now();
      const bool timed = hard != Clock::time_point::max();
      const auto soft = timed ? now + (hard - now) / 2 : hard;
      const auto last = timed ? now + (hard - now) / 8 * 7 : hard;  // no overflow for long limits
      const Choice choice = _searcher.Choose(_position, maxDraft, soft, last);
      line = choice.line;
      _lastTurnExact &= choice.exact;
    }
    const int won = Completes(*_geometry, sides, line);
    _position |= Position{1} << line;
    _lastTurn.push_back(line);
    if (won == 0) break;
  }
  Publish();
  return true;
}

void Engine::Publish() {
  _buffer.assign(1 + 3 * _lastTurn.size(), 0);
  _buffer[0] = LittleEndian(static_cast<int32_t>(_lastTurn.size()));
  for (size_t i = 0; i < _lastTurn.size(); ++i) {
    const LineName name = _geometry->Name(_lastTurn[i]);
    _buffer[1 + 3 * i] = LittleEndian(name.s);
    _buffer[2 + 3 * i] = LittleEndian(name.t);
    _buffer[3 + 3 * i] = LittleEndian(name.direction);
  }
}

}  // namespace TsGame
