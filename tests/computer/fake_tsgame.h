#pragma once
// Control surface of the fake engine library (libts_fake_tsgame.so). The test
// links the library and points the bridge's loader at the same file, so the
// bridge and the test share one copy of this state. Every function is safe
// from any thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace FakeTsGame {

// How TsGame_MyMove ends.
enum class Search {
  ReturnsAtOnce,
  ReturnsAfter,        // after the set time, whatever the stop requests
  ReturnsWhenStopped,  // at the first TsGame_MyMoveStop on its handle while it runs
  // Inside the call, the search waits for ReleaseSearches before it begins (a stop then is
  // forgotten), and then returns when stopped.
  BeginsWhenReleased,
};
// TsGame_MyMoveStop answers 1 only while a search runs on its handle; a stop sent before the
// search has begun is not kept, as the engine's is not. After TsGame_Delete no search begins on
// the handle, and one running that takes stops is stopped.

struct Call {
  std::string function;       // e.g. "TsGame_AddLine"
  std::vector<int32_t> args;  // the int arguments, in order; for TsGame_Delete, the searches
                              // still running on its handle when it was called
  void* handle = nullptr;     // the engine handle passed or returned
  std::thread::id thread;     // the calling thread
  bool returned = true;       // false while a TsGame_MyMove still runs
};

// Forgets every call and engine and restores the defaults: searches return
// at once and the buffer pointer is null.
void Reset();

// The buffer TsGame_GetLastSegments returns, as 32-bit words (count first);
// none gives a null pointer. The words are published as they are, so a
// count that disagrees with the records is possible on purpose.
void SetBuffer(std::optional<std::vector<int32_t>> words);

// The buffer TsGame_LineValues returns, as 32-bit words (count, then five words a line);
// none gives a null pointer. Its search ends as TsGame_MyMove's does.
void SetLineValues(std::optional<std::vector<int32_t>> words);

// The buffer TsGame_LineValues returns on an engine told `linesTold` lines with TsGame_AddLine,
// in place of SetLineValues's: an answer for each position of a game.
void SetLineValuesAfter(size_t linesTold, std::vector<int32_t> words);
// TsGame_Control's answer on an engine told `linesTold` lines (-1, not known, where none is set).
void SetControlAfter(size_t linesTold, int32_t answer);

void SetSearch(Search search, std::chrono::milliseconds duration = {});

// Lets every running search return now, whatever its kind.
void ReleaseSearches();

// Every call so far, in the order they began.
std::vector<Call> Calls();
std::vector<Call> CallsOf(const std::string& function);

// Waits (bounded by `limit`) until `function` has begun `count` times; false
// when the limit passed first.
bool WaitForCalls(const std::string& function, size_t count,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace FakeTsGame
