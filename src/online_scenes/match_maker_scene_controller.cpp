/*
 * Carries a player from the search button to the board scene. A click takes the next number from
 * _search, and the session's answer and the time-out act only while that number is current, so
 * raising the counter is how a cancel or a created match retires them. The event listeners only
 * queue work, which OnFrame drains before it looks at the keys. Bind must come before OnStart,
 * which refuses a scene with an unbound reference. Leaving, for the menu or for a match, goes
 * through LoadLevel.
 */
#include "online_scenes/match_maker_scene_controller.h"

#include <stdexcept>
#include <string>

#include "common/game_event.h"
#include "common/game_mode.h"
#include "common/scenes.h"
#include "i18n/i18n_manager.h"
#include "online_client/game_session.h"
#include "online_client/server_texts.h"
#include "platform/application.h"
#include "platform/event_bus.h"
#include "platform/listener.h"
#include "settings/settings_manager.h"
#include "settings_ui/board_size_combo_box.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

using Platform::EventBus;
using Platform::Listener;

// How long the loading panel shows before LoadLevel asks for the next scene.
constexpr float kLoadingSeconds = 0.3f;

}  // namespace

// Checks nothing: a null reference passes through here and is raised by OnStart.
void MatchMakerSceneController::Bind(const References& r) {
  _connectedUserValue = r.connectedUserValue;
  _userNameValue = r.userNameValue;
  _userRatingValue = r.userRatingValue;
  _searchGameButton = r.searchGameButton;
  _cancelSearchButton = r.cancelSearchButton;
  _searchMessage = r.searchMessage;
  _cbBoardSize = r.boardSizePicker;
  _settingsPanel = r.settingsPanel;
  _loadingPanel = r.loadingPanel;
}

void MatchMakerSceneController::OnCreate() {
  _inbox = Online::Inbox(_executeOnMainThread);
  EventBus& bus = EventBus::Instance();
  bus.AddListener(GameEvent::ONLINE_USERS,
                  Listener::Of(this, &MatchMakerSceneController::OnOnlineUsers));
  bus.AddListener(GameEvent::MATCH_CREATED,
                  Listener::Of(this, &MatchMakerSceneController::OnMatchCreated));
  _listening = true;
}

void MatchMakerSceneController::OnDestroy() {
  _inbox.Close();
  if (!_listening) return;
  EventBus& bus = EventBus::Instance();
  // The removals name the same object and methods as the additions in OnCreate; the two lists must
  // change together, or the bus keeps a listener to a destroyed controller.
  bus.RemoveListener(GameEvent::ONLINE_USERS,
                     Listener::Of(this, &MatchMakerSceneController::OnOnlineUsers));
  bus.RemoveListener(GameEvent::MATCH_CREATED,
                     Listener::Of(this, &MatchMakerSceneController::OnMatchCreated));
  _listening = false;
}

void MatchMakerSceneController::OnStart() {
  // The scene data hands every object in; one it forgot is named here, not met as a crash on
  // the first click.
  const struct {
    bool bound;
    const char* what;
  } references[] = {
      {_connectedUserValue != nullptr, "connected users text"},
      {_userNameValue != nullptr, "user name text"},
      {_userRatingValue != nullptr, "user rating text"},
      {_searchGameButton != nullptr, "search button"},
      {_cancelSearchButton != nullptr, "cancel button"},
      {_searchMessage != nullptr, "search message text"},
      {_cbBoardSize != nullptr, "board-size picker"},
      {_settingsPanel != nullptr, "settings panel"},
      {_loadingPanel != nullptr, "loading panel"},
  };
  // The first null in table order is the one named: with both buttons unbound, the error mentions
  // the search button alone.
  for (const auto& reference : references)
    if (!reference.bound)
      throw std::logic_error(std::string("the match-maker scene has no ") + reference.what);

  Online::OnlineSession* session = Online::GameSession();
  // Without a session the scene still opens, and its value texts stay as they were.
  if (session == nullptr) return;
  ShowPlayer();
  if (session->Read().InMatch()) {
    OnMatchCreated();  // a match in play comes back: on to its board
    return;
  }
  session->AskOnlineUsers();
}

void MatchMakerSceneController::ShowPlayer() {
  const Online::OnlineSession* session = Online::GameSession();
  if (session == nullptr) return;
  // One snapshot serves the count and the player. A part the session does not know yet leaves its
  // text untouched, while a player without a user name gets an empty one.
  const Online::OnlineSession::Snapshot state = session->Read();
  if (state.onlineUsers) _connectedUserValue->SetText(std::to_string(*state.onlineUsers));
  if (state.me) {
    _userNameValue->SetText(state.me->UserName().value_or(std::string()));
    _userRatingValue->SetText(std::to_string(state.me->Rating()));
  }
}

void MatchMakerSceneController::OnFrame() {
  _executeOnMainThread.Drain();
  // The settings panel answers the keys here as in the other scenes: Escape closes it, F1
  // opens or closes it.
  const Platform::Input& input = App().GetInput();
  if (input.BackKeyWentDown()) {
    // An open picker list closes first, alone (the board size's beside the search too).
    if (IsOpen(_settingsPanel.Get())) {
      // One press does one thing: with a list open in the panel, the first Escape closes the list
      // and the second closes the panel.
      if (!_settingsPanel->CloseOpenList()) ShowSettingsPanel(false);
    } else if (_cbBoardSize) {
      _cbBoardSize->CloseList();
    }
  } else if (input.MenuKeyWentDown() && _settingsPanel) {
    ShowSettingsPanel(!IsOpen(_settingsPanel.Get()));
  }
}

void MatchMakerSceneController::SearchGameButtonClick() {
  _searchGameButton->SetActive(false);
  _cancelSearchButton->SetActive(true);
  _searchMessage->SetText({});
  const int search = ++_search;
  // Started before the session is looked up, because the early return below relies on it to
  // restore the buttons and show a message.
  StartSequence(EndSearchWithoutAnswer(search));
  Online::OnlineSession* session = Online::GameSession();
  if (session == nullptr || _cbBoardSize == nullptr) return;  // the time-out says so
  // The callback holds its own copy of the inbox and touches no member itself; the controller is
  // used only inside the posted action.
  const Online::Inbox inbox = _inbox;
  session->Search(_cbBoardSize->Selected(),
                  [this, inbox, search](const Online::OnlineSession::Answer& answer) {
                    inbox.Post([this, search, answer] { OnSearchAnswer(search, answer); });
                  });
}

void MatchMakerSceneController::OnSearchAnswer(int search,
                                               const Online::OnlineSession::Answer& answer) {
  if (search != _search) return;  // cancelled, or answered by a match, meanwhile
  if (answer.ok) {
    // Marks this search as taken, so its time-out leaves it alone: with _search and _searchTaken
    // both 3, time-out 3 returns at once.
    _searchTaken = search;
    return;
  }
  CancelSearchButtonClick();
  ShowMessage(answer);
}

void MatchMakerSceneController::ShowMessage(const Online::OnlineSession::Answer& answer) {
  const I18NManager* i18n = I18NManager::Instance();
  const char* key = Online::TextKeyForCode(answer.code);
  // The answer's own message is shown when there is no catalogue, when the code has no text key,
  // and for kUnreachable even if it has one.
  if (i18n == nullptr || key == nullptr || answer.code == Online::Codes::kUnreachable) {
    _searchMessage->SetText(answer.message);
    return;
  }
  _searchMessage->SetText(i18n->GetText(key));
}

void MatchMakerSceneController::CancelSearchButtonClick() {
  // Must be worked out before the lines below: raising _search makes the first test false, and
  // hiding the cancel button makes the second false, so the session would not be told to cancel.
  const bool searching =
      _searchTaken == _search || (_cancelSearchButton && _cancelSearchButton->ActiveSelf());
  ++_search;
  _searchGameButton->SetActive(true);
  _cancelSearchButton->SetActive(false);
  if (Online::OnlineSession* session = Online::GameSession(); session && searching)
    session->Cancel();
}

Platform::Sequence MatchMakerSceneController::EndSearchWithoutAnswer(int search) {
  co_await Platform::WaitSeconds(kNoAnswerSeconds);
  // Search 1 cancelled and followed by search 2 leaves _search at 2, so time-out 1 ends here and
  // cannot cut search 2 short.
  if (search != _search || search == _searchTaken) co_return;
  CancelSearchButtonClick();
  const I18NManager* i18n = I18NManager::Instance();
  _searchMessage->SetText(i18n ? i18n->GetText("MatchSearchNoAnswer") : kNoAnswerMessage);
}

void MatchMakerSceneController::ExitButtonClick() {
  if (_cancelSearchButton && _cancelSearchButton->ActiveSelf()) CancelSearchButtonClick();
  StartSequence(LoadLevel(static_cast<int>(Scenes::MainMenuScene)));
}

void MatchMakerSceneController::ShowSettingsPanel(bool show) {
  if (show) {
    HideAllPanels();
    _settingsPanel->ShowPanel();
  } else {
    _settingsPanel->HidePanel();
  }
}

void MatchMakerSceneController::OnOnlineUsers() {
  // Carries no count along: ShowPlayer reads the session when the queue is drained, so several
  // events queued together all show the latest state.
  _executeOnMainThread.Enqueue([this] { ShowPlayer(); });
}

void MatchMakerSceneController::OnMatchCreated() {
  // Queued even when OnStart calls it, so the scene change begins in a later drain and not in the
  // middle of OnStart.
  _executeOnMainThread.Enqueue([this] {
    if (_leaving) return;  // a second word of the same match
    _leaving = true;
    // Retires the search still waiting: if it was number 3, the counter becomes 4, and time-out 3
    // cannot cancel the match just made.
    ++_search;  // answered
    // Stored and flushed before the scene change begins, so the board scene starts online.
    if (SettingsManager* settings = SettingsManager::Instance())
      settings->SetSelectedGameMode(GameMode::Online);
    StartSequence(LoadLevel(static_cast<int>(Scenes::BoardScene)));
  });
}

void MatchMakerSceneController::HideAllPanels() {
  if (IsOpen(_settingsPanel.Get())) _settingsPanel->HidePanel();
  if (IsOpen(_loadingPanel.Get())) _loadingPanel->HidePanel();
}

Platform::Sequence MatchMakerSceneController::LoadLevel(int level) {
  HideAllPanels();
  // Shown after HideAllPanels, which would otherwise close it again.
  if (LoadingPanelController* loading = _loadingPanel.Get()) loading->ShowPanel();
  co_await Platform::WaitSeconds(kLoadingSeconds);
  // Only requests the change; the application opens the scene at the end of the frame, once the
  // sequences have run.
  App().LoadScene(level);
  co_await Platform::WaitFrame();
}

}  // namespace Corvanta::Tessellon
