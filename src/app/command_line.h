#pragma once
// The game's command line, parsed without touching anything: a pure function from the words
// to the options, so tests and a fuzzer can call it. Every option is optional; each takes its
// value as the next word or after '=' (`--scene 2`, `--scene=2`).
//
// A bad argument raises ArgumentError whose ParamName() is the option at fault and whose
// message names it; the game prints the message and exits with code 2.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/system_language.h"

namespace Corvanta::Tessellon::App {

// None: no ad network, as on every desktop (the default). Test: the local test network's
// banner and interstitial, for tests and pictures. Fail: the test network, every ad failing.
enum class AdsMode { None, Test, Fail };

struct WindowSize {
  int width = 540;  // portrait by default
  int height = 960;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<int> scene;
  std::optional<std::filesystem::path> prefsDirectory;
  std::optional<Platform::SystemLanguage> language;
  WindowSize size;
  bool sizeGiven = false;  // --size was given: it wins over the size the window last had
  AdsMode ads = AdsMode::None;
  bool headless = false;
  bool verbose = false;  // the game's own log on stderr too, not only its warnings and errors
  std::optional<int> frames;
  std::optional<int> seed;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshot;
  // The online server's address, checked to be a ws:// or wss:// URL.
  std::optional<std::string> server;
  friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// Largest window side accepted: larger ones are typing mistakes, and the in-memory frame of a
// headless run would take gigabytes.
inline constexpr int kMaxWindowSide = 16384;

// `args` without the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> args);
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help.
std::string HelpText();
// The line --version prints: the program and the project's version.
std::string VersionText();

}  // namespace Corvanta::Tessellon::App
