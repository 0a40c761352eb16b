// One headless frame of a board-like scene: about 300 objects and 100 components (dots with
// colliders and line strips, boxes with texts and sprites, a controller that casts a ray
// and drains a queue each frame, an animated panel).
#include <benchmark/benchmark.h>

#include "platform/animator.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/headless/headless_backend.h"
#include "platform/line_strip.h"
#include "platform/main_thread_queue.h"
#include "platform/sprite.h"
#include "platform/world_text.h"

namespace {

using namespace Platform;

// Stands for game logic in the measured scene: each frame it queues a call, drains the queue, then
// casts a ray from the pointer. MainCamera() is dereferenced untested, so the scene must hold a
// Camera.
class Controller : public Component {
 public:
  MainThreadQueue queue;
  int hits = 0;
  void OnFrame() override {
    queue.Enqueue([this] { ++hits; });
    queue.Drain();
    Camera* camera = App().MainCamera();
    auto hit = App().Raycast(camera->ScreenPointToRay(App().GetInput().PointerPosition()), 100);
    if (hit) ++hits;
  }
};

// Creates 299 objects in all, most of them the 180 plain ones, which carry no component.
void BuildScene(Scene& scene) {
  auto& cam = scene.CreateObject("Main Camera");
  cam.SetLocalPosition({0, 0, -10});
  cam.Add<Camera>();
  auto& board = scene.CreateObject("Boards").CreateChild("Board6");
  auto& points = board.CreateChild("PointsGrid");
  for (int i = 0; i < 36; ++i) {  // 36 dots: collider + line strip each (72 components)
    auto& dot = points.CreateChild("Point" + std::to_string(i));
    // Centres the 6 x 6 grid on the origin at unit spacing: i = 8 is column 2, row 1, so it lands
    // at (-0.5, -1.5, 0).
    dot.SetLocalPosition({static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) - 2.5f, 0});
    dot.Add<SphereCollider>(0.4f);
    dot.Add<LineStrip>().SetPositionCount(2);
  }
  auto& squares = board.CreateChild("Squares");
  for (int i = 1; i <= 25; ++i) {  // 25 boxes of three objects: 75 objects, 50 components
    auto& box = squares.CreateChild("Square" + std::to_string(i));
    box.CreateChild("Text").Add<WorldText>().SetText("?");
    box.CreateChild("Background").Add<Sprite>();
  }
  auto& canvas = scene.CreateObject("CanvasFront");
  for (int i = 0; i < 180; ++i) canvas.CreateChild("Deco" + std::to_string(i));  // plain objects
  canvas.CreateChild("SettingsPanel").Add<Animator>().DefineBool("IsShown");
  scene.CreateObject("Controller").Add<Controller>();
}

void BM_HeadlessFrame(benchmark::State& state) {
  // Declared before the application that uses it, so it is destroyed after it.
  Headless::HeadlessBackend backend;
  Application app(backend, ApplicationOptions::InMemory(1));
  app.Scenes().Register(0, "board", BuildScene);
  app.OpenScene(0);
  // One frame runs ahead of the count and the timed loop, keeping first-frame work out of the
  // result.
  app.RunFrame();
  size_t objects = 0, components = 0;
  // A std::function rather than auto, because the lambda must call itself by name to walk the
  // children.
  std::function<void(const SceneObject&)> count = [&](const SceneObject& o) {
    ++objects;
    components += o.Components().size();
    for (const auto& c : o.Children()) count(*c);
  };
  for (const auto& root : app.CurrentScene().Roots()) count(*root);
  for (auto _ : state) {
    // The same point every iteration, so each frame casts from the same pointer position.
    backend.MovePointer({270, 480});
    app.RunFrame();
  }
  // Reported beside the time, so a change in scene size is not mistaken for a change in speed.
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace

BENCHMARK_MAIN();
