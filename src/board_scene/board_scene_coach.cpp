// The coach in the board scene: the game record, hint, undo, the redrawing of any recorded
// position (for undo, the review and resume) and the saved game.
#include <algorithm>
#include <string>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "board_scene/review_controller.h"
#include "common/game_mode.h"
#include "computer/coach.h"
#include "computer/minimax.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/debug_log.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "saved_game/saved_game.h"
#include "settings/settings_manager.h"
#include "ui/game_over_panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

constexpr float kHintSeconds = 2.5f;    // how long a hint stays on the board
constexpr float kNoticeSeconds = 6.0f;  // how long a coach notice stays
constexpr Platform::Color kCoachLineColor{0.1f, 0.75f, 0.35f, 0.85f};
constexpr Platform::Color kEnabledButton{0.22f, 0.45f, 0.85f, 1};
// The scenes' look of a control that cannot be pressed now: light grey with a grey caption.
constexpr Platform::Color kDisabledButton{0.87f, 0.88f, 0.9f, 1};
constexpr Platform::Color kDisabledCaption{0.36f, 0.38f, 0.42f, 1};
constexpr Platform::Color kCaption{1, 1, 1, 1};

// Read once, in StartCoach, and kept in _coachMode. The rest of the coach uses that copy, so a
// setting changed during the game does not change the rules of this board.
GameMode StoredMode() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedGameMode() : GameMode::SinglePlayer;
}

// The AI time setting in milliseconds, kept to the times the settings offer.
int32_t HintMilliseconds() {
  SettingsManager* settings = SettingsManager::Instance();
  const int32_t seconds = settings != nullptr ? settings->SelectedAiTime() : 1;
  // A stored 0 gives 1000 and a stored 30 gives 10000. Without settings the hint gets one second.
  return std::clamp(seconds, 1, 10) * 1000;
}

// The button, its image and its caption are each optional: whatever the object lacks is skipped.
void SetButtonEnabled(Platform::SceneObject* button, bool enabled) {
  if (button == nullptr) return;
  if (auto* control = button->Find<Platform::Button>()) control->SetInteractable(enabled);
  if (auto* image = button->Find<Platform::Image>())
    image->SetColor(enabled ? kEnabledButton : kDisabledButton);
  if (Platform::SceneObject* caption = button->Find("Text"))
    if (auto* text = caption->Find<Platform::InterfaceText>())
      text->SetColor(enabled ? kCaption : kDisabledCaption);
}

// Looked up anew on each call, so no pointer to the review outlives its scene. Callers must expect
// null in a scene without the bar.
ReviewController* FindReview(const Platform::Application& app) {
  Platform::SceneObject* bar = app.CurrentScene().Find("/CanvasFront/ReviewBar");
  return bar != nullptr ? bar->Find<ReviewController>() : nullptr;
}

}  // namespace

// The order counts: a resumed game may change the board size and its container, the untouched
// squares of that container are then remembered, and only after that is the record drawn over
// them.
void BoardSceneController::StartCoach() {
  _record = std::make_unique<Model::GameRecord>(_boardSize);
  _coachMode = StoredMode();
  _coachLineMaterial = Platform::MakeMaterial("CoachLine", kCoachLineColor);
  Platform::Scene& scene = App().CurrentScene();
  _undoButton = scene.Find("/CanvasFront/Coach/UndoButton");
  _hintButton = scene.Find("/CanvasFront/Coach/HintButton");
  const GameMode mode = _coachMode;
  if (Platform::SceneObject* bar = scene.Find("/CanvasFront/Coach"))
    bar->SetActive(mode != GameMode::Online);
  if (_hintButton) _hintButton->SetActive(mode == GameMode::SinglePlayer);

  std::string warning;
  if (SavedGames::TakeResumeRequest()) {
    const auto file = SavedGames::FileFor(App().Prefs());
    SavedGames::LoadResult saved =
        file ? SavedGames::Load(*file) : SavedGames::LoadResult{std::nullopt, ""};
    // Dropping the game here makes the block below skip it, so the board starts empty, and the
    // warning leads to the notice at the end.
    if (saved.game && saved.game->mode != mode) {
      saved.warning = "saved game not continued: it was saved in another game mode";
      saved.game.reset();
    }
    warning = saved.warning;
    if (saved.game) {
      const int32_t size = saved.game->record.BoardSize();
      // The saved size wins over the one the scene began with. For a save of size 5 the current
      // container is hidden and "/Boards/Board5" takes its place, since points and squares are
      // later looked up by name in the container.
      if (size != _boardSize) {
        Platform::SceneObject& boards = scene.Get("/Boards");
        _currentBoardContainer->SetActive(false);
        _boardSize = size;
        _currentBoardContainer = &boards.Get("Board" + std::to_string(_boardSize));
        _currentBoardContainer->SetActive(true);
      }
      if (mode == GameMode::SinglePlayer) _aiPlayer = saved.game->aiPlayer;
      _hintsUsed = saved.game->hintsUsed;
      *_record = saved.game->record;
    }
  }

  // RedrawFromRecord puts the squares back to these looks before it replays the lines. They must
  // be read before RestoreFromRecord runs, or the marks of a resumed game would count as the empty
  // board.
  _squareLooks.clear();
  Platform::SceneObject& squares = _currentBoardContainer->Get("Squares");
  // With n points a side there are (n - 1) * (n - 1) squares, so 4 points give 9. The names count
  // from 1, the list from 0: Square1 is _squareLooks[0].
  for (int32_t i = 1; i <= (_boardSize - 1) * (_boardSize - 1); ++i) {
    Platform::SceneObject& square = squares.Get("Square" + std::to_string(i));
    SquareLook look;
    look.background = square.Get("Background").Get<Platform::Sprite>().GetColor();
    look.textShown = square.Get("Text").ActiveSelf();
    look.shown = square.ActiveSelf();
    _squareLooks.push_back(look);
  }

  if (!_record->Empty()) {
    RestoreFromRecord();
    UpdatePlayerNames();
  }
  // The log gets the exact reason and the player a general notice in their language.
  if (!warning.empty()) {
    App().Log().Warning(warning);
    ShowCoachNotice(_i18n ? _i18n->GetText("CoachSaveSetAside") : std::string());
  }
  UpdateCoachButtons();
}

void BoardSceneController::TranslateCoach() {
  if (!_i18n) return;
  Platform::Scene& scene = App().CurrentScene();
  const std::pair<const char*, const char*> texts[] = {
      {"/CanvasFront/Coach/UndoButton/Text", "CoachUndoButton"},
      {"/CanvasFront/Coach/HintButton/Text", "CoachHintButton"},
      {"/CanvasFront/GameOverPanel/ReviewButton/Text", "CoachReviewButton"},
  };
  // Paths the scene does not have are left out, so a scene without one of these buttons still gets
  // the others translated.
  for (const auto& [path, key] : texts)
    if (scene.Find(path) != nullptr) _i18n->TranslateTextElement(path, key);
}

// Dropping the analyst also drops its result, so UpdateCoach cannot show a hint for a position
// that has been taken back. Calling it with no hint running does nothing.
void BoardSceneController::StopCoach() {
  if (_hintAnalyst) _hintAnalyst->Stop();
  _hintAnalyst.reset();
}

void BoardSceneController::UpdateCoach() {
  if (!_record) return;
  if (_hintAnalyst && !_hintAnalyst->IsRunning()) {
    const auto results = _hintAnalyst->Results();
    _hintAnalyst.reset();
    // A hint is good only for the position it was asked for. If it was asked at 12 lines and the
    // record now holds 13, the result is discarded.
    if (!results.empty() && results[0] && _record->Lines().size() == _hintLineCount &&
        !_isGameOver) {
      if (const auto best = Minimax::BestLine(*results[0])) {
        // The best line is matched by s, t and direction to a segment of the board, because
        // ShowCoachLine needs the start and end points. A segment that starts and ends at the same
        // point is passed over.
        for (const Model::Segment& segment : _board->Segments()) {
          if (segment.S() == best->s && segment.T() == best->t &&
              segment.Direction() == best->direction &&
              segment.StartPoint() != segment.EndPoint()) {
            ShowCoachLine(segment);
            _hintSecondsLeft = kHintSeconds;
            break;
          }
        }
      }
    }
  }
  if (_hintSecondsLeft > 0) {
    _hintSecondsLeft -= App().DeltaTime();
    // A line drawn or taken back ends the hint before its time, as the advice no longer fits.
    // Setting the time to zero keeps this block from running again until the next hint.
    if (_hintSecondsLeft <= 0 || _record->Lines().size() != _hintLineCount) {
      _hintSecondsLeft = 0;
      ShowCoachLine(std::nullopt);
    }
  }
  UpdateCoachButtons();
}

bool BoardSceneController::IsReviewOpen() const {
  const ReviewController* review = FindReview(App());
  return review != nullptr && review->IsOpen();
}

void BoardSceneController::UpdateCoachButtons() {
  SetButtonEnabled(_undoButton.Get(), CanUndo());
  SetButtonEnabled(_hintButton.Get(), CanHint());
  // The review has the strip under the board to itself; a finished game has no hint.
  if (Platform::SceneObject* bar = App().CurrentScene().Find("/CanvasFront/Coach");
      bar != nullptr && _coachMode != GameMode::Online) {
    const bool show = !IsReviewOpen();
    if (bar->ActiveSelf() != show) bar->SetActive(show);
  }
  // The two are equal just when the button is wrong: shown after the end, or hidden during play.
  // So SetActive is called on a change and not each frame.
  if (_hintButton && _coachMode == GameMode::SinglePlayer &&
      _hintButton->ActiveSelf() == _isGameOver)
    _hintButton->SetActive(!_isGameOver);
}

// Must be called after the line has been scored, as the boxes are the growth of both scores
// together. With scoreBefore 5 and scores now 4 and 2, boxes is 1: the same player moves again and
// nothing is saved yet.
void BoardSceneController::RecordLine(const Model::Segment& segment, int32_t player,
                                      int32_t scoreBefore) {
  if (!_record || !_board) return;
  const int32_t boxes = _board->Player1Score() + _board->Player2Score() - scoreBefore;
  _record->Append(player, segment, boxes, _board->Player1Score(), _board->Player2Score());
  if (boxes == 0) SaveGame();  // a turn has ended
}

bool BoardSceneController::CanUndo() const {
  if (!_record || _record->Empty() || _isAIPlaying) return false;
  const GameMode mode = _coachMode;
  if (mode == GameMode::Online) return false;
  const auto turns = _record->Turns();
  if (mode == GameMode::Multiplayer) return true;
  // Against the computer there must be a turn of the human to go back to. If the computer began
  // and the human has not moved, undo stays off.
  return std::any_of(turns.begin(), turns.end(),
                     [this](const Model::RecordedTurn& turn) { return turn.player != _aiPlayer; });
}

void BoardSceneController::Undo() {
  if (!CanUndo()) return;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  const auto turns = _record->Turns();
  // Index of the last turn's first line, which is also the number of lines to keep. Between two
  // players just this turn goes.
  size_t keep = turns.back().first;
  if (_coachMode == GameMode::SinglePlayer) {
    for (auto turn = turns.rbegin(); turn != turns.rend(); ++turn)
      if (turn->player != _aiPlayer) {
        keep = turn->first;
        break;
      }
  }
  // The hint is stopped while its position still exists, and the record is cut before the board is
  // redrawn from it. SaveGame comes last because it writes nothing while _isGameOver is set, which
  // RestoreFromRecord clears.
  StopCoach();
  _record->Truncate(keep);
  RestoreFromRecord();
  SaveGame();
}

bool BoardSceneController::CanHint() const {
  return _record && _board && _coachMode == GameMode::SinglePlayer && !_isGameOver &&
         !_isAIPlaying && _currentPlayer != _aiPlayer && !_hintAnalyst &&
         !_board->Squares().empty();
}

// The analyst exists from Hint until UpdateCoach collects its results or StopCoach drops it, so
// its presence also keeps CanHint from allowing a second one.
bool BoardSceneController::IsHintThinking() const {
  return _hintAnalyst != nullptr;
}

void BoardSceneController::Hint() {
  if (!CanHint()) return;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  // Counted when asked for, so a hint whose result is later discarded still counts. The number
  // goes into the saved game and the final panel.
  ++_hintsUsed;
  _hintLineCount = _record->Lines().size();
  _hintAnalyst = Minimax::Analyst::Start(*_record, {_hintLineCount}, HintMilliseconds());
  UpdateCoachButtons();
}

// The former line is removed first, so at most one is on the board. A hint and the review share
// this line, and the later call replaces the earlier one's.
void BoardSceneController::ShowCoachLine(std::optional<Model::Segment> segment) {
  if (_coachLine) _coachLine->Destroy();
  _coachLine = nullptr;
  if (!segment || !_currentBoardContainer) return;
  const Platform::Vector3 start =
      _currentBoardContainer->Get("PointsGrid/Point" + std::to_string(segment->StartPoint()))
          .Position();
  const Platform::Vector3 end =
      _currentBoardContainer->Get("PointsGrid/Point" + std::to_string(segment->EndPoint()))
          .Position();
  Platform::SceneObject& line = App().CurrentScene().CreateObject("CoachLine");
  line.SetPosition(start);
  auto& strip = line.Add<Platform::LineStrip>();
  strip.SetMaterial(_coachLineMaterial);
  strip.SetStartWidth(0.16f);
  strip.SetEndWidth(0.16f);
  strip.SetSortingOrder(2);
  strip.SetPositionCount(2);
  strip.SetPosition(0, {start.x, start.y, 0});
  strip.SetPosition(1, {end.x, end.y, 0});
  _coachLine = &line;
}

// Replays the first lineCount lines onto a new board model over cleared squares, leaving the
// record as it is. Afterwards _currentPlayer is whoever drew the last line replayed, so the caller
// has to set the turn: RestoreFromRecord works it out, ShowRecordedPosition puts the old one back.
void BoardSceneController::RedrawFromRecord(size_t lineCount, size_t highlightFrom) {
  Platform::Scene& scene = App().CurrentScene();
  // Collected first, so that no object is destroyed while the scene's roots are being walked. The
  // coach's line has another name and is removed separately below.
  std::vector<Platform::SceneObject*> old;
  for (const auto& root : scene.Roots())
    if (root->Name() == "Line" && !root->IsDestroyed()) old.push_back(root.get());
  for (Platform::SceneObject* line : old) line->Destroy();
  _lastMovementRenderer = nullptr;
  ShowCoachLine(std::nullopt);

  Platform::SceneObject& squares = _currentBoardContainer->Get("Squares");
  for (size_t i = 0; i < _squareLooks.size(); ++i) {
    Platform::SceneObject& square = squares.Get("Square" + std::to_string(i + 1));
    square.Get("Background").Get<Platform::Sprite>().SetColor(_squareLooks[i].background);
    square.Get("Text").SetActive(_squareLooks[i].textShown);
    square.SetActive(_squareLooks[i].shown);
  }

  _board = std::make_unique<Model::Board>(_boardSize);
  // Asking for 20 lines of a record of 12 replays 12, so the loop never reads past the end.
  lineCount = std::min(lineCount, _record->Lines().size());
  std::vector<Platform::LineStrip*> strips;
  for (size_t i = 0; i < lineCount; ++i) {
    const Model::RecordedLine& line = _record->Lines()[i];
    const Model::Segment& segment = line.segment;
    const Platform::Vector3 start =
        _currentBoardContainer->Get("PointsGrid/Point" + std::to_string(segment.StartPoint()))
            .Position();
    const Platform::Vector3 end =
        _currentBoardContainer->Get("PointsGrid/Point" + std::to_string(segment.EndPoint()))
            .Position();
    DrawLine(start, end, line.player == 1 ? kPlayer1LineColor : kPlayer2LineColor);
    strips.push_back(_lastMovementRenderer.Get());
    _board->TruthTable().MakeFalse(segment.StartPoint(), segment.EndPoint());
    // Set before ScoreSegment so that the boxes this line closes go to the player who drew it.
    _currentPlayer = line.player;
    ScoreSegment(segment);
  }
  for (size_t i = 0; i + 1 < strips.size(); ++i)
    if (strips[i] != nullptr && i >= highlightFrom)
      strips[i]->SetMaterial(_record->Lines()[i].player == 1 ? _player1LineMaterial
                                                             : _player2LineMaterial);
}

void BoardSceneController::RestoreFromRecord() {
  RedrawFromRecord(_record->Lines().size(), _record->Lines().size());
  bool again = false;
  if (_record->Empty()) {
    _currentPlayer = 1;
  } else {
    const Model::RecordedLine& last = _record->Lines().back();
    // A line that closed a box gives its player another move, unless no squares are left. If
    // player 2 drew last, 1 box leaves player 2 on turn and 0 boxes hand it to player 1. An empty
    // record starts with player 1.
    again = last.boxes > 0 && !_board->Squares().empty();
    _currentPlayer = again ? last.player : (last.player == 1 ? 2 : 1);
  }
  _isDragging = false;
  if (_isGameOver) {
    _isGameOver = false;
    HideAllPanels();
  }
  // The review's analysis belongs to the record as it was at the end, which no longer holds after
  // an undo.
  if (ReviewController* review = FindReview(App())) review->Forget();
  SettingsManager* settings = SettingsManager::Instance();
  // The engine is built again from the record, since the old one has followed lines that may be
  // gone.
  if (_coachMode == GameMode::SinglePlayer && settings != nullptr)
    _minimax = Minimax::EngineAt(*_record, _record->Lines().size(), settings->SelectedAiLevel(),
                                 settings->SelectedAiTime());
  // Comes after _currentPlayer is settled, because the turn line and highlight are written from
  // it.
  UpdateScoresPanel(again);
}

// Shows a past position without moving the game: turn and turn line are kept and put back around
// the redraw. _board does become the position shown, so until the whole record is redrawn its
// scores and squares are those of that moment.
void BoardSceneController::ShowRecordedPosition(size_t lineCount, size_t highlightFrom) {
  if (!_record || !_board) return;
  const int32_t player = _currentPlayer;
  const std::string turnLine = _turnInfoText ? _turnInfoText->Text() : std::string();
  RedrawFromRecord(lineCount, highlightFrom);
  _currentPlayer = player;
  if (_turnInfoText) _turnInfoText->SetText(turnLine);
  // With no line highlighted, the newest one turns neutral like those before it.
  if (_lastMovementRenderer && highlightFrom >= lineCount)
    _lastMovementRenderer->SetMaterial(_neutralLineMaterial);
  SetHighlight(_player1Color, _player2Color);
  if (_player1ScoreText) _player1ScoreText->SetText(std::to_string(_board->Player1Score()));
  if (_player2ScoreText) _player2ScoreText->SetText(std::to_string(_board->Player2Score()));
}

void BoardSceneController::ShowCoachNotice(const std::string& text) {
  Platform::SceneObject* notice = App().CurrentScene().Find("/CanvasFront/Coach/NoticeText");
  if (notice == nullptr) return;
  if (Platform::SceneObject* label = notice->Find("Text"))
    if (auto* line = label->Find<Platform::InterfaceText>()) line->SetText(text);
  notice->SetActive(true);
  // The sequence outlives this function, so it holds a Ref and tests it after the wait, in case
  // the notice has gone with its scene.
  Platform::Ref<Platform::SceneObject> ref(notice);
  // The target is passed as a parameter, not captured: parameters are copied into the coroutine's
  // frame, while captures would stay in the temporary lambda, which is gone by the time the wait
  // ends.
  StartSequence([](Platform::Ref<Platform::SceneObject> target) -> Platform::Sequence {
    co_await Platform::WaitSeconds(kNoticeSeconds);
    if (target) target->SetActive(false);
  }(ref));
}

void BoardSceneController::CoachGameOver() {
  StopCoach();
  // A finished game cannot be continued, so its save goes.
  if (const auto file = SavedGames::FileFor(App().Prefs())) SavedGames::Remove(*file);
  if (Platform::SceneObject* hints =
          App().CurrentScene().Find("/CanvasFront/GameOverPanel/Table/Content/CoachHintsText")) {
    const GameMode mode = _coachMode;
    hints->SetActive(mode == GameMode::SinglePlayer);
    if (auto* text = hints->Find<Platform::InterfaceText>(); text != nullptr && _i18n)
      text->SetText(FormatText(_i18n->GetText("CoachHintsUsedFormat"),
                               std::vector<FormatArgument>{_hintsUsed}));
  }
  if (ReviewController* review = FindReview(App())) {
    // The review gets this board through the ReviewBoard interface and analyses the complete
    // record. It opens later, when asked.
    if (_coachMode != GameMode::Online && _record) review->BeginAnalysis(*this, *_record);
  }
  UpdateCoachButtons();
}

void BoardSceneController::SaveGame() {
  if (!_record || !_board) return;
  const GameMode mode = _coachMode;
  // A finished game is not saved: the board may be showing a turn of its review.
  if (mode == GameMode::Online || _record->Empty() || _isGameOver || _board->Squares().empty())
    return;
  const auto file = SavedGames::FileFor(App().Prefs());
  if (!file) return;
  SavedGame game;
  game.mode = mode;
  // The computer's number has a meaning only against the computer, so -1 is stored for two
  // players.
  game.aiPlayer = mode == GameMode::SinglePlayer ? _aiPlayer : -1;
  game.hintsUsed = _hintsUsed;
  game.record = *_record;
  std::string error;
  // A failed write is logged and play goes on.
  if (!SavedGames::Write(*file, game, &error)) App().Log().Error("game not saved: " + error);
}

}  // namespace Corvanta::Tessellon
