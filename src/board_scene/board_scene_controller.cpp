// Set-up and lifecycle of the board scene controller.
#include "board_scene/board_scene_controller.h"

#include <string>

#include "ads/admob_manager.h"
#include "common/game_event.h"
#include "common/game_mode.h"
#include "computer/minimax.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "platform/event_bus.h"
#include "settings/settings_manager.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/exit_panel_controller.h"
#include "ui/game_over_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

using Platform::EventBus;
using Platform::Listener;

// Without a settings manager the game counts as not online, so no match listeners are added.
bool IsOnline() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr && settings->SelectedGameMode() == GameMode::Online;
}

// Fetches a panel the scene must have and hides it, so every panel starts closed. Parts that a
// scene may lack are looked up with Find in OnStart and tested for null instead.
template <class Panel>
Panel* PanelAt(Platform::Scene& scene, const char* path) {
  Platform::SceneObject& object = scene.Get(path);
  Panel& panel = object.Get<Panel>();
  object.SetActive(false);
  return &panel;
}

}  // namespace

// Defined here because the header only forward-declares the engine and the panel types that the
// members refer to; their full definitions are included in this source.
BoardSceneController::BoardSceneController() = default;
BoardSceneController::~BoardSceneController() = default;

// RedrawFromRecord and ShowRecordedPosition use these materials to recolour lines, so they must be
// in place before a saved game is replayed in OnStart.
void BoardSceneController::SetLineMaterials(Platform::MaterialPtr neutral,
                                            Platform::MaterialPtr player1,
                                            Platform::MaterialPtr player2) {
  _neutralLineMaterial = std::move(neutral);
  _player1LineMaterial = std::move(player1);
  _player2LineMaterial = std::move(player2);
}

void BoardSceneController::OnCreate() {
  // The controller follows a single drag, with one start dot and one drag line, so a second finger
  // must not interfere.
  App().GetInput().SetMultiTouchEnabled(false);

  EventBus& bus = EventBus::Instance();
  bus.AddListener(GameEvent::LANGUANGE_CHANGED,
                  Listener::Of(this, &BoardSceneController::InitializeLanguageStrings));
  bus.AddListener(GameEvent::BOARD_SIZE_CHANGED,
                  Listener::Of(this, &BoardSceneController::BoardSizeChanged));
  bus.AddListener(GameEvent::AI_TIME_CHANGED,
                  Listener::Of(this, &BoardSceneController::AiTimeChanged));
  _listening = true;
  // The mode is asked once, at creation; _listeningOnline remembers the answer for
  // RemoveListeners.
  if (IsOnline()) {
    bus.AddListener(GameEvent::MATCH_UPDATED,
                    Listener::Of(this, &BoardSceneController::OnMatchUpdated));
    bus.AddListener(GameEvent::GAME_OVER, Listener::Of(this, &BoardSceneController::OnGameOver));
    _listeningOnline = true;
  }

  InitializeAds();
}

void BoardSceneController::InitializeAds() {
  if (AdmobManager* ads = AdmobManager::Instance()) ads->ShowOrLoadBannerAndLoadInterstitial();
}

// The order matters: board and container first, then the texts and panels, then the translations
// that write into them, and last the coach, which may replay a saved game over all of it.
void BoardSceneController::OnStart() {
  _i18n = I18NManager::Instance();

  SettingsManager* settings = SettingsManager::Instance();
  // Returns before _board and _record exist, which is why methods such as SaveGame and UpdateCoach
  // test for them: they can still be called until the scene is gone.
  if (settings == nullptr) {
    App().LoadScene(static_cast<int>(Scenes::MainMenuScene));
    return;
  }

  _boardSize = settings->SelectedBoardSize();
  _board = std::make_unique<Model::Board>(_boardSize);

  const GameMode mode = settings->SelectedGameMode();
  if (mode == GameMode::SinglePlayer) {
    // The players are numbered 1 and 2, and player 1 makes the first move, so this draw also
    // decides who begins: the computer opens when it gets 1. A resumed game replaces the value in
    // StartCoach.
    _aiPlayer = App().Random().Range(1, 3);
    _minimax = std::make_shared<Minimax::Minimax>(
        _boardSize, _boardSize, settings->SelectedAiLevel(), settings->SelectedAiTime());
  }

  Platform::Scene& scene = App().CurrentScene();
  Platform::SceneObject& boards = scene.Get("/Boards");
  // The scene holds one container per board size, named by the size, such as Board5 for size 5.
  // StartCoach may switch to another one.
  _currentBoardContainer = &boards.Get("Board" + std::to_string(_boardSize));
  _currentBoardContainer->SetActive(true);

  auto text = [&scene](const char* path) {
    return &scene.Get(path).Get<Platform::InterfaceText>();
  };
  _player1Text = text("/CanvasFront/Scores/Player1ScorePanel/PlayerText");
  _player1ScoreText = text("/CanvasFront/Scores/Player1ScorePanel/PlayerScoreText");
  _player2Text = text("/CanvasFront/Scores/Player2ScorePanel/PlayerText");
  _player2ScoreText = text("/CanvasFront/Scores/Player2ScorePanel/PlayerScoreText");
  _turnInfoText = text("/CanvasFront/Scores/TurnInfoText");

  _settingsPanel = PanelAt<SettingsPanelController>(scene, "/CanvasFront/SettingsPanel");
  _exitPanel = PanelAt<ExitPanelController>(scene, "/CanvasFront/ExitPanel");
  _loadingPanel = PanelAt<LoadingPanelController>(scene, "/CanvasFront/LoadingPanel");
  _gameOverPanel = PanelAt<GameOverPanelController>(scene, "/CanvasFront/GameOverPanel");

  _reloadButton = &scene.Get("/CanvasFront/Scores/ReloadButton");
  _reloadButton->SetActive(mode != GameMode::Online);
  // From here on, the objects looked up with Find are optional; a scene without them leaves the
  // reference empty.
  _resultButton = scene.Find("/CanvasFront/ResultButton");
  if (_resultButton) _resultButton->SetActive(false);
  if (Platform::SceneObject* restart = scene.Find("/CanvasFront/RestartPanel")) {
    // The restart question uses the same controller class as the exit panel.
    _restartPanel = restart->Find<ExitPanelController>();
    restart->SetActive(false);
  }
  _startNotice = scene.Find("/CanvasFront/StartNotice");
  if (_startNotice) _startNotice->SetActive(false);
  _refusedMark = scene.Find("/RefusedMark");
  if (_refusedMark) _refusedMark->SetActive(false);

  // Needs _i18n and the score texts set above, and must come before StartCoach, so that the scores
  // of a resumed game are written over the starting ones.
  InitializeLanguageStrings();
  StartCoach();
  // Started after StartCoach, because a resumed game may have changed which side the computer
  // plays.
  if (mode == GameMode::SinglePlayer) StartSequence(ShowStartNotice());
}

// Saving comes first and also catches the lines of an unfinished turn, which RecordLine has not
// written yet. StopCoach then ends a hint that is still being computed.
void BoardSceneController::OnDestroy() {
  SaveGame();
  StopCoach();
  RemoveListeners();
  // Leaving or restarting the board gives up the computer's turn: its search ends now rather
  // than at its own time limit, so that searches never pile up.
  if (_minimax && _search.IsRunning()) _minimax->AbandonSearch(_search);
}

void BoardSceneController::RemoveListeners() {
  // Exactly the listeners added at creation: a mode changed meanwhile must neither leave one
  // behind (it would call a destroyed controller) nor remove one never added.
  EventBus& bus = EventBus::Instance();
  // Each flag is cleared after its removal, so a second call does nothing. A listener added in
  // OnCreate needs its counterpart here, with the same event, object and method.
  if (_listening) {
    bus.RemoveListener(GameEvent::LANGUANGE_CHANGED,
                       Listener::Of(this, &BoardSceneController::InitializeLanguageStrings));
    bus.RemoveListener(GameEvent::BOARD_SIZE_CHANGED,
                       Listener::Of(this, &BoardSceneController::BoardSizeChanged));
    bus.RemoveListener(GameEvent::AI_TIME_CHANGED,
                       Listener::Of(this, &BoardSceneController::AiTimeChanged));
    _listening = false;
  }
  if (_listeningOnline) {
    bus.RemoveListener(GameEvent::MATCH_UPDATED,
                       Listener::Of(this, &BoardSceneController::OnMatchUpdated));
    bus.RemoveListener(GameEvent::GAME_OVER, Listener::Of(this, &BoardSceneController::OnGameOver));
    _listeningOnline = false;
  }
}

void BoardSceneController::InitializeLanguageStrings() {
  // The language listener is added in OnCreate, but _i18n is set in OnStart; an event between the
  // two ends here, before any text or board is touched.
  if (!_i18n) return;
  _i18n->TranslateTextElement("/CanvasFront/HeaderPanel/HeaderText", "GameTitle");
  TranslateCoach();
  // After the end the panel shows the result, and the ordinary refresh would write a turn line
  // over it.
  if (_isGameOver)
    RefreshFinalTexts();
  else
    UpdateScoresPanel(false);
  UpdatePlayerNames();
  TranslateEndOfGameControls();
  TranslateTurnNotices();
  UpdateCards();
}

}  // namespace Corvanta::Tessellon
