#pragma once
// The objects of the board scene that its parts work on, bound once by the scene data when it
// builds them (BoardSceneController::Bind), so that no part looks an object up by its path.
// Every reference may be empty in a scene built without that object; the parts then leave it
// alone.
#include <cstdint>
#include <vector>

#include "platform/image.h"
#include "platform/interface_text.h"
#include "platform/line_strip.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"

namespace Corvanta::Tessellon {

class SettingsPanelController;
class ExitPanelController;
class LoadingPanelController;
class GameOverPanelController;
class ReviewController;

// One board of side n: its object, its dots (index i is dot i) and its boxes (index i is box
// i + 1).
struct BoardObjects {
  struct Box {
    Platform::Ref<Platform::SceneObject> object;
    Platform::Ref<Platform::SceneObject> text;
    Platform::Ref<Platform::Sprite> background;
    // The scorer's shape (a world text), shown with the colour-blind-safe colours.
    Platform::Ref<Platform::SceneObject> mark;
  };
  int32_t size = 0;
  Platform::Ref<Platform::SceneObject> container;
  std::vector<Platform::Ref<Platform::SceneObject>> dots;
  std::vector<Box> boxes;
};

// A player's score card: its background, name and score, and the marks it carries.
struct ScoreCardObjects {
  Platform::Ref<Platform::Image> background;
  Platform::Ref<Platform::InterfaceText> name;
  Platform::Ref<Platform::InterfaceText> score;
  Platform::Ref<Platform::SceneObject> turnMark;
  Platform::Ref<Platform::SceneObject> youBadge;
  Platform::Ref<Platform::InterfaceText> youBadgeText;
  Platform::Ref<Platform::SceneObject> thinking;
  Platform::Ref<Platform::Image> thinkingRing;
  // The seat's shape, as on the boxes it scores (shown with the colour-blind-safe colours).
  Platform::Ref<Platform::SceneObject> seatMark;
  Platform::Ref<Platform::InterfaceText> seatMarkText;
};

struct BoardSceneReferences {
  std::vector<BoardObjects> boards;  // one per board size the settings offer
  Platform::Ref<Platform::InterfaceText> headerText;
  ScoreCardObjects player1;
  ScoreCardObjects player2;
  Platform::Ref<Platform::InterfaceText> turnInfoText;
  Platform::Ref<Platform::SceneObject> reloadButton;
  // The online match's resign button, shown while the match is in play.
  Platform::Ref<Platform::SceneObject> resignButton;
  Platform::Ref<Platform::InterfaceText> resignButtonText;

  Platform::Ref<SettingsPanelController> settingsPanel;
  Platform::Ref<ExitPanelController> exitPanel;
  Platform::Ref<LoadingPanelController> loadingPanel;
  Platform::Ref<GameOverPanelController> gameOverPanel;
  Platform::Ref<ExitPanelController> restartPanel;

  // The end of the game: the control that brings the game-over panel back, and the panel's
  // control that moves it aside.
  Platform::Ref<Platform::SceneObject> resultButton;
  Platform::Ref<Platform::InterfaceText> resultButtonText;
  Platform::Ref<Platform::InterfaceText> viewBoardButtonText;
  // The notice of who begins, and the mark of a refused line.
  Platform::Ref<Platform::SceneObject> startNotice;
  Platform::Ref<Platform::InterfaceText> startNoticeText;
  Platform::Ref<Platform::SceneObject> refusedMark;
  Platform::Ref<Platform::LineStrip> refusedStroke;

  // The coach: the strip under the board with undo, hint and the notice, the game-over panel's
  // hint count and review button, and the review bar.
  Platform::Ref<Platform::SceneObject> coachBar;
  Platform::Ref<Platform::SceneObject> undoButton;
  Platform::Ref<Platform::InterfaceText> undoButtonText;
  Platform::Ref<Platform::SceneObject> hintButton;
  Platform::Ref<Platform::InterfaceText> hintButtonText;
  Platform::Ref<Platform::SceneObject> hintThinking;  // the ring shown while a hint is sought
  Platform::Ref<Platform::SceneObject> coachNotice;
  Platform::Ref<Platform::InterfaceText> coachNoticeText;
  Platform::Ref<Platform::SceneObject> hintsUsedObject;
  Platform::Ref<Platform::InterfaceText> hintsUsedText;
  Platform::Ref<Platform::InterfaceText> reviewButtonText;
  Platform::Ref<ReviewController> review;
};

}  // namespace Corvanta::Tessellon
