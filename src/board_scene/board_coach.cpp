// The coach: the game record, hint, undo, the redrawing of any recorded position (for undo, the
// review and resume) and the saved game.
#include "board_scene/board_coach.h"

#include <algorithm>
#include <string>
#include <utility>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_settings.h"
#include "board_scene/review_controller.h"
#include "board_scene/segment_lookup.h"
#include "computer/coach.h"
#include "computer/computer_opponent.h"
#include "i18n/composite_format.h"
#include "looks/looks.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/debug_log.h"
#include "platform/image.h"
#include "platform/line_strip.h"
#include "platform/sprite.h"
#include "platform/world_text.h"
#include "records/review_request.h"
#include "saved_game/saved_game.h"

namespace Corvanta::Tessellon {

namespace {

// Keeps the record of lines drawn as the one source for undo, resume, review and saving: to show a
// position, the board is cleared and the record's lines are replayed on it. Start must run first,
// since it creates the record and notes how each square looks before play; Update then runs each
// frame to collect a hint's answer and refresh the buttons. RecordLine appends to the record and
// saves at the end of a turn. Undo shortens the record and rebuilds the board, the turn and the
// computer's engine from what is left. GameOver removes the save and hands the record to the
// review.
constexpr float kHintSeconds = 2.5f;    // how long a hint stays on the board
constexpr float kNoticeSeconds = 6.0f;  // how long a coach notice stays
using Looks::Role;

// The longest a hint may take: it answers a question asked in the middle of the player's turn.
constexpr int32_t kHintMaxMilliseconds = 2000;

// The AI time setting in milliseconds, kept within one second and kHintMaxMilliseconds.
int32_t HintMilliseconds() {
  // Widened to 64 bits before multiplying, so a large setting cannot overflow. A setting of 0
  // gives 1000, 1 gives 1000, and 5 gives 5000, which is cut to 2000.
  const int64_t milliseconds = static_cast<int64_t>(BoardSceneSettings::AiTime()) * 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(milliseconds, 1000, kHintMaxMilliseconds));
}

// Button and image are each optional on the object, but without the object itself the caption is
// left alone too.
void SetButtonEnabled(Platform::SceneObject* button, Platform::InterfaceText* caption,
                      bool enabled) {
  if (button == nullptr) return;
  if (auto* control = button->Find<Platform::Button>()) control->SetInteractable(enabled);
  if (auto* image = button->Find<Platform::Image>())
    image->SetColor(Looks::SwatchOf(enabled ? Role::Button : Role::Disabled));
  // The scenes' look of a control that cannot be pressed now: a flat face with a grey caption.
  if (caption != nullptr)
    caption->SetColor(Looks::SwatchOf(enabled ? Role::OnColor : Role::DisabledInk));
}

}  // namespace

// The owner and the scene references are held by reference, as are the members of Parts, so all of
// them must outlive the coach. No record exists until Start.
BoardCoach::BoardCoach(const Platform::Component& owner, const BoardSceneReferences& references,
                       Parts parts, std::function<void(Platform::Sequence)> startSequence)
    : _owner(owner),
      _references(references),
      _parts(parts),
      _startSequence(std::move(startSequence)) {}

// Defined here because the header only forward-declares Minimax::ComputerOpponent, and deleting
// the hint through its unique_ptr needs the complete type.
BoardCoach::~BoardCoach() = default;

// Null when the scene has no review, so callers test the result before use.
GameReview* BoardCoach::Review() const {
  return _references.review.Get();
}

// Chooses what the board starts with: a finished game to review comes first, then a saved game to
// resume, otherwise an empty record. A review request for another mode or with an empty record
// falls through to the resume check.
void BoardCoach::Start() {
  BoardPlay& play = _parts.play;
  _record = std::make_unique<Model::GameRecord>(play.BoardSize());
  _mode = BoardSceneSettings::Mode();
  _coachLineMaterial = Platform::MakeMaterial("CoachLine", Looks::SwatchOf(Role::CoachLine));
  const GameMode mode = _mode;
  if (_references.coachBar) _references.coachBar->SetActive(mode != GameMode::Online);
  if (_references.hintButton) _references.hintButton->SetActive(mode == GameMode::SinglePlayer);

  std::string warning;
  if (std::optional<Records::FinishedGame> past = Records::TakeReviewRequest();
      past && past->mode == mode && !past->record.Empty()) {
    // Takes the resume request as well, so that it does not stay pending behind the review.
    SavedGames::TakeResumeRequest();  // the saved game stays saved, for another time
    const int32_t size = past->record.BoardSize();
    // The board must have the record's size before the square looks are noted and the lines
    // replayed, since both work on the board now in play.
    if (size != play.BoardSize()) play.SwitchBoard(size);
    if (mode == GameMode::SinglePlayer) play.SetAiPlayer(past->aiPlayer);
    *_record = std::move(past->record);
    // From here on undo, saving and the computer's engine are shut out, and GameOver opens the
    // review at once.
    _pastGame = true;
  } else if (SavedGames::TakeResumeRequest()) {
    const auto file = SavedGames::FileFor(App().Prefs());
    SavedGames::LoadResult saved =
        file ? SavedGames::Load(*file) : SavedGames::LoadResult{std::nullopt, ""};
    // A save from another mode is dropped for this session only: the game starts empty and the
    // player gets the notice below.
    if (saved.game && saved.game->mode != mode) {
      saved.warning = "saved game not continued: it was saved in another game mode";
      saved.game.reset();
    }
    warning = saved.warning;
    if (saved.game) {
      const int32_t size = saved.game->record.BoardSize();
      if (size != play.BoardSize()) play.SwitchBoard(size);
      if (mode == GameMode::SinglePlayer) play.SetAiPlayer(saved.game->aiPlayer);
      _hintsUsed = saved.game->hintsUsed;
      *_record = saved.game->record;
    }
  }

  // Notes each square's untouched look, by its index in the board's boxes. This has to come after
  // a possible SwitchBoard and before the replay, or later redraws would restore the looks of the
  // wrong board or of squares already won.
  _squareLooks.clear();
  if (const BoardObjects* board = play.Objects()) {
    for (const BoardObjects::Box& box : board->boxes) {
      SquareLook look;
      look.background = box.background->GetPaint();
      look.textShown = box.text->ActiveSelf();
      look.shown = box.object->ActiveSelf();
      _squareLooks.push_back(look);
    }
  }

  if (!_record->Empty()) {
    RestoreFromRecord();
    _parts.presenter.UpdatePlayerNames();
  }
  if (!warning.empty()) {
    App().Log().Warning(warning);
    ShowNotice(_parts.presenter.Text("CoachSaveSetAside"));
  }
  UpdateButtons();
}

// Without a catalogue the captions keep the text they have.
void BoardCoach::Translate() {
  const BoardPresenter& presenter = _parts.presenter;
  if (!presenter.HasCatalogue()) return;
  const std::pair<const Platform::Ref<Platform::InterfaceText>*, const char*> texts[] = {
      {&_references.undoButtonText, "CoachUndoButton"},
      {&_references.hintButtonText, "CoachHintButton"},
      {&_references.reviewButtonText, "CoachReviewButton"},
  };
  for (const auto& [text, key] : texts)
    if (*text) (*text)->SetText(presenter.Text(key));
}

// Dropping the search also frees CanHint, which refuses while one is held. Update then has no
// answer to show for the abandoned question.
void BoardCoach::Stop() {
  if (_hint) _hint->Cancel();
  _hint.reset();
}

// The hint's answer is handled before its countdown, so a line shown in this frame starts running
// out in the same frame.
void BoardCoach::Update() {
  if (GameReview* review = Review()) review->Update();
  if (!_record) return;
  const BoardPlay& play = _parts.play;
  if (_hint && _hint->IsDone()) {
    // The answer is taken and the search released even if it has come too late; only then is it
    // decided whether to show it.
    const std::vector<Minimax::LineValue> values = _hint->TakeLineValues();
    _hint.reset();
    // The answer fits only the position it was asked about. If a line was added since, say the
    // record grew from 8 to 9, it is dropped silently.
    if (_record->Lines().size() == _hintLineCount && !play.IsGameOver()) {
      if (const auto best = Minimax::BestLine(values)) {
        const Model::Segment segment = SegmentNamed(*play.Board(), *best);
        // A segment whose two ends are the same point has nothing to draw.
        if (segment.StartPoint() != segment.EndPoint()) {
          ShowCoachLine(segment);
          _hintSecondsLeft = kHintSeconds;
        }
      }
    }
  }
  if (_hintSecondsLeft > 0) {
    _hintSecondsLeft -= App().DeltaTime();
    // The line goes when its time is up, or earlier as soon as the record's length changes,
    // because the advice is then out of date.
    if (_hintSecondsLeft <= 0 || _record->Lines().size() != _hintLineCount) {
      _hintSecondsLeft = 0;
      ShowCoachLine(std::nullopt);
    }
  }
  UpdateButtons();
}

bool BoardCoach::IsReviewOpen() const {
  const GameReview* review = Review();
  return review != nullptr && review->IsOpen();
}

// Runs every frame, so objects are switched on or off only when their state differs from the
// wanted one.
void BoardCoach::UpdateButtons() {
  // Under an open panel (the result, a question) undo is out of reach and looks it.
  SetButtonEnabled(_references.undoButton.Get(), _references.undoButtonText.Get(),
                   CanUndo() && !_parts.panels.IsPanelShown());
  SetButtonEnabled(_references.hintButton.Get(), _references.hintButtonText.Get(), CanHint());
  if (Platform::SceneObject* thinking = _references.hintThinking.Get();
      thinking != nullptr && thinking->ActiveSelf() != IsHintThinking())
    thinking->SetActive(IsHintThinking());
  // The review has the strip under the board to itself; a finished game has no hint.
  if (Platform::SceneObject* bar = _references.coachBar.Get();
      bar != nullptr && _mode != GameMode::Online) {
    const bool show = !IsReviewOpen();
    if (bar->ActiveSelf() != show) bar->SetActive(show);
  }
  // Works both ways: the hint button is hidden when the game ends and comes back when an undo
  // takes the game out of its finished state.
  const bool over = _parts.play.IsGameOver();
  if (Platform::SceneObject* hint = _references.hintButton.Get();
      hint != nullptr && _mode == GameMode::SinglePlayer && hint->ActiveSelf() == over)
    hint->SetActive(!over);
}

// Must run after the line has been scored, because the boxes won are the rise in the summed
// scores. With scores of 3 and 2 and a sum of 4 before, the line won 1 box. Such a line keeps the
// turn going and is not saved yet.
void BoardCoach::RecordLine(const Model::Segment& segment, int32_t player, int32_t scoreBefore) {
  const Model::Board* board = _parts.play.Board();
  if (!_record || board == nullptr) return;
  const int32_t boxes = board->Player1Score() + board->Player2Score() - scoreBefore;
  _record->Append(player, segment, boxes, board->Player1Score(), board->Player2Score());
  if (boxes == 0) SaveGame();  // a turn has ended
}

bool BoardCoach::CanUndo() const {
  if (!_record || _record->Empty() || _parts.computer.IsPlaying() || _pastGame) return false;
  // Between the last line and the result the game is neither on nor over: undo waits.
  if (_parts.play.BoardFull() && !_parts.play.IsGameOver()) return false;
  const GameMode mode = _mode;
  if (mode == GameMode::Online) return false;
  const auto turns = _record->Turns();
  if (mode == GameMode::Multiplayer) return true;
  const int32_t aiPlayer = _parts.play.AiPlayer();
  // Against the computer there must be a turn of the player's own to take back; if only the
  // computer has moved, undo stays off.
  return std::any_of(turns.begin(), turns.end(), [aiPlayer](const Model::RecordedTurn& turn) {
    return turn.player != aiPlayer;
  });
}

// Takes back whole turns, not single lines. Between two players that is the last turn; against the
// computer it is the player's last turn together with any reply to it.
void BoardCoach::Undo() {
  if (!CanUndo()) return;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  const auto turns = _record->Turns();
  size_t keep = turns.back().first;
  if (_mode == GameMode::SinglePlayer) {
    for (auto turn = turns.rbegin(); turn != turns.rend(); ++turn)
      if (turn->player != _parts.play.AiPlayer()) {
        keep = turn->first;
        break;
      }
  }
  // The search is stopped before the record is cut, as its question is about the position being
  // left.
  Stop();
  _record->Truncate(keep);
  RestoreFromRecord();
  // Saves the shortened game. When the undo emptied the record, SaveGame returns without writing.
  SaveGame();
}

// Only on the player's own turn in a running single-player game, with squares still left and no
// other hint being worked out.
bool BoardCoach::CanHint() const {
  const BoardPlay& play = _parts.play;
  return _record && play.Board() != nullptr && _mode == GameMode::SinglePlayer &&
         !play.IsGameOver() && !_parts.computer.IsPlaying() &&
         play.CurrentPlayer() != play.AiPlayer() && !_hint && !play.Board()->Squares().empty();
}

bool BoardCoach::IsHintThinking() const {
  return _hint != nullptr;
}

void BoardCoach::Hint() {
  if (!CanHint()) return;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  // Counted when asked, so a hint whose answer is later dropped still counts.
  ++_hintsUsed;
  _hintLineCount = _record->Lines().size();
  // A fresh engine at the coach's level on the position as it stands; its own turn limit is
  // unused by the question, but a sane value.
  _hint = std::make_unique<Minimax::ComputerOpponent>(
      *_record, _hintLineCount, Minimax::kCoachDepth, std::max(1, HintMilliseconds() / 1000));
  _hint->RequestLineValues(HintMilliseconds());
  UpdateButtons();
}

// At most one coach line exists: the old one is destroyed first, and an empty segment therefore
// just clears it.
void BoardCoach::ShowCoachLine(std::optional<Model::Segment> segment) {
  if (_coachLine) _coachLine->Destroy();
  _coachLine = nullptr;
  const BoardPlay& play = _parts.play;
  if (!segment || play.CurrentBoardContainer() == nullptr) return;
  const Platform::Vector3 start = play.DotPosition(segment->StartPoint());
  const Platform::Vector3 end = play.DotPosition(segment->EndPoint());
  // On the board, in its space: it follows the board through a new layout.
  Platform::SceneObject* line = _parts.play.CreateOnBoard("CoachLine");
  if (line == nullptr) return;
  auto& strip = line->Add<Platform::LineStrip>();
  strip.SetMaterial(_coachLineMaterial);
  strip.SetStartWidth(0.16f);
  strip.SetEndWidth(0.16f);
  strip.SetSortingOrder(2);
  strip.SetUseWorldSpace(false);
  strip.SetPositionCount(2);
  strip.SetPosition(0, play.OnBoard(start));
  strip.SetPosition(1, play.OnBoard(end));
  _coachLine = line;
}

// Rebuilds the board by replaying the first lineCount lines. Lines from index highlightFrom on are
// shown in their player's material; passing lineCount or more highlights none.
void BoardCoach::RedrawFromRecord(size_t lineCount, size_t highlightFrom) {
  BoardPlay& play = _parts.play;
  play.RemoveLines();
  ShowCoachLine(std::nullopt);

  if (const BoardObjects* board = play.Objects()) {
    // Bounded by both lists, in case the board has a different number of boxes than were noted.
    for (size_t i = 0; i < _squareLooks.size() && i < board->boxes.size(); ++i) {
      const BoardObjects::Box& box = board->boxes[i];
      box.background->SetPaint(_squareLooks[i].background);
      if (box.mark) {
        box.mark->Get<Platform::WorldText>().SetText("");
        box.mark->SetActive(false);
      }
      box.text->SetActive(_squareLooks[i].textShown);
      box.object->SetActive(_squareLooks[i].shown);
    }
  }

  // The model is emptied before the replay, otherwise scores and used dot pairs of the old
  // position would add to the new one.
  play.ResetModel();
  lineCount = std::min(lineCount, _record->Lines().size());
  std::vector<Platform::LineStrip*> strips;
  for (size_t i = 0; i < lineCount; ++i) {
    const Model::RecordedLine& line = _record->Lines()[i];
    const Model::Segment& segment = line.segment;
    play.DrawLineBetween(segment.StartPoint(), segment.EndPoint(), line.player);
    strips.push_back(play.LastMovementRenderer());
    play.Board()->TruthTable().MakeFalse(segment.StartPoint(), segment.EndPoint());
    // ScoreSegment is not told who drew the line, so the line's player has to be made current
    // first.
    play.SetCurrentPlayer(line.player);
    play.ScoreSegment(segment);
  }
  // Done after the replay, once all strips exist. The last strip is left as drawing made it: with
  // 5 lines and highlightFrom 3, only index 3 is set here.
  for (size_t i = 0; i + 1 < strips.size(); ++i)
    if (strips[i] != nullptr && i >= highlightFrom)
      strips[i]->SetMaterial(play.MaterialOf(_record->Lines()[i].player));
}

// Unlike ShowRecordedPosition, this puts the game itself back: whose turn it is, the input, the
// panels and the engine follow the record's end.
void BoardCoach::RestoreFromRecord() {
  BoardPlay& play = _parts.play;
  RedrawFromRecord(_record->Lines().size(), _record->Lines().size());
  bool again = false;
  if (_record->Empty()) {
    play.SetCurrentPlayer(1);
  } else {
    const Model::RecordedLine& last = _record->Lines().back();
    // Whoever won a box with the last line moves again, unless no squares are left. If player 1
    // drew last and won nothing, player 2 is next.
    again = last.boxes > 0 && !play.Board()->Squares().empty();
    play.SetCurrentPlayer(again ? last.player : (last.player == 1 ? 2 : 1));
  }
  _parts.input.CancelDrag();
  // Undoing from the result screen puts the game back in play, so the finished state and its
  // panels must go.
  if (play.IsGameOver()) {
    play.SetGameOver(false);
    _parts.panels.HideAllPanels();
  }
  // The review's findings belong to the record before the change.
  if (GameReview* review = Review()) review->Forget();
  if (_mode == GameMode::SinglePlayer && !_pastGame && BoardSceneSettings::Available())
    _parts.computer.ResumeAt(*_record, _record->Lines().size(), BoardSceneSettings::AiLevel(),
                             BoardSceneSettings::AiTime());
  _parts.presenter.UpdateScoresPanel(again);
}

// Shows a position without moving the game to it. The replay changes the current player, so player
// and turn line are kept aside and put back.
void BoardCoach::ShowRecordedPosition(size_t lineCount, size_t highlightFrom) {
  BoardPlay& play = _parts.play;
  BoardPresenter& presenter = _parts.presenter;
  if (!_record || play.Board() == nullptr) return;
  const int32_t player = play.CurrentPlayer();
  const std::string turnLine = presenter.TurnLine();
  RedrawFromRecord(lineCount, highlightFrom);
  play.SetCurrentPlayer(player);
  if (_references.turnInfoText) presenter.SetTurnLine(turnLine);
  // With nothing to highlight, for example lineCount 6 and highlightFrom 6, the last line must not
  // stand out either. At zero lines there may be no strip to set.
  if (Platform::LineStrip* last = play.LastMovementRenderer(); last && highlightFrom >= lineCount)
    last->SetMaterial(play.Materials().neutral);
  presenter.LightBothSides();
  presenter.ShowScores(play.ScoreOfSeat(1), play.ScoreOfSeat(2));
}

void BoardCoach::ShowNotice(const std::string& text) {
  Platform::SceneObject* notice = _references.coachNotice.Get();
  if (notice == nullptr) return;
  if (_references.coachNoticeText) _references.coachNoticeText->SetText(text);
  notice->SetActive(true);
  Platform::Ref<Platform::SceneObject> ref(notice);
  // The reference is passed as a parameter, which the coroutine keeps in its own frame; a capture
  // would be gone with the lambda after the first wait. It is tested after the wait because the
  // notice may have been destroyed meanwhile.
  _startSequence([](Platform::Ref<Platform::SceneObject> target) -> Platform::Sequence {
    co_await Platform::WaitSeconds(kNoticeSeconds);
    if (target) target->SetActive(false);
  }(ref));
}

void BoardCoach::GameOver() {
  Stop();
  // A game of the records shown again is not the game in progress, which stays saved.
  if (const auto file = SavedGames::FileFor(App().Prefs()); file && !_pastGame)
    SavedGames::Remove(*file);
  if (Platform::SceneObject* hints = _references.hintsUsedObject.Get()) {
    hints->SetActive(_mode == GameMode::SinglePlayer);
    if (_references.hintsUsedText && _parts.presenter.HasCatalogue())
      _references.hintsUsedText->SetText(FormatText(_parts.presenter.Text("CoachHintsUsedFormat"),
                                                    std::vector<FormatArgument>{_hintsUsed}));
  }
  if (GameReview* review = Review()) {
    // The analysis starts before a past game's review is opened on the next line.
    if (_mode != GameMode::Online && _record) review->BeginAnalysis(*this, *_record);
    if (_pastGame) review->Open();
  }
  UpdateButtons();
}

// Called at the end of a turn and after an undo. It writes only a game in progress: online games,
// past games, empty records and full boards are passed over.
void BoardCoach::SaveGame() {
  const Model::Board* board = _parts.play.Board();
  if (!_record || board == nullptr) return;
  const GameMode mode = _mode;
  // A finished game is not saved: the board may be showing a turn of its review.
  if (mode == GameMode::Online || _pastGame || _record->Empty() || _parts.play.IsGameOver() ||
      board->Squares().empty())
    return;
  const auto file = SavedGames::FileFor(App().Prefs());
  if (!file) return;
  SavedGame game;
  game.mode = mode;
  // Two human players have no computer seat, which is stored as -1.
  game.aiPlayer = mode == GameMode::SinglePlayer ? _parts.play.AiPlayer() : -1;
  game.hintsUsed = _hintsUsed;
  game.record = *_record;
  std::string error;
  // A failed write is logged and play goes on.
  if (!SavedGames::Write(*file, game, &error)) App().Log().Error("game not saved: " + error);
}

}  // namespace Corvanta::Tessellon
