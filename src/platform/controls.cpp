// Buttons, toggles and input fields.
#include "platform/button.h"
#include "platform/input_field.h"
#include "platform/toggle.h"

namespace Platform {

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Keeps the first `limit` code points.
std::string CutTo(std::string s, size_t limit) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsContinuation(s[i])) continue;
    if (seen == limit) {
      s.resize(i);
      break;
    }
    ++seen;
  }
  return s;
}

void EraseLast(std::string& s) {
  while (!s.empty() && IsContinuation(s.back())) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace

void Button::Click() {
  auto handlers = _onClick;  // a handler may add or remove handlers
  for (const auto& h : handlers) h();
}

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  _isOn = on;
  auto handlers = _onValueChanged;
  for (const auto& h : handlers) h(on);
}

namespace {

size_t EffectiveLimit(int characterLimit) {
  if (characterLimit <= 0 || characterLimit > InputField::kMaxLength)
    return static_cast<size_t>(InputField::kMaxLength);
  return static_cast<size_t>(characterLimit);
}

}  // namespace

void InputField::SetText(std::string text) {
  const size_t limit = EffectiveLimit(_characterLimit);
  text = CutTo(std::move(text), limit);
  // Bytes that are not characters (stray UTF-8 continuation bytes) are bounded too.
  if (text.size() > limit * 4) text.resize(limit * 4);
  if (text == _text) return;
  _text = std::move(text);
  auto handlers = _onValueChanged;
  for (const auto& h : handlers) h(_text);
}

std::string InputField::DisplayText() const {
  if (_contentType == ContentType::Password) return std::string(CodePoints(_text), '*');
  return _text;
}

void InputField::Type(const std::string& utf8, int backspaces) {
  if (!_focused) return;
  std::string text = _text;
  for (int i = 0; i < backspaces && !text.empty(); ++i) EraseLast(text);
  // Only what still fits is taken from the typed text: the rest is never copied.
  const size_t limit = EffectiveLimit(_characterLimit);
  const size_t held = CodePoints(text);
  if (held < limit) text += CutTo(utf8.substr(0, (limit - held) * 4), limit - held);
  SetText(std::move(text));
}

void InputField::Press() {
  _focused = true;
}

}  // namespace Platform
