// A stand-in for the native engine: the C entry points over scripted
// answers, recording every call. Built without TsGame_AddLine when
// FAKE_TSGAME_PARTIAL is defined, to test missing entry points.
#include "fake_tsgame.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

// Exported C functions and the test-side controls meet in one State under one mutex. A test
// scripts answers and search behaviour first, then runs the code that calls the entry points; each
// of those logs its call and replies from the script. Searches block on the shared condition
// variable, which gives up the mutex, so stops, deletes and releases from other threads can get in
// and wake them. Reset comes before each scenario, since State outlives the individual tests.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace FakeTsGame {
namespace {

// Guarded by State's mutex. The object's own address serves as the handle that callers hold.
struct Engine {
  bool deleted = false;
  bool stopRequested = false;
  int searching = 0;     // TsGame_MyMove and TsGame_LineValues calls running on it
  size_t linesTold = 0;  // TsGame_AddLine calls on it
};

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Call> calls;
  // Keeping a deleted engine's entry also keeps its address taken, so until a Reset no new engine
  // can get the same handle and calls can be told apart by it.
  std::map<void*, std::shared_ptr<Engine>> engines;  // kept after delete
  Search search = Search::ReturnsAtOnce;
  std::chrono::milliseconds duration{};
  // A count rather than a flag: a search compares it with the value it saw on entry, so a release
  // ends searches already waiting and leaves later ones alone.
  uint64_t releases = 0;
  uint64_t resets = 0;
  std::optional<std::vector<int32_t>> buffer;
  std::vector<int32_t> published;
  std::optional<std::vector<int32_t>> lineValues;
  std::map<size_t, std::vector<int32_t>> lineValuesAfter;  // by the lines an engine was told
  std::vector<int32_t> publishedValues;
  std::map<size_t, int32_t> controlAfter;  // TsGame_Control's answer, by the lines told
};

State& state() {
  static State* s = new State;  // never destroyed: detached searches may outlive main
  return *s;
}

// The unnamed lock parameter makes callers show they hold the mutex. The result is an index, not a
// pointer, because the vector may reallocate while a search waits.
size_t Record(std::unique_lock<std::mutex>&, const char* function, void* handle,
              std::vector<int32_t> args, bool returned = true) {
  auto& s = state();
  s.calls.push_back({function, std::move(args), handle, std::this_thread::get_id(), returned});
  s.changed.notify_all();
  return s.calls.size() - 1;
}

}  // namespace

// Raising releases lets go of searches left from before, and raising resets tells them that their
// index no longer belongs to the cleared call list.
void Reset() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.calls.clear();
  s.engines.clear();
  s.search = Search::ReturnsAtOnce;
  s.duration = {};
  s.buffer.reset();
  s.lineValues.reset();
  s.lineValuesAfter.clear();
  s.controlAfter.clear();
  ++s.releases;
  ++s.resets;
  s.changed.notify_all();
}

void SetBuffer(std::optional<std::vector<int32_t>> words) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.buffer = std::move(words);
}

void SetLineValues(std::optional<std::vector<int32_t>> words) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.lineValues = std::move(words);
}

void SetControlAfter(size_t linesTold, int32_t answer) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.controlAfter[linesTold] = answer;
}

void SetLineValuesAfter(size_t linesTold, std::vector<int32_t> words) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.lineValuesAfter[linesTold] = std::move(words);
}

// Waits as the scripted search does, then marks call `index` returned (unless a Reset came).
static void RunSearch(std::unique_lock<std::mutex>& lock, size_t index, void* handle) {
  auto& s = state();
  // A share of the engine: Reset may forget it while this search waits.
  auto engine = s.engines.count(handle) ? s.engines[handle] : nullptr;
  uint64_t releases = s.releases;
  const uint64_t resets = s.resets;
  auto released = [&] { return s.releases != releases; };
  if (s.search == Search::BeginsWhenReleased) {
    // Sleeps with searching still unchanged, so a stop arriving here finds no search and is
    // dropped, while a delete is noticed just below.
    s.changed.wait(lock, released);
    // Takes the new count, which released reads by reference; otherwise the release that began the
    // search would also end it at once.
    releases = s.releases;
  }
  if (engine && engine->deleted) {  // no search begins on a deleted engine
    if (s.resets == resets) s.calls[index].returned = true;
    s.changed.notify_all();
    return;
  }
  if (engine) {
    // From here a stop counts, because searching is above zero until the wait ends.
    engine->stopRequested = false;
    ++engine->searching;
  }
  switch (s.search) {
    case Search::ReturnsAtOnce:
      break;
    // Ends on the duration or a release only; stopRequested is not looked at, so this search
    // ignores stops.
    case Search::ReturnsAfter:
      s.changed.wait_for(lock, s.duration, released);
      break;
    case Search::ReturnsWhenStopped:
    case Search::BeginsWhenReleased:
      s.changed.wait(lock, [&] { return released() || (engine && engine->stopRequested); });
      break;
  }
  if (engine) --engine->searching;
  if (s.resets == resets) s.calls[index].returned = true;
  s.changed.notify_all();
}

void SetSearch(Search search, std::chrono::milliseconds duration) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.search = search;
  s.duration = duration;
}

void ReleaseSearches() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  ++s.releases;
  s.changed.notify_all();
}

std::vector<Call> Calls() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.calls;
}

std::vector<Call> CallsOf(const std::string& function) {
  std::vector<Call> found;
  for (auto& call : Calls())
    if (call.function == function) found.push_back(call);
  return found;
}

// A search holds the mutex from recording its call until it waits. With ReturnsWhenStopped, a
// caller woken here therefore finds the search already running, and a stop sent next is kept.
// Returns false if the limit passes first.
bool WaitForCalls(const std::string& function, size_t count, std::chrono::milliseconds limit) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  return s.changed.wait_for(lock, limit, [&] {
    size_t seen = 0;
    for (auto& call : s.calls)
      if (call.function == function) ++seen;
    return seen >= count;
  });
}

}  // namespace FakeTsGame

using namespace FakeTsGame;

FAKE_EXPORT void* TsGame_New(int32_t w, int32_t h, int32_t maxDepth, int32_t timeLimit,
                             int32_t doubleCross) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  auto engine = std::make_shared<Engine>();
  // Read before the move in the next statement, which may leave engine null.
  void* handle = engine.get();
  s.engines.emplace(handle, std::move(engine));
  Record(lock, "TsGame_New", handle, {w, h, maxDepth, timeLimit, doubleCross});
  return handle;
}

#ifndef FAKE_TSGAME_PARTIAL
FAKE_EXPORT int32_t TsGame_AddLine(void* handle, int32_t s, int32_t t, int32_t direction) {
  auto& fake = state();
  std::unique_lock lock(fake.mutex);
  if (fake.engines.count(handle)) ++fake.engines[handle]->linesTold;
  Record(lock, "TsGame_AddLine", handle, {s, t, direction});
  return 1;
}

// Also left out of the partial build, which is how a test gets a load error from AiMove. The call
// is logged as not returned and RunSearch marks it once the wait is over.
FAKE_EXPORT int32_t TsGame_MyMove(void* handle) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  const size_t index = Record(lock, "TsGame_MyMove", handle, {}, false);
  RunSearch(lock, index, handle);
  return 1;
}
#endif

// An answer scripted for the number of lines this engine was told wins over the general one; with
// neither, the result is null. The words are copied into State so that the pointer stays valid
// after the lock is gone, until a later call replaces them.
FAKE_EXPORT const void* TsGame_LineValues(void* handle, int32_t milliseconds) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  const size_t index = Record(lock, "TsGame_LineValues", handle, {milliseconds}, false);
  RunSearch(lock, index, handle);
  const auto engine = s.engines.find(handle);
  const auto after = engine == s.engines.end() ? s.lineValuesAfter.end()
                                               : s.lineValuesAfter.find(engine->second->linesTold);
  if (after != s.lineValuesAfter.end()) {
    s.publishedValues = after->second;
    return s.publishedValues.data();
  }
  if (!s.lineValues) return nullptr;
  s.publishedValues = *s.lineValues;
  return s.publishedValues.data();
}

// Answers without a search. With answers set for 0 and 3 lines, an engine told 3 gets its own, and
// one told 12 gets -1, which the coach tests expect to be read as no answer.
FAKE_EXPORT int32_t TsGame_Control(void* handle, int32_t milliseconds) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  Record(lock, "TsGame_Control", handle, {milliseconds});
  const auto engine = s.engines.find(handle);
  if (engine == s.engines.end()) return -1;
  const auto after = s.controlAfter.find(engine->second->linesTold);
  return after == s.controlAfter.end() ? -1 : after->second;
}

FAKE_EXPORT int32_t TsGame_MyMoveStop(void* handle) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  // As the engine does: a stop is kept only by a search that runs, and says so.
  const bool searching = s.engines.count(handle) && s.engines[handle]->searching > 0;
  if (searching) s.engines[handle]->stopRequested = true;
  // Logged even when the stop is dropped; its notify also wakes the search that has just been
  // asked to stop.
  Record(lock, "TsGame_MyMoveStop", handle, {});
  return searching ? 1 : 0;
}

FAKE_EXPORT const void* TsGame_GetLastSegments(void* handle) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  Record(lock, "TsGame_GetLastSegments", handle, {});
  if (!s.buffer) return nullptr;
  s.published = *s.buffer;  // stable until the next call, as an engine's buffer is
  return s.published.data();
}

FAKE_EXPORT int32_t TsGame_Delete(void* handle) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  const int32_t searching = s.engines.count(handle) ? s.engines[handle]->searching : 0;
  // The logged argument is the number of searches running at that moment, so a test can see
  // whether an engine was deleted in mid-search.
  Record(lock, "TsGame_Delete", handle, {searching});
  if (s.engines.count(handle)) {
    s.engines[handle]->deleted = true;
    // Ends a ReturnsWhenStopped search on this engine, while deleted keeps one that has not begun
    // from starting.
    s.engines[handle]->stopRequested = true;
    s.changed.notify_all();
  }
  return 1;
}
