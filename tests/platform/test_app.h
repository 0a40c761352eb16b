#pragma once
// A headless application for the tests, with its preferences in memory and a fixed seed.
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/component.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene_object.h"

namespace Platform::Testing {

struct TestApp {
  Headless::HeadlessBackend backend;
  Application app{backend, ApplicationOptions::InMemory(7)};
  Scene& scene() { return app.CurrentScene(); }
};

// Writes each lifecycle call as "<tag> <call>" to a shared journal.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string tag)
      : _journal(journal), _tag(std::move(tag)) {}
  void OnCreate() override { _journal.push_back(_tag + " create"); }
  void OnStart() override { _journal.push_back(_tag + " start"); }
  void OnFrame() override { _journal.push_back(_tag + " frame"); }
  void OnDestroy() override { _journal.push_back(_tag + " destroy"); }

 private:
  std::vector<std::string>& _journal;
  std::string _tag;
};

}  // namespace Platform::Testing
