#pragma once
// The AI-level picker: items 2, 10 and 20 (the engine's search depth), shown as Easy, Normal
// and Hard; any value other than 10 and 20 shows as Easy.
#include <string_view>

#include "settings_ui/combo_box.h"

namespace Corvanta::Tessellon {

class AiLevelComboBox : public ComboBox {
 protected:
  std::string ValueText(int32_t value, const I18NManager& i18n) const override;
  std::optional<int32_t> StoredValue() const override;

 private:
  // The text key of a level.
  static std::string_view GetLevelText(int32_t level);
};

}  // namespace Corvanta::Tessellon
