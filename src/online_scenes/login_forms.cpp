/*
 * Checks the texts of the two forms and returns the first failure as an English message, or none
 * when they pass.
 */
#include "online_scenes/login_forms.h"

#include "online_scenes/form_text.h"

namespace Corvanta::Tessellon::LoginForms {

std::optional<std::string> RegisterFormError(std::string_view username, std::string_view password,
                                             std::string_view confirmPassword) {
  // A character outside the basic plane counts two, so two such characters already meet the
  // minimum of 4.
  const std::size_t userLength = FormText::Utf16Length(username);
  if (userLength == 0) return kUsernameEmpty;
  if (userLength < kUserNameMin) return kUsernameTooShort;
  if (userLength > kUserNameMax) return kUsernameTooLong;

  const std::size_t passwordLength = FormText::Utf16Length(password);
  if (passwordLength == 0) return kPasswordEmpty;
  if (passwordLength < kPasswordMin) return kPasswordTooShort;
  if (passwordLength > kPasswordMax) return kPasswordTooLong;

  // Compares bytes, so an accented letter typed in composed and decomposed form counts as a
  // mismatch.
  if (password != confirmPassword) return kPasswordMismatch;
  return std::nullopt;
}

std::optional<std::string> LoginFormError(std::string_view username, std::string_view password) {
  if (username.empty() || password.empty()) return kLoginMissing;
  return std::nullopt;
}

}  // namespace Corvanta::Tessellon::LoginForms
