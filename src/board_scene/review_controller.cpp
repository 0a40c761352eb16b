/*
 * Turns a recorded game into a list of judged turns and walks through it on the board.
 * BeginAnalysis copies the record and hands its positions to a CoachAnalysis; Update polls that,
 * and when the count of answers moves, Refresh rebuilds _reviews and _stories from the results so
 * far. The step methods only move _turn and call Show, which sets the board, the best line and the
 * two texts. Both lists are read with the same index, and Open does nothing until a record and a
 * board have been given.
 */
#include "board_scene/review_controller.h"

#include <algorithm>

#include "audio/sound_effect.h"
#include "board_scene/review_words.h"
#include "board_scene/segment_lookup.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"

namespace Corvanta::Tessellon {

namespace {

std::string Format(const std::string& format, std::vector<FormatArgument> arguments) {
  return FormatText(format, arguments);
}

}  // namespace

void ReviewController::OnStart() {
  _i18n = I18NManager::Instance();
  // An Open that came before this start is kept: the bar hides only while the review is closed.
  if (!_open) Object().SetActive(false);
}

void ReviewController::OnDestroy() {
  _analysis.reset();  // gives up the running question
}

void ReviewController::BindTexts(Platform::InterfaceText* turnText,
                                 Platform::InterfaceText* verdictText) {
  _turnText = turnText;
  _verdictText = verdictText;
}

void ReviewController::BeginAnalysis(ReviewBoard& board, const Model::GameRecord& record) {
  // Comes before _board is replaced, so that a review still open brings the turn line back on the
  // board it was opened on.
  Forget();
  _board = &board;
  _record = record;
  const auto turns = record.Turns();
  _lineCounts.clear();
  _lineCounts.push_back(record.Lines().size());
  for (auto turn = turns.rbegin(); turn != turns.rend(); ++turn) _lineCounts.push_back(turn->first);
  _analysis = std::make_unique<Minimax::CoachAnalysis>(record, _lineCounts, kPositionMilliseconds);
  _answered = 0;
  _turn = 0;
  Refresh();
}

// Unlike Close, this plays no sound and leaves the board's position and panels as they are. It may
// be called with no review open or no record held.
void ReviewController::Forget() {
  _analysis.reset();
  _record.reset();
  _reviews.clear();
  if (_open) ShowTurnLine(true);
  _open = false;
  Object().SetActive(false);
}

bool ReviewController::IsAnalysing() const {
  return _analysis && _analysis->IsRunning();
}

void ReviewController::Refresh() {
  if (!_record) return;
  const auto turns = _record->Turns();
  // One slot more than there are turns: slot i is the position before turn i, and the last slot is
  // the end of the game. Slots without an answer stay empty.
  std::vector<std::optional<std::vector<Minimax::LineValue>>> before(turns.size() + 1);
  std::vector<std::optional<bool>> control(turns.size() + 1);
  if (_analysis) {
    const auto& results = _analysis->Results();
    const auto& controls = _analysis->Control();
    _answered = _analysis->Answered();
    for (size_t i = 0; i < results.size(); ++i) {
      // Entry 0 is the end of the game, entry k the position before turn (turns - k).
      const size_t position = i == 0 ? turns.size() : turns.size() - i;
      // With 3 turns, results 0, 1, 2 and 3 land in slots 3, 2, 1 and 0.
      before[position] = results[i];
      control[position] = controls[i];
    }
  }
  _reviews = Minimax::ReviewTurns(*_record, before);
  _stories.clear();
  // Slots i and i + 1 hold control before and after turn i, so the last turn needs the slot for
  // the end of the game.
  for (size_t i = 0; i < turns.size(); ++i)
    _stories.push_back(Minimax::ExplainTurn(*_record, i, control[i], control[i + 1]));
}

void ReviewController::OnFrame() {
  if (_open) HandleKeys();
}

void ReviewController::Update() {
  if (!_record || !_analysis) return;
  _analysis->Update();
  if (_analysis->Answered() != _answered) {
    Refresh();
    if (_open) Show();
  }
}

void ReviewController::HandleKeys() {
  const Platform::Input& input = App().GetInput();
  if (input.KeyWentDown(Platform::Key::Left)) Previous();
  if (input.KeyWentDown(Platform::Key::Right)) Next();
  if (input.KeyWentDown(Platform::Key::Up)) First();
  if (input.KeyWentDown(Platform::Key::Down)) Last();
}

void ReviewController::Open() {
  if (!_record || !_board) return;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  _board->HideAllPanels();
  ShowTurnLine(false);
  _open = true;
  Object().SetActive(true);
  _turn = 0;
  Refresh();
  Show();
}

void ReviewController::Close() {
  if (!_open) return;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  _open = false;
  Object().SetActive(false);
  ShowTurnLine(true);
  if (!_board || !_record) return;
  _board->ShowCoachLine(std::nullopt);
  // Both arguments are the full length, so the whole game is shown and no lines are set apart as
  // the turn's own.
  _board->ShowRecordedPosition(_record->Lines().size(), _record->Lines().size());
  _board->ShowResultPanel();
}

void ReviewController::ShowTurnLine(bool show) {
  if (_board) _board->ShowTurnLine(show);
}

void ReviewController::First() {
  _turn = 0;
  Show();
}

void ReviewController::Previous() {
  if (_turn > 0) --_turn;
  Show();
}

void ReviewController::Next() {
  // Adding to _turn keeps the test right for an empty list, where size() - 1 would wrap round to a
  // huge number.
  if (_turn + 1 < _reviews.size()) ++_turn;
  Show();
}

void ReviewController::Last() {
  _turn = _reviews.empty() ? 0 : _reviews.size() - 1;
  Show();
}

std::string ReviewController::Text(const char* key) const {
  // _i18n is set in OnStart; a text asked for earlier goes to the instance directly.
  I18NManager* i18n = _i18n ? _i18n.Get() : I18NManager::Instance();
  return i18n ? i18n->GetText(key) : std::string();
}

std::string ReviewController::TurnText() const {
  if (_reviews.empty() || !_board) return {};
  const Minimax::TurnReview& review = _reviews[_turn];
  std::string who;
  // With an AiPlayer of -1 neither side is the computer, so the player is named by number instead
  // of as "you" or the computer.
  if (_board->AiPlayer() == -1)
    who = Format(Text("CoachReviewPlayerFormat"), {review.turn.player});
  else
    who = Text(review.turn.player == _board->AiPlayer() ? "BoardComputer" : "CoachReviewYou");
  return Format(Text("CoachReviewTurnFormat"),
                {static_cast<int32_t>(_turn + 1), static_cast<int32_t>(_reviews.size()), who});
}

std::string ReviewController::VerdictText() const {
  if (_reviews.empty()) return {};
  const Minimax::TurnReview& review = _reviews[_turn];
  std::string verdict;
  if (!review.analysed) {
    verdict = Text(IsAnalysing() ? "CoachReviewAnalysing" : "CoachReviewUnknown");
  } else if (review.IsBest()) {
    verdict = Text("CoachReviewBest");
  } else if (review.LostBoxes()) {
    // Where the turn began with the best line and went wrong later, green would only repeat it.
    const bool green = ShowsBestLine(review);
    const char* format =
        review.cost.Exact()
            ? (green ? "CoachReviewLostFormat" : "CoachReviewLostPlainFormat")
            : (green ? "CoachReviewLostAtLeastFormat" : "CoachReviewLostAtLeastPlainFormat");
    // The low end of the cost is the loss itself when the cost is exact; otherwise it is the least
    // that was lost, and the "at least" texts say so.
    verdict = Format(Text(format), {review.cost.low});
  } else {
    verdict = Text("CoachReviewUnknown");
  }
  if (_turn < _stories.size()) {
    const std::string why = WhyText(_stories[_turn]);
    if (!why.empty()) verdict += " " + why;
  }
  if (Minimax::WhereItTurned(_reviews) == _turn)
    verdict = Format(Text("CoachReviewTurnedFormat"), {verdict});
  return verdict;
}

bool ReviewController::ShowsBestLine(const Minimax::TurnReview& review) const {
  if (!review.LostBoxes() || !review.best || !_record) return false;
  const Model::Segment& first = _record->Lines()[review.turn.first].segment;
  return !(first.S() == review.best->s && first.T() == review.best->t &&
           first.Direction() == review.best->direction);
}

std::string ReviewController::WhyText(const Minimax::TurnStory& story) const {
  // Reads _reviews without a check of its own: the caller must know that the list is not empty, as
  // VerdictText does.
  const int32_t player = _reviews[_turn].turn.player;
  Turner turner = Turner::Player;
  if (_board && _board->AiPlayer() != -1)
    turner = player == _board->AiPlayer() ? Turner::Computer : Turner::You;
  return ReviewWhy(story, turner, player, [this](const char* key) { return Text(key); });
}

void ReviewController::Show() {
  if (!_board || !_record || _reviews.empty()) return;
  // The check for an empty list has to come first, since size() - 1 would wrap at 0. A _turn of 7
  // in a list of 5 becomes 4.
  _turn = std::min(_turn, _reviews.size() - 1);
  const Minimax::TurnReview& review = _reviews[_turn];
  _board->ShowRecordedPosition(review.turn.first + review.turn.count, review.turn.first);
  if (ShowsBestLine(review) && _board->CurrentBoard())
    _board->ShowCoachLine(SegmentNamed(*_board->CurrentBoard(), *review.best));
  else
    _board->ShowCoachLine(std::nullopt);
  if (_turnText) _turnText->SetText(TurnText());
  if (_verdictText) _verdictText->SetText(VerdictText());
}

}  // namespace Corvanta::Tessellon
