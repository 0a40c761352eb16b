#include "computer/minimax.h"

#include <tsgame.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "common/ai_level.h"
#include "computer/engine_library.h"

namespace Corvanta::Tessellon::Minimax {

namespace {

// The engine's C signatures, as its header declares them; the library is loaded at run time, so
// only their types are taken from it.
using NewFn = decltype(&TsGame_New);
using AddLineFn = decltype(&TsGame_AddLine);
using MyMoveFn = decltype(&TsGame_MyMove);
using MyMoveStopFn = decltype(&TsGame_MyMoveStop);
using GetLastSegmentsFn = decltype(&TsGame_GetLastSegments);
using DeleteFn = decltype(&TsGame_Delete);
using LineValuesFn = decltype(&TsGame_LineValues);
using ControlFn = decltype(&TsGame_Control);

template <typename Fn>
Fn Lookup(EntryPoint entryPoint) {
  return reinterpret_cast<Fn>(EngineLibrary::Instance().Resolve(entryPoint));
}

// The records of an engine buffer: an int32 count, then that many records copied byte for byte
// (SegmentWrapper and LineValue have the engine's record layouts). Null, or a count of 0 or
// below, gives none.
template <typename Record>
std::vector<Record> ReadRecords(const void* buffer) {
  std::vector<Record> records;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  if (!bytes) return records;
  int32_t count = 0;
  std::memcpy(&count, bytes, sizeof count);
  if (count <= 0) return records;
  records.resize(static_cast<size_t>(count));
  std::memcpy(records.data(), bytes + sizeof count, records.size() * sizeof(Record));
  return records;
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
  return Lookup<MyMoveFn>(EntryPoint::MyMove)(tsGame) != 0;
}

bool Minimax::TsGameMyMoveStop(void* tsGame) {
  return Lookup<MyMoveStopFn>(EntryPoint::MyMoveStop)(tsGame) != 0;
}

const void* Minimax::TsGameGetLastSegments(void* tsGame) {
  return Lookup<GetLastSegmentsFn>(EntryPoint::GetLastSegments)(tsGame);
}

bool Minimax::TsGameDelete(void* tsGame) {
  return Lookup<DeleteFn>(EntryPoint::Delete)(tsGame) != 0;
}

const void* Minimax::TsGameLineValues(void* tsGame, int32_t milliseconds) {
  return Lookup<LineValuesFn>(EntryPoint::LineValues)(tsGame, milliseconds);
}

int32_t Minimax::TsGameControl(void* tsGame, int32_t milliseconds) {
  return Lookup<ControlFn>(EntryPoint::Control)(tsGame, milliseconds);
}

Minimax::Minimax(int32_t w, int32_t h, int32_t maxDepth, int32_t timeLimit)
    : tsGame(TsGameNew(w, h, maxDepth, timeLimit, DeclinesBoxes(maxDepth))) {}

Minimax::~Minimax() {
  // Destruction must go on whatever the engine does; a lost engine is only
  // worth a line on the error stream.
  try {
    if (!_deleted.load(std::memory_order_acquire)) TsGameDelete(tsGame);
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
  Lookup<MyMoveFn>(EntryPoint::MyMove);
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
  // A stop not taken while the thread runs: the thread has not reached the engine (it will skip
  // the search), or its search is over, or the engine is about to begin a search and would
  // forget the stop. Deleting the engine covers all three, and is the one path that is rare.
  if (search.IsRunning() && !TsGameMyMoveStop(tsGame) && search.IsRunning()) {
    _deleted.store(true, std::memory_order_release);
    TsGameDelete(tsGame);
  }
}

std::vector<SegmentWrapper> Minimax::GetLastSegments() {
  return ReadRecords<SegmentWrapper>(TsGameGetLastSegments(tsGame));
}

std::vector<LineValue> Minimax::LineValues(int32_t milliseconds) {
  return ReadRecords<LineValue>(TsGameLineValues(tsGame, milliseconds));
}

Platform::WorkerThread Minimax::AiLineValues(int32_t milliseconds) {
  auto self = weak_from_this().lock();
  if (!self)
    throw std::logic_error("Minimax::AiLineValues needs the bridge held by a std::shared_ptr");
  Lookup<LineValuesFn>(EntryPoint::LineValues);  // a missing entry point is raised here
  _lineValues.clear();
  _abandoned.store(false, std::memory_order_release);
  return Platform::WorkerThread::Start([self = std::move(self), milliseconds]() mutable {
    if (!self->_abandoned.load(std::memory_order_acquire))
      self->_lineValues = self->LineValues(milliseconds);
    self.reset();
  });
}

std::optional<bool> Minimax::Control(int32_t milliseconds) {
  const int32_t answer = TsGameControl(tsGame, milliseconds);
  if (answer != 0 && answer != 1) return std::nullopt;
  return answer == 1;
}

Platform::WorkerThread Minimax::AiControl(int32_t milliseconds) {
  auto self = weak_from_this().lock();
  if (!self)
    throw std::logic_error("Minimax::AiControl needs the bridge held by a std::shared_ptr");
  Lookup<ControlFn>(EntryPoint::Control);  // a missing entry point is raised here
  _control.reset();
  _abandoned.store(false, std::memory_order_release);
  return Platform::WorkerThread::Start([self = std::move(self), milliseconds]() mutable {
    if (!self->_abandoned.load(std::memory_order_acquire))
      self->_control = self->Control(milliseconds);
    self.reset();
  });
}

}  // namespace Corvanta::Tessellon::Minimax
