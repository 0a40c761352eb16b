#include "ads/ad_unit_settings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Corvanta::Tessellon {

namespace {

void Warn(const AdConfigWarning& warn, const std::string& text) {
  if (warn) warn(text);
}

// Overwrites `field` only with a usable identifier; anything else keeps the default.
void ReadId(const nlohmann::json& object, const char* key, std::string& field,
            const AdConfigWarning& warn) {
  auto it = object.find(key);
  if (it == object.end()) return;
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
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  std::ifstream file;
  if (std::filesystem::is_regular_file(status)) file.open(path, std::ios::binary);
  std::string text;
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    Warn(warn, "Ad config: cannot read " + path.string() + "; using the default ad units.");
    return {};
  }
  return ParseAdUnitSettings(text, warn);
}

}  // namespace Corvanta::Tessellon
