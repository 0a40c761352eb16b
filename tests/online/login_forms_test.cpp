/*
 * Tests the checks run on the registration and login forms before their texts are used. Each
 * function returns an optional message, empty when the form passes. Registration reports one
 * problem at a time in a fixed order, and login asks merely that both texts are present. Lengths
 * are measured in UTF-16 units, so the helpers below build texts with one or two units per
 * character.
 */
#include "online_scenes/login_forms.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

namespace Corvanta::Tessellon::LoginForms {
namespace {

std::string Letters(std::size_t count) {
  return std::string(count, 'a');
}
// `count` characters outside the basic plane: two UTF-16 units each.
std::string Faces(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "\xF0\x9F\x98\x80";
  return text;
}

struct RegisterCase {
  const char* name;
  std::string username;
  std::string password;
  std::string confirmPassword;
  std::optional<std::string> error;
};
void PrintTo(const RegisterCase& c, std::ostream* out) {
  *out << c.name;
}

class RegisterFormTest : public testing::TestWithParam<RegisterCase> {};

// The user name is judged before the password, and the password before its confirmation. Within
// each text, emptiness comes first and then length, so three empty fields report just the empty
// user name.
TEST_P(RegisterFormTest, GivesTheFirstFailedCheck) {
  const RegisterCase& c = GetParam();
  EXPECT_EQ(RegisterFormError(c.username, c.password, c.confirmPassword), c.error);
}

// Four letters, the shortest password accepted, so cases about the user name are not disturbed by
// a password error.
const std::string kPass = "pass";

// The cases sit on both sides of each limit: 4 to 16 units for the user name, 4 to 32 for the
// password. Nine faces are nine characters but 18 units, hence too long, while two faces make 4
// units and pass. An empty confirmation has no message of its own and counts as a mismatch.
INSTANTIATE_TEST_SUITE_P(
    Checks, RegisterFormTest,
    testing::Values(
        RegisterCase{"Valid", "abcd", kPass, kPass, std::nullopt},
        RegisterCase{"EmptyUserName", "", kPass, kPass, kUsernameEmpty},
        RegisterCase{"EverythingEmptyReportsTheUserNameFirst", "", "", "", kUsernameEmpty},
        RegisterCase{"UserNameOfOne", "a", kPass, kPass, kUsernameTooShort},
        RegisterCase{"UserNameOfThree", Letters(3), kPass, kPass, kUsernameTooShort},
        RegisterCase{"UserNameOfFour", Letters(4), kPass, kPass, std::nullopt},
        RegisterCase{"UserNameOfSixteen", Letters(16), kPass, kPass, std::nullopt},
        RegisterCase{"UserNameOfSeventeen", Letters(17), kPass, kPass, kUsernameTooLong},
        RegisterCase{"UserNameOfTwoFacesIsFourUnits", Faces(2), kPass, kPass, std::nullopt},
        RegisterCase{"UserNameOfNineFacesIsEighteenUnits", Faces(9), kPass, kPass,
                     kUsernameTooLong},
        RegisterCase{"ShortUserNameBeforeEmptyPassword", Letters(3), "", "", kUsernameTooShort},
        RegisterCase{"EmptyPassword", "abcd", "", "", kPasswordEmpty},
        RegisterCase{"PasswordOfThree", "abcd", Letters(3), Letters(3), kPasswordTooShort},
        RegisterCase{"PasswordOfFour", "abcd", Letters(4), Letters(4), std::nullopt},
        RegisterCase{"PasswordOfThirtyTwo", "abcd", Letters(32), Letters(32), std::nullopt},
        RegisterCase{"PasswordOfThirtyThreeEvenWhenConfirmed", "abcd", Letters(33), Letters(33),
                     kPasswordTooLong},
        RegisterCase{"PasswordOfSeventeenFacesIsThirtyFourUnits", "abcd", Faces(17), Faces(17),
                     kPasswordTooLong},
        RegisterCase{"LongPasswordBeforeMismatch", "abcd", Letters(33), "", kPasswordTooLong},
        RegisterCase{"ConfirmationDiffersInCase", "abcd", "Secret", "secret", kPasswordMismatch},
        RegisterCase{"EmptyConfirmation", "abcd", kPass, "", kPasswordMismatch}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct LoginCase {
  const char* name;
  std::string username;
  std::string password;
  bool missing;
};
void PrintTo(const LoginCase& c, std::ostream* out) {
  *out << c.name;
}

class LoginFormTest : public testing::TestWithParam<LoginCase> {};

TEST_P(LoginFormTest, AsksForBothTextsAsTyped) {
  const LoginCase& c = GetParam();
  // The message is wrapped in an optional explicitly so that both branches of the conditional have
  // a common type with std::nullopt.
  const std::optional<std::string> expected =
      c.missing ? std::optional<std::string>(kLoginMissing) : std::nullopt;
  EXPECT_EQ(LoginFormError(c.username, c.password), expected);
}

// Login does not repeat the length rules: "a" and "b" pass here, though registration would refuse
// both. Nothing is trimmed either, so a user name of three spaces counts as present.
INSTANTIATE_TEST_SUITE_P(Checks, LoginFormTest,
                         testing::Values(LoginCase{"Both", "abcd", kPass, false},
                                         LoginCase{"NoPassword", "abcd", "", true},
                                         LoginCase{"NoUserName", "", kPass, true},
                                         LoginCase{"Neither", "", "", true},
                                         LoginCase{"SpacesCountAsAUserName", "   ", kPass, false},
                                         LoginCase{"ShortTextsAreNotChecked", "a", "b", false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::LoginForms
