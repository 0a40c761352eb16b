/*
 * Checks the synthesized clips by measuring their samples, since no test can listen to them.
 * Effects must be short, loud without clipping, repeatable and distinguishable from one another;
 * the music must be long, audible throughout and smooth where it wraps. Two helpers supply the
 * measures, peak level and zero crossings per second, and nothing is played on a device.
 */
#include "platform/sdl/sound_synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Platform::Sdl {
namespace {

using Corvanta::Tessellon::SoundEffects;

// Feeds both the per-effect tests and the pairwise comparison, so a new effect is covered only
// once it is listed here.
constexpr SoundEffects kEffects[] = {SoundEffects::MOVE_CLICK, SoundEffects::WRONG_MOVE_CLICK,
                                     SoundEffects::END_GAME, SoundEffects::BUTTON_CLICK,
                                     SoundEffects::IA_MOVE_CLICK};

int Peak(const PcmClip& clip) {
  int peak = 0;
  // Widened to int first, so that a sample of -32768 gives 32768, which an int16_t cannot hold.
  for (int16_t s : clip.Samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// Crossings of zero per second: a rough measure of pitch and brightness.
double CrossingsPerSecond(const PcmClip& clip) {
  int crossings = 0;
  // Starts at 1 because each sample is compared with the one before it. Zero counts as positive. A
  // plain 440 Hz tone crosses about 880 times per second.
  for (size_t i = 1; i < clip.Samples.size(); ++i)
    crossings += (clip.Samples[i - 1] < 0) != (clip.Samples[i] < 0);
  return crossings / clip.Seconds();
}

class EffectClip : public ::testing::TestWithParam<SoundEffects> {};

TEST_P(EffectClip, IsShortLoudEnoughUnclippedAndStartsAndEndsInSilence) {
  const PcmClip clip = SynthesizeEffect(GetParam());
  EXPECT_EQ(clip.SampleRate, kDefaultSampleRate);
  EXPECT_GT(clip.Seconds(), 0.03);
  EXPECT_LT(clip.Seconds(), 2.5);
  // The peak must lie strictly between 16383 and 32767; a sample at full scale is taken as a sign
  // of clipping.
  EXPECT_GT(Peak(clip), 32767 / 2);
  EXPECT_LT(Peak(clip), 32767);
  EXPECT_LT(std::abs(int(clip.Samples.front())), 100);
  EXPECT_LT(std::abs(int(clip.Samples.back())), 100);
}

TEST_P(EffectClip, IsTheSameOnEveryRunAndFollowsTheSampleRate) {
  EXPECT_EQ(SynthesizeEffect(GetParam()).Samples, SynthesizeEffect(GetParam()).Samples);
  const PcmClip low = SynthesizeEffect(GetParam(), 22050);
  EXPECT_EQ(low.SampleRate, 22050);
  // Another rate changes the number of samples but not the duration, within a millisecond.
  EXPECT_NEAR(low.Seconds(), SynthesizeEffect(GetParam()).Seconds(), 0.001);
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectClip, ::testing::ValuesIn(kEffects),
                         [](const auto& info) {
                           return "Effect" + std::to_string(int(info.param));
                         });

TEST(EffectClips, EachPairDiffersInLengthOrPitch) {
  for (SoundEffects a : kEffects) {
    for (SoundEffects b : kEffects) {
      // Skips an effect against itself and the mirrored pair, leaving ten comparisons for five
      // effects.
      if (a >= b) continue;
      const PcmClip ca = SynthesizeEffect(a), cb = SynthesizeEffect(b);
      const double lengthRatio = ca.Seconds() / cb.Seconds();
      const double pitchRatio = CrossingsPerSecond(ca) / CrossingsPerSecond(cb);
      // The logarithm treats longer and shorter alike: 0.15 means a ratio above about 1.16 or
      // below about 0.86. Differing in one of the two measures is enough.
      const bool distinct =
          std::fabs(std::log(lengthRatio)) > 0.15 || std::fabs(std::log(pitchRatio)) > 0.15;
      EXPECT_TRUE(distinct) << int(a) << " and " << int(b) << " length ratio " << lengthRatio
                            << ", pitch ratio " << pitchRatio;
    }
  }
}

TEST(EffectClips, RejectAnUnknownEffectOrAnUnusableSampleRate) {
  EXPECT_THROW(SynthesizeEffect(SoundEffects(5)), std::out_of_range);
  EXPECT_THROW(SynthesizeEffect(SoundEffects::MOVE_CLICK, 0), std::out_of_range);
  EXPECT_THROW(SynthesizeMusic(-1), std::out_of_range);
}

TEST(MusicClip, IsLongAudibleAndLoopsWithoutASeam) {
  const PcmClip music = SynthesizeMusic();
  EXPECT_GT(music.Seconds(), 15.0);
  EXPECT_LT(Peak(music), 32767);
  double energy = 0;
  int largestStep = 0;
  for (size_t i = 0; i < music.Samples.size(); ++i) {
    // Summed as double, because the squares of a long clip would soon overflow an int.
    energy += double(music.Samples[i]) * music.Samples[i];
    if (i > 0)
      largestStep = std::max(largestStep, std::abs(music.Samples[i] - music.Samples[i - 1]));
  }
  const double rms = std::sqrt(energy / music.Samples.size());
  EXPECT_GT(rms, 32767 * 0.05);
  // Wrapping from the end to the start is no rougher than any step inside the clip.
  EXPECT_LE(std::abs(music.Samples.front() - music.Samples.back()), largestStep);
  // And no quiet gap: every second of the loop carries sound.
  for (size_t s = 0; s + music.SampleRate <= music.Samples.size(); s += music.SampleRate) {
    // Looks at whole seconds only; a remainder shorter than one second at the end is not checked.
    // Each peak must exceed 3276.
    int peak = 0;
    for (size_t i = s; i < s + music.SampleRate; ++i)
      peak = std::max(peak, std::abs(int(music.Samples[i])));
    EXPECT_GT(peak, 32767 / 10) << "second " << s / music.SampleRate;
  }
}

}  // namespace
}  // namespace Platform::Sdl
