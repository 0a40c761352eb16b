#pragma once
// The controller of the first scene of the game: starts a local game in either mode, opens and
// closes the scene's five panels (settings, exit, how-to-play, records, loading), opens a game
// of the records in its review, answers the back and
// menu keys, and keeps the banner showing and an interstitial loading. The long-lived managers
// the scene carries are not its business. Main thread only.
//
// A panel counts as open while its object is active: a panel still hiding is open.
#include "common/game_mode.h"
#include "common/scenes.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sequence.h"
#include "records/game_records.h"

namespace Corvanta::Tessellon {

class PanelController;
class ExitPanelController;
class HowToPlayPanelController;
class LoadingPanelController;
class RecordsPanelController;
class SettingsPanelController;

class MainMenuSceneController : public Platform::Component {
 public:
  // Scene object paths of the panels, found when the scene starts.
  static constexpr const char* kSettingsPanelPath = "/Canvas/SettingsPanel";
  static constexpr const char* kExitPanelPath = "/Canvas/ExitPanel";
  static constexpr const char* kLoadingPanelPath = "/Canvas/LoadingPanel";
  static constexpr const char* kHowToPlayPanelPath = "/Canvas/HowToPlayPanel";
  static constexpr const char* kRecordsPanelPath = "/Canvas/RecordsPanel";

  // --- Button handlers (bound in the scene data) -------------------------------------------
  // Store the game mode (flushed at once) and load the board scene.
  void SinglePlayerButton();
  void MultiPlayerButton();
  // The click, then the log-in scene: the way into the online mode.
  void PlayOnlineButton();
  // With `show`, close every open panel and show this one; otherwise hide this one.
  void ShowHowToPlayPanel(bool show);
  void ShowSettingsPanel(bool show);
  void ShowExitPanel(bool show);
  void ShowRecordsPanel(bool show);
  // A finished game of the records: the board scene opens it in its review (the game mode is
  // stored as for a new game).
  void ReviewGame(const Records::FinishedGame& game);

  // Writes the scene's texts in the language in force; the listener of
  // "LANGUANGE_CHANGED". Without a text catalogue nothing changes.
  void InitializeLanguageStrings();

  // Shows the banner the ad manager holds (or asks for one) and asks for a fresh interstitial.
  // Without an ad manager nothing happens.
  static void InitializeAds();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void StartGame(GameMode mode);
  // The click, then `panel` shown alone or hidden.
  void ShowOrHide(PanelController* panel, bool show);
  void HideAllPanels();
  // True when the back or the menu key was handled in this frame.
  bool HandleMenuButtonsEvents();
  void InitializeGUI();
  Platform::Sequence LoadLevel(Scenes level);

  Platform::Ref<SettingsPanelController> _settingsPanel;
  Platform::Ref<ExitPanelController> _exitPanel;
  Platform::Ref<HowToPlayPanelController> _howToPanel;
  Platform::Ref<LoadingPanelController> _loadingPanel;
  Platform::Ref<RecordsPanelController> _recordsPanel;
  bool _listening = false;
};

}  // namespace Corvanta::Tessellon
