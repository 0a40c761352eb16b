/*
 * Turns key presses, canvas sizes, pointer positions and language lists into the platform's own
 * values, without calling the page. MapKey tests named keys first and treats what is left as text;
 * the other functions are pure calculations that keep no state between calls.
 */
#include "platform/web/page_input.h"

#include <algorithm>
#include <cmath>

namespace Platform::Web {

namespace {

// Whether `key` is one Unicode character in UTF-8 that types something (not a control character):
// the values of named keys ("Shift", "F5", "Dead") are longer than one character.
bool TypesOneCharacter(std::string_view key) {
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  // The lead byte tells the length: "é" is C3 A9, and C3 >> 5 is 6, so 2 bytes. "F5" starts with
  // an ASCII byte, so length 1 differs from its size 2 and it types nothing.
  size_t length = lead < 0x80           ? 1
                  : (lead >> 5) == 0x6  ? 2
                  : (lead >> 4) == 0xE  ? 3
                  : (lead >> 3) == 0x1E ? 4
                                        : 0;
  if (length == 0 || key.size() != length) return false;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(key[i]) & 0xC0) != 0x80) return false;
  return length > 1 || (lead >= 0x20 && lead != 0x7F);
}

}  // namespace

bool MapKey(const KeyPress& press, InputFrame& frame) {
  const std::string_view key = press.key;
  if (key == "Backspace") {
    ++frame.backspaces;  // held down, it keeps erasing
    return true;
  }
  // A held arrow keeps moving; the other keys go down once.
  if (key == "ArrowUp") return frame.keys.push_back(Key::Up), true;
  if (key == "ArrowDown") return frame.keys.push_back(Key::Down), true;
  if (key == "ArrowLeft") return frame.keys.push_back(Key::Left), true;
  if (key == "ArrowRight") return frame.keys.push_back(Key::Right), true;
  const bool named = key == "Enter" || key == "Tab" || key == "Escape" || key == "GoBack" ||
                     key == "F1" || key == "ContextMenu";
  // A repeat adds nothing but still counts as handled, so a held Tab is not given back to the
  // browser.
  if (named && press.repeat) return true;
  if (key == "Enter") return frame.keys.push_back(Key::Enter), true;
  if (key == "Tab") return frame.keys.push_back(press.shift ? Key::BackTab : Key::Tab), true;
  if (key == "Escape" || key == "GoBack") return frame.backKey = true, true;
  if (key == "F1" || key == "ContextMenu") return frame.menuKey = true, true;
  // Tested after the named keys, so a shortcut modifier stops typed text only, not Enter or the
  // arrows.
  if (press.shortcut || !TypesOneCharacter(key)) return false;
  // Held down, Space goes on typing spaces but is pressed as a key once.
  if (key == " " && !press.repeat) frame.keys.push_back(Key::Space);
  frame.typedText += key;
  return true;
}

ScreenSize DeviceSize(double cssWidth, double cssHeight, double pixelRatio) {
  // Written as !(x > 0) so that NaN, which fails every comparison, falls back to 1 too.
  if (!(pixelRatio > 0) || !std::isfinite(pixelRatio)) pixelRatio = 1;
  const auto pixels = [pixelRatio](double css) {
    const double device = std::round(css * pixelRatio);
    // The finite test comes before the cast, as converting NaN to int is undefined. 360.4 CSS
    // pixels at ratio 1.5 are 540.6, so 541.
    return std::isfinite(device) ? static_cast<int>(std::clamp(device, 1.0, 16384.0)) : 1;
  };
  return {pixels(cssWidth), pixels(cssHeight)};
}

Vector2 ToScreen(double cssX, double cssY, double cssWidth, double cssHeight, ScreenSize screen) {
  const double sx = cssWidth > 0 ? screen.width / cssWidth : 1;
  const double sy = cssHeight > 0 ? screen.height / cssHeight : 1;
  // Flips y: on a 1920 pixel screen shown 960 CSS pixels high, cssY 100 becomes 1920 - 200 = 1720.
  return {static_cast<float>(cssX * sx), static_cast<float>(screen.height - cssY * sy)};
}

}  // namespace Platform::Web

namespace Platform::Web {

SystemLanguage FirstKnownLanguage(std::string_view languages) {
  while (!languages.empty()) {
    const size_t comma = languages.find(',');
    // Without a comma, npos makes substr take the whole rest. "ja,fr" gives Unknown for "ja", then
    // French.
    const SystemLanguage language = ParseSystemLanguage(languages.substr(0, comma));
    if (language != SystemLanguages::Unknown) return language;
    if (comma == std::string_view::npos) break;
    languages.remove_prefix(comma + 1);
  }
  return SystemLanguages::Unknown;
}

}  // namespace Platform::Web
