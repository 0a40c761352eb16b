/*
 * Writes a boolean setting as text and reads it back, trimming white space and ignoring letter
 * case before it settles for the fallback.
 */
#include "settings/stored_boolean.h"

#include <algorithm>
#include <cctype>

namespace Corvanta::Tessellon {

namespace {

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  // The sizes are compared first because std::equal is given no end for word and would read past
  // it for a longer text.
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
           // Only text is lowered, so word must be passed in lower case.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string_view TrimWhiteSpace(std::string_view text) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FormatStoredBoolean(bool value) {
  return value ? "True" : "False";
}

bool ParseStoredBoolean(std::string_view text, bool fallback) {
  const std::string_view word = TrimWhiteSpace(text);
  if (EqualsIgnoringCase(word, "true")) return true;
  if (EqualsIgnoringCase(word, "false")) return false;
  return fallback;
}

}  // namespace Corvanta::Tessellon
