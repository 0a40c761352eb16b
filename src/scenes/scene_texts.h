#pragma once
// Scene data for the fixed texts of a scene that no controller writes (titles, captions,
// field placeholders): each is named by its text key and rewritten in the language in force
// when the scene starts and whenever the language changes. The English text set by the scene
// data stays when there is no text catalogue. Main thread only.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "platform/ref.h"

namespace Corvanta::Tessellon::SceneData {

class SceneTexts : public Platform::Component {
 public:
  void Add(Platform::InterfaceText& text, std::string key);
  void AddPlaceholder(Platform::InputField& field, std::string key);

  // Writes every text; the listener of "LANGUANGE_CHANGED".
  void WriteTexts();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  struct Entry {
    Platform::Ref<Platform::InterfaceText> text;
    Platform::Ref<Platform::InputField> field;
    std::string key;
  };
  std::vector<Entry> _entries;
  bool _listening = false;
};

}  // namespace Corvanta::Tessellon::SceneData
