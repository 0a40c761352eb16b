#pragma once
// The platform's command-line options, shared by every backend:
//   --prefs-dir=PATH    folder of the preferences file (default: the user's config folder)
//   --language=LANG     device language: en, es, fr, a locale or a number (default: the system's)
//   --seed=N            seed of the random generator
//   --frames=N          stop after N frames (headless runs)
// Other arguments are left for the app, in order.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system_language.h"

namespace Platform {

struct LaunchOptions {
  std::optional<std::filesystem::path> preferencesDirectory;
  std::optional<SystemLanguage> language;
  std::optional<uint64_t> seed;
  std::optional<int> frames;
  std::vector<std::string> rest;
};

// Raises std::invalid_argument naming the option for a value that does not parse.
LaunchOptions ParseLaunchOptions(int argc, const char* const* argv);

}  // namespace Platform
