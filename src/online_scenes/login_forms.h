#pragma once
// The checks run on the log-in and registration forms before anything would be sent, with
// their English messages; the scene shows them in the language in force.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Corvanta::Tessellon::LoginForms {

// Limits of the registration form, in UTF-16 code units of the trimmed text.
inline constexpr std::size_t kUserNameMin = 4;
inline constexpr std::size_t kUserNameMax = 16;
inline constexpr std::size_t kPasswordMin = 4;
inline constexpr std::size_t kPasswordMax = 32;

inline constexpr const char* kUsernameEmpty = "Username cannot be empty.";
inline constexpr const char* kUsernameTooShort = "Username must have minimum 4 characters.";
inline constexpr const char* kUsernameTooLong = "Username must have maximum 16 characters.";
inline constexpr const char* kPasswordEmpty = "Password cannot be empty.";
inline constexpr const char* kPasswordTooShort = "Password must have minimum 4 characters.";
inline constexpr const char* kPasswordTooLong = "Password must have maximum 32 characters.";
inline constexpr const char* kPasswordMismatch = "The password and the confirmation doesn't match.";
inline constexpr const char* kLoginMissing = "You must enter the user name and password.";
// Shown when a request that passed its checks gets no answer in time.
inline constexpr const char* kNoAnswer = "The server did not answer. Please try again later.";

// The message of the first registration check that fails, in the order: user name empty,
// short, long; password empty, short, long; confirmation not the same text (case-sensitive).
// None when every check passes. The texts are measured as given: the caller trims them.
std::optional<std::string> RegisterFormError(std::string_view username, std::string_view password,
                                             std::string_view confirmPassword);

// The log-in form asks only that both texts are given, exactly as typed: a user name of
// spaces counts as given.
std::optional<std::string> LoginFormError(std::string_view username, std::string_view password);

}  // namespace Corvanta::Tessellon::LoginForms
