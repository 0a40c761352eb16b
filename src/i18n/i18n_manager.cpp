/*
 * Chooses a language, loads the text table into one map per language and answers lookups from the
 * map of the language in force. Until OnCreate has filled the maps, every lookup gives an empty
 * text. A language change is only broadcast: texts already written into a scene stay as they are
 * until someone writes them again.
 */
#include "i18n/i18n_manager.h"

#include "common/errors.h"
#include "common/game_event.h"
#include "i18n/text_table.h"
#include "platform/application.h"
#include "platform/event_bus.h"
#include "platform/interface_text.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {
namespace {

// emplace keeps the first entry and reports false for a repeated key, so without this check a
// duplicate in the table would be dropped unnoticed.
template <class Dictionary>
void Enter(Dictionary& dictionary, std::string_view key, std::string_view text) {
  if (!dictionary.emplace(key, text).second) {
    throw ArgumentError("text key entered twice: " + std::string(key), "key");
  }
}

LanguageCode FromDeviceLanguage(Platform::SystemLanguage device) {
  if (device == Platform::SystemLanguages::Spanish) return Language::Spanish;
  if (device == Platform::SystemLanguages::French) return Language::French;
  return Language::English;
}

}  // namespace

Platform::Ref<I18NManager> I18NManager::_instance;

I18NManager* I18NManager::Instance() {
  return _instance.Get();
}

void I18NManager::OnCreate() {
  // Comparing with `this` lets the reigning catalogue pass if it is created again; only a
  // different object is destroyed, before it touches the preferences or the instance.
  if (I18NManager* first = Instance(); first != nullptr && first != this) {
    Object().Destroy();
    return;
  }
  // Initialize may broadcast a language change before the maps are filled. As the first catalogue
  // is published only afterwards, a listener asking for Instance() during that broadcast gets
  // null, not a catalogue without texts. An exception from a duplicate key also leaves it
  // unpublished.
  Initialize();
  _instance = this;
  Object().KeepAcrossScenes();
}

void I18NManager::Initialize() {
  LanguageCode language = App().Prefs().GetInt(kCurrentLanguageKey, kNoLanguageStored);
  if (language == kNoLanguageStored) language = FromDeviceLanguage(App().DeviceLanguage());
  // English (the starting value) stores nothing, so an English device keeps following the
  // device language at every start until the player picks a language.
  SetCurrentLanguage(language);

  _englishDictionary.clear();
  _spanishDictionary.clear();
  _frenchDictionary.clear();
  for (const TextEntry& entry : TextTable()) {
    Enter(_englishDictionary, entry.key, entry.english);
    Enter(_spanishDictionary, entry.key, entry.spanish);
    Enter(_frenchDictionary, entry.key, entry.french);
  }
}

void I18NManager::SetCurrentLanguage(LanguageCode value) {
  // The field starts as English, so a stored Spanish choice passes this test at start and is
  // written back and broadcast. The field changes before the broadcast, so listeners already read
  // the new language.
  if (value == _currentLanguage) return;
  _currentLanguage = value;
  App().Prefs().SetInt(kCurrentLanguageKey, value);
  Platform::EventBus::Instance().Broadcast(GameEvent::LANGUANGE_CHANGED,
                                           Platform::BroadcastMode::DontRequireListener);
}

const I18NManager::Dictionary& I18NManager::DictionaryInForce() const {
  switch (_currentLanguage) {
    case Language::French:
      return _frenchDictionary;
    case Language::Spanish:
      return _spanishDictionary;
    default:
      return _englishDictionary;
  }
}

std::string I18NManager::GetText(std::string_view key) const {
  const Dictionary& dictionary = DictionaryInForce();
  const auto found = dictionary.find(key);
  if (found != dictionary.end()) return found->second;
  // An empty map means the table has not been loaded; testing that first keeps such keys out of
  // _missingKeys, where they would silence a later, genuine warning. insert reports true only for
  // a key's first miss, whatever the language.
  if (!dictionary.empty() && _missingKeys.insert(std::string(key)).second)
    App().Log().Warning("No text for the key \"" + std::string(key) + "\".");
  return {};
}

Platform::SceneObject& I18NManager::LookupRoot(Platform::SceneObject* parent) const {
  return parent != nullptr ? *parent : Object();
}

void I18NManager::TranslateTextElement(std::string_view elementPath,
                                       std::string_view translateKey) {
  TranslateTextElement(elementPath, translateKey, nullptr);
}

void I18NManager::TranslateTextElement(std::string_view elementPath, std::string_view translateKey,
                                       Platform::SceneObject* parent) {
  // Find gives null for an absent object, which lets callers name optional elements; the overload
  // with a list uses Get, which throws.
  Platform::SceneObject* element = LookupRoot(parent).Find(elementPath);
  if (element == nullptr) return;
  if (auto* text = element->Find<Platform::InterfaceText>()) text->SetText(GetText(translateKey));
}

void I18NManager::TranslateTextElement(std::string_view elementPath, std::string_view translateKey,
                                       Platform::SceneObject* parent,
                                       const std::vector<FormatArgument>& list) {
  auto& text = LookupRoot(parent).Get(elementPath).Get<Platform::InterfaceText>();
  // The text is formatted in full before SetText runs, so a FormatError leaves the old one
  // showing. An unknown key formats as an empty text and raises nothing, whatever the list holds.
  text.SetText(FormatText(GetText(translateKey), list));
}

void I18NManager::TranslateTextElement(Platform::InterfaceText& text,
                                       std::string_view translateKey) {
  text.SetText(GetText(translateKey));
}

}  // namespace Corvanta::Tessellon
