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

// Drives the log-in scene by object path: the tests fill and tap the forms, let scene time pass,
// then check which panels are active, what the texts say and which scene is loaded. Time has to be
// run by hand because the checks, the panel fades, the way out and the no-answer limit each take a
// part of a second or more. The main fixture starts the scene for each test, and the two
// parameterised suites build on it to run their tables of typed texts. The advertising and
// language fixtures start from the common online fixture instead, since both need something in
// place before the log-in scene opens.
constexpr const char* kLogin = "/Canvas/LoginPanel";
constexpr const char* kRegister = "/Canvas/RegisterPanel";
constexpr const char* kErrorPanel = "/Canvas/ServerErrorPanel";
constexpr const char* kErrorText = "/Canvas/ServerErrorPanel/ServerErrorText";
constexpr const char* kSettings = "/Canvas/SettingsPanel";
constexpr const char* kLoading = "/Canvas/LoadingPanel";
constexpr const char* kLoginUser = "/Canvas/LoginPanel/UserNameInput";
constexpr const char* kLoginPassword = "/Canvas/LoginPanel/PasswordInput";
constexpr const char* kRegisterUser = "/Canvas/RegisterPanel/UserNameInput";
constexpr const char* kRegisterPassword = "/Canvas/RegisterPanel/PasswordInput";
constexpr const char* kRegisterConfirm = "/Canvas/RegisterPanel/ConfirmPasswordInput";

class LoginSceneTest : public OnlineSceneFixture {
 protected:
  void SetUp() override {
    OnlineSceneFixture::SetUp();
    Start(Scenes::LoginScene);
  }

  LoginSceneController& Controller() { return Get<LoginSceneController>("/LoginSceneController"); }
  // Replaces the whole text in one call, without a tap or key presses; the password test uses
  // TypeInto where the typing itself matters.
  void SetText(const std::string& path, const std::string& text) {
    Get<Platform::InputField>(path).SetText(text);
  }
  std::string TextOf(const std::string& path) { return Get<Platform::InputField>(path).Text(); }
  std::string ErrorMessage() { return Get<Platform::InterfaceText>(kErrorText).Text(); }
  // Shown: open with "IsShown" true (a hiding panel is open but not shown).
  bool Shown(const std::string& path) {
    // Both halves are needed: a panel that is fading out is still active with its flag already
    // false. The active check comes first, so the animator of a closed panel is not asked.
    return Active(path) && Get<Platform::Animator>(path).GetBool(PanelController::kIsShown);
  }
  void Register(const std::string& user, const std::string& password,
                const std::string& confirmation) {
    // Must start from the log-in form, where this button is. The texts are set after the tap
    // because showing the registration form clears its inputs.
    Tap("/Canvas/LoginPanel/RegisterButton");
    SetText(kRegisterUser, user);
    SetText(kRegisterPassword, password);
    SetText(kRegisterConfirm, confirmation);
    Tap("/Canvas/RegisterPanel/CreateButton");
  }
  // Only presses the button. The checks run about 0.3 seconds later, so a caller lets time pass
  // before it looks for a message.
  void LogIn(const std::string& user, const std::string& password) {
    SetText(kLoginUser, user);
    SetText(kLoginPassword, password);
    Tap("/Canvas/LoginPanel/LoginButton");
  }
};

TEST_F(LoginSceneTest, OpensOnTheLogInFormWithEverythingElseClosed) {
  // Two seconds leave room for a panel that would open late or an error that would be logged after
  // the first frame.
  RunSeconds(2);
  EXPECT_TRUE(Active(kLogin));
  EXPECT_FALSE(Active(kRegister));
  EXPECT_FALSE(Active(kErrorPanel));
  EXPECT_FALSE(Active(kSettings));
  EXPECT_FALSE(Active(kLoading));
  EXPECT_THAT(App().Log().Lines(Platform::LogLevel::Error), testing::IsEmpty());
  // Both password fields mask what is typed.
  for (const char* path : {kLoginPassword, kRegisterPassword, kRegisterConfirm})
    EXPECT_EQ(Get<Platform::InputField>(path).GetContentType(),
              Platform::InputField::ContentType::Password)
        << path;
}

TEST_F(LoginSceneTest, SwitchingFormsClearsOnlyTheFormShownAndTheMessage) {
  // The empty password is there to fail the check, which puts a message on screen for the form
  // switch to close.
  LogIn("abcd", "");
  RunSeconds(1);
  ASSERT_TRUE(Active(kErrorPanel));
  // Refills the password, so that both log-in inputs hold text when the form is left and finding
  // them empty later means something.
  SetText(kLoginPassword, "secret");

  Tap("/Canvas/LoginPanel/RegisterButton");
  EXPECT_FALSE(Active(kLogin));
  EXPECT_FALSE(Active(kErrorPanel));
  EXPECT_TRUE(Active(kRegister));
  // Not cleared until the log-in form is shown again.
  EXPECT_EQ(TextOf(kLoginUser), "abcd");
  EXPECT_EQ(TextOf(kLoginPassword), "secret");

  SetText(kRegisterUser, "user");
  SetText(kRegisterPassword, "secret");
  SetText(kRegisterConfirm, "secret");
  Tap("/Canvas/RegisterPanel/BackButton");
  EXPECT_TRUE(Active(kLogin));
  EXPECT_FALSE(Active(kRegister));
  EXPECT_EQ(TextOf(kLoginUser), "");
  EXPECT_EQ(TextOf(kLoginPassword), "");

  // The registration inputs were filled before the way back, so empty texts here show that opening
  // the form cleared them.
  Tap("/Canvas/LoginPanel/RegisterButton");
  for (const char* path : {kRegisterUser, kRegisterPassword, kRegisterConfirm})
    EXPECT_EQ(TextOf(path), "") << path;
}

// One registration as typed, spaces included, with the exact message it must end in.
struct RegisterSceneCase {
  const char* name;
  std::string username;
  std::string password;
  std::string confirmation;
  const char* message;  // null when the checks pass
};
// GoogleTest finds this overload by argument type and prints the case's name in its output instead
// of the raw bytes of the struct.
void PrintTo(const RegisterSceneCase& c, std::ostream* out) {
  *out << c.name;
}

// Keeps the started scene and the helpers of the plain fixture and adds GetParam, so each case
// runs in a newly started scene.
class RegisterSceneTest : public LoginSceneTest,
                          public testing::WithParamInterface<RegisterSceneCase> {};

TEST_P(RegisterSceneTest, ShowsTheFirstFailureOrKeepsTheLoadingPanel) {
  const RegisterSceneCase& c = GetParam();
  Register(c.username, c.password, c.confirmation);
  // One second covers the 0.3 seconds before the checks and the fade of the loading panel, so both
  // outcomes have settled.
  RunSeconds(1);
  if (c.message != nullptr) {
    EXPECT_TRUE(Active(kErrorPanel));
    EXPECT_EQ(ErrorMessage(), c.message);
    EXPECT_FALSE(Active(kLoading)) << "the loading panel is hidden before the message";
  } else {
    EXPECT_FALSE(Active(kErrorPanel));
    EXPECT_TRUE(Shown(kLoading));
  }
  // What was typed stays in the inputs.
  EXPECT_EQ(TextOf(kRegisterUser), c.username);
  // Compared with the untrimmed text: in the case "  secret " the check trims a copy to "secret",
  // but the input keeps its three spaces.
  EXPECT_EQ(TextOf(kRegisterConfirm), c.confirmation);
}

// Lengths are counted after trimming: "  abcd  " has eight characters but counts as four and
// passes, "  abc  " counts as three and is too short, and " abc " fails as a password for the same
// reason. Four spaces trim to nothing and get the message for an empty name, not the one for a
// short name. A matching confirmation does not excuse a password of 33 characters, and the
// comparison is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterSceneTest,
    testing::Values(
        RegisterSceneCase{"ThreeLetters", "abc", "pass", "pass", LoginForms::kUsernameTooShort},
        RegisterSceneCase{"FourLettersPass", "abcd", "pass", "pass", nullptr},
        RegisterSceneCase{"SeventeenLetters", std::string(17, 'u'), "pass", "pass",
                          LoginForms::kUsernameTooLong},
        RegisterSceneCase{"FourLettersInSpacesAreTrimmed", "  abcd  ", "pass", "pass", nullptr},
        RegisterSceneCase{"ThreeLettersInSpacesAreTooShort", "  abc  ", "pass", "pass",
                          LoginForms::kUsernameTooShort},
        RegisterSceneCase{"SpacesOnlyAreEmpty", "    ", "pass", "pass", LoginForms::kUsernameEmpty},
        RegisterSceneCase{"PasswordTrimmedToThreeIsTooShort", "abcd", " abc ", " abc ",
                          LoginForms::kPasswordTooShort},
        RegisterSceneCase{"ConfirmationTrimmedToMatch", "abcd", "secret", "  secret ", nullptr},
        RegisterSceneCase{"ThirtyThreeEvenWhenConfirmed", "abcd", std::string(33, 'p'),
                          std::string(33, 'p'), LoginForms::kPasswordTooLong},
        RegisterSceneCase{"CaseOfOneLetter", "abcd", "Secret", "secret",
                          LoginForms::kPasswordMismatch},
        RegisterSceneCase{"EmptyConfirmation", "abcd", "secret", "",
                          LoginForms::kPasswordMismatch}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A log-in has one possible complaint, so a flag is enough where the registration cases carry a
// message.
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
  // The message and the loading panel exclude each other: a missing text gives the first, a
  // complete form leaves the second waiting for an answer.
  EXPECT_EQ(Active(kErrorPanel), c.missing);
  if (c.missing) {
    EXPECT_EQ(ErrorMessage(), LoginForms::kLoginMissing);
  }
  EXPECT_EQ(Shown(kLoading), !c.missing);
  EXPECT_EQ(TextOf(kLoginUser), c.username);
}

// The registration rules do not apply here. Three spaces count as a user name, and " ab " with the
// password "p" goes through, though trimmed to two letters and one letter both would be too short
// to register.
INSTANTIATE_TEST_SUITE_P(Cases, LoginCheckTest,
                         testing::Values(LoginSceneCase{"Both", "abcd", "pass", false},
                                         LoginSceneCase{"EmptyPassword", "abcd", "", true},
                                         LoginSceneCase{"EmptyUserName", "", "pass", true},
                                         LoginSceneCase{"SpacesAreAUserName", "   ", "pass", false},
                                         LoginSceneCase{"UntrimmedShortName", " ab ", "p", false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LoginSceneTest, LogInOverAMessageWaitsForTheLoadingPanelThenForTheMessageToGo) {
  LogIn("abcd", "");
  RunSeconds(1);  // the message shows and the loading panel has closed
  ASSERT_TRUE(Active(kErrorPanel));
  ASSERT_FALSE(Active(kLoading));

  // The password input is still empty, so this request fails the same check and brings the same
  // panel back.
  Tap("/Canvas/LoginPanel/LoginButton");
  EXPECT_TRUE(Shown(kLoading));
  EXPECT_TRUE(Active(kErrorPanel));
  RunSeconds(0.25);
  EXPECT_TRUE(Active(kErrorPanel)) << "gone before 0.3 seconds";
  RunSeconds(0.1);
  EXPECT_FALSE(Active(kErrorPanel));
  RunSeconds(0.2);
  EXPECT_FALSE(Active(kErrorPanel)) << "checked before another 0.3 seconds";
  EXPECT_TRUE(Shown(kLoading));
  RunSeconds(0.15);
  EXPECT_TRUE(Active(kErrorPanel));
  EXPECT_FALSE(Shown(kLoading));
}

// An open or opening panel takes every press, the header's included; Escape and F1 close the
// settings panel here as in the other scenes.
TEST_F(LoginSceneTest, AnOpenPanelTakesThePressesOverTheHeaderAndTheKeysCloseIt) {
  Tap("/Canvas/HeaderPanel/Buttons/SettingsButton");
  ASSERT_TRUE(Shown(kSettings));
  Tap("/Canvas/HeaderPanel/Buttons/ExitButton");
  // Half a second is enough for the exit button to reach the main menu when nothing covers it, so
  // still being here shows that the press was taken.
  RunSeconds(0.5);
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::LoginScene));
  EXPECT_TRUE(Shown(kSettings));

  Backend().PressBack();
  // A key press is handled in the next frame, which is why each one is followed by a single frame
  // before the check.
  RunFrames(1);
  EXPECT_FALSE(Shown(kSettings));
  RunSeconds(0.5);
  EXPECT_FALSE(Active(kSettings));

  // The menu key works both ways: it opens the closed panel, and pressed again one frame later it
  // closes it.
  Backend().PressMenu();
  RunFrames(1);
  EXPECT_TRUE(Shown(kSettings));
  Backend().PressMenu();
  RunFrames(1);
  EXPECT_FALSE(Shown(kSettings));
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::LoginScene));
}

TEST_F(LoginSceneTest, TheSettingsPanelOpenedOverTheLoadingPanelHidesItAndCloses) {
  LogIn("abcd", "pass");
  RunSeconds(1);
  ASSERT_TRUE(Shown(kLoading));

  // Called on the controller because the loading panel is open and would take a tap meant for the
  // header.
  Controller().ShowSettingsPanel(true);
  EXPECT_TRUE(Shown(kSettings));
  EXPECT_FALSE(Shown(kLoading));
  RunSeconds(0.5);
  EXPECT_FALSE(Active(kLoading));

  Tap("/Canvas/SettingsPanel/Table/Footer/btn_cancel");
  EXPECT_TRUE(Active(kSettings)) << "a hiding panel stays open until its tween ends";
  EXPECT_FALSE(Shown(kSettings));
  RunSeconds(0.5);
  EXPECT_FALSE(Active(kSettings));
}

// After the call the settings panel starts to hide at once, but the loading panel is not open yet.
// It is shown by 0.12 seconds, the scene is still the log-in at 0.37, and the main menu is loaded
// by 0.47. Changing any of these delays means moving these steps with it.
TEST_F(LoginSceneTest, ExitClosesThePanelsShowsTheLoadingPanelThenLoadsTheMainMenu) {
  Controller().ShowSettingsPanel(true);
  Controller().ExitScene();
  EXPECT_FALSE(Shown(kSettings));
  EXPECT_FALSE(Active(kLoading));
  RunSeconds(0.12);
  EXPECT_TRUE(Shown(kLoading));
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
  // The producer only enqueues; the vector is written by the actions when the main thread drains
  // the queue, so it needs no lock.
  std::thread producer([&] {
    queue.Enqueue([&] {
      ran.push_back("first");
      queue.Enqueue([&] { ran.push_back("added while draining"); });
    });
    queue.Enqueue([&] { ran.push_back("second"); });
  });
  // Joining first means that both actions are queued before the check, so an empty vector shows
  // that enqueueing ran nothing on the producer's thread.
  producer.join();
  EXPECT_TRUE(ran.empty());
  RunFrames(1);
  // The nested action joins the end of the queue, behind "second", and still runs in the same
  // frame.
  EXPECT_THAT(ran, ElementsAre("first", "second", "added while draining"));
}

TEST_F(LoginSceneTest, ReportErrorIsTheOnlineLayersWayToShowAFailure) {
  LogIn("abcd", "pass");
  RunSeconds(1);
  // Goes through the queue as a caller on another thread would have to; the single frame that
  // follows both runs the action and shows the message.
  Controller().ExecuteOnMainThread().Enqueue(
      [this] { Controller().ReportError("The server is not reachable."); });
  RunFrames(1);
  EXPECT_EQ(ErrorMessage(), "The server is not reachable.");
  EXPECT_TRUE(Active(kErrorPanel));
  EXPECT_FALSE(Shown(kLoading));
}

class LoginSceneAdsTest : public OnlineSceneFixture {};

TEST_F(LoginSceneAdsTest, ShowsTheHeldBannerAgain) {
  // The main menu comes first because the banner has to exist before the log-in scene opens.
  Start(Scenes::MainMenuScene);
  RunSeconds(1);
  auto banner = AdmobManager::Instance()->BannerView();
  ASSERT_NE(banner, nullptr);
  // Hidden by hand, so that a visible banner later can only come from opening the log-in scene.
  // The last check also wants the same banner object, with no second one beside it.
  banner->Hide();
  ASSERT_TRUE(Backend().LocalAds().VisibleBanners().empty());
  App().OpenScene(static_cast<int>(Scenes::LoginScene));
  RunFrames(1);
  EXPECT_THAT(Backend().LocalAds().VisibleBanners(), ElementsAre(banner));
}

// A password typed into the forms reaches neither the debug log nor the preferences file,
// whatever the player does with it.
TEST_F(LoginSceneTest, APasswordIsNeverWrittenAnywhere) {
  // The searches look for the middle part alone, so a password that was cut short or had something
  // added is still found.
  const std::string password = "Zq7-hunter-Zq7";
  TypeInto(kLoginUser, "player");
  TypeInto(kLoginPassword, password);
  ASSERT_EQ(TextOf(kLoginPassword), password);
  EXPECT_THAT(Get<Platform::InputField>(kLoginPassword).DisplayText(), Not(HasSubstr("hunter")));
  Get<Platform::Toggle>("/Canvas/LoginPanel/RememberToggle").SetIsOn(true);
  Tap("/Canvas/LoginPanel/LoginButton");
  RunSeconds(1);

  Tap("/Canvas/LoginPanel/RegisterButton");
  TypeInto(kRegisterUser, "player");
  TypeInto(kRegisterPassword, password);
  TypeInto(kRegisterConfirm, password + "x");
  Tap("/Canvas/RegisterPanel/CreateButton");  // the confirmation differs
  RunSeconds(1);
  Get<Platform::InputField>(kRegisterConfirm).SetText(password);
  Tap("/Canvas/RegisterPanel/CreateButton");  // passes
  RunSeconds(1);
  Controller().ReportError("rejected");
  Controller().ShowSettingsPanel(true);
  // Changes and saves a setting so that the preferences file has something to hold.
  SettingsManager::Instance()->SetSelectedBoardSize(6);
  SettingsManager::Instance()->Save();
  Controller().ShowSettingsPanel(false);
  RunSeconds(0.5);
  Tap("/Canvas/RegisterPanel/BackButton");
  Controller().ExitScene();
  RunSeconds(1);
  ASSERT_EQ(SceneIndex(), static_cast<int>(Scenes::MainMenuScene));
  // Forces pending preferences to disk before the file is read.
  App().Prefs().Flush();

  for (const std::string& line : App().Log().Lines()) EXPECT_THAT(line, Not(HasSubstr("hunter")));
  const std::string file = PreferencesFile();
  // Guards the check below it: without a known key in the file, an empty file would pass for one
  // without the password.
  EXPECT_THAT(file, HasSubstr("SelecteBoardSize")) << "the file was written";
  EXPECT_THAT(file, Not(HasSubstr("hunter")));
}

// Nothing answers a request here: it ends in a message, not in a spinner that never stops.
TEST_F(LoginSceneTest, ARequestWithoutAnAnswerEndsInAMessageAndTheFormIsUsableAgain) {
  LogIn("player", "secret");
  // The no-answer time starts after the 0.3 seconds of the checks, so half a second before the
  // limit the request is still waiting. The next step ends one second past the limit, which leaves
  // 0.7 seconds for the fade.
  RunSeconds(LoginSceneController::kNoAnswerSeconds - 0.5);
  EXPECT_TRUE(Shown(kLoading));
  EXPECT_FALSE(Active(kErrorPanel));
  RunSeconds(1.5);  // the checks' own 0.3 s, then the loading panel's fade
  EXPECT_FALSE(Active(kLoading));
  EXPECT_TRUE(Active(kErrorPanel));
  EXPECT_EQ(ErrorMessage(), LoginForms::kNoAnswer);

  SetText(kLoginPassword, "");
  Tap("/Canvas/LoginPanel/LoginButton");
  // The old message is open, so the checks come about 0.6 seconds after the tap; one second covers
  // them.
  RunSeconds(1);
  EXPECT_EQ(ErrorMessage(), LoginForms::kLoginMissing) << "the form takes a new request";
  EXPECT_EQ(TextOf(kLoginUser), "player");
}

TEST_F(LoginSceneTest, ARegistrationWithoutAnAnswerEndsInAMessage) {
  Register("abcd", "pass", "pass");
  RunSeconds(LoginSceneController::kNoAnswerSeconds + 1);
  EXPECT_FALSE(Active(kLoading));
  EXPECT_EQ(ErrorMessage(), LoginForms::kNoAnswer);
}

// An answer the online layer reports ends the wait: no second message comes after it.
TEST_F(LoginSceneTest, AnAnswerBeforeTheTimeOutIsTheLastWord) {
  LogIn("player", "secret");
  RunSeconds(2);
  Controller().ReportError("Wrong password.");
  // Ends two seconds past the limit counted from the log-in, later than the 0.3 seconds at which
  // an unanswered request would have replaced the message.
  RunSeconds(LoginSceneController::kNoAnswerSeconds);
  EXPECT_EQ(ErrorMessage(), "Wrong password.");
}

// The forms and their messages speak the player's language, and follow a change of it.
class LoginSceneLanguageTest : public OnlineSceneFixture {
 protected:
  void SetUp() override {
    OnlineSceneFixture::SetUp();
    // The catalogue is created and set to French before the scene starts, so the forms open in
    // that language.
    _app->CurrentScene().CreateObject("Catalogue").Add<I18NManager>();
    I18NManager::Instance()->SetCurrentLanguage(Language::French);
    Start(Scenes::LoginScene);
  }
  std::string Text(const std::string& path) { return Get<Platform::InterfaceText>(path).Text(); }
};

TEST_F(LoginSceneLanguageTest, FormsAndMessagesAreInTheLanguageInForce) {
  EXPECT_EQ(Text("/Canvas/LoginPanel/Title"), "Connexion");
  EXPECT_EQ(Text("/Canvas/LoginPanel/LoginButton/Text"), "Se connecter");
  EXPECT_EQ(Get<Platform::InputField>(kLoginUser).Placeholder(), "Nom d'utilisateur");
  Tap("/Canvas/LoginPanel/LoginButton");
  RunSeconds(1);
  EXPECT_EQ(Text(kErrorText), "Tu dois saisir le nom d'utilisateur et le mot de passe.");

  // No frame is run after the change, so the texts must follow it at once, including those of the
  // registration form, which has not been opened.
  I18NManager::Instance()->SetCurrentLanguage(Language::Spanish);
  EXPECT_EQ(Text("/Canvas/LoginPanel/Title"), "Iniciar sesión");
  EXPECT_EQ(Get<Platform::InputField>(kRegisterConfirm).Placeholder(), "Confirmar contraseña");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
