#pragma once
// Passwords and session tokens. A password is kept only as its Argon2id hash (libsodium's
// crypto_pwhash string, which carries its own salt and costs); a token is 256 random bits
// handed to the client once, and kept only as its BLAKE2b hash.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tessellon::Server {

// The Argon2id costs. The defaults are libsodium's interactive ones; tests and the load tool
// take the smallest, which only a server for tests should.
struct HashCosts {
  uint64_t operations = 2;
  std::size_t memoryBytes = 64u << 20;
};
HashCosts SmallestHashCosts();

// Throws std::runtime_error when the hash cannot be made (out of memory).
std::string HashPassword(std::string_view password, const HashCosts& costs);
// False for a wrong password and for a hash that is not one of ours.
bool VerifyPassword(std::string_view password, const std::string& hash);

// 43 characters of URL-safe base64 (no padding) over 32 random bytes.
std::string NewToken();
// The form a token is stored and looked up in: hex of its BLAKE2b-256 hash.
std::string TokenHash(std::string_view token);

// The user name as the form checks it: white space trimmed at both ends.
std::string TrimmedName(std::string_view name);
// The key a name is unique by: letters of A-Z folded to a-z (other characters as they are).
std::string NameKey(std::string_view name);
// Whether the name holds a control character or invalid UTF-8, which no name may.
bool NameHasBadCharacters(std::string_view name);

}  // namespace Tessellon::Server
