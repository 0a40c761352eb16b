/*
 * Turns identifiers into dashed hex text, reads such text back, and makes new random identifiers.
 */
#include "guid_text.h"

#include <sodium.h>

namespace Tessellon::Server {
namespace {
constexpr bool IsDash(std::size_t at) {
  return at == 8 || at == 13 || at == 18 || at == 23;
}
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string GuidText(const Guid& guid) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (const uint8_t byte : guid.ToBytes()) {
    // The length so far is the position of the next character, so the dashes land before bytes 4,
    // 6, 8 and 10.
    if (IsDash(text.size())) text += '-';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::optional<Guid> ParseGuid(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Guid::Bytes bytes{};
  std::size_t byte = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (IsDash(at)) {
      if (text[at] != '-') return std::nullopt;
      ++at;
      continue;
    }
    const int high = HexValue(text[at]);
    const int low = HexValue(text[at + 1]);
    if (high < 0 || low < 0 || IsDash(at + 1)) return std::nullopt;
    // Two digits make one byte: "a7" gives 10 * 16 + 7 = 167.
    bytes[byte++] = static_cast<uint8_t>(high * 16 + low);
    at += 2;
  }
  return Guid(bytes);
}

Guid NewGuid() {
  Guid::Bytes bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // Version 4 goes into the high half of byte 6, the standard's variant bits into the top of byte
  // 8: 0xff becomes 0x4f and 0xbf.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
  return Guid(bytes);
}

}  // namespace Tessellon::Server
