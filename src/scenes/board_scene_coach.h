#pragma once
// The coach's controls in the board scene: the undo and hint buttons under the board, the review
// bar, and the hint count and review button of the game-over panel. Small controls placed clear
// of the board, the score panel and the banner.
#include "board_scene/board_scene_controller.h"
#include "board_scene/board_scene_references.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon::SceneData {

// "Coach" (UndoButton, HintButton, NoticeText) and "ReviewBar" on the canvas, bound in `refs`.
void BuildCoachControls(Platform::SceneObject& canvas,
                        const Platform::Ref<BoardSceneController>& controller,
                        BoardSceneReferences& refs);
// The frame of the board scene's layout the coach's controls are placed in (reference pixels).
struct CoachFrame {
  bool landscape = false;
  float banner = 80;        // height of the banner strip at the bottom
  float headerHeight = 90;  // the header across the top
  float turnBand = 56;      // landscape: the band of the turn line under the header
  float side = 0;           // landscape: from the screen's centre to the centre of a column
  float columnWidth = 260;  // landscape: the columns beside the board
  float centreY = 0;        // landscape: from the screen's centre to the cards' centre line
};
// Places the coach's controls for that frame; the scene's layout calls it whenever the screen
// changes, so that they follow a resize and stay clear of the board and the score cards.
void LayOutCoachControls(Platform::Scene& scene, const CoachFrame& frame);

// "CoachHintsText" in the panel's content, "ReviewButton" in its table, under the view-board
// button, which opens the review bound in `refs` (built first).
void AddCoachToGameOverPanel(Platform::SceneObject& gameOverPanel, BoardSceneReferences& refs);

}  // namespace Corvanta::Tessellon::SceneData
