/*
 * Keeps one opponent search at a time by means of a counter: starting, cancelling, timing out or
 * finding a match moves _search on, and a waiting time-out acts only while the number it was given
 * is still the current one. The online listeners only queue work, which OnFrame then runs on the
 * main thread. Bind has to come before OnStart, which throws on a missing reference, because the
 * click handlers use the references untested. Leaving for the menu and entering the board both go
 * through LoadLevel.
 */
#include "online_scenes/match_maker_scene_controller.h"

#include <stdexcept>
#include <string>

#include "common/game_event.h"
#include "common/game_mode.h"
#include "common/scenes.h"
#include "i18n/i18n_manager.h"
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

// How long LoadLevel keeps the loading panel up before it asks for the new scene.
constexpr float kLoadingSeconds = 0.3f;

}  // namespace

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
  EventBus& bus = EventBus::Instance();
  bus.AddListener(GameEvent::ONLINE_USERS,
                  Listener::Of(this, &MatchMakerSceneController::OnOnlineUsers));
  bus.AddListener(GameEvent::MATCH_CREATED,
                  Listener::Of(this, &MatchMakerSceneController::OnMatchCreated));
  _listening = true;
}

void MatchMakerSceneController::OnDestroy() {
  // Without a completed OnCreate there is nothing to remove, and a repeated call finds the flag
  // already cleared.
  if (!_listening) return;
  EventBus& bus = EventBus::Instance();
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
  // The table's order decides which gap is named: with both the cancel button and the settings
  // panel unbound, the message ends in "cancel button".
  for (const auto& reference : references)
    if (!reference.bound)
      throw std::logic_error(std::string("the match-maker scene has no ") + reference.what);
}

void MatchMakerSceneController::OnFrame() {
  // Component frames run before sequences within a frame, so a match already queued moves _search
  // on before a time-out due in the same frame can compare its number.
  _executeOnMainThread.Drain();
  // The settings panel answers the keys here as in the other scenes: Escape closes it, F1
  // opens or closes it.
  const Platform::Input& input = App().GetInput();
  // Back takes precedence: if both keys go down in one frame, the menu key is ignored, even when
  // no panel was open to close.
  if (input.BackKeyWentDown()) {
    if (IsOpen(_settingsPanel.Get())) ShowSettingsPanel(false);
  } else if (input.MenuKeyWentDown() && _settingsPanel) {
    ShowSettingsPanel(!IsOpen(_settingsPanel.Get()));
  }
}

void MatchMakerSceneController::SearchGameButtonClick() {
  _searchGameButton->SetActive(false);
  _cancelSearchButton->SetActive(true);
  // Removes the message that an earlier, timed-out search may have left.
  _searchMessage->SetText({});
  // The sequence keeps the new number. With _search at 4 it gets 5; a cancel then makes the
  // counter 6, so the sequence wakes, sees 5 against 6 and ends without touching the buttons.
  StartSequence(EndSearchWithoutAnswer(++_search));
}

void MatchMakerSceneController::CancelSearchButtonClick() {
  ++_search;
  _searchGameButton->SetActive(true);
  _cancelSearchButton->SetActive(false);
}

Platform::Sequence MatchMakerSceneController::EndSearchWithoutAnswer(int search) {
  co_await Platform::WaitSeconds(kNoAnswerSeconds);
  if (search != _search) co_return;
  // Puts the buttons back by the same path as a player's cancel. That path leaves the message
  // alone, so the text set next stays until another search starts.
  CancelSearchButtonClick();
  const I18NManager* i18n = I18NManager::Instance();
  _searchMessage->SetText(i18n ? i18n->GetText("MatchSearchNoAnswer") : kNoAnswerMessage);
}

void MatchMakerSceneController::ExitButtonClick() {
  StartSequence(LoadLevel(static_cast<int>(Scenes::MainMenuScene)));
}

void MatchMakerSceneController::ShowSettingsPanel(bool show) {
  if (show) {
    // Closes the loading panel as well, so the settings panel does not open over it.
    HideAllPanels();
    _settingsPanel->ShowPanel();
  } else {
    _settingsPanel->HidePanel();
  }
}

void MatchMakerSceneController::OnOnlineUsers() {
  // Showing the connected users belongs to the online layer's display, not held here.
  _executeOnMainThread.Enqueue([] {});
}

void MatchMakerSceneController::OnMatchCreated() {
  // The queue is a member of this controller and is drained by its OnFrame, so the captured `this`
  // is still alive when the action runs.
  _executeOnMainThread.Enqueue([this] {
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
  if (LoadingPanelController* loading = _loadingPanel.Get()) loading->ShowPanel();
  co_await Platform::WaitSeconds(kLoadingSeconds);
  // Only records the request: the scene is replaced at the end of the frame, after the sequences
  // have run.
  App().LoadScene(level);
  co_await Platform::WaitFrame();
}

}  // namespace Corvanta::Tessellon
