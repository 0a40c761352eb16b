/*
 * Turns passwords and session tokens into the forms that are stored, and checks and normalises
 * user names. Password hashing is slow and salted, so it is checked by VerifyPassword; token
 * hashing is fast and repeatable, so a token is found again by hashing it and comparing. The
 * functions share no state.
 */
#include "secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace Tessellon::Server {

HashCosts SmallestHashCosts() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

// libsodium draws a new salt on each call, so hashing one password twice gives two different
// strings and they can't be compared directly.
std::string HashPassword(std::string_view password, const HashCosts& costs) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), costs.operations,
                            costs.memoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hash failed (out of memory)");
  }
  return out;
}

bool VerifyPassword(std::string_view password, const std::string& hash) {
  // crypto_pwhash_STRBYTES counts the ending zero, so a string this long cannot be a hash made
  // above.
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // 256 bits at 6 per character need 43 characters; the buffer has one more for the ending zero.
  char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(text, sizeof text, bytes, sizeof bytes,
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(bytes, sizeof bytes);
  return text;
}

std::string TokenHash(std::string_view token) {
  unsigned char hash[32];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

std::string TrimmedName(std::string_view name) {
  constexpr std::string_view kSpace = " \t\n\r\v\f";
  const auto first = name.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = name.find_last_not_of(kSpace);
  // For "  Al Bo " first is 2 and last is 6, so 5 characters are kept, inner space included.
  return std::string(name.substr(first, last - first + 1));
}

std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

bool NameHasBadCharacters(std::string_view name) {
  std::size_t at = 0;
  while (at < name.size()) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x20 || byte == 0x7f) return true;
    std::size_t length = byte < 0x80         ? 1
                         : (byte >> 5) == 6  ? 2
                         : (byte >> 4) == 14 ? 3
                         : (byte >> 3) == 30 ? 4
                                             : 0;
    if (length == 0 || at + length > name.size()) return true;
    // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for lengths 2, 3 and
    // 4. E2 82 AC starts as 0x2, becomes 0x82, then 0x20ac.
    uint32_t code = length == 1 ? byte : byte & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[at + k]);
      if ((next >> 6) != 2) return true;
      code = (code << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates, and the C1 controls.
    static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF, for example, decodes to 0x2f, below the 0x80 that two bytes must reach.
    if (code < kMinimum[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff ||
        (code >= 0x80 && code < 0xa0)) {
      return true;
    }
    at += length;
  }
  return false;
}

}  // namespace Tessellon::Server
