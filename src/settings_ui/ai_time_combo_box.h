#pragma once
// The AI-time picker: items 1, 5 and 10 seconds; a value below 2 shows as
// "SettingsAiTimeItem1" ("~1 Second"), any other v as "SettingsAiTimeItemFormat" with v.
#include "settings_ui/combo_box.h"

namespace Corvanta::Tessellon {

class AiTimeComboBox : public ComboBox {
 protected:
  std::string ValueText(int32_t value, const I18NManager& i18n) const override;
  std::optional<int32_t> StoredValue() const override;
};

}  // namespace Corvanta::Tessellon
