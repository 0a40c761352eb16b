#pragma once
// The review of a finished game, on the board: steps through the turns (start, back, forward,
// end), and for each says whether it was the best play and, where it was not, shows the best
// line and how many boxes the choice lost; then why, in a player's words: the chain, loop or
// boxes the turn handed over, boxes declined, and control given away (who must now open the long
// chains). The first turn that lost boxes is marked as where the game turned. The values come
// from the engine, asked off the main thread as soon as the game ends; a value it could not
// settle in its time is shown as too early to judge, never guessed.
//
// A component of the board scene's "ReviewBar" object, which holds its texts and buttons. It
// works on the board only through the ReviewBoard it is given. Main thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board_scene/board_review.h"
#include "computer/coach.h"
#include "computer/coach_analysis.h"
#include "computer/coach_explain.h"
#include "model/game_record.h"
#include "platform/component.h"
#include "platform/interface_text.h"
#include "platform/ref.h"

namespace Corvanta::Tessellon {

class I18NManager;

class ReviewController : public Platform::Component, public GameReview {
 public:
  // Milliseconds the engine may search each position of the game.
  static constexpr int32_t kPositionMilliseconds = 2000;

  // The bar's two lines of text, bound by the scene data.
  void BindTexts(Platform::InterfaceText* turnText, Platform::InterfaceText* verdictText);

  // Starts asking the engine, through the computer-opponent service, about every turn of
  // `record` (the last turns first: they are settled soonest). The bar stays hidden until Open.
  void BeginAnalysis(ReviewBoard& board, const Model::GameRecord& record) override;
  // Stops the analysis and closes the review (the game was taken back).
  void Forget() override;
  // Collects the engine's answers as they come, and shows them when the review is open.
  void Update() override;
  void Unbind() override { _board = nullptr; }

  // The game-over panel's review button: hides that panel and shows the first turn.
  void Open() override;
  // Back to the finished board and the game-over panel.
  void Close();
  bool IsOpen() const override { return _open; }

  void First();
  void Previous();
  void Next();
  void Last();

  // The turn shown, from 0.
  size_t TurnShown() const { return _turn; }
  size_t TurnCount() const { return _reviews.size(); }
  // The reviews as known now (a turn not yet analysed has `analysed` false).
  const std::vector<Minimax::TurnReview>& Reviews() const { return _reviews; }
  bool IsAnalysing() const;
  // The texts shown now, for tests.
  std::string TurnText() const;
  std::string VerdictText() const;

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void Show();
  // While the review is open: Left and Right step back and forward, Up and Down go to the first
  // and the last turn.
  void HandleKeys();
  void ShowTurnLine(bool show);
  std::string Text(const char* key) const;
  // Why the turn was good or bad: what it handed over, and whether it gave control away.
  std::string WhyText(const Minimax::TurnStory& story) const;
  // A turn that lost boxes gets its best line in green, unless the turn began with that line.
  bool ShowsBestLine(const Minimax::TurnReview& review) const;

  ReviewBoard* _board = nullptr;
  Platform::Ref<I18NManager> _i18n;
  Platform::Ref<Platform::InterfaceText> _turnText;
  Platform::Ref<Platform::InterfaceText> _verdictText;
  std::optional<Model::GameRecord> _record;
  std::vector<size_t> _lineCounts;  // the positions asked, in the order asked
  std::unique_ptr<Minimax::CoachAnalysis> _analysis;
  size_t _answered = 0;
  std::vector<Minimax::TurnReview> _reviews;
  std::vector<Minimax::TurnStory> _stories;  // one per turn, beside _reviews
  size_t _turn = 0;
  bool _open = false;
};

}  // namespace Corvanta::Tessellon
