#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Corvanta::Tessellon {

// The two ad unit identifiers the ad manager requests with. The defaults are the
// advertising network's public test units: they only ever serve test ads, so a
// build that is not given its own identifiers can never produce real traffic.
struct AdUnitSettings {
  std::string bannerAdUnitId = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialAdUnitId = "ca-app-pub-3940256099942544/1033173712";

  bool operator==(const AdUnitSettings&) const = default;
};

// The file holds two short texts: a larger or deeper one is refused (with a warning) before
// it is parsed.
inline constexpr std::size_t kMaxAdConfigBytes = 1 << 20;
inline constexpr int kMaxAdConfigNesting = 16;

// Receives one line saying why (part of) a configuration was not used.
using AdConfigWarning = std::function<void(std::string_view)>;

// Reads a JSON object {"bannerAdUnitId": "...", "interstitialAdUnitId": "..."}.
// A missing key keeps its default; a key that is not a non-empty text, or a text
// that is not a JSON object at all (or nests deeper than kMaxAdConfigNesting), keeps the
// defaults and warns. Never throws.
AdUnitSettings ParseAdUnitSettings(std::string_view json, const AdConfigWarning& warn = {});

// Reads the file at `path` as above. A file that does not exist is the ordinary
// case (the defaults, no warning); one that cannot be read, is not a regular file or is larger
// than kMaxAdConfigBytes warns and gives the defaults.
AdUnitSettings LoadAdUnitSettings(const std::filesystem::path& path,
                                  const AdConfigWarning& warn = {});

}  // namespace Corvanta::Tessellon
