#pragma once
// The language picker: items 0, 1 and 2 select English (10), Spanish (34) and French (14);
// any other item value selects English. The field shows the language's name and flag; a
// language other than French and Spanish shows as English. The flags are loaded at creation
// from "Sprites/lang_en", "Sprites/lang_es" and "Sprites/lang_fr".
#include <string_view>

#include "common/language_code.h"
#include "platform/image.h"
#include "platform/picture.h"
#include "settings_ui/combo_box.h"

namespace Corvanta::Tessellon {

class LanguageComboBox : public ComboBox {
 public:
  static constexpr const char* kInputImagePath = "InputField/Image";
  static constexpr const char* kEnglishSpritePath = "Sprites/lang_en";
  static constexpr const char* kSpanishSpritePath = "Sprites/lang_es";
  static constexpr const char* kFrenchSpritePath = "Sprites/lang_fr";

 protected:
  std::string ValueText(int32_t value, const I18NManager& i18n) const override;
  int32_t ItemValue(int32_t lang) const override;
  std::optional<int32_t> StoredValue() const override;
  void FindParts() override;
  void OnSelectedWritten(int32_t value) override;

 private:
  // The text key of a language's name.
  static std::string_view GetLanguageString(LanguageCode language);
  const Platform::PicturePtr& GetLanguageSprite(LanguageCode language) const;

  Platform::Ref<Platform::Image> _inputFieldImage;
  Platform::PicturePtr _englishSprite;
  Platform::PicturePtr _spanishSprite;
  Platform::PicturePtr _frenchSprite;
};

}  // namespace Corvanta::Tessellon
