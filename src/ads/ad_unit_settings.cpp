/*
 * Turns an optional JSON file into the two ad unit identifiers, falling back to defaults wherever
 * the input is unusable. Loading reads the file under a size limit and hands its bytes to the
 * parser, which checks nesting, then shape, then each key. Problems go to the warning callback,
 * not to the caller as errors.
 */
#include "ads/ad_unit_settings.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/file_io.h"

namespace Corvanta::Tessellon {

namespace {

// An empty std::function throws when called, and the callback defaults to empty, hence the test.
void Warn(const AdConfigWarning& warn, const std::string& text) {
  if (warn) warn(text);
}

// Overwrites `field` only with a usable identifier; anything else keeps the default.
void ReadId(const nlohmann::json& object, const char* key, std::string& field,
            const AdConfigWarning& warn) {
  auto it = object.find(key);
  if (it == object.end()) return;
  // The type test must come first: get_ref throws on a value that is not a string.
  if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    Warn(warn,
         std::string("Ad config: \"") + key + "\" is not a non-empty text; using the default.");
    return;
  }
  field = it->get<std::string>();
}

}  // namespace

AdUnitSettings ParseAdUnitSettings(std::string_view json, const AdConfigWarning& warn) {
  AdUnitSettings settings;
  // The parser recurses: a deep text is refused before it is parsed.
  if (!Platform::FileIO::JsonNestingWithin(json, kMaxAdConfigNesting)) {
    Warn(warn, "Ad config: nested deeper than " + std::to_string(kMaxAdConfigNesting) +
                   " levels; using the default ad units.");
    return settings;
  }
  // With exceptions off, malformed text gives a discarded value, which is not an object, so the
  // next test catches both cases.
  nlohmann::json object = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!object.is_object()) {
    Warn(warn, "Ad config: not a JSON object; using the default ad units.");
    return settings;
  }
  ReadId(object, "bannerAdUnitId", settings.bannerAdUnitId, warn);
  ReadId(object, "interstitialAdUnitId", settings.interstitialAdUnitId, warn);
  return settings;
}

AdUnitSettings LoadAdUnitSettings(const std::filesystem::path& path, const AdConfigWarning& warn) {
  const Platform::FileIO::ReadResult read =
      Platform::FileIO::ReadRegularFile(path, kMaxAdConfigBytes);
  if (read.status == Platform::FileIO::ReadStatus::Missing) return {};
  if (read.status != Platform::FileIO::ReadStatus::Read) {
    Warn(warn, "Ad config: " + path.string() + " " + read.error + "; using the default ad units.");
    return {};
  }
  return ParseAdUnitSettings(read.bytes, warn);
}

}  // namespace Corvanta::Tessellon
