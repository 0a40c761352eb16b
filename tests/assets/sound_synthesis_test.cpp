/*
 * Checks the synthesized sound effects and the music by measuring their samples. Peak level, zero
 * crossings and length stand in for listening: they show that effects are audible, do not clip and
 * can be told apart. The music is also checked for its loop point and for quiet stretches. Effects
 * are made afresh in each test, so nothing is shared between them.
 */
#include "assets/sound_synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Corvanta::Tessellon::Assets {
namespace {

using Platform::AudioClip;

constexpr SoundEffects kEffects[] = {SoundEffects::MOVE_CLICK, SoundEffects::WRONG_MOVE_CLICK,
                                     SoundEffects::END_GAME, SoundEffects::BUTTON_CLICK,
                                     SoundEffects::IA_MOVE_CLICK};

float Peak(const AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Crossings of zero per second: a rough measure of pitch and brightness.
double CrossingsPerSecond(const AudioClip& clip) {
  // Zero counts as positive, so silence has no crossings. A pure tone crosses twice per cycle: 440
  // Hz gives about 880 per second.
  int crossings = 0;
  for (size_t i = 1; i < clip.samples.size(); ++i)
    crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
  return crossings / clip.LengthSeconds();
}

class EffectClip : public ::testing::TestWithParam<SoundEffects> {};

TEST_P(EffectClip, IsShortLoudEnoughUnclippedAndStartsAndEndsInSilence) {
  const AudioClip clip = SynthesizeEffect(GetParam());
  EXPECT_EQ(clip.sampleRate, kDefaultSampleRate);
  EXPECT_EQ(clip.channels, 1);
  EXPECT_FALSE(clip.name.empty());
  EXPECT_GT(clip.LengthSeconds(), 0.03);
  EXPECT_LT(clip.LengthSeconds(), 2.5);
  EXPECT_GT(Peak(clip), 0.5f);
  EXPECT_LT(Peak(clip), 1.0f);
  // A clip that began or ended away from zero would be heard as a click.
  EXPECT_LT(std::fabs(clip.samples.front()), 0.003f);
  EXPECT_LT(std::fabs(clip.samples.back()), 0.003f);
}

TEST_P(EffectClip, IsTheSameOnEveryRunAndFollowsTheSampleRate) {
  // Exact equality of all samples: any noise in the synthesis has to come out the same on each
  // call.
  EXPECT_EQ(SynthesizeEffect(GetParam()).samples, SynthesizeEffect(GetParam()).samples);
  const AudioClip low = SynthesizeEffect(GetParam(), 22050);
  EXPECT_EQ(low.sampleRate, 22050);
  // One sample at 22050 Hz lasts about 0.045 ms, so a tolerance of 1 ms leaves room for rounding
  // the sample count.
  EXPECT_NEAR(low.LengthSeconds(), SynthesizeEffect(GetParam()).LengthSeconds(), 0.001);
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectClip, ::testing::ValuesIn(kEffects),
                         [](const auto& tc) { return "Effect" + std::to_string(int(tc.param)); });

TEST(EffectClips, EachPairDiffersInLengthOrPitch) {
  for (SoundEffects a : kEffects) {
    for (SoundEffects b : kEffects) {
      // Takes each unordered pair once and skips an effect paired with itself: ten pairs for five
      // effects.
      if (a >= b) continue;
      const AudioClip ca = SynthesizeEffect(a), cb = SynthesizeEffect(b);
      EXPECT_NE(ca.name, cb.name);
      const double lengthRatio = ca.LengthSeconds() / cb.LengthSeconds();
      const double pitchRatio = CrossingsPerSecond(ca) / CrossingsPerSecond(cb);
      // The logarithm treats longer and shorter alike: ratios of 1.2 and 1 / 1.2 both give 0.18.
      // The limit of 0.15 is a factor of about 1.16.
      const bool distinct =
          std::fabs(std::log(lengthRatio)) > 0.15 || std::fabs(std::log(pitchRatio)) > 0.15;
      EXPECT_TRUE(distinct) << int(a) << " and " << int(b) << " length ratio " << lengthRatio
                            << ", pitch ratio " << pitchRatio;
    }
  }
}

TEST(EffectClips, RejectAnUnknownEffectOrAnUnusableSampleRate) {
  // The first value past the five effects.
  EXPECT_THROW(SynthesizeEffect(SoundEffects(5)), std::out_of_range);
  EXPECT_THROW(SynthesizeEffect(SoundEffects::MOVE_CLICK, 0), std::out_of_range);
  EXPECT_THROW(SynthesizeMusic(-1), std::out_of_range);
}

TEST(MusicClip, IsLongAudibleAndLoopsWithoutASeam) {
  const AudioClip music = SynthesizeMusic();
  const std::vector<float>& x = music.samples;
  EXPECT_GT(music.LengthSeconds(), 15.0);
  EXPECT_LT(Peak(music), 1.0f);
  double energy = 0;
  float largestStep = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    energy += double(x[i]) * x[i];
    // The largest jump between neighbouring samples becomes the yardstick for the loop point
    // below.
    if (i > 0) largestStep = std::max(largestStep, std::fabs(x[i] - x[i - 1]));
  }
  // Root mean square, a measure of overall loudness that a single loud peak cannot satisfy.
  EXPECT_GT(std::sqrt(energy / x.size()), 0.05);
  // Wrapping from the end to the start is no rougher than any step inside the clip.
  EXPECT_LE(std::fabs(x.front() - x.back()), largestStep);
  // And no quiet gap: every second of the loop carries sound.
  const size_t second = size_t(music.sampleRate);
  // Steps through whole seconds without overlap, so the inner index stays inside the clip.
  for (size_t s = 0; s + second <= x.size(); s += second) {
    float peak = 0;
    for (size_t i = s; i < s + second; ++i) peak = std::max(peak, std::fabs(x[i]));
    EXPECT_GT(peak, 0.1f) << "second " << s / second;
  }
}

}  // namespace
}  // namespace Corvanta::Tessellon::Assets
