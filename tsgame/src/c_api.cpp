// The C functions of tsgame.h. Handles are numbers handed out by a registry, never addresses, so
// a null, stale or made-up handle is recognised and refused; each call holds its own reference
// to the engine, so a call never sees it destroyed under it. Nothing thrown gets past here.
//
// One lock per instance orders the calls on it: a line is applied under it, a search takes it
// to begin and to end (not while it runs), a stop, a delete and a read of the published turn
// take it to look at the search. So
// a search that comes while a line is being applied waits the microseconds the line takes; a
// line or a second search sent while a search runs is refused rather than raced; and a stop
// that finds a search running reaches that search, never one before or after it.
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "engine.h"
#include "tsgame.h"

namespace TsGame {
namespace {

struct Instance {
  std::unique_ptr<Engine> engine;
  std::mutex mutex;        // held for a line, and to begin or end a search; never during one
  bool searching = false;  // under `mutex`
  bool turn = false;       // under `mutex`: the search running is a turn, which publishes one
  bool deleted = false;    // under `mutex`: a search that had found the handle may not begin
};

// Marks one search on an instance as running for the length of the call, when it may begin: no
// other search runs and the handle is not deleted. The stop flag is cleared before the search
// shows as running, so every stop answered 1 is one this search sees.
class Busy {
 public:
  // `turn`: the search is a turn (TsGame_MyMove), else line values.
  Busy(Instance& instance, bool turn) : _instance(instance) {
    std::lock_guard lock(instance.mutex);
    if (instance.searching || instance.deleted) return;
    instance.engine->ClearStop();
    instance.searching = _running = true;
    instance.turn = turn;
  }
  ~Busy() {
    if (!_running) return;
    std::lock_guard lock(_instance.mutex);
    _instance.searching = _instance.turn = false;
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  explicit operator bool() const { return _running; }

 private:
  Instance& _instance;
  bool _running = false;
};

// Stops the search running on the instance; false when none runs.
bool StopSearch(Instance& instance) {
  std::lock_guard lock(instance.mutex);
  if (instance.searching) instance.engine->Stop();
  return instance.searching;
}

struct Registry {
  std::mutex mutex;
  std::map<uintptr_t, std::shared_ptr<Instance>> instances;
  uintptr_t lastHandle = 0;
};

// Never destroyed: a search abandoned on a detached thread may still call in while the process
// runs its exit handlers, after a static registry would be gone.
Registry& TheRegistry() {
  static Registry* const registry = new Registry;
  return *registry;
}

std::shared_ptr<Instance> Find(void* handle) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.instances.find(reinterpret_cast<uintptr_t>(handle));
  return found == registry.instances.end() ? nullptr : found->second;
}

// TSGAME_THREADS, a whole number from 1 to 64: the threads of the level without a depth limit.
// Anything else (or nothing) leaves the engine's own choice (0).
int ThreadsFromEnvironment() {
  const char* text = std::getenv("TSGAME_THREADS");
  if (!text || !*text) return 0;
  int value = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return 0;
    value = value * 10 + (*c - '0');
    if (value > 64) return 0;
  }
  return value;
}

// TSGAME_TABLE_MB, a whole number of MiB from 1 up: the memory all the tables of the process may
// take together. Anything else (or nothing) leaves kDefaultTableMb, as tsgame.h states.
constexpr size_t kDefaultTableMb = 1024;
size_t TableBudgetFromEnvironment() {
  const char* text = std::getenv("TSGAME_TABLE_MB");
  size_t value = 0;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c < '0' || *c > '9' || value > (size_t{1} << 30)) return kDefaultTableMb << 20;
    value = value * 10 + static_cast<size_t>(*c - '0');
  }
  return value >= 1 && value <= (size_t{1} << 30) ? value << 20 : kDefaultTableMb << 20;
}

template <typename F>
int32_t Guarded(F&& body) noexcept {
  try {
    return body() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace
}  // namespace TsGame

using namespace TsGame;

extern "C" {

void* TsGame_New(int32_t w, int32_t h, int32_t maxDepth, int32_t timeLimit, int32_t doubleCross) {
  try {
    EngineOptions options;
    options.width = w;
    options.height = h;
    options.maxDepth = maxDepth;
    options.timeLimitSeconds = timeLimit < 1 ? 1 : timeLimit;
    options.doubleCross = doubleCross != 0;
    options.threads = ThreadsFromEnvironment();
    SetTableBudget(TableBudgetFromEnvironment());
    auto instance = std::make_shared<Instance>();
    instance->engine = Engine::Create(options);
    if (!instance->engine) return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Odd numbers far from small integers, so a stray pointer or int is not taken for one.
    const uintptr_t handle = (++registry.lastHandle << 4) | 0x7;
    registry.instances.emplace(handle, std::move(instance));
    return reinterpret_cast<void*>(handle);
  } catch (...) {
    return nullptr;
  }
}

int32_t TsGame_AddLine(void* handle, int32_t s, int32_t t, int32_t direction) {
  return Guarded([&] {
    auto instance = Find(handle);
    if (!instance) return false;
    std::lock_guard lock(instance->mutex);
    return !instance->searching && instance->engine->AddLine(s, t, direction);
  });
}

int32_t TsGame_MyMove(void* handle) {
  return Guarded([&] {
    auto instance = Find(handle);
    if (!instance) return false;
    Busy busy(*instance, true);
    return busy && instance->engine->MyMove();
  });
}

int32_t TsGame_MyMoveStop(void* handle) {
  return Guarded([&] {
    auto instance = Find(handle);
    if (!instance) return false;
    return StopSearch(*instance);
  });
}

const void* TsGame_GetLastSegments(void* handle) {
  try {
    auto instance = Find(handle);
    if (!instance) return nullptr;
    // Refused while a turn is searched: it publishes its turn into that buffer as it ends.
    std::lock_guard lock(instance->mutex);
    return instance->searching && instance->turn ? nullptr : instance->engine->LastSegments();
  } catch (...) {
    return nullptr;
  }
}

const void* TsGame_LineValues(void* handle, int32_t milliseconds) {
  try {
    auto instance = Find(handle);
    if (!instance) return nullptr;
    Busy busy(*instance, false);
    return busy ? instance->engine->LineValues(milliseconds) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

int32_t TsGame_Control(void* handle, int32_t milliseconds) {
  try {
    auto instance = Find(handle);
    if (!instance) return -1;
    Busy busy(*instance, false);
    return busy ? instance->engine->Control(milliseconds) : -1;
  } catch (...) {
    return -1;
  }
}

int32_t TsGame_Delete(void* handle) {
  return Guarded([&] {
    std::shared_ptr<Instance> instance;
    {
      Registry& registry = TheRegistry();
      std::lock_guard lock(registry.mutex);
      auto found = registry.instances.find(reinterpret_cast<uintptr_t>(handle));
      if (found == registry.instances.end()) return false;
      instance = std::move(found->second);
      registry.instances.erase(found);
    }
    // A search still running (against the contract) is told to finish, and one that had found
    // the handle but not yet begun never begins; a call keeps its own reference, so the engine
    // goes when the last call using it returns.
    std::lock_guard lock(instance->mutex);
    instance->deleted = true;
    if (instance->searching) instance->engine->Stop();
    return true;
  });
}

}  // extern "C"
