/*
 * Keeps a list of texts and input fields with their keys, and fills them from the text catalogue.
 * Add and AddPlaceholder only record entries; OnStart writes them all, and the listener held
 * between OnCreate and OnDestroy writes them again on a language change.
 */
#include "scenes/scene_texts.h"

#include "common/game_event.h"
#include "i18n/i18n_manager.h"
#include "platform/event_bus.h"
#include "platform/listener.h"

namespace Corvanta::Tessellon::SceneData {

void SceneTexts::Add(Platform::InterfaceText& text, std::string key) {
  _entries.push_back({&text, nullptr, std::move(key)});
}

void SceneTexts::AddPlaceholder(Platform::InputField& field, std::string key) {
  _entries.push_back({nullptr, &field, std::move(key)});
}

void SceneTexts::OnCreate() {
  Platform::EventBus::Instance().AddListener(GameEvent::LANGUANGE_CHANGED,
                                             Platform::Listener::Of(this, &SceneTexts::WriteTexts));
  _listening = true;
}

void SceneTexts::OnDestroy() {
  if (!_listening) return;
  Platform::EventBus::Instance().RemoveListener(
      GameEvent::LANGUANGE_CHANGED, Platform::Listener::Of(this, &SceneTexts::WriteTexts));
  _listening = false;
}

void SceneTexts::OnStart() {
  WriteTexts();
}

void SceneTexts::WriteTexts() {
  const I18NManager* i18n = I18NManager::Instance();
  if (i18n == nullptr) return;
  // An entry has one target and a null for the other, so one of the two writes applies.
  for (const Entry& entry : _entries) {
    if (entry.text) entry.text->SetText(i18n->GetText(entry.key));
    if (entry.field) entry.field->SetPlaceholder(i18n->GetText(entry.key));
  }
}

}  // namespace Corvanta::Tessellon::SceneData
