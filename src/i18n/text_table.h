#pragma once
#include <span>
#include <string_view>

namespace Corvanta::Tessellon {

// One text of the interface in the three languages. A text may hold line feeds and the
// placeholders {0}, {1}, ... filled in by the caller.
struct TextEntry {
  std::string_view key;
  std::string_view english;
  std::string_view spanish;
  std::string_view french;
};

// Every text of the interface, in the order the catalogue enters them; each key appears once.
std::span<const TextEntry> TextTable();

}  // namespace Corvanta::Tessellon
