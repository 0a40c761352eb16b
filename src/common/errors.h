#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace Corvanta::Tessellon {

// Errors raised for bad arguments: programming errors, thrown to the caller.
// `what()` is the message exactly as given; the parameter name is kept apart so
// that callers and tests can tell which argument was refused.
class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(const std::string& message, std::string paramName = {})
      : std::invalid_argument(message), _paramName(std::move(paramName)) {}

  const std::string& ParamName() const noexcept { return _paramName; }
  const char* Message() const noexcept { return what(); }

 private:
  std::string _paramName;
};

// A required argument was not given.
class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(std::string paramName,
                             const std::string& message = "Value cannot be null.")
      : ArgumentError(message, std::move(paramName)) {}
};

// An argument lies outside the values the operation accepts.
class ArgumentOutOfRangeError : public ArgumentError {
 public:
  explicit ArgumentOutOfRangeError(
      std::string paramName,
      const std::string& message = "Specified argument was out of the range of valid values.")
      : ArgumentError(message, std::move(paramName)) {}
};

}  // namespace Corvanta::Tessellon
