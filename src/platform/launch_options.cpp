/*
 * Reads the command line once from left to right, starting after the program name. An argument
 * beginning with `--` is split at its first `=`, and `take` supplies the value from there or from
 * the next argument. Anything unrecognised goes to `rest` whole, and a repeated option replaces
 * its earlier value.
 */
#include "platform/launch_options.h"

#include <charconv>
#include <string_view>

namespace Platform {

namespace {

// The whole value must parse: `12x` stops at the x and is refused, as are an empty value and one
// too large for T. An unsigned T also refuses a minus sign.
template <class T>
T Number(std::string_view option, std::string_view value) {
  T n{};
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (error != std::errc() || end != value.data() + value.size())
    throw std::invalid_argument(std::string(option) + ": \"" + std::string(value) +
                                "\" is not a number");
  return n;
}

}  // namespace

LaunchOptions ParseLaunchOptions(int argc, const char* const* argv) {
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg, value;
    bool hasValue = false;
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    // Moving `i` on makes the loop skip the value, so a branch must call this just once. The next
    // argument is taken even if it starts with `--`.
    auto take = [&]() -> std::string_view {
      if (hasValue) return value;
      if (i + 1 >= argc) throw std::invalid_argument(std::string(name) + ": a value is missing");
      return argv[++i];
    };
    if (name == "--prefs-dir") {
      auto v = take();
      if (v.empty()) throw std::invalid_argument("--prefs-dir: the folder is empty");
      options.preferencesDirectory = std::filesystem::path(v);
    } else if (name == "--language") {
      auto v = take();
      if (v.empty()) throw std::invalid_argument("--language: the language is empty");
      options.language = ParseSystemLanguage(v);
    } else if (name == "--seed") {
      options.seed = Number<uint64_t>(name, take());
    } else if (name == "--frames") {
      int frames = Number<int>(name, take());
      if (frames <= 0) throw std::invalid_argument("--frames: must be at least 1");
      options.frames = frames;
    } else {
      options.rest.emplace_back(arg);
    }
  }
  return options;
}

}  // namespace Platform
