// The text form of a position: the drawn lines, each as its direction letter followed by s and t
// ("h1.0" is the horizontal line ending at column 1 of row 0, "v2.3" the vertical line ending at
// column 2 of row 3), separated by commas or white space. Letters in either case; "" is the
// empty board. Shared by the tool and the tests; see README.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"

namespace TsGame {

// The lines in the order written, or nullopt (with a reason in *error) when a token is malformed,
// names no line of the board or repeats a line.
std::optional<std::vector<int>> ParseLines(const Geometry& geometry, std::string_view text,
                                           std::string* error = nullptr);
std::optional<Position> ParsePosition(const Geometry& geometry, std::string_view text,
                                      std::string* error = nullptr);

std::string FormatLine(const Geometry& geometry, int line);
std::string FormatLines(const Geometry& geometry, const std::vector<int>& lines);
// Drawn lines in index order.
std::string FormatPosition(const Geometry& geometry, Position position);

}  // namespace TsGame
