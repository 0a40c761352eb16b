/*
 * Drives the mixer directly, with no application around it: clips are built in memory, passed to
 * Play, and the voice ids that come back are used to ask what still sounds. An id of 0 stands for
 * a refused request. Each fixture test gets a freshly opened mixer and a list that gathers its
 * warnings. The last test stays outside the fixture because SDL's driver setting must change
 * before its mixer is constructed.
 */
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/sound_synthesis.h"

namespace Platform::Sdl {
namespace {

using Corvanta::Tessellon::SoundEffects;
using Corvanta::Tessellon::Assets::SynthesizeEffect;

AudioClipPtr Effect(SoundEffects e) {
  return std::make_shared<const AudioClip>(SynthesizeEffect(e));
}

// The constant level makes the content irrelevant; only the length matters. Five seconds give
// 110250 samples, enough to outlast the checks made on a voice that does not loop.
AudioClipPtr Tone(double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->sampleRate = 22050;
  clip->samples.assign(size_t(seconds * 22050), 0.25f);
  return clip;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  // Must stay declared above the mixer: members are built in order and destroyed in reverse, so
  // the callback has a live vector during the mixer's whole life.
  std::vector<std::string> warnings;
  SdlAudio audio{[this](const std::string& w) { warnings.push_back(w); }};
};

TEST_F(SdlAudioTest, OpensTheDummyDeviceWithoutWarnings) {
  EXPECT_FALSE(audio.Silent());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SdlAudioTest, EffectsSoundTogetherAndStopOneByOne) {
  const AudioClipPtr click = Effect(SoundEffects::BUTTON_CLICK);
  const AudioClipPtr music = Tone(5);
  const VoiceId loop = audio.Play({.clip = music, .loop = true, .volume = 0.5f, .priority = 128});
  const VoiceId a = audio.Play({.clip = click, .oneShot = true, .priority = 64});
  const VoiceId b = audio.Play({.clip = click, .oneShot = true, .priority = 64});
  ASSERT_NE(loop, 0u);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b)) << "the second click cut the first";
  // One music loop plus two voices of the same clip.
  EXPECT_EQ(audio.SoundingVoices(), 3);
  audio.Stop(a);
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
  EXPECT_TRUE(audio.IsPlaying(loop));
  audio.SetVolume(loop, 0.25f);
  audio.Stop(loop);
  audio.Stop(loop);  // stopping twice is harmless
  EXPECT_FALSE(audio.IsPlaying(loop));
}

TEST_F(SdlAudioTest, RefusesClipsItCannotPlay) {
  auto empty = std::make_shared<AudioClip>();
  // Copied from a playable tone with just the channel count changed, so nothing else can explain
  // the refusal.
  auto surround = std::make_shared<AudioClip>(*Tone(0.1));
  surround->channels = 6;
  EXPECT_EQ(audio.Play({}), 0u);
  EXPECT_EQ(audio.Play({.clip = empty}), 0u);
  EXPECT_EQ(audio.Play({.clip = surround}), 0u);
  EXPECT_FALSE(audio.IsPlaying(0));
  EXPECT_FALSE(audio.IsPlaying(12345));
}

TEST_F(SdlAudioTest, WhenEveryChannelIsBusyTheLeastImportantVoiceMakesRoom) {
  const AudioClipPtr tone = Tone(5);
  std::vector<VoiceId> background;
  for (int i = 0; i < SdlAudio::kChannels; ++i)
    background.push_back(audio.Play({.clip = tone, .loop = true, .priority = 128}));
  EXPECT_EQ(audio.SoundingVoices(), SdlAudio::kChannels);
  // A larger number means less important: 200 is refused against voices at 128, while 64 pushes
  // one of them out.
  EXPECT_EQ(audio.Play({.clip = tone, .priority = 200}), 0u)
      << "a less important voice took a channel";
  const VoiceId urgent = audio.Play({.clip = tone, .priority = 64});
  ASSERT_NE(urgent, 0u);
  EXPECT_TRUE(audio.IsPlaying(urgent));
  int stopped = 0;
  // Counts the evicted voices without fixing which one goes, since all have equal priority.
  for (VoiceId v : background) stopped += !audio.IsPlaying(v);
  EXPECT_EQ(stopped, 1);
}

TEST(SdlAudioWithoutDevice, RunsSilentWithOneWarningAndKeepsTime) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied at once, because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> warnings;
  {
    // The inner block destroys the mixer before the driver setting is put back, and the warning
    // count afterwards covers its whole life.
    SdlAudio audio([&](const std::string& w) { warnings.push_back(w); });
    EXPECT_TRUE(audio.Silent());
    const VoiceId music = audio.Play({.clip = Tone(1), .loop = true});
    EXPECT_NE(music, 0u);
    EXPECT_TRUE(audio.IsPlaying(music)) << "the game still sees its music playing";
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    // A second request while silent must not add a second warning.
    audio.Play({.clip = Tone(0.1)});
  }
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("silent"), std::string::npos);
}

}  // namespace
}  // namespace Platform::Sdl
