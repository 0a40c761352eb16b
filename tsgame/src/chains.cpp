/*
 * Finds the value for the side that must open a component by trying each one against the
 * receiver's better reply. Value first looks in a direct-mapped table under a packed key; on a
 * miss Solve recurses over a sorted byte string with its own memo, and the result fills the slot.
 */
#include "chains.h"

#include <algorithm>

namespace TsGame {

int ChainSolver::Value(const std::vector<int>& components) {
  uint64_t packed = 0;
  Packed* slot = nullptr;
  if (!components.empty() && components.size() <= 10) {
    uint8_t codes[10];
    size_t n = 0;
    bool fits = true;
    for (int c : components) {
      fits = fits && c != 0 && c < 32 && c > -32;
      const int code = c > 0 ? c : 32 - c;
      size_t j = n++;
      for (; j > 0 && codes[j - 1] > code; --j) codes[j] = codes[j - 1];
      codes[j] = static_cast<uint8_t>(code);
    }
    if (fits) {
      for (size_t i = 0; i < n; ++i) packed |= uint64_t{codes[i]} << (6 * i);
      // The top 12 bits of the product pick one of 4096 slots. Codes start at 1, so a packed key
      // is never 0 and cannot match an empty slot.
      slot = &_packed[(packed * 0x9E3779B97F4A7C15ull) >> 52];
      if (slot->key == packed) return slot->value;
    }
  }
  // One byte per component: chains as their length, loops as 128 + length.
  std::string key;
  for (int c : components) key.push_back(static_cast<char>(c > 0 ? c : 128 - c));
  std::sort(key.begin(), key.end());
  const int value = Solve(key);
  if (slot) *slot = {packed, value};
  return value;
}

int ChainSolver::Solve(std::string& key) {
  if (key.empty()) return 0;
  if (auto found = _memo.find(key); found != _memo.end()) return found->second;
  int best = -1000;
  for (size_t i = 0; i < key.size(); ++i) {
    if (i > 0 && key[i] == key[i - 1]) continue;  // same component, same value
    const int code = static_cast<unsigned char>(key[i]);
    std::string rest = key.substr(0, i) + key.substr(i + 1);
    const int after = Solve(rest);  // for the one who opens the next component
    int receiver;
    if (code > 128) {
      const int n = code - 128;
      receiver = std::max(n + after, n - 8 - after);
    } else if (code >= 3) {
      // For two chains of 3, `after` is -3: taking all gives 0, handing two back gives 3 - 4 + 3 =
      // 2, so opening is worth -2.
      receiver = std::max(code + after, code - 4 - after);
    } else {
      receiver = code + after;
    }
    best = std::max(best, -receiver);
  }
  _memo.emplace(key, best);
  return best;
}

}  // namespace TsGame
