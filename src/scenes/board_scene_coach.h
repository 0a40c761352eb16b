#pragma once
// The coach's controls in the board scene: the undo and hint buttons under the board, the review
// bar, and the hint count and review button of the game-over panel. Small controls placed clear
// of the board, the score panel and the banner.
#include "board_scene/board_scene_controller.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon::SceneData {

// "Coach" (UndoButton, HintButton, NoticeText) and "ReviewBar" on the canvas.
void BuildCoachControls(Platform::SceneObject& canvas,
                        const Platform::Ref<BoardSceneController>& controller);
// "CoachHintsText" in the panel's content, "ReviewButton" just below its table.
void AddCoachToGameOverPanel(Platform::SceneObject& gameOverPanel);

}  // namespace Corvanta::Tessellon::SceneData
