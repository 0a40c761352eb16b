#pragma once
// What the player reads of the game: the turn line, the score cards (names, scores, the
// highlight of the player on turn, the card marks and backgrounds), the computer's thinking
// mark, the notice of who begins, the mark of a refused line and the final texts. It reads the
// turn and the board and changes neither. Main thread only.
#include <string>

#include "board_scene/board_play.h"
#include "board_scene/board_scene_references.h"
#include "platform/math_types.h"
#include "platform/ref.h"
#include "platform/sequence.h"

namespace Corvanta::Tessellon {

class I18NManager;

class BoardPresenter {
 public:
  // Seconds the notice of who begins stays on screen at the start of a game against the
  // computer, and seconds a refused line stays marked.
  static constexpr float kStartNoticeSeconds = 1.8f;
  static constexpr float kRefusalSeconds = 0.45f;

  // The turn line, winner text, the two score labels of the final scores (by seat) and the key
  // of how the game was decided.
  struct FinalTexts {
    std::string turnLine, winner, label1, label2;
    const char* reasonKey = "WinByScore";
  };

  BoardPresenter(const BoardSceneReferences& references, const BoardPlay& play);

  // The text catalogue, or none: without one no text changes.
  void SetCatalogue(I18NManager* i18n);
  bool HasCatalogue() const { return static_cast<bool>(_i18n); }
  // The catalogue's text of `key`, or empty without a catalogue.
  std::string Text(const char* key) const;

  // The turn line, both scores and the highlight of the player on turn; `hasDrawns` says the
  // last segment completed a box, so the same player moves again.
  void UpdateScoresPanel(bool hasDrawns);
  void UpdatePlayerNames();
  // Each seat's name and score in its player's colour when lit, in the waiting grey when not;
  // then the cards.
  void SetHighlight(bool seat1Lit, bool seat2Lit);
  // Both sides lit, as at the end of the game and in the review.
  void LightBothSides() { SetHighlight(true, true); }
  // The scores of the two seats' cards.
  void ShowScores(int32_t seat1, int32_t seat2);
  // Each card's background goes with its text colour, so that the text reads on it; the card on
  // turn and the human's card are marked, and each card shows its seat's shape when the look
  // says so (Looks::ShowsMarks).
  void UpdateCards();
  // Per frame: the computer's thinking mark, the refused line's mark running out.
  void UpdateTurnLooks(bool computerThinking, float deltaTime);
  void TranslateHeader();
  void TranslateTurnNotices();
  void TranslateEndOfGameControls();
  // The notice of who begins, shown for kStartNoticeSeconds (nothing without a computer).
  Platform::Sequence ShowStartNotice();
  // Marks a refused line from `from` to `at` (or a refused dot when they are the same place).
  void ShowRefusal(Platform::Vector3 from, Platform::Vector3 at);

  // The turn line as it stands, and a new one.
  std::string TurnLine() const;
  void SetTurnLine(const std::string& text);
  void ShowTurnLine(bool show);

  FinalTexts ComposeFinalTexts() const;
  // The end of the game: the result line, the end-of-game sound and the game-over panel.
  void AnnounceResult();
  // After the end, a refresh of the texts writes the result again in the language in force.
  void RefreshFinalTexts();

 private:
  const BoardSceneReferences& _references;
  const BoardPlay& _play;
  Platform::Ref<I18NManager> _i18n;
  bool _lit[2] = {true, true};
  float _refusalLeft = 0;
};

}  // namespace Corvanta::Tessellon
