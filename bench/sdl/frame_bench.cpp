// A frame of the board screen on the software renderer, and the start-up to a first frame:
// backend, resources (clips and pictures made by code), scene build and one rendered frame.
#include <benchmark/benchmark.h>

#include "platform/application.h"
#include "platform/sdl/sdl_backend.h"
#include "sdl_demo/demo_scene.h"

namespace {

using namespace Platform;

Sdl::SdlBackendOptions Headless() {
  Sdl::SdlBackendOptions options;
  options.Headless = true;
  options.Audio = false;
  return options;
}

ApplicationOptions InMemory() {
  ApplicationOptions options;
  options.inMemoryPreferences = true;
  return options;
}

void BM_BoardFrameSoftwareRenderer(benchmark::State& state) {
  Sdl::SdlBackend backend(Headless());
  Application app(backend, InMemory());
  const int n = int(state.range(0));
  const bool panel = state.range(1) != 0;
  app.Scenes().Register(2, "Board", [n, panel](Scene& s) {
    Sdl::Demo::BuildBoardScene(s, {n, panel, false});
  });
  app.OpenScene(2);
  auto banner = backend.LocalAds().CreateBannerView("unit", Ads::AdSize::SmartBanner(),
                                                    Ads::AdPosition::Bottom);
  banner->LoadAd({});
  backend.LocalAds().CompleteAll();
  app.RunFrames(2);  // textures of the texts are made once
  for (auto _ : state) app.RunFrame();
}
BENCHMARK(BM_BoardFrameSoftwareRenderer)
    ->Args({4, 0})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Sdl::SdlBackendOptions options = Headless();
    options.Audio = true;  // opening the mixer is part of start-up (dummy driver in CI)
    Sdl::SdlBackend backend(options);
    Application app(backend, InMemory());
    app.Scenes().Register(0, "Board", [](Scene& s) { Sdl::Demo::BuildBoardScene(s, {}); });
    app.OpenScene(0);
    app.RunFrame();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
