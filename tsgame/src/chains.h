// Exact value of a board that is only chains and loops, for the side that must open one.
// For each component the mover may open, the receiver takes all and moves next, or (a chain of
// three or more, a loop) takes all but two (four for a loop), hands those back and makes the
// mover open the next one. A chain of two is opened in its middle, which leaves no such choice.
// Memoised on the sorted sizes; one solver per searching thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace TsGame {

class ChainSolver {
 public:
  // `components`: chain lengths, loops as -length. The value is for the side to move.
  int Value(const std::vector<int>& components);

 private:
  int Solve(std::string& key);
  std::unordered_map<std::string, int> _memo;
  // In front of the memo, for boards of at most ten components of at most 31 boxes each: the
  // sorted sizes packed six bits apiece (a loop as 32 + length), direct-mapped.
  struct Packed {
    uint64_t key = 0;  // 0: empty
    int value = 0;
  };
  std::vector<Packed> _packed = std::vector<Packed>(4096);
};

}  // namespace TsGame
