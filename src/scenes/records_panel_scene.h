#pragma once
// The records screen of the main menu as data: the panel "RecordsPanel" with its title, its two
// tabs (results, recent games), the results page's rows of columns and the recent games' rows,
// and the footer's ‹, × and › buttons, bound to its controller and to the menu.
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {
class MainMenuSceneController;
class RecordsPanelController;
}  // namespace Corvanta::Tessellon

namespace Corvanta::Tessellon::SceneData {

RecordsPanelController& BuildRecordsPanel(Platform::SceneObject& canvas,
                                          const Platform::Ref<MainMenuSceneController>& menu);

}  // namespace Corvanta::Tessellon::SceneData
