// The log-in scene driven through the headless backend: the forms, the checks and their
// timing, the panels, the way out, the main-thread queue, and where a password may go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <thread>
#include <vector>

#include "ads/admob_manager.h"
#include "common/language_code.h"
#include "i18n/i18n_manager.h"
#include "online_scene_fixture.h"
#include "online_scenes/login_forms.h"
#include "online_scenes/login_scene_controller.h"
#include "platform/animator.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "platform/toggle.h"
#include "settings/settings_manager.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr const char* LOGIN = "/Canvas/LoginPanel";
constexpr const char* REGISTER = "/Canvas/RegisterPanel";
constexpr const char* ERROR_PANEL = "/Canvas/ServerErrorPanel";
constexpr const char* ERROR_TEXT = "/Canvas/ServerErrorPanel/ServerErrorText";
constexpr const char* SETTINGS = "/Canvas/SettingsPanel";
constexpr const char* LOADING = "/Canvas/LoadingPanel";
constexpr const char* LOGIN_USER = "/Canvas/LoginPanel/UserNameInput";
constexpr const char* LOGIN_PASSWORD = "/Canvas/LoginPanel/PasswordInput";
constexpr const char* REGISTER_USER = "/Canvas/RegisterPanel/UserNameInput";
constexpr const char* REGISTER_PASSWORD = "/Canvas/RegisterPanel/PasswordInput";
constexpr const char* REGISTER_CONFIRM = "/Canvas/RegisterPanel/ConfirmPasswordInput";

class LoginSceneTest : public OnlineSceneFixture {
 protected:
  void SetUp() override {
    OnlineSceneFixture::SetUp();
    Start(Scenes::LoginScene);
  }

  LoginSceneController& Controller() { return Get<LoginSceneController>("/LoginSceneController"); }
  void SetText(const std::string& path, const std::string& text) {
    Get<Platform::InputField>(path).SetText(text);
  }
  std::string TextOf(const std::string& path) { return Get<Platform::InputField>(path).Text(); }
  std::string ErrorMessage() { return Get<Platform::InterfaceText>(ERROR_TEXT).Text(); }
  // Shown: open with "IsShown" true (a hiding panel is open but not shown).
  bool Shown(const std::string& path) {
    return Active(path) && Get<Platform::Animator>(path).GetBool(PanelController::IS_SHOWN);
  }
  void Register(const std::string& user, const std::string& password,
                const std::string& confirmation) {
    Tap("/Canvas/LoginPanel/RegisterButton");
    SetText(REGISTER_USER, user);
    SetText(REGISTER_PASSWORD, password);
    SetText(REGISTER_CONFIRM, confirmation);
    Tap("/Canvas/RegisterPanel/CreateButton");
  }
  void LogIn(const std::string& user, const std::string& password) {
    SetText(LOGIN_USER, user);
    SetText(LOGIN_PASSWORD, password);
    Tap("/Canvas/LoginPanel/LoginButton");
  }
};

TEST_F(LoginSceneTest, OpensOnTheLogInFormWithEverythingElseClosed) {
  RunSeconds(2);
  EXPECT_TRUE(Active(LOGIN));
  EXPECT_FALSE(Active(REGISTER));
  EXPECT_FALSE(Active(ERROR_PANEL));
  EXPECT_FALSE(Active(SETTINGS));
  EXPECT_FALSE(Active(LOADING));
  EXPECT_THAT(App().Log().Lines(Platform::LogLevel::Error), testing::IsEmpty());
  // Both password fields mask what is typed.
  for (const char* path : {LOGIN_PASSWORD, REGISTER_PASSWORD, REGISTER_CONFIRM})
    EXPECT_EQ(Get<Platform::InputField>(path).GetContentType(),
              Platform::InputField::ContentType::Password)
        << path;
}

TEST_F(LoginSceneTest, SwitchingFormsClearsOnlyTheFormShownAndTheMessage) {
  LogIn("abcd", "");
  RunSeconds(1);
  ASSERT_TRUE(Active(ERROR_PANEL));
  SetText(LOGIN_PASSWORD, "secret");

  Tap("/Canvas/LoginPanel/RegisterButton");
  EXPECT_FALSE(Active(LOGIN));
  EXPECT_FALSE(Active(ERROR_PANEL));
  EXPECT_TRUE(Active(REGISTER));
  // Not cleared until the log-in form is shown again.
  EXPECT_EQ(TextOf(LOGIN_USER), "abcd");
  EXPECT_EQ(TextOf(LOGIN_PASSWORD), "secret");

  SetText(REGISTER_USER, "user");
  SetText(REGISTER_PASSWORD, "secret");
  SetText(REGISTER_CONFIRM, "secret");
  Tap("/Canvas/RegisterPanel/BackButton");
  EXPECT_TRUE(Active(LOGIN));
  EXPECT_FALSE(Active(REGISTER));
  EXPECT_EQ(TextOf(LOGIN_USER), "");
  EXPECT_EQ(TextOf(LOGIN_PASSWORD), "");

  Tap("/Canvas/LoginPanel/RegisterButton");
  for (const char* path : {REGISTER_USER, REGISTER_PASSWORD, REGISTER_CONFIRM})
    EXPECT_EQ(TextOf(path), "") << path;
}

struct RegisterSceneCase {
  const char* name;
  std::string username;
  std::string password;
  std::string confirmation;
  const char* message;  // null when the checks pass
};
void PrintTo(const RegisterSceneCase& c, std::ostream* out) {
  *out << c.name;
}

class RegisterSceneTest : public LoginSceneTest,
                          public testing::WithParamInterface<RegisterSceneCase> {};

TEST_P(RegisterSceneTest, ShowsTheFirstFailureOrKeepsTheLoadingPanel) {
  const RegisterSceneCase& c = GetParam();
  Register(c.username, c.password, c.confirmation);
  RunSeconds(1);
  if (c.message != nullptr) {
    EXPECT_TRUE(Active(ERROR_PANEL));
    EXPECT_EQ(ErrorMessage(), c.message);
    EXPECT_FALSE(Active(LOADING)) << "the loading panel is hidden before the message";
  } else {
    EXPECT_FALSE(Active(ERROR_PANEL));
    EXPECT_TRUE(Shown(LOADING));
  }
  // What was typed stays in the inputs.
  EXPECT_EQ(TextOf(REGISTER_USER), c.username);
  EXPECT_EQ(TextOf(REGISTER_CONFIRM), c.confirmation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterSceneTest,
    testing::Values(
        RegisterSceneCase{"ThreeLetters", "abc", "pass", "pass", LoginForms::USERNAME_TOO_SHORT},
        RegisterSceneCase{"FourLettersPass", "abcd", "pass", "pass", nullptr},
        RegisterSceneCase{"SeventeenLetters", std::string(17, 'u'), "pass", "pass",
                          LoginForms::USERNAME_TOO_LONG},
        RegisterSceneCase{"FourLettersInSpacesAreTrimmed", "  abcd  ", "pass", "pass", nullptr},
        RegisterSceneCase{"ThreeLettersInSpacesAreTooShort", "  abc  ", "pass", "pass",
                          LoginForms::USERNAME_TOO_SHORT},
        RegisterSceneCase{"SpacesOnlyAreEmpty", "    ", "pass", "pass", LoginForms::USERNAME_EMPTY},
        RegisterSceneCase{"PasswordTrimmedToThreeIsTooShort", "abcd", " abc ", " abc ",
                          LoginForms::PASSWORD_TOO_SHORT},
        RegisterSceneCase{"ConfirmationTrimmedToMatch", "abcd", "secret", "  secret ", nullptr},
        RegisterSceneCase{"ThirtyThreeEvenWhenConfirmed", "abcd", std::string(33, 'p'),
                          std::string(33, 'p'), LoginForms::PASSWORD_TOO_LONG},
        RegisterSceneCase{"CaseOfOneLetter", "abcd", "Secret", "secret",
                          LoginForms::PASSWORD_MISMATCH},
        RegisterSceneCase{"EmptyConfirmation", "abcd", "secret", "",
                          LoginForms::PASSWORD_MISMATCH}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoginSceneCase {
  const char* name;
  std::string username;
  std::string password;
  bool missing;
};
void PrintTo(const LoginSceneCase& c, std::ostream* out) {
  *out << c.name;
}

class LoginCheckTest : public LoginSceneTest, public testing::WithParamInterface<LoginSceneCase> {};

TEST_P(LoginCheckTest, AsksForBothTextsAsTyped) {
  const LoginSceneCase& c = GetParam();
  LogIn(c.username, c.password);
  RunSeconds(1);
  EXPECT_EQ(Active(ERROR_PANEL), c.missing);
  if (c.missing) {
    EXPECT_EQ(ErrorMessage(), LoginForms::LOGIN_MISSING);
  }
  EXPECT_EQ(Shown(LOADING), !c.missing);
  EXPECT_EQ(TextOf(LOGIN_USER), c.username);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginCheckTest,
                         testing::Values(LoginSceneCase{"Both", "abcd", "pass", false},
                                         LoginSceneCase{"EmptyPassword", "abcd", "", true},
                                         LoginSceneCase{"EmptyUserName", "", "pass", true},
                                         LoginSceneCase{"SpacesAreAUserName", "   ", "pass", false},
                                         LoginSceneCase{"UntrimmedShortName", " ab ", "p", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginSceneTest, LogInOverAMessageWaitsForTheLoadingPanelThenForTheMessageToGo) {
  LogIn("abcd", "");
  RunSeconds(1);  // the message shows and the loading panel has closed
  ASSERT_TRUE(Active(ERROR_PANEL));
  ASSERT_FALSE(Active(LOADING));

  Tap("/Canvas/LoginPanel/LoginButton");
  EXPECT_TRUE(Shown(LOADING));
  EXPECT_TRUE(Active(ERROR_PANEL));
  RunSeconds(0.25);
  EXPECT_TRUE(Active(ERROR_PANEL)) << "gone before 0.3 seconds";
  RunSeconds(0.1);
  EXPECT_FALSE(Active(ERROR_PANEL));
  RunSeconds(0.2);
  EXPECT_FALSE(Active(ERROR_PANEL)) << "checked before another 0.3 seconds";
  EXPECT_TRUE(Shown(LOADING));
  RunSeconds(0.15);
  EXPECT_TRUE(Active(ERROR_PANEL));
  EXPECT_FALSE(Shown(LOADING));
}

// An open or opening panel takes every press, the header's included; Escape and F1 close the
// settings panel here as in the other scenes.
TEST_F(LoginSceneTest, AnOpenPanelTakesThePressesOverTheHeaderAndTheKeysCloseIt) {
  Tap("/Canvas/HeaderPanel/Buttons/SettingsButton");
  ASSERT_TRUE(Shown(SETTINGS));
  Tap("/Canvas/HeaderPanel/Buttons/ExitButton");
  RunSeconds(0.5);
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::LoginScene));
  EXPECT_TRUE(Shown(SETTINGS));

  Backend().PressBack();
  RunFrames(1);
  EXPECT_FALSE(Shown(SETTINGS));
  RunSeconds(0.5);
  EXPECT_FALSE(Active(SETTINGS));

  Backend().PressMenu();
  RunFrames(1);
  EXPECT_TRUE(Shown(SETTINGS));
  Backend().PressMenu();
  RunFrames(1);
  EXPECT_FALSE(Shown(SETTINGS));
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::LoginScene));
}

TEST_F(LoginSceneTest, TheSettingsPanelOpenedOverTheLoadingPanelHidesItAndCloses) {
  LogIn("abcd", "pass");
  RunSeconds(1);
  ASSERT_TRUE(Shown(LOADING));

  Controller().ShowSettingsPanel(true);
  EXPECT_TRUE(Shown(SETTINGS));
  EXPECT_FALSE(Shown(LOADING));
  RunSeconds(0.5);
  EXPECT_FALSE(Active(LOADING));

  Tap("/Canvas/SettingsPanel/Table/Footer/btn_cancel");
  EXPECT_TRUE(Active(SETTINGS)) << "a hiding panel stays open until its tween ends";
  EXPECT_FALSE(Shown(SETTINGS));
  RunSeconds(0.5);
  EXPECT_FALSE(Active(SETTINGS));
}

TEST_F(LoginSceneTest, ExitClosesThePanelsShowsTheLoadingPanelThenLoadsTheMainMenu) {
  Controller().ShowSettingsPanel(true);
  Controller().ExitScene();
  EXPECT_FALSE(Shown(SETTINGS));
  EXPECT_FALSE(Active(LOADING));
  RunSeconds(0.12);
  EXPECT_TRUE(Shown(LOADING));
  RunSeconds(0.25);
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::LoginScene));
  RunSeconds(0.1);
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::MainMenuScene));
}

TEST_F(LoginSceneTest, TheHeadersExitButtonLeavesForTheMainMenu) {
  Tap("/Canvas/HeaderPanel/Buttons/ExitButton");
  RunSeconds(0.5);
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::MainMenuScene));
}

TEST_F(LoginSceneTest, QueuedActionsRunOnTheMainThreadInOrderWithinOneFrame) {
  std::vector<std::string> ran;
  Platform::MainThreadQueue& queue = Controller().ExecuteOnMainThread();
  std::thread producer([&] {
    queue.Enqueue([&] {
      ran.push_back("first");
      queue.Enqueue([&] { ran.push_back("added while draining"); });
    });
    queue.Enqueue([&] { ran.push_back("second"); });
  });
  producer.join();
  EXPECT_TRUE(ran.empty());
  RunFrames(1);
  EXPECT_THAT(ran, ElementsAre("first", "second", "added while draining"));
}

TEST_F(LoginSceneTest, ReportErrorIsTheOnlineLayersWayToShowAFailure) {
  LogIn("abcd", "pass");
  RunSeconds(1);
  Controller().ExecuteOnMainThread().Enqueue(
      [this] { Controller().ReportError("The server is not reachable."); });
  RunFrames(1);
  EXPECT_EQ(ErrorMessage(), "The server is not reachable.");
  EXPECT_TRUE(Active(ERROR_PANEL));
  EXPECT_FALSE(Shown(LOADING));
}

class LoginSceneAdsTest : public OnlineSceneFixture {};

TEST_F(LoginSceneAdsTest, ShowsTheHeldBannerAgain) {
  Start(Scenes::MainMenuScene);
  RunSeconds(1);
  auto banner = AdmobManager::Instance()->BannerView();
  ASSERT_NE(banner, nullptr);
  banner->Hide();
  ASSERT_TRUE(Backend().LocalAds().VisibleBanners().empty());
  App().OpenScene(static_cast<int>(Scenes::LoginScene));
  RunFrames(1);
  EXPECT_THAT(Backend().LocalAds().VisibleBanners(), ElementsAre(banner));
}

// A password typed into the forms reaches neither the debug log nor the preferences file,
// whatever the player does with it.
TEST_F(LoginSceneTest, APasswordIsNeverWrittenAnywhere) {
  const std::string password = "Zq7-hunter-Zq7";
  TypeInto(LOGIN_USER, "player");
  TypeInto(LOGIN_PASSWORD, password);
  ASSERT_EQ(TextOf(LOGIN_PASSWORD), password);
  EXPECT_THAT(Get<Platform::InputField>(LOGIN_PASSWORD).DisplayText(), Not(HasSubstr("hunter")));
  Get<Platform::Toggle>("/Canvas/LoginPanel/RememberToggle").SetIsOn(true);
  Tap("/Canvas/LoginPanel/LoginButton");
  RunSeconds(1);

  Tap("/Canvas/LoginPanel/RegisterButton");
  TypeInto(REGISTER_USER, "player");
  TypeInto(REGISTER_PASSWORD, password);
  TypeInto(REGISTER_CONFIRM, password + "x");
  Tap("/Canvas/RegisterPanel/CreateButton");  // the confirmation differs
  RunSeconds(1);
  Get<Platform::InputField>(REGISTER_CONFIRM).SetText(password);
  Tap("/Canvas/RegisterPanel/CreateButton");  // passes
  RunSeconds(1);
  Controller().ReportError("rejected");
  Controller().ShowSettingsPanel(true);
  SettingsManager::Instance()->SetSelectedBoardSize(6);
  SettingsManager::Instance()->Save();
  Controller().ShowSettingsPanel(false);
  RunSeconds(0.5);
  Tap("/Canvas/RegisterPanel/BackButton");
  Controller().ExitScene();
  RunSeconds(1);
  ASSERT_EQ(SceneIndex(), static_cast<int>(Scenes::MainMenuScene));
  App().Prefs().Flush();

  for (const std::string& line : App().Log().Lines()) EXPECT_THAT(line, Not(HasSubstr("hunter")));
  const std::string file = PreferencesFile();
  EXPECT_THAT(file, HasSubstr("SelecteBoardSize")) << "the file was written";
  EXPECT_THAT(file, Not(HasSubstr("hunter")));
}

// Nothing answers a request here: it ends in a message, not in a spinner that never stops.
TEST_F(LoginSceneTest, ARequestWithoutAnAnswerEndsInAMessageAndTheFormIsUsableAgain) {
  LogIn("player", "secret");
  RunSeconds(LoginSceneController::kNoAnswerSeconds - 0.5);
  EXPECT_TRUE(Shown(LOADING));
  EXPECT_FALSE(Active(ERROR_PANEL));
  RunSeconds(1.5);  // the checks' own 0.3 s, then the loading panel's fade
  EXPECT_FALSE(Active(LOADING));
  EXPECT_TRUE(Active(ERROR_PANEL));
  EXPECT_EQ(ErrorMessage(), LoginForms::NO_ANSWER);

  SetText(LOGIN_PASSWORD, "");
  Tap("/Canvas/LoginPanel/LoginButton");
  RunSeconds(1);
  EXPECT_EQ(ErrorMessage(), LoginForms::LOGIN_MISSING) << "the form takes a new request";
  EXPECT_EQ(TextOf(LOGIN_USER), "player");
}

TEST_F(LoginSceneTest, ARegistrationWithoutAnAnswerEndsInAMessage) {
  Register("abcd", "pass", "pass");
  RunSeconds(LoginSceneController::kNoAnswerSeconds + 1);
  EXPECT_FALSE(Active(LOADING));
  EXPECT_EQ(ErrorMessage(), LoginForms::NO_ANSWER);
}

// An answer the online layer reports ends the wait: no second message comes after it.
TEST_F(LoginSceneTest, AnAnswerBeforeTheTimeOutIsTheLastWord) {
  LogIn("player", "secret");
  RunSeconds(2);
  Controller().ReportError("Wrong password.");
  RunSeconds(LoginSceneController::kNoAnswerSeconds);
  EXPECT_EQ(ErrorMessage(), "Wrong password.");
}

// The forms and their messages speak the player's language, and follow a change of it.
class LoginSceneLanguageTest : public OnlineSceneFixture {
 protected:
  void SetUp() override {
    OnlineSceneFixture::SetUp();
    _app->CurrentScene().CreateObject("Catalogue").Add<I18NManager>();
    I18NManager::Instance()->SetCurrentLanguage(Language::French);
    Start(Scenes::LoginScene);
  }
  std::string Text(const std::string& path) { return Get<Platform::InterfaceText>(path).Text(); }
};

TEST_F(LoginSceneLanguageTest, FormsAndMessagesAreInTheLanguageInForce) {
  EXPECT_EQ(Text("/Canvas/LoginPanel/Title"), "Connexion");
  EXPECT_EQ(Text("/Canvas/LoginPanel/LoginButton/Text"), "Se connecter");
  EXPECT_EQ(Get<Platform::InputField>(LOGIN_USER).Placeholder(), "Nom d'utilisateur");
  Tap("/Canvas/LoginPanel/LoginButton");
  RunSeconds(1);
  EXPECT_EQ(Text(ERROR_TEXT), "Tu dois saisir le nom d'utilisateur et le mot de passe.");

  I18NManager::Instance()->SetCurrentLanguage(Language::Spanish);
  EXPECT_EQ(Text("/Canvas/LoginPanel/Title"), "Iniciar sesión");
  EXPECT_EQ(Get<Platform::InputField>(REGISTER_CONFIRM).Placeholder(), "Confirmar contraseña");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
