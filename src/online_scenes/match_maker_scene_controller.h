#pragma once
// The match-maker scene, where an online player waits for an opponent: the number of
// connected users, the player's name and rating, a board-size picker, the search and cancel
// buttons, and the settings and loading panels. The controller swaps the two buttons, opens
// and closes the settings panel, leaves for the main menu, and hears two events of the game's
// online session: "OnlineUsers" (the count is shown) and "MatchCreated", after which it stores
// the online game mode and loads the board scene. The search asks the session for a match on
// the picker's board size; cancel takes it back. A player whose match is still in play (given
// back after a log-in) goes straight on to the board.
//
// The online session may raise its events on any thread: the listeners only add to the
// main-thread queue, drained every frame. Everything else runs on the main thread.
#include "online_client/inbox.h"
#include "online_client/online_session.h"
#include "platform/component.h"
#include "platform/interface_text.h"
#include "platform/main_thread_queue.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"

namespace Corvanta::Tessellon {

class BoardSizeComboBox;
class SettingsPanelController;
class LoadingPanelController;

class MatchMakerSceneController : public Platform::Component {
 public:
  // The scene's objects, bound by the scene data before the controller is created (the
  // controller looks none of them up). Nothing here reads the board-size picker.
  struct References {
    Platform::InterfaceText* connectedUserValue = nullptr;
    Platform::InterfaceText* userNameValue = nullptr;
    Platform::InterfaceText* userRatingValue = nullptr;
    Platform::SceneObject* searchGameButton = nullptr;
    Platform::SceneObject* cancelSearchButton = nullptr;
    Platform::InterfaceText* searchMessage = nullptr;
    BoardSizeComboBox* boardSizePicker = nullptr;
    SettingsPanelController* settingsPanel = nullptr;
    LoadingPanelController* loadingPanel = nullptr;
  };
  void Bind(const References& references);

  // Reactions to online events, run on the main thread; any thread may add to it. The queue
  // lives as long as the controller.
  Platform::MainThreadQueue& ExecuteOnMainThread() { return _executeOnMainThread; }

  // A search that the server does not take within this time ends, with a message under the
  // buttons. Once taken, it waits for an opponent until the player cancels it.
  static constexpr double kNoAnswerSeconds = 10;
  // That message when there is no text catalogue.
  static constexpr const char* kNoAnswerMessage =
      "No answer from the server. Please try again later.";

  // --- Handlers bound to the scene's controls -------------------------------------------
  // Swaps the buttons and asks for a match on the picker's board size; see kNoAnswerSeconds.
  void SearchGameButtonClick();
  void CancelSearchButtonClick();
  void ExitButtonClick();
  void ShowSettingsPanel(bool show);

  // --- Listeners of the online events ---------------------------------------------------
  void OnOnlineUsers();
  void OnMatchCreated();

  void OnCreate() override;
  // Raises std::logic_error naming the first reference the scene data left unbound.
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // The three value texts from what the session knows.
  void ShowPlayer();
  // The session's answer to search `search`, on the main thread.
  void OnSearchAnswer(int search, const Online::OnlineSession::Answer& answer);
  void ShowMessage(const Online::OnlineSession::Answer& answer);
  void HideAllPanels();
  Platform::Sequence LoadLevel(int level);
  Platform::Sequence EndSearchWithoutAnswer(int search);

  Platform::MainThreadQueue _executeOnMainThread;
  Platform::Ref<Platform::InterfaceText> _connectedUserValue;
  Platform::Ref<Platform::InterfaceText> _userNameValue;
  Platform::Ref<Platform::InterfaceText> _userRatingValue;
  Platform::Ref<Platform::SceneObject> _searchGameButton;
  Platform::Ref<Platform::SceneObject> _cancelSearchButton;
  Platform::Ref<Platform::InterfaceText> _searchMessage;
  // Counts the searches started, so that the time-out of an ended one does nothing.
  int _search = 0;
  int _searchTaken = 0;  // the last search the server took
  bool _leaving = false;
  Online::Inbox _inbox;
  Platform::Ref<BoardSizeComboBox> _cbBoardSize;
  Platform::Ref<SettingsPanelController> _settingsPanel;
  Platform::Ref<LoadingPanelController> _loadingPanel;
  bool _listening = false;
};

}  // namespace Corvanta::Tessellon
