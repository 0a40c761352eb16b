#include "computer/minimax.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "computer/engine_library.h"

namespace Corvanta::Tessellon::Minimax {

namespace {

// The engine's C signatures: ints are 32-bit, booleans travel as ints.
using NewFn = void* (*)(int32_t, int32_t, int32_t, int32_t, int32_t);
using AddLineFn = int32_t (*)(void*, int32_t, int32_t, int32_t);
using HandleFn = int32_t (*)(void*);
using GetLastSegmentsFn = const void* (*)(void*);
using LineValuesFn = const void* (*)(void*, int32_t);

// A record of the engine's line-value buffer: s, t, direction, low, high.
constexpr size_t kLineValueWords = 5;

template <typename Fn>
Fn Lookup(EntryPoint entryPoint) {
  return reinterpret_cast<Fn>(EngineLibrary::Instance().Resolve(entryPoint));
}

}  // namespace

void* Minimax::TsGameNew(int32_t w, int32_t h, int32_t maxDepth, int32_t timeLimit,
                         bool doubleCross) {
  return Lookup<NewFn>(EntryPoint::New)(w, h, maxDepth, timeLimit, doubleCross ? 1 : 0);
}

bool Minimax::TsGameAddLine(void* tsGame, int32_t s, int32_t t, int32_t direction) {
  return Lookup<AddLineFn>(EntryPoint::AddLine)(tsGame, s, t, direction) != 0;
}

bool Minimax::TsGameMyMove(void* tsGame) {
  return Lookup<HandleFn>(EntryPoint::MyMove)(tsGame) != 0;
}

bool Minimax::TsGameMyMoveStop(void* tsGame) {
  return Lookup<HandleFn>(EntryPoint::MyMoveStop)(tsGame) != 0;
}

const void* Minimax::TsGameGetLastSegments(void* tsGame) {
  return Lookup<GetLastSegmentsFn>(EntryPoint::GetLastSegments)(tsGame);
}

bool Minimax::TsGameDelete(void* tsGame) {
  return Lookup<HandleFn>(EntryPoint::Delete)(tsGame) != 0;
}

const void* Minimax::TsGameLineValues(void* tsGame, int32_t milliseconds) {
  return Lookup<LineValuesFn>(EntryPoint::LineValues)(tsGame, milliseconds);
}

Minimax::Minimax(int32_t w, int32_t h, int32_t maxDepth, int32_t timeLimit)
    : tsGame(TsGameNew(w, h, maxDepth, timeLimit, maxDepth > 4)) {}

Minimax::~Minimax() {
  // Destruction must go on whatever the engine does; a lost engine is only
  // worth a line on the error stream.
  try {
    TsGameDelete(tsGame);
  } catch (const std::exception& error) {
    std::cerr << "engine not deleted: " << error.what() << '\n';
  }
}

bool Minimax::AddLine(int32_t s, int32_t t, SegmentDirection direction) {
  return TsGameAddLine(tsGame, s, t, static_cast<int32_t>(direction));
}

Platform::WorkerThread Minimax::AiMove() {
  auto self = weak_from_this().lock();
  if (!self) throw std::logic_error("Minimax::AiMove needs the bridge held by a std::shared_ptr");
  // Find the entry point here, so that a missing one is raised to the caller
  // rather than lost on the search thread (which would look like a turn
  // without segments).
  Lookup<HandleFn>(EntryPoint::MyMove);
  // The body lets go of its share before it returns: once the thread no
  // longer runs, it holds nothing, and the engine of an abandoned game has
  // already been deleted on this thread.
  _abandoned.store(false, std::memory_order_release);
  return Platform::WorkerThread::Start([self = std::move(self)]() mutable {
    if (!self->_abandoned.load(std::memory_order_acquire)) TsGameMyMove(self->tsGame);
    self.reset();
  });
}

bool Minimax::AiMoveStop() {
  return TsGameMyMoveStop(tsGame);
}

void Minimax::AbandonSearch(const Platform::WorkerThread& search) {
  _abandoned.store(true, std::memory_order_release);
  if (!search.IsRunning() || TsGameMyMoveStop(tsGame)) return;
  // The engine has no search running yet, or has just ended one: the thread may still be
  // about to call it. Repeat the request until the engine takes it or the thread ends.
  Platform::WorkerThread::Start([self = shared_from_this(), search] {
    while (search.IsRunning() && !TsGameMyMoveStop(self->tsGame))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
}

std::vector<SegmentWrapper> Minimax::GetLastSegments() {
  std::vector<SegmentWrapper> segments;
  const auto* buffer = static_cast<const unsigned char*>(TsGameGetLastSegments(tsGame));
  if (!buffer) return segments;
  int32_t count = 0;
  std::memcpy(&count, buffer, sizeof count);
  if (count <= 0) return segments;
  segments.resize(static_cast<size_t>(count));
  std::memcpy(segments.data(), buffer + sizeof count, segments.size() * sizeof(SegmentWrapper));
  return segments;
}

std::vector<LineValue> Minimax::LineValues(int32_t milliseconds) {
  std::vector<LineValue> values;
  const auto* buffer = static_cast<const unsigned char*>(TsGameLineValues(tsGame, milliseconds));
  if (!buffer) return values;
  int32_t count = 0;
  std::memcpy(&count, buffer, sizeof count);
  if (count <= 0) return values;
  values.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    int32_t words[kLineValueWords];
    std::memcpy(words, buffer + sizeof count + sizeof words * static_cast<size_t>(i), sizeof words);
    values.push_back(
        {words[0], words[1], static_cast<SegmentDirection>(words[2]), words[3], words[4]});
  }
  return values;
}

Platform::WorkerThread Minimax::AiLineValues(int32_t milliseconds) {
  auto self = weak_from_this().lock();
  if (!self)
    throw std::logic_error("Minimax::AiLineValues needs the bridge held by a std::shared_ptr");
  Lookup<LineValuesFn>(EntryPoint::LineValues);  // a missing entry point is raised here
  _lineValues.clear();
  return Platform::WorkerThread::Start([self = std::move(self), milliseconds]() mutable {
    self->_lineValues = self->LineValues(milliseconds);
    self.reset();
  });
}

}  // namespace Corvanta::Tessellon::Minimax
