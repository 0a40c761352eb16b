#pragma once
// The settings panel as data, the same in every scene that offers the settings: the music and
// sound-effect toggles, the language, board-size, AI-time and AI-level pickers with their
// labels, and Save and Cancel, below a full-screen panel carrying SettingsPanelController.
//
// The pickers read the stored settings when they are created: the scene builds the panel
// after the settings store and the text catalogue exist (the main menu creates them first;
// later scenes find them alive).
#include "platform/scene_object.h"
#include "scenes/scene_builders.h"

namespace Corvanta::Tessellon {
class SettingsPanelController;
}

namespace Corvanta::Tessellon::SceneData {

// Builds the panel "SettingsPanel" below `canvas`, with its tweens; it starts closed once its
// scene's controller has started.
SettingsPanelController& BuildSettingsPanel(Platform::SceneObject& canvas);

// An option picker of kind `Picker` at "<parent>/<name>/ComboBox": its field (with a flag image
// when `withFlag`) and its closed list of three items, item i selecting values[i]. The list
// opens downwards over what lies below the picker: build the picker after its neighbours, so
// that the list is drawn over them and takes the presses. Defined for the four kinds.
template <class Picker>
Picker& PickerElement(Platform::SceneObject& parent, const char* name, const Layout& layout,
                      const int (&values)[3], bool withFlag = false);

}  // namespace Corvanta::Tessellon::SceneData
