#include "computer/engine_library.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

#include "computer/minimax.h"

#ifdef TESSELLON_STATIC_ENGINE
#include <tsgame.h>
#endif

namespace Corvanta::Tessellon::Minimax {

namespace {

constexpr std::array<const char*, kEntryPointCount> kEntryPointNames = {
    "TsGame_New",        "TsGame_AddLine",         "TsGame_MyMove",
    "TsGame_MyMoveStop", "TsGame_GetLastSegments", "TsGame_Delete",
    "TsGame_LineValues", "TsGame_Control",
};

std::string LastLoaderError() {
  const char* text = dlerror();
  return text ? text : "unknown reason";
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

// Where the engine is looked for first: beside the executable (the build tree), else in the
// private library folder of an installed game, named relative to the executable's folder. Said
// explicitly rather than left to the executable's run path: a dlopen through an interposer
// (the sanitizers' runtimes) does not search the executable's run path.
std::filesystem::path EngineFolder(const std::string& fileName) {
  const std::filesystem::path beside = ExecutableFolder();
  std::error_code error;
  if (beside.empty() || std::filesystem::exists(beside / fileName, error)) return beside;
#ifdef TESSELLON_PRIVATE_ENGINE_DIR
  const auto installed = (beside / TESSELLON_PRIVATE_ENGINE_DIR).lexically_normal();
  if (std::filesystem::exists(installed / fileName, error)) return installed;
#endif
  return beside;
}

}  // namespace

const char* EntryPointName(EntryPoint entryPoint) {
  return kEntryPointNames[static_cast<size_t>(entryPoint)];
}

EngineLibrary& EngineLibrary::Instance() {
  // Never destroyed, like the library it opens: a search abandoned on a detached thread may still
  // look up entry points while the process runs its exit handlers.
  static EngineLibrary* const instance =
      new EngineLibrary("lib" + std::string(Minimax::LIB_NAME) + ".so",
                        EngineFolder("lib" + std::string(Minimax::LIB_NAME) + ".so"));
  return *instance;
}

EngineLibrary::EngineLibrary(std::string fileName, std::filesystem::path firstFolder)
    : _fileName(std::move(fileName)), _firstFolder(std::move(firstFolder)) {}

void* EngineLibrary::Resolve(EntryPoint entryPoint) {
#ifdef TESSELLON_STATIC_ENGINE
  // Linked in (the web page, which has no dynamic loader): the functions themselves.
  (void)_entryPoints;
  switch (entryPoint) {
    case EntryPoint::New:
      return reinterpret_cast<void*>(&TsGame_New);
    case EntryPoint::AddLine:
      return reinterpret_cast<void*>(&TsGame_AddLine);
    case EntryPoint::MyMove:
      return reinterpret_cast<void*>(&TsGame_MyMove);
    case EntryPoint::MyMoveStop:
      return reinterpret_cast<void*>(&TsGame_MyMoveStop);
    case EntryPoint::GetLastSegments:
      return reinterpret_cast<void*>(&TsGame_GetLastSegments);
    case EntryPoint::Delete:
      return reinterpret_cast<void*>(&TsGame_Delete);
    case EntryPoint::LineValues:
      return reinterpret_cast<void*>(&TsGame_LineValues);
    case EntryPoint::Control:
      return reinterpret_cast<void*>(&TsGame_Control);
  }
  throw EngineLoadError("engine entry point " + std::to_string(static_cast<int>(entryPoint)) +
                        " does not exist");
#endif
  auto& slot = _entryPoints[static_cast<size_t>(entryPoint)];
  if (void* known = slot.load(std::memory_order_acquire)) return known;

  std::lock_guard lock(_mutex);
  if (void* known = slot.load(std::memory_order_acquire)) return known;
  void* library = OpenLocked();
  dlerror();
  void* address = dlsym(library, EntryPointName(entryPoint));
  if (!address) {
    throw EngineLoadError("engine entry point " + std::string(EntryPointName(entryPoint)) +
                          " not found: " + LastLoaderError());
  }
  slot.store(address, std::memory_order_release);
  return address;
}

void EngineLibrary::SetLibraryPath(std::filesystem::path file) {
  std::lock_guard lock(_mutex);
  _libraryPath = std::move(file);
  _handle = nullptr;
  for (auto& slot : _entryPoints) slot.store(nullptr, std::memory_order_release);
}

void* EngineLibrary::OpenLocked() {
  if (_handle) return _handle;
  if (!_libraryPath.empty()) {
    _handle = dlopen(_libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
      throw EngineLoadError("engine library " + _libraryPath.string() +
                            " could not be loaded: " + LastLoaderError());
    }
    return _handle;
  }

  std::string reasons;
  if (!_firstFolder.empty()) {
    const auto first = _firstFolder / _fileName;
    std::error_code error;
    if (std::filesystem::exists(first, error)) {
      _handle = dlopen(first.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (_handle) return _handle;
      reasons = LastLoaderError() + "; ";
    }
  }
  _handle = dlopen(_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!_handle) {
    throw EngineLoadError("engine library " + _fileName + " could not be loaded from " +
                          (_firstFolder.empty() ? std::string() : _firstFolder.string() + " nor ") +
                          "the library search path: " + reasons + LastLoaderError());
  }
  return _handle;
}

}  // namespace Corvanta::Tessellon::Minimax
