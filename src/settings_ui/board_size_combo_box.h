#pragma once
// The board-size picker: items 4, 5 and 6 dots per side; a value v shows as
// "SettingsBoardSizeItemFormat" with v ("5x5 Board"), whatever v is.
#include "settings_ui/combo_box.h"

namespace Corvanta::Tessellon {

class BoardSizeComboBox : public ComboBox {
 protected:
  std::string ValueText(int32_t value, const I18NManager& i18n) const override;
  std::optional<int32_t> StoredValue() const override;
};

}  // namespace Corvanta::Tessellon
