#pragma once
// The AI-level picker: items 2, 10 and 20 (the engine's search depth), shown as Easy, Normal
// and Hard; any value other than 10 and 20 shows as Easy. A description text, when the scene
// gives one, says what the level chosen is ("Easy: sees a few lines ahead").
#include <string_view>

#include "settings_ui/combo_box.h"

namespace Corvanta::Tessellon {

class AiLevelComboBox : public ComboBox {
 public:
  // Scene data: the text that says what the level chosen is.
  void SetDescription(Platform::InterfaceText* text) { _description = text; }

 protected:
  std::string ValueText(int32_t value, const I18NManager& i18n) const override;
  std::optional<int32_t> StoredValue() const override;
  void OnSelectedWritten(int32_t value) override;

 private:
  Platform::Ref<Platform::InterfaceText> _description;
  // The text key of a level.
  static std::string_view GetLevelText(int32_t level);

 public:
  // The text key of what a level is.
  static std::string_view GetLevelDescription(int32_t level);
};

}  // namespace Corvanta::Tessellon
