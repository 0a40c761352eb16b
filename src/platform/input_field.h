#pragma once
// A one-line text entry. A press focuses it (and unfocuses every other field); while focused
// it takes the text typed in each frame. A password field shows its text masked.
#include <functional>
#include <string>
#include <vector>

#include "platform/selectable.h"

namespace Platform {

class InputField : public Selectable {
 public:
  enum class ContentType { Standard, Password };

  const std::string& Text() const { return _text; }
  // Sets the text (cut to the character limit) and notifies when it changed.
  void SetText(std::string text);
  const std::string& Placeholder() const { return _placeholder; }
  void SetPlaceholder(std::string text) { _placeholder = std::move(text); }
  ContentType GetContentType() const { return _contentType; }
  void SetContentType(ContentType t) { _contentType = t; }
  // No field keeps more characters than this, whatever its own limit: typing or pasting past
  // it is ignored, so that a flood of input cannot grow the text (and its drawing) without end.
  static constexpr int kMaxLength = 1024;
  // Most characters (UTF-8 code points) kept; 0 for kMaxLength, which also bounds any larger
  // limit.
  int CharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit) { _characterLimit = limit; }
  // What the field shows: the text, masked for passwords, or empty.
  std::string DisplayText() const;

  bool IsFocused() const { return _focused; }
  void SetFocused(bool focused) { _focused = focused; }
  void AddValueChangedListener(std::function<void(const std::string&)> handler) {
    _onValueChanged.push_back(std::move(handler));
  }
  // Applies typed text and erasures (one code point each) while focused.
  void Type(const std::string& utf8, int backspaces);
  void Press() override;

 private:
  std::string _text;
  std::string _placeholder;
  ContentType _contentType = ContentType::Standard;
  int _characterLimit = 0;
  bool _focused = false;
  std::vector<std::function<void(const std::string&)>> _onValueChanged;
};

}  // namespace Platform
