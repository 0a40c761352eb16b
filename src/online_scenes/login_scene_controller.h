#pragma once
// The log-in scene: a log-in form and a registration form, an error strip for messages, and
// the settings and loading panels. The controller switches the forms, checks what the player
// typed, shows the first failed check, and leaves for the main menu. A log-in or registration
// that passes its checks goes to the game's online session (online_client/game_session.h);
// the loading panel shows until the answer: success goes on to the match-maker, failure
// shows the server's reason in the error strip. With no answer in kNoAnswerSeconds the scene
// says that the server did not answer and the form is usable again. Messages are shown in
// the language in force (the English ones word for word when the catalogue has no wording).
//
// The scene starts the online session; its connection indicator shows the connecting,
// connected and disconnected pictures. With "Remember me" the server's session token is kept
// in the preferences (never the password) and the next visit logs in with it; a player
// already logged in goes straight on to the match-maker.
//
// The passwords typed here live only in their input fields and the request that carries
// them: nothing here writes them to the debug log, the preferences or anywhere else.
//
// Main thread, except ExecuteOnMainThread(), which any thread may add to.
#include <string>

#include "assets/asset_paths.h"
#include "online_client/inbox.h"
#include "online_client/online_session.h"
#include "platform/button.h"
#include "platform/component.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "platform/main_thread_queue.h"
#include "platform/picture.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"
#include "platform/toggle.h"

namespace Corvanta::Tessellon {

class SettingsPanelController;
class LoadingPanelController;

class LoginSceneController : public Platform::Component {
 public:
  // Resource paths of the connection indicator's pictures.
  static constexpr const char* kConnectedSprite = PicturePaths::Connected;
  static constexpr const char* kDisconnectedSprite = PicturePaths::Disconnected;
  static constexpr const char* kConnectingSprite = PicturePaths::Connecting;

  // Actions the online layer hands to the main thread; drained every frame, including those
  // added during the drain. The queue lives as long as the controller.
  Platform::MainThreadQueue& ExecuteOnMainThread() { return _executeOnMainThread; }

  // How long a request that passed its checks waits for an answer.
  static constexpr double kNoAnswerSeconds = 10;

  // --- Handlers bound to the scene's controls -------------------------------------------
  void ShowLoginPanel();
  void ShowRegisterPanel();
  void LoginButtonClick();
  void CreateButtonClick();
  void ShowSettingsPanel(bool show);
  void ExitScene();

  // Hides the loading panel when it is open, then shows `message` in the error strip.
  void ReportError(const std::string& message);

  // The connection indicator's object, found when the scene starts (absent: no indicator).
  static constexpr const char* kConnectionIndicatorPath = "/Canvas/HeaderPanel/ConnectionIndicator";

  // The picture the indicator shows now.
  const Platform::PicturePtr& IndicatorPicture() const;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // Sends what passed the checks, or says at once that there is no online session.
  void SendLogIn(const std::string& username, const std::string& password, bool remember);
  void SendRegistration(const std::string& username, const std::string& password, bool remember);
  // The session's answer to request `request`, on the main thread.
  void OnAnswer(int request, const Online::OnlineSession::Answer& answer, bool remember);
  // The answer's reason in the language in force.
  std::string AnswerText(const Online::OnlineSession::Answer& answer) const;
  void UpdateIndicator();
  Platform::Sequence LogInWithStoredToken();
  void HideAllPanels();
  // True when the registration texts pass every check; otherwise reports the first failure.
  bool ValidateRegisterForm(const std::string& username, const std::string& password,
                            const std::string& confirmPassword);

  Platform::Sequence LoginButton();
  Platform::Sequence CreatUserButton();
  Platform::Sequence LoadLevel(int level);
  // Reports that the server did not answer, unless request `request` has ended by then.
  Platform::Sequence AwaitAnswer(int request);
  // `english` in the language in force: the form checks' messages are named by their text.
  std::string Translated(const std::string& english) const;

  Platform::MainThreadQueue _executeOnMainThread;
  Platform::Ref<Platform::SceneObject> _loginPanel;
  Platform::Ref<Platform::InputField> _loginUserNameInput;
  Platform::Ref<Platform::InputField> _loginPasswordInput;
  Platform::Ref<Platform::Toggle> _loginRememberToggle;
  Platform::Ref<Platform::Button> _loginButton;
  Platform::Ref<Platform::Button> _loginRegisterButton;
  Platform::Ref<Platform::SceneObject> _serverErrorPanel;
  Platform::Ref<Platform::InterfaceText> _serverErrorText;
  Platform::Ref<Platform::SceneObject> _registerPanel;
  Platform::Ref<Platform::InputField> _registerUserNameInput;
  Platform::Ref<Platform::InputField> _registerPasswordInput;
  Platform::Ref<Platform::InputField> _registerConfirmPasswordInput;
  Platform::PicturePtr _connectedSprite;
  Platform::PicturePtr _disconnectedSprite;
  Platform::PicturePtr _connectingSprite;
  // Opened and closed through the panel protocol only.
  Platform::Ref<SettingsPanelController> _settingsPanel;
  Platform::Ref<LoadingPanelController> _loadingPanel;
  // Counts the requests started; a report, a new request or a change of form ends the one
  // awaited, so that its time-out then does nothing.
  int _request = 0;
  Platform::Ref<Platform::Image> _connectionIndicator;
  Online::Inbox _inbox;
};

}  // namespace Corvanta::Tessellon
