// Every clip is made at start-up, so their total cost is part of the time to the first frame.
#include <benchmark/benchmark.h>

#include "assets/sound_synthesis.h"

namespace {

using Corvanta::Tessellon::SoundEffects;

void BM_SynthesizeMusic(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Corvanta::Tessellon::Assets::SynthesizeMusic(int(state.range(0))));
}
// The backend makes the music at 22050 Hz: it has nothing above a few kHz.
BENCHMARK(BM_SynthesizeMusic)->Arg(22050)->Arg(44100)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAllEffects(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i)
      benchmark::DoNotOptimize(Corvanta::Tessellon::Assets::SynthesizeEffect(SoundEffects(i)));
  }
}
BENCHMARK(BM_SynthesizeAllEffects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
