#pragma once
#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Corvanta::Tessellon::Minimax {

// The engine library or one of its entry points could not be found. The
// message names the library file(s) tried, the entry point and the loader's
// own reason.
class EngineLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The C entry points of the engine library: the six of a game against the computer, and the
// values of the open lines that the coach asks for.
enum class EntryPoint {
  New,
  AddLine,
  MyMove,
  MyMoveStop,
  GetLastSegments,
  Delete,
  LineValues,
  Control,
};
inline constexpr int kEntryPointCount = 8;

// The exported name of an entry point, e.g. "TsGame_AddLine".
const char* EntryPointName(EntryPoint entryPoint);

// The process-wide loader of the native engine. The library is opened at the
// first request of any entry point and each entry point is looked up at its
// own first request and remembered; a failed lookup is not remembered, so a
// later request tries again. Thread-safe: the search thread and the main
// thread may ask at the same time.
//
// An opened library is never closed: a search abandoned by its game may
// still be running inside it.
class EngineLibrary {
 public:
  // The loader of the game's engine: lib<LIB_NAME>.so, looked for first in
  // the running executable's folder.
  static EngineLibrary& Instance();

  // A loader of `fileName`, looked for first in `firstFolder` (none: skip
  // that step), then on the dynamic loader's search path.
  EngineLibrary(std::string fileName, std::filesystem::path firstFolder);
  EngineLibrary(const EngineLibrary&) = delete;
  EngineLibrary& operator=(const EngineLibrary&) = delete;

  // The address of `entryPoint`; throws EngineLoadError when the library or
  // the symbol is missing.
  void* Resolve(EntryPoint entryPoint);

  // Loads exactly `file` from now on, with no fallback; an empty path brings
  // back the default lookup. Forgets every entry point found so far. Meant for
  // tests that put a fake engine in place: call it only while no bridge lives.
  void SetLibraryPath(std::filesystem::path file);

 private:
  void* OpenLocked();

  const std::string _fileName;
  const std::filesystem::path _firstFolder;
  std::mutex _mutex;
  std::filesystem::path _libraryPath;  // guarded by _mutex
  void* _handle = nullptr;             // guarded by _mutex
  std::array<std::atomic<void*>, kEntryPointCount> _entryPoints{};
};

}  // namespace Corvanta::Tessellon::Minimax
