#include "online_scenes/login_forms.h"

#include "online_scenes/form_text.h"

namespace Corvanta::Tessellon::LoginForms {

std::optional<std::string> RegisterFormError(std::string_view username, std::string_view password,
                                             std::string_view confirmPassword) {
  const std::size_t userLength = FormText::Utf16Length(username);
  if (userLength == 0) return USERNAME_EMPTY;
  if (userLength < USER_NAME_MIN) return USERNAME_TOO_SHORT;
  if (userLength > USER_NAME_MAX) return USERNAME_TOO_LONG;

  const std::size_t passwordLength = FormText::Utf16Length(password);
  if (passwordLength == 0) return PASSWORD_EMPTY;
  if (passwordLength < PASSWORD_MIN) return PASSWORD_TOO_SHORT;
  if (passwordLength > PASSWORD_MAX) return PASSWORD_TOO_LONG;

  if (password != confirmPassword) return PASSWORD_MISMATCH;
  return std::nullopt;
}

std::optional<std::string> LoginFormError(std::string_view username, std::string_view password) {
  if (username.empty() || password.empty()) return LOGIN_MISSING;
  return std::nullopt;
}

}  // namespace Corvanta::Tessellon::LoginForms
