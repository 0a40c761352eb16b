/*
 * Drives the main menu from its buttons and from the back and menu keys, which are read every
 * frame. Panels are found and closed in OnStart, and from then on showing one first hides the
 * others. Starting a game, reviewing one or going online ends in LoadLevel, a sequence that shows
 * the loading panel briefly before changing scene; whatever the next scene needs is stored before
 * that sequence starts. The texts are written at the start and again on each language event.
 */
#include "main_menu/main_menu_scene_controller.h"

#include <utility>

#include "ads/admob_manager.h"
#include "audio/sound_effect.h"
#include "common/game_event.h"
#include "i18n/i18n_manager.h"
#include "main_menu/records_panel_controller.h"
#include "platform/application.h"
#include "platform/event_bus.h"
#include "platform/listener.h"
#include "platform/scene_object.h"
#include "records/review_request.h"
#include "settings/settings_manager.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/exit_panel_controller.h"
#include "ui/how_to_play_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

// Pairs the scene path of a text object with the catalogue key of its words; a new fixed text of
// the menu needs only a new row in the table below.
struct SceneText {
  const char* path;
  const char* key;
};

constexpr SceneText kSceneTexts[] = {
    {"/Canvas/HeaderPanel/HeaderText", "GameTitle"},
    {"/Canvas/SinglePlayerButton/Text", "SinglePlayerButtonText"},
    {"/Canvas/MultiPlayerButton/Text", "MultiPlayerButtonText"},
    {"/Canvas/PlayOnlineButton/Text", "PlayOnlineButtonText"},
    {"/Canvas/HowToPlayButton/Text", "HowToPlayButtonText"},
    {"/Canvas/RecordsButton/Text", "RecordsButtonText"},
};

// Seconds the loading panel shows before the next scene is loaded.
constexpr float kLoadingSeconds = 0.3f;

// The panel at `path`, closed: scenes start with every panel closed.
template <class Panel>
Panel* ClosedPanelAt(Platform::Scene& scene, const char* path) {
  // Get returns references, so the object and its panel component have to exist in the scene;
  // there is no null path here as there is with Find.
  Platform::SceneObject& object = scene.Get(path);
  Panel& panel = object.Get<Panel>();
  object.SetActive(false);
  return &panel;
}

void HideIfOpen(PanelController* panel) {
  if (IsOpen(panel)) panel->HidePanel();
}

}  // namespace

void MainMenuSceneController::OnCreate() {
  App().GetInput().SetMultiTouchEnabled(false);
  Platform::EventBus::Instance().AddListener(
      GameEvent::LANGUANGE_CHANGED,
      Platform::Listener::Of(this, &MainMenuSceneController::InitializeLanguageStrings));
  // Remembers the registration, so that OnDestroy removes the listener only if it was added, and
  // only once.
  _listening = true;
  InitializeAds();
}

void MainMenuSceneController::OnStart() {
  InitializeGUI();
  InitializeLanguageStrings();
}

void MainMenuSceneController::OnFrame() {
  HandleMenuButtonsEvents();
}

// The listener is built again from the same object and method as in OnCreate; the two must stay
// alike for the bus to match them.
void MainMenuSceneController::OnDestroy() {
  if (!_listening) return;
  Platform::EventBus::Instance().RemoveListener(
      GameEvent::LANGUANGE_CHANGED,
      Platform::Listener::Of(this, &MainMenuSceneController::InitializeLanguageStrings));
  _listening = false;
}

// Until this has run the panel references are empty, which is why ShowOrHide and LoadLevel test
// for null.
void MainMenuSceneController::InitializeGUI() {
  Platform::Scene& scene = App().CurrentScene();
  _settingsPanel = ClosedPanelAt<SettingsPanelController>(scene, kSettingsPanelPath);
  _exitPanel = ClosedPanelAt<ExitPanelController>(scene, kExitPanelPath);
  _loadingPanel = ClosedPanelAt<LoadingPanelController>(scene, kLoadingPanelPath);
  _howToPanel = ClosedPanelAt<HowToPlayPanelController>(scene, kHowToPlayPanelPath);
  _recordsPanel = ClosedPanelAt<RecordsPanelController>(scene, kRecordsPanelPath);
  // The records panel needs the menu to open a game: its OpenGame ends in ReviewGame.
  _recordsPanel->SetMenu(this);
}

void MainMenuSceneController::InitializeLanguageStrings() {
  I18NManager* i18n = I18NManager::Instance();
  if (i18n == nullptr) return;
  for (const SceneText& text : kSceneTexts) i18n->TranslateTextElement(text.path, text.key);
}

void MainMenuSceneController::InitializeAds() {
  if (AdmobManager* ads = AdmobManager::Instance()) ads->ShowOrLoadBannerAndLoadInterstitial();
}

void MainMenuSceneController::SinglePlayerButton() {
  StartGame(GameMode::SinglePlayer);
}

void MainMenuSceneController::MultiPlayerButton() {
  StartGame(GameMode::Multiplayer);
}

void MainMenuSceneController::PlayOnlineButton() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  StartSequence(LoadLevel(Scenes::LoginScene));
}

// The mode is stored before the sequence starts, so it is in place when the board scene loads.
void MainMenuSceneController::StartGame(GameMode mode) {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (SettingsManager* settings = SettingsManager::Instance()) settings->SetSelectedGameMode(mode);
  StartSequence(LoadLevel(Scenes::BoardScene));
}

void MainMenuSceneController::ShowHowToPlayPanel(bool show) {
  ShowOrHide(_howToPanel.Get(), show);
}

void MainMenuSceneController::ShowSettingsPanel(bool show) {
  ShowOrHide(_settingsPanel.Get(), show);
}

void MainMenuSceneController::ShowExitPanel(bool show) {
  ShowOrHide(_exitPanel.Get(), show);
}

void MainMenuSceneController::ShowRecordsPanel(bool show) {
  ShowOrHide(_recordsPanel.Get(), show);
}

// The request is made first for the same reason: StartGame already sets the scene change going.
void MainMenuSceneController::ReviewGame(const Records::FinishedGame& game) {
  Records::RequestReview(game);
  StartGame(game.mode);
}

// The click sounds even when there is no panel yet. On showing, the others are hidden before
// ShowPanel; the other way round, HideAllPanels would hide the panel just shown.
void MainMenuSceneController::ShowOrHide(PanelController* panel, bool show) {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (panel == nullptr) return;  // before the scene has started
  if (show) {
    HideAllPanels();
    panel->ShowPanel();
  } else {
    panel->HidePanel();
  }
}

void MainMenuSceneController::HideAllPanels() {
  HideIfOpen(_howToPanel.Get());
  HideIfOpen(_exitPanel.Get());
  HideIfOpen(_settingsPanel.Get());
  HideIfOpen(_recordsPanel.Get());
  HideIfOpen(_loadingPanel.Get());
}

// The back key is looked at first, so when both keys go down in one frame only back is handled.
// Back closes the open panel it finds, in the order tested here; with none of these open it shows
// the exit panel, and a second press then quits.
bool MainMenuSceneController::HandleMenuButtonsEvents() {
  const Platform::Input& input = App().GetInput();
  if (input.BackKeyWentDown()) {
    if (IsOpen(_exitPanel.Get())) {
      App().Quit();
    } else if (IsOpen(_settingsPanel.Get())) {
      // An open picker list closes first, alone.
      if (!_settingsPanel->CloseOpenList()) ShowSettingsPanel(false);
    } else if (IsOpen(_howToPanel.Get())) {
      ShowHowToPlayPanel(false);
    } else if (IsOpen(_recordsPanel.Get())) {
      ShowRecordsPanel(false);
    } else {
      ShowExitPanel(true);
    }
    return true;
  }
  // The menu key toggles the settings panel, and opening it closes whatever else is open.
  if (input.MenuKeyWentDown()) {
    if (IsOpen(_settingsPanel.Get())) {
      ShowSettingsPanel(false);
    } else {
      HideAllPanels();
      ShowSettingsPanel(true);
    }
    return true;
  }
  return false;
}

// Runs as a coroutine: the panel appears at once, the scene loads 0.3 seconds later. HideAllPanels
// has to come before ShowPanel because it also hides the loading panel. The enumerators of Scenes
// serve directly as scene numbers, so their values must match the scene order LoadScene uses.
Platform::Sequence MainMenuSceneController::LoadLevel(Scenes level) {
  HideAllPanels();
  if (_loadingPanel) _loadingPanel->ShowPanel();
  co_await Platform::WaitSeconds(kLoadingSeconds);
  App().LoadScene(static_cast<int>(level));
  co_await Platform::WaitFrame();
}

}  // namespace Corvanta::Tessellon
