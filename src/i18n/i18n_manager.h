#pragma once
// The text catalogue: every interface text in English, Spanish and French, the language in
// force, and the writing of translated texts into a scene's interface texts. One of the
// long-lived managers of the main menu scene. Main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/language_code.h"
#include "i18n/composite_format.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace Platform {
class InterfaceText;
class SceneObject;
}  // namespace Platform

namespace Corvanta::Tessellon {

class I18NManager : public Platform::Component {
 public:
  // Preferences key of the chosen language: absent until a language other than English is set.
  static constexpr const char* kCurrentLanguageKey = "CurrentLanguage";
  // Read from the store when no language was ever stored; then the device language is used.
  static constexpr LanguageCode kNoLanguageStored = std::numeric_limits<int32_t>::min();

  // The live catalogue, or null before the first one is created (and after it is destroyed).
  static I18NManager* Instance();

  // The language in force. Setting a new value stores it under kCurrentLanguageKey (flushed
  // with the next flush of the store) and broadcasts LANGUANGE_CHANGED; setting the present
  // value does nothing at all. Any value is accepted; all but French and Spanish show English.
  LanguageCode CurrentLanguage() const { return _currentLanguage; }
  void SetCurrentLanguage(LanguageCode value);

  // The text of `key` in the language in force; the empty text for a key the table lacks
  // (there is no fall-back to another language).
  std::string GetText(std::string_view key) const;

  // Sets the interface text at `elementPath` to the text of `translateKey`. The path is looked
  // up below `parent`, or below this catalogue's object when there is none; a path starting
  // with "/" names an object from the scene root. When the path names no object, or the object
  // has no interface text, nothing changes and nothing is reported.
  void TranslateTextElement(std::string_view elementPath, std::string_view translateKey);
  void TranslateTextElement(std::string_view elementPath, std::string_view translateKey,
                            Platform::SceneObject* parent);
  // As above with the text formatted with `list` ({0} is list[0], integers in plain decimal),
  // but loud: a missing object raises Platform::LookupError, a missing interface text too, and
  // a placeholder without a list element raises FormatError; the text is then left unchanged.
  void TranslateTextElement(std::string_view elementPath, std::string_view translateKey,
                            Platform::SceneObject* parent, const std::vector<FormatArgument>& list);
  // Sets `text` to the text of `translateKey`.
  void TranslateTextElement(Platform::InterfaceText& text, std::string_view translateKey);

  // The first catalogue chooses the language and fills the maps, then becomes the instance and
  // survives every scene change; a later one destroys its own object and does nothing else.
  void OnCreate() override;

 private:
  using Dictionary = std::map<std::string, std::string, std::less<>>;

  // Chooses the language (stored, else the device's) and fills the three maps from the table.
  void Initialize();
  const Dictionary& DictionaryInForce() const;
  Platform::SceneObject& LookupRoot(Platform::SceneObject* parent) const;

  // A safe handle: it reads null once the first catalogue's object has been destroyed.
  static Platform::Ref<I18NManager> _instance;

  LanguageCode _currentLanguage = Language::English;
  Dictionary _englishDictionary;
  Dictionary _spanishDictionary;
  Dictionary _frenchDictionary;
  // Keys asked for that the table lacks, each reported once as a warning in the debug log:
  // a screen that shows an empty text names the key it looked up.
  mutable std::set<std::string, std::less<>> _missingKeys;
};

}  // namespace Corvanta::Tessellon
