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

TEST_P(RegisterFormTest, GivesTheFirstFailedCheck) {
  const RegisterCase& c = GetParam();
  EXPECT_EQ(RegisterFormError(c.username, c.password, c.confirmPassword), c.error);
}

const std::string PASS = "pass";

INSTANTIATE_TEST_SUITE_P(
    Checks, RegisterFormTest,
    testing::Values(
        RegisterCase{"Valid", "abcd", PASS, PASS, std::nullopt},
        RegisterCase{"EmptyUserName", "", PASS, PASS, USERNAME_EMPTY},
        RegisterCase{"EverythingEmptyReportsTheUserNameFirst", "", "", "", USERNAME_EMPTY},
        RegisterCase{"UserNameOfOne", "a", PASS, PASS, USERNAME_TOO_SHORT},
        RegisterCase{"UserNameOfThree", Letters(3), PASS, PASS, USERNAME_TOO_SHORT},
        RegisterCase{"UserNameOfFour", Letters(4), PASS, PASS, std::nullopt},
        RegisterCase{"UserNameOfSixteen", Letters(16), PASS, PASS, std::nullopt},
        RegisterCase{"UserNameOfSeventeen", Letters(17), PASS, PASS, USERNAME_TOO_LONG},
        RegisterCase{"UserNameOfTwoFacesIsFourUnits", Faces(2), PASS, PASS, std::nullopt},
        RegisterCase{"UserNameOfNineFacesIsEighteenUnits", Faces(9), PASS, PASS, USERNAME_TOO_LONG},
        RegisterCase{"ShortUserNameBeforeEmptyPassword", Letters(3), "", "", USERNAME_TOO_SHORT},
        RegisterCase{"EmptyPassword", "abcd", "", "", PASSWORD_EMPTY},
        RegisterCase{"PasswordOfThree", "abcd", Letters(3), Letters(3), PASSWORD_TOO_SHORT},
        RegisterCase{"PasswordOfFour", "abcd", Letters(4), Letters(4), std::nullopt},
        RegisterCase{"PasswordOfThirtyTwo", "abcd", Letters(32), Letters(32), std::nullopt},
        RegisterCase{"PasswordOfThirtyThreeEvenWhenConfirmed", "abcd", Letters(33), Letters(33),
                     PASSWORD_TOO_LONG},
        RegisterCase{"PasswordOfSeventeenFacesIsThirtyFourUnits", "abcd", Faces(17), Faces(17),
                     PASSWORD_TOO_LONG},
        RegisterCase{"LongPasswordBeforeMismatch", "abcd", Letters(33), "", PASSWORD_TOO_LONG},
        RegisterCase{"ConfirmationDiffersInCase", "abcd", "Secret", "secret", PASSWORD_MISMATCH},
        RegisterCase{"EmptyConfirmation", "abcd", PASS, "", PASSWORD_MISMATCH}),
    [](const auto& info) { return std::string(info.param.name); });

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
  const std::optional<std::string> expected =
      c.missing ? std::optional<std::string>(LOGIN_MISSING) : std::nullopt;
  EXPECT_EQ(LoginFormError(c.username, c.password), expected);
}

INSTANTIATE_TEST_SUITE_P(Checks, LoginFormTest,
                         testing::Values(LoginCase{"Both", "abcd", PASS, false},
                                         LoginCase{"NoPassword", "abcd", "", true},
                                         LoginCase{"NoUserName", "", PASS, true},
                                         LoginCase{"Neither", "", "", true},
                                         LoginCase{"SpacesCountAsAUserName", "   ", PASS, false},
                                         LoginCase{"ShortTextsAreNotChecked", "a", "b", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::LoginForms
