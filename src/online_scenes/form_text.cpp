#include "online_scenes/form_text.h"

#include <cstdint>

namespace Corvanta::Tessellon::FormText {

namespace {

// One decoded character: its code point (none when malformed) and its length in bytes.
struct Decoded {
  char32_t codePoint;
  bool valid;
  std::size_t bytes;
};

Decoded DecodeAt(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = byte(i);
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) return {lead, true, 1};
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return {0, false, 1};
  }
  if (i + length > s.size()) return {0, false, 1};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, false, 1};
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past the last plane are not characters.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, false, 1};
  return {cp, true, length};
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = DecodeAt(utf8, i);
    units += (d.valid && d.codePoint >= 0x10000) ? 2 : 1;
    i += d.bytes;
  }
  return units;
}

std::string Trim(std::string_view utf8) {
  // The first byte after the leading white space, and the end of the last other character.
  std::size_t begin = utf8.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = DecodeAt(utf8, i);
    if (!(d.valid && IsWhiteSpace(d.codePoint))) {
      if (begin == utf8.size()) begin = i;
      end = i + d.bytes;
    }
    i += d.bytes;
  }
  return begin < end ? std::string(utf8.substr(begin, end - begin)) : std::string();
}

}  // namespace Corvanta::Tessellon::FormText
