/*
 * Runs the log-in scene: its two forms, the error strip, the connection indicator and the requests
 * to the online session. A button click starts a sequence that shows the loading panel, checks the
 * form and sends the request. The session's answer is posted through an inbox and handled when
 * OnFrame drains the queue. `_request` ties this together: each request takes a new number, and
 * whatever ends or abandons it raises the number again, so a late answer or time-out finds a
 * mismatch and does nothing. Success leads to the match-maker scene, failure to the error strip.
 */
#include "online_scenes/login_scene_controller.h"

#include <optional>

#include "ads/admob_manager.h"
#include "common/scenes.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "online_client/game_session.h"
#include "online_client/server_address.h"
#include "online_client/server_texts.h"
#include "online_scenes/form_text.h"
#include "online_scenes/login_forms.h"
#include "platform/application.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

// The pause that lets the loading panel appear, and the error strip go, before the check.
constexpr float kStepSeconds = 0.3f;
constexpr float kHideSeconds = 0.1f;

// Expects both the object and its panel in the scene, and leaves the object inactive, so the panel
// starts closed.
template <class Panel>
Panel* ClosedPanelAt(Platform::Scene& scene, const char* path) {
  Platform::SceneObject& object = scene.Get(path);
  Panel* panel = &object.Get<Panel>();
  object.SetActive(false);
  return panel;
}

// Looks the name up from `parent`, because both forms use the same names, such as "UserNameInput".
// The pointer is borrowed from the scene.
template <class Control>
Control* ControlBelow(const Platform::SceneObject& parent, const char* name) {
  return &parent.Get(name).Get<Control>();
}

}  // namespace

void LoginSceneController::OnCreate() {
  // Built over the queue that OnFrame drains, and before any request can copy it.
  _inbox = Online::Inbox(_executeOnMainThread);
}

void LoginSceneController::OnDestroy() {
  // Posted answers hold a bare `this`, so the inbox must be closed before the controller is gone.
  _inbox.Close();
}

void LoginSceneController::OnStart() {
  Platform::Scene& scene = App().CurrentScene();
  _settingsPanel = ClosedPanelAt<SettingsPanelController>(scene, "/Canvas/SettingsPanel");
  _loadingPanel = ClosedPanelAt<LoadingPanelController>(scene, "/Canvas/LoadingPanel");
  _loginPanel = &scene.Get("/Canvas/LoginPanel");
  _serverErrorPanel = &scene.Get("/Canvas/ServerErrorPanel");
  _registerPanel = &scene.Get("/Canvas/RegisterPanel");

  _loginUserNameInput = ControlBelow<Platform::InputField>(*_loginPanel, "UserNameInput");
  _loginPasswordInput = ControlBelow<Platform::InputField>(*_loginPanel, "PasswordInput");
  _loginRememberToggle = ControlBelow<Platform::Toggle>(*_loginPanel, "RememberToggle");
  _loginButton = ControlBelow<Platform::Button>(*_loginPanel, "LoginButton");
  _loginRegisterButton = ControlBelow<Platform::Button>(*_loginPanel, "RegisterButton");
  _registerUserNameInput = ControlBelow<Platform::InputField>(*_registerPanel, "UserNameInput");
  _registerPasswordInput = ControlBelow<Platform::InputField>(*_registerPanel, "PasswordInput");
  _registerConfirmPasswordInput =
      ControlBelow<Platform::InputField>(*_registerPanel, "ConfirmPasswordInput");
  _serverErrorText = ControlBelow<Platform::InterfaceText>(*_serverErrorPanel, "ServerErrorText");

  if (AdmobManager* ads = AdmobManager::Instance()) {
    if (auto banner = ads->BannerView())
      banner->Show();
    else
      ads->LoadBanner();
  }

  Platform::Resources& resources = App().Resources();
  _connectedSprite = resources.LoadPicture(kConnectedSprite);
  _disconnectedSprite = resources.LoadPicture(kDisconnectedSprite);
  _connectingSprite = resources.LoadPicture(kConnectingSprite);

  // Looked up with Find, unlike the panels: a scene without the indicator is accepted, and
  // UpdateIndicator then does nothing.
  if (Platform::SceneObject* indicator = scene.Find(kConnectionIndicatorPath))
    _connectionIndicator = indicator->Find<Platform::Image>();

  ShowLoginPanel();
  _serverErrorPanel->SetActive(false);

  Online::OnlineSession* session = Online::GameSession();
  // Without a session the log-in form stays usable; a request sent from it ends in the no-answer
  // message.
  if (session == nullptr) return;
  session->Start();
  UpdateIndicator();
  // A player who is still logged in skips the form. Otherwise a stored token is tried, and with
  // neither the form waits for input.
  if (session->Read().loggedIn) {
    StartSequence(LoadLevel(static_cast<int>(Scenes::MatchMakerScene)));
  } else if (!App().Prefs().GetString(Online::kSessionTokenKey).empty()) {
    StartSequence(LogInWithStoredToken());
  }
}

const Platform::PicturePtr& LoginSceneController::IndicatorPicture() const {
  // Having no session shows as disconnected. The result refers to a member, so no picture is
  // copied on the per-frame call.
  const Online::OnlineSession* session = Online::GameSession();
  const Online::ConnectionState state =
      session ? session->Read().connection : Online::ConnectionState::Disconnected;
  switch (state) {
    case Online::ConnectionState::Connected:
      return _connectedSprite;
    case Online::ConnectionState::Connecting:
      return _connectingSprite;
    case Online::ConnectionState::Disconnected:
      break;
  }
  return _disconnectedSprite;
}

void LoginSceneController::UpdateIndicator() {
  if (Platform::Image* indicator = _connectionIndicator.Get())
    indicator->SetPicture(IndicatorPicture());
}

Platform::Sequence LoginSceneController::LogInWithStoredToken() {
  if (LoadingPanelController* loading = _loadingPanel.Get()) loading->ShowPanel();
  co_await Platform::WaitSeconds(kStepSeconds);
  // Fetched after the pause, not before, so that the session and the token are those in force when
  // the request goes out.
  Online::OnlineSession* session = Online::GameSession();
  const std::string token = App().Prefs().GetString(Online::kSessionTokenKey);
  if (session == nullptr || token.empty()) co_return;
  const int request = ++_request;
  StartSequence(AwaitAnswer(request));
  const Online::Inbox inbox = _inbox;
  session->LogInWithToken(
      token, [this, inbox, request](const Online::OnlineSession::Answer& answer) {
        // Passes true for `remember`: the token came from the preferences, so a success stores the
        // session's current token there again.
        inbox.Post([this, request, answer] { OnAnswer(request, answer, true); });
      });
}

void LoginSceneController::SendLogIn(const std::string& username, const std::string& password,
                                     bool remember) {
  Online::OnlineSession* session = Online::GameSession();
  // The number is taken and the time-out started before the session is called, so both are in
  // place however soon the answer comes. With request 5, an answer raises `_request` to 6 and the
  // time-out for 5 then does nothing; if the time-out comes first, it is the answer that is
  // dropped.
  const int request = ++_request;
  StartSequence(AwaitAnswer(request));
  if (session == nullptr) return;  // the time-out says that nothing answered
  // The callback captures this local copy, so it does not have to read the controller's member
  // when the answer arrives. The work on the scene itself is left to the posted call.
  const Online::Inbox inbox = _inbox;
  session->LogIn(
      username, password, remember,
      [this, inbox, request, remember](const Online::OnlineSession::Answer& answer) {
        inbox.Post([this, request, answer, remember] { OnAnswer(request, answer, remember); });
      });
}

void LoginSceneController::SendRegistration(const std::string& username,
                                            const std::string& password, bool remember) {
  Online::OnlineSession* session = Online::GameSession();
  const int request = ++_request;
  StartSequence(AwaitAnswer(request));
  // As in SendLogIn, the time-out already started ends the wait with the no-answer message.
  if (session == nullptr) return;
  const Online::Inbox inbox = _inbox;
  session->Register(
      username, password, remember,
      [this, inbox, request, remember](const Online::OnlineSession::Answer& answer) {
        inbox.Post([this, request, answer, remember] { OnAnswer(request, answer, remember); });
      });
}

void LoginSceneController::OnAnswer(int request, const Online::OnlineSession::Answer& answer,
                                    bool remember) {
  if (request != _request) return;  // the player moved on: another form, or the time-out
  Platform::Preferences& prefs = App().Prefs();
  if (answer.ok) {
    // Retires the request, so that its time-out cannot put up an error while the next scene loads.
    ++_request;
    const Online::OnlineSession* session = Online::GameSession();
    const std::optional<std::string> token = session ? session->Token() : std::nullopt;
    // Only the token is kept, and only when asked: the password never is.
    if (remember && token)
      prefs.SetString(Online::kSessionTokenKey, *token);
    else
      prefs.DeleteKey(Online::kSessionTokenKey);
    prefs.Flush();
    StartSequence(LoadLevel(static_cast<int>(Scenes::MatchMakerScene)));
    return;
  }
  // Only a refused token is forgotten. After other failures, such as an unreachable server, it
  // stays stored and is tried again at the next start.
  if (answer.code == "bad_token") {
    prefs.DeleteKey(Online::kSessionTokenKey);
    prefs.Flush();
  }
  ReportError(AnswerText(answer));
}

// Prefers the catalogue's wording for the code. Without a catalogue or a key it falls back to the
// server's message, which Translated still words if it equals one of the form messages.
std::string LoginSceneController::AnswerText(const Online::OnlineSession::Answer& answer) const {
  const I18NManager* i18n = I18NManager::Instance();
  const char* key = Online::TextKeyForCode(answer.code);
  if (i18n == nullptr || key == nullptr) return Translated(answer.message);
  if (answer.code == Online::Codes::kUnreachable) {
    const Online::OnlineSession* session = Online::GameSession();
    // `url` is a named local because the span below points at it during the formatting.
    const FormatArgument url(session ? Online::ToUrl(session->Address()) : std::string());
    return FormatText(i18n->GetText(key), std::span(&url, 1));
  }
  return i18n->GetText(key);
}

void LoginSceneController::OnFrame() {
  // Waiting answers are handled first, so the indicator and the keys below see the state they
  // leave behind.
  _executeOnMainThread.Drain();
  UpdateIndicator();
  // The settings panel answers the keys here as in the other scenes: Escape closes it, F1
  // opens or closes it.
  const Platform::Input& input = App().GetInput();
  // The back key wins when both keys go down in one frame.
  if (input.BackKeyWentDown()) {
    // An open picker list closes first, alone.
    if (IsOpen(_settingsPanel.Get()) && !_settingsPanel->CloseOpenList()) ShowSettingsPanel(false);
  } else if (input.MenuKeyWentDown() && _settingsPanel) {
    ShowSettingsPanel(!IsOpen(_settingsPanel.Get()));
  }
}

void LoginSceneController::ShowLoginPanel() {
  // Changing forms abandons the request under way: its answer or time-out no longer matches and
  // cannot disturb the new form.
  ++_request;
  _loginPasswordInput->SetText({});
  _loginUserNameInput->SetText({});
  _registerPanel->SetActive(false);
  _serverErrorPanel->SetActive(false);
  _loginPanel->SetActive(true);
}

void LoginSceneController::ShowRegisterPanel() {
  ++_request;
  _registerPasswordInput->SetText({});
  _registerUserNameInput->SetText({});
  _registerConfirmPasswordInput->SetText({});
  _loginPanel->SetActive(false);
  _serverErrorPanel->SetActive(false);
  _registerPanel->SetActive(true);
}

void LoginSceneController::LoginButtonClick() {
  StartSequence(LoginButton());
}

void LoginSceneController::CreateButtonClick() {
  StartSequence(CreatUserButton());
}

void LoginSceneController::ShowSettingsPanel(bool show) {
  if (show) {
    // Closes the loading panel too, but leaves `_request` alone, so a request under way still gets
    // its answer or time-out.
    HideAllPanels();
    _settingsPanel->ShowPanel();
  } else {
    _settingsPanel->HidePanel();
  }
}

void LoginSceneController::ExitScene() {
  StartSequence(LoadLevel(static_cast<int>(Scenes::MainMenuScene)));
}

void LoginSceneController::HideAllPanels() {
  if (IsOpen(_settingsPanel.Get())) _settingsPanel->HidePanel();
  if (IsOpen(_loadingPanel.Get())) _loadingPanel->HidePanel();
}

// Ends the current request and shows the message as given, so callers translate it first. Raising
// `_request` covers both ways here: after a time-out the late answer is dropped, and after a
// failed answer the time-out is.
void LoginSceneController::ReportError(const std::string& message) {
  ++_request;
  if (IsOpen(_loadingPanel.Get())) _loadingPanel->HidePanel();
  _serverErrorText->SetText(message);
  _serverErrorPanel->SetActive(true);
}

// Besides returning false, a failed check puts its message in the error strip. The texts must
// already be trimmed, since the check measures them as given.
bool LoginSceneController::ValidateRegisterForm(const std::string& username,
                                                const std::string& password,
                                                const std::string& confirmPassword) {
  const std::optional<std::string> error =
      LoginForms::RegisterFormError(username, password, confirmPassword);
  if (error) ReportError(Translated(*error));
  return !error;
}

// Compares by content, so a message arriving from elsewhere with the same English words is
// translated too. Unknown text comes back unchanged.
std::string LoginSceneController::Translated(const std::string& english) const {
  static const std::pair<const char*, const char*> keys[] = {
      {LoginForms::kUsernameEmpty, "RegisterUserNameEmpty"},
      {LoginForms::kUsernameTooShort, "RegisterUserNameShort"},
      {LoginForms::kUsernameTooLong, "RegisterUserNameLong"},
      {LoginForms::kPasswordEmpty, "RegisterPasswordEmpty"},
      {LoginForms::kPasswordTooShort, "RegisterPasswordShort"},
      {LoginForms::kPasswordTooLong, "RegisterPasswordLong"},
      {LoginForms::kPasswordMismatch, "RegisterPasswordsDiffer"},
      {LoginForms::kLoginMissing, "LoginMissingFields"},
      {LoginForms::kNoAnswer, "LoginNoAnswer"},
  };
  const I18NManager* i18n = I18NManager::Instance();
  if (i18n == nullptr) return english;
  for (const auto& [message, key] : keys)
    if (english == message) return i18n->GetText(key);
  return english;
}

Platform::Sequence LoginSceneController::AwaitAnswer(int request) {
  // The wait is not cancelled when an answer comes; the comparison after it decides whether it
  // still matters.
  co_await Platform::WaitSeconds(kNoAnswerSeconds);
  if (request == _request) ReportError(Translated(LoginForms::kNoAnswer));
}

Platform::Sequence LoginSceneController::LoginButton() {
  // Taken as typed: spaces are part of a log-in.
  const std::string username = _loginUserNameInput->Text();
  // Both texts are copied before the first pause, because switching forms during it empties the
  // fields.
  const std::string password = _loginPasswordInput->Text();
  if (!IsOpen(_loadingPanel.Get())) {
    if (LoadingPanelController* loading = _loadingPanel.Get()) loading->ShowPanel();
    co_await Platform::WaitSeconds(kStepSeconds);
  }
  // Hiding an old error costs a second pause, so with the loading panel also closed the check
  // comes after 0.3 + 0.3 = 0.6 seconds. A repeated error is then seen to go and come back.
  if (_serverErrorPanel->ActiveSelf()) {
    _serverErrorPanel->SetActive(false);
    co_await Platform::WaitSeconds(kStepSeconds);
  }
  // On an error, ReportError also closes the loading panel opened above. A missing remember toggle
  // counts as off.
  if (auto error = LoginForms::LoginFormError(username, password))
    ReportError(Translated(*error));
  else
    SendLogIn(username, password, _loginRememberToggle && _loginRememberToggle->IsOn());
  co_await Platform::WaitFrame();
}

Platform::Sequence LoginSceneController::CreatUserButton() {
  // Trimmed once here, so the text that is checked is the text that is sent: "  Anna " becomes
  // "Anna", 4 units, and just meets the minimum, while " Al " has 2 and is too short.
  const std::string username = FormText::Trim(_registerUserNameInput->Text());
  const std::string password = FormText::Trim(_registerPasswordInput->Text());
  const std::string confirmPassword = FormText::Trim(_registerConfirmPasswordInput->Text());
  if (!IsOpen(_loadingPanel.Get())) {
    if (LoadingPanelController* loading = _loadingPanel.Get()) loading->ShowPanel();
    co_await Platform::WaitSeconds(kStepSeconds);
  }
  if (_serverErrorPanel->ActiveSelf()) {
    _serverErrorPanel->SetActive(false);
    co_await Platform::WaitSeconds(kStepSeconds);
  }
  // The choice to be remembered is read from the log-in form's toggle, although that form is
  // hidden while registering.
  if (ValidateRegisterForm(username, password, confirmPassword))
    SendRegistration(username, password, _loginRememberToggle && _loginRememberToggle->IsOn());
  co_await Platform::WaitFrame();
}

// `level` is a Scenes value cast to int. Open panels are closed first and the loading panel shown
// afresh, so the scene changes after about 0.1 + 0.3 = 0.4 seconds.
Platform::Sequence LoginSceneController::LoadLevel(int level) {
  HideAllPanels();
  co_await Platform::WaitSeconds(kHideSeconds);
  if (LoadingPanelController* loading = _loadingPanel.Get()) loading->ShowPanel();
  co_await Platform::WaitSeconds(kStepSeconds);
  App().LoadScene(level);
  co_await Platform::WaitFrame();
}

}  // namespace Corvanta::Tessellon
