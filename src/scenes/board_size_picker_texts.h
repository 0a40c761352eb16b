#pragma once
// Scene data for a board-size picker that stands on its own, outside a settings panel (the
// match-maker's): the settings panel writes its own pickers' item texts, nothing else writes
// these. Sits on the picker's object; writes the three item texts and shows the picker's value
// again in the language in force when the scene starts and whenever the language changes.
// Without a text catalogue nothing is written. Main thread only.
#include "platform/component.h"

namespace Corvanta::Tessellon::SceneData {

class BoardSizePickerTexts : public Platform::Component {
 public:
  // The board sizes of the three items, in order.
  static constexpr int kSizes[3] = {4, 5, 6};

  // Writes the texts; the listener of "LANGUANGE_CHANGED".
  void WriteTexts();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool _listening = false;
};

}  // namespace Corvanta::Tessellon::SceneData
