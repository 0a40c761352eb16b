// Set-up and lifecycle of the board scene controller.
#include "board_scene/board_scene_controller.h"

#include <string>
#include <utility>

#include "ads/admob_manager.h"
#include "board_scene/board_scene_settings.h"
#include "board_scene/review_controller.h"
#include "common/game_event.h"
#include "common/game_mode.h"
#include "computer/minimax.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "platform/event_bus.h"

namespace Corvanta::Tessellon {

namespace {

using Platform::EventBus;
using Platform::Listener;

}  // namespace

// Wires the parts of the scene together and runs one game from creation to teardown. The
// constructor only hands the parts references to each other and callbacks into this controller.
// OnCreate then registers the listeners, OnStart builds the board from the stored settings or goes
// back to the main menu, and OnDestroy undoes both. Events may arrive between OnCreate and
// OnStart, so their handlers have to cope with a game not yet set up.
BoardSceneController::BoardSceneController()
    : _play(*this, _references, [this] { _presenter.UpdateScoresPanel(true); }),
      _presenter(_references, _play),
      _panels(_references),
      _input(*this, _play, _presenter, [this](int32_t a, int32_t b) { ApplyMove(a, b); }),
      _coach(*this, _references, {_play, _presenter, _panels, _input, _computer},
             [this](Platform::Sequence sequence) { StartSequence(std::move(sequence)); }),
      _online(_play, _presenter, _references,
              [this] { StartSequence(LoadLevel(Scenes::BoardScene)); }) {}

// Teardown that needs the parts alive belongs in OnDestroy; here the members simply go in reverse
// order of declaration, _online first among the parts.
BoardSceneController::~BoardSceneController() = default;

void BoardSceneController::SetLineMaterials(Platform::MaterialPtr neutral,
                                            Platform::MaterialPtr player1,
                                            Platform::MaterialPtr player2) {
  // The braces fill by position: neutral, player 1, player 2. A swapped pair would still compile
  // and give the players each other's colour.
  _play.SetMaterials({std::move(neutral), std::move(player1), std::move(player2)});
}

// Fills the member already handed to the parts in the constructor, so it has to run before OnStart
// reads it.
void BoardSceneController::Bind(const BoardSceneReferences& references) {
  _references = references;
}

void BoardSceneController::OnCreate() {
  App().GetInput().SetMultiTouchEnabled(false);
  _online.SetInbox(Online::Inbox(_executeOnMainThread));

  EventBus& bus = EventBus::Instance();
  bus.AddListener(GameEvent::LANGUANGE_CHANGED,
                  Listener::Of(this, &BoardSceneController::InitializeLanguageStrings));
  bus.AddListener(GameEvent::BOARD_SIZE_CHANGED,
                  Listener::Of(this, &BoardSceneController::BoardSizeChanged));
  bus.AddListener(GameEvent::AI_TIME_CHANGED,
                  Listener::Of(this, &BoardSceneController::AiTimeChanged));
  bus.AddListener(GameEvent::kLookChanged, Listener::Of(this, &BoardSceneController::LookChanged));
  _listening = true;
  // The mode is read here once and remembered in _listeningOnline, which alone decides the removal
  // later.
  if (BoardSceneSettings::IsOnline()) {
    bus.AddListener(GameEvent::MATCH_UPDATED,
                    Listener::Of(this, &BoardSceneController::OnMatchUpdated));
    bus.AddListener(GameEvent::GAME_OVER, Listener::Of(this, &BoardSceneController::OnGameOver));
    _listeningOnline = true;
  }

  InitializeAds();
}

// Redraws both the marks on the board and the score cards, so the two agree on the new look.
void BoardSceneController::LookChanged() {
  _play.ShowBoxMarks();
  _presenter.UpdateCards();
}

void BoardSceneController::InitializeAds() {
  if (AdmobManager* ads = AdmobManager::Instance()) ads->ShowOrLoadBannerAndLoadInterstitial();
}

void BoardSceneController::OnStart() {
  // Comes before InitializeLanguageStrings below, which returns at once while _i18n is unset.
  _i18n = I18NManager::Instance();
  _presenter.SetCatalogue(_i18n.Get());

  if (!BoardSceneSettings::Available()) {
    App().LoadScene(static_cast<int>(Scenes::MainMenuScene));
    return;
  }

  const GameMode mode = BoardSceneSettings::Mode();
  // An online match is played on its own board size; without one there is nothing to play.
  const int32_t size =
      mode == GameMode::Online ? BoardOnline::MatchBoardSize() : BoardSceneSettings::BoardSize();
  if (size == 0) {
    App().LoadScene(static_cast<int>(Scenes::MainMenuScene));
    return;
  }
  _play.Begin(size);
  if (mode == GameMode::SinglePlayer) {
    _play.SetAiPlayer(App().Random().Range(1, 3));
    // The engine gets the same size as the board just begun; with a size of 5, both work on 5.
    _computer.NewGame(size, BoardSceneSettings::AiLevel(), BoardSceneSettings::AiTime());
  }

  _panels.CloseAtStart();
  if (_references.reloadButton) _references.reloadButton->SetActive(mode != GameMode::Online);
  for (const Platform::Ref<Platform::SceneObject>* hidden :
       {&_references.resultButton, &_references.startNotice, &_references.refusedMark})
    if (*hidden) (*hidden)->SetActive(false);

  InitializeLanguageStrings();
  _coach.Start();
  if (_coach.IsPastGame()) {
    // A finished game of the records: straight to its review, counted nowhere again.
    _records.SetPastGame();
    GameOver();
    _coach.GameOver();
    return;
  }
  if (mode == GameMode::Online) _online.Begin();
  // Who begins is news only at the start: a game continued with lines drawn goes on silently.
  const Model::GameRecord* record = _coach.Record();
  // A continued game with 3 lines has a record that is not empty, so no notice appears.
  if (mode == GameMode::SinglePlayer && record != nullptr && record->Empty())
    StartSequence(_presenter.ShowStartNotice());
}

void BoardSceneController::OnDestroy() {
  // The inbox was made from this controller's queue, a member that dies with it, so it is replaced
  // first.
  _online.SetInbox({});
  // Saving comes before Stop, and runs on a restart as well as on a return to the menu.
  _coach.SaveGame();
  _coach.Stop();
  RemoveListeners();
  // Leaving or restarting the board gives up the computer's turn: its search ends now rather
  // than at its own time limit, so that searches never pile up.
  _computer.Abandon();
  if (_references.review) _references.review->Unbind();
}

void BoardSceneController::RemoveListeners() {
  // Exactly the listeners added at creation: a mode changed meanwhile must neither leave one
  // behind (it would call a destroyed controller) nor remove one never added.
  EventBus& bus = EventBus::Instance();
  if (_listening) {
    // The same object and method as in OnCreate identify the listener, so the two lists must
    // change together.
    bus.RemoveListener(GameEvent::LANGUANGE_CHANGED,
                       Listener::Of(this, &BoardSceneController::InitializeLanguageStrings));
    bus.RemoveListener(GameEvent::BOARD_SIZE_CHANGED,
                       Listener::Of(this, &BoardSceneController::BoardSizeChanged));
    bus.RemoveListener(GameEvent::AI_TIME_CHANGED,
                       Listener::Of(this, &BoardSceneController::AiTimeChanged));
    bus.RemoveListener(GameEvent::kLookChanged,
                       Listener::Of(this, &BoardSceneController::LookChanged));
    // Clearing the flag makes a second call do nothing.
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
  if (!_i18n) return;
  _presenter.TranslateHeader();
  _coach.Translate();
  // After the end the final texts are refreshed instead, since the score panel would bring back
  // the turn line.
  if (_play.IsGameOver())
    _presenter.RefreshFinalTexts();
  else
    UpdateScoresPanel(false);
  UpdatePlayerNames();
  // Runs after the general names and scores, so the match's own names and turn line are what stays
  // on screen.
  if (BoardSceneSettings::IsOnline()) {
    _online.ShowNames();
    _online.ShowTurnLine();
  }
  if (_references.resignButtonText)
    _references.resignButtonText->SetText(_i18n->GetText("OnlineResignButton"));
  TranslateEndOfGameControls();
  _presenter.TranslateTurnNotices();
  _presenter.UpdateCards();
}

}  // namespace Corvanta::Tessellon
