#pragma once
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/errors.h"

namespace Corvanta::Tessellon {

// A format with a brace that opens or closes no placeholder (parameter "format"), or with a
// placeholder that has no argument (parameter "arguments").
class FormatError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

// A value put in place of a placeholder: a text as it stands, an integer in plain decimal
// (a leading "-" when negative, no grouping, no padding). Booleans and characters are not
// accepted, so neither can be printed as a number by mistake.
class FormatArgument {
 public:
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
           !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
      FormatArgument(T value)
      : _text(std::to_string(value)) {}
  FormatArgument(std::string_view text) : _text(text) {}
  FormatArgument(const char* text) : _text(text) {}
  FormatArgument(std::string text) : _text(std::move(text)) {}

  const std::string& Text() const { return _text; }

 private:
  std::string _text;
};

// Composite formatting: each placeholder {n} is replaced by the text of arguments[n]; "{{"
// and "}}" stand for a single brace. A placeholder may appear more than once and in any
// order; arguments that no placeholder names are ignored. Throws FormatError for a
// placeholder without an argument and for a malformed one ("{x}", "{0,5}", "{0:D}", a lone
// brace); nothing is returned half formatted.
std::string FormatText(std::string_view format, std::span<const FormatArgument> arguments);

}  // namespace Corvanta::Tessellon
