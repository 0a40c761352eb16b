#pragma once
// Text measures for the log-in and registration forms. Input fields hold UTF-8; the form
// limits count UTF-16 code units (a character outside the basic plane counts two), the unit
// the online accounts are measured in.
#include <cstddef>
#include <string>
#include <string_view>

namespace Corvanta::Tessellon::FormText {

// UTF-16 code units of `utf8`. A byte that does not start a well-formed sequence counts as
// one unit, as its replacement character would.
std::size_t Utf16Length(std::string_view utf8);

// `utf8` without the Unicode white space at both ends (spaces, tabs, line breaks, no-break
// and other wide spaces). Malformed bytes are kept as they are.
std::string Trim(std::string_view utf8);

}  // namespace Corvanta::Tessellon::FormText
