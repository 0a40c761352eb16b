// The log-in scene with the game's online session configured: a server that cannot be reached
// is said in the player's language, with its address, and the indicator shows it; a stored
// token is tried at once and dropped when it no longer logs in.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "i18n/i18n_manager.h"
#include "online_client/game_session.h"
#include "online_scene_fixture.h"
#include "online_scenes/login_scene_controller.h"
#include "platform/animator.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr const char* kErrorPanel = "/Canvas/ServerErrorPanel";
constexpr const char* kErrorText = "/Canvas/ServerErrorPanel/ServerErrorText";

// A loopback port bound and not listening: every connection to it is refused.
class RefusingPort {
 public:
  RefusingPort() {
    _fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    _url = "ws://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/play";
  }
  ~RefusingPort() { close(_fd); }
  const std::string& Url() const { return _url; }

 private:
  int _fd = -1;
  std::string _url;
};

class LoginOnlineTest : public OnlineSceneFixture {
 protected:
  void SetUp() override {
    OnlineSceneFixture::SetUp();
    for (const char* path :
         {LoginSceneController::kConnectedSprite, LoginSceneController::kConnectingSprite,
          LoginSceneController::kDisconnectedSprite})
      _app->Resources().RegisterDrawing(path, Platform::Drawing{});
    Online::OnlineSession::Options options;
    options.connection.address = *Online::ParseServerAddress(_refusing.Url());
    options.connection.firstRetry = 60s;
    options.connection.lastRetry = 60s;
    Online::ConfigureGameSession(std::move(options));
    _app->CurrentScene().CreateObject("Catalogue").Add<I18NManager>();
    I18NManager::Instance()->SetCurrentLanguage(Language::Spanish);
  }
  void TearDown() override {
    Online::EndGameSession();
    OnlineSceneFixture::TearDown();
  }
  // Frames, each after a short real pause, until the session has given up connecting (at
  // most ten seconds).
  bool WaitUntilDisconnected() {
    for (int i = 0; i < 5000; ++i) {
      if (Online::GameSession()->Read().connection == Online::ConnectionState::Disconnected) {
        RunFrames(1);
        return true;
      }
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }
  std::string IndicatorName() {
    const auto& picture =
        Get<Platform::Image>(LoginSceneController::kConnectionIndicatorPath).GetPicture();
    return picture ? picture->name : std::string("none");
  }
  std::string ErrorMessage() { return Get<Platform::InterfaceText>(kErrorText).Text(); }

  RefusingPort _refusing;
};

TEST_F(LoginOnlineTest, AnUnreachableServerIsSaidInThePlayersLanguageWithItsAddress) {
  Start(Scenes::LoginScene);
  ASSERT_TRUE(Online::GameSession()->Started()) << "the scene starts the session";
  ASSERT_TRUE(WaitUntilDisconnected());
  EXPECT_EQ(IndicatorName(), LoginSceneController::kDisconnectedSprite);

  Get<Platform::InputField>("/Canvas/LoginPanel/UserNameInput").SetText("alice");
  Get<Platform::InputField>("/Canvas/LoginPanel/PasswordInput").SetText("secret");
  Tap("/Canvas/LoginPanel/LoginButton");
  RunSeconds(0.5);
  ASSERT_TRUE(Active(kErrorPanel));
  EXPECT_THAT(ErrorMessage(), HasSubstr("No se puede conectar con el servidor"));
  EXPECT_THAT(ErrorMessage(), HasSubstr(_refusing.Url()));
  EXPECT_FALSE(Active("/Canvas/LoadingPanel") &&
               Get<Platform::Animator>("/Canvas/LoadingPanel").GetBool(PanelController::kIsShown))
      << "the answer ends the loading panel";
  // The scene's own time-out, later, changes nothing: the answer was the last word.
  RunSeconds(LoginSceneController::kNoAnswerSeconds);
  EXPECT_THAT(ErrorMessage(), HasSubstr(_refusing.Url()));
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::LoginScene));
}

TEST_F(LoginOnlineTest, AStoredTokenIsTriedAtOnceAndKeptWhenTheServerIsOnlyAway) {
  _app->Prefs().SetString(Online::kSessionTokenKey, "kept-token");
  Start(Scenes::LoginScene);
  ASSERT_TRUE(WaitUntilDisconnected());
  RunSeconds(1);
  ASSERT_TRUE(Active(kErrorPanel));
  EXPECT_THAT(ErrorMessage(), HasSubstr(_refusing.Url()));
  // Only a server that refuses the token makes the game forget it.
  EXPECT_EQ(_app->Prefs().GetString(Online::kSessionTokenKey), "kept-token");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
