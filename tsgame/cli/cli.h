// The `tsgame` tool: solve, analyse, review, bench and match over the engine's core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"

namespace TsGame {
class Engine;
}

namespace TsGame::Cli {

// --name value pairs; a flag given twice keeps the last value.
class Options {
 public:
  // Nullopt (with the reason in *error) for a stray word or a flag without a value.
  static std::optional<Options> Parse(const std::vector<std::string>& arguments,
                                      std::string* error);
  bool Has(const std::string& name) const { return _values.count(name) != 0; }
  std::string Text(const std::string& name, const std::string& fallback) const;
  // The integer value of a flag, checked against [low, high]; throws std::invalid_argument.
  long Number(const std::string& name, long fallback, long low, long high) const;
  double Real(const std::string& name, double fallback, double low, double high) const;
  // Flags not in `known`, to report them.
  std::vector<std::string> Unknown(const std::vector<std::string>& known) const;

 private:
  std::map<std::string, std::string> _values;
};

// --dots as N (a square board) or WxH (W dots a row, H rows), each from 2 to 8 and the board
// within the engine's size; throws std::invalid_argument.
void BoardSize(const Options& options, int& width, int& height);

// --tt-mb in bytes, or `fallback` when not given; more than the machine's memory is refused.
size_t TableBytes(const Options& options, size_t fallback);

// `text` safe to print on a terminal: control characters and bytes that are not UTF-8 (as a file
// or an argument may hold them) written as \xNN.
std::string Printable(std::string_view text);

// Lines drawn at random, none of them giving a box its third side: the quiet openings the bench
// suite and the matches start from. Deterministic for a seed; stops early when no quiet line is
// left.
Position QuietPosition(const Geometry& geometry, int lines, uint64_t seed);

// Reads `path` when it is a regular file of at most `maxBytes`, without waiting on a pipe;
// false with the reason in *error otherwise.
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string* text, std::string* error);
// Writes `text` to a new file `path`; false with the reason in *error when the name exists
// (a symbolic link included) or the write fails.
bool WriteNewFile(const std::string& path, const std::string& text, std::string* error);

int Solve(const Options& options);
// The exact value by the root's lines one at a time, each appended to the record at `path` as it
// is settled; lines the record holds already are not solved again.
int SolveByLines(Engine& engine, Position position, const std::string& path);
int Analyse(const Options& options);
int Review(const Options& options);
int Bench(const Options& options);
int Match(const Options& options);
int Suite(const Options& options);

}  // namespace TsGame::Cli
