#pragma once
// The picker of who starts a game against the computer: items 1 (the player), 2 (the computer)
// and 0 (taking turns), the values of WhoStarts; any other value shows as taking turns.
#include "settings_ui/combo_box.h"

namespace Corvanta::Tessellon {

class WhoStartsComboBox : public ComboBox {
 protected:
  std::string ValueText(int32_t value, const I18NManager& i18n) const override;
  std::optional<int32_t> StoredValue() const override;
};

}  // namespace Corvanta::Tessellon
