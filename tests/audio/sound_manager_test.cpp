/*
 * Tests the sound manager inside a real application on a headless backend, whose audio records the
 * voices it is asked to play. Settings go from the preferences into the settings manager, a save
 * reaches the sound manager over the event bus, and the tests read the outcome from the recorded
 * voices. The bus and the manager instances are shared by the whole process, so the fixture clears
 * the bus around each test. Clips must be set before the sound object becomes active if creation
 * is to find them.
 */
#include "audio/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/game_event.h"
#include "common/sound_effects.h"
#include "platform/application.h"
#include "platform/event_bus.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene_object.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon {
namespace {

using Platform::AudioClip;
using Platform::AudioClipPtr;
using Platform::EventBus;
using Platform::Headless::HeadlessAudio;

constexpr const char* kMusic = "music";

// Stand-ins for the recorded clips: silence of the right length, named for the record.
AudioClipPtr Clip(const std::string& name, double seconds) {
  // The sample count is the length times the clip's own default rate, so the headless audio can
  // tell when a voice has played out.
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 0.0f);
  return clip;
}

// The index is part of the name, so a recorded name shows which list entry was played.
std::vector<AudioClipPtr> Effects(int count) {
  std::vector<AudioClipPtr> clips;
  for (int i = 0; i < count; ++i) clips.push_back(Clip("effect" + std::to_string(i), 0.5));
  return clips;
}

class SoundManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The bus outlives each test, so listeners left by an earlier one are dropped before the
    // application is built.
    EventBus::Instance().Clear();
    Platform::ApplicationOptions options;
    // Keeps stored settings from passing between tests or touching real ones on disk.
    options.inMemoryPreferences = true;
    _app = std::make_unique<Platform::Application>(_backend, options);
  }
  void TearDown() override {
    // The application goes first, so that its objects are destroyed while the bus is still as they
    // left it; only then is the bus emptied.
    _app.reset();
    EventBus::Instance().Clear();
  }

  Platform::Scene& Scene() { return _app->CurrentScene(); }
  HeadlessAudio& Audio() { return _backend.RecordedAudio(); }

  // The stored value is written before the component is added, because adding it creates it at
  // once and a later value would come too late. With no argument the key stays absent and the
  // manager's default applies.
  SettingsManager& CreateSettings(std::optional<bool> music = std::nullopt) {
    if (music) _app->Prefs().SetString("MusicEnabled", *music ? "True" : "False");
    return Scene().CreateObject("Settings").Add<SettingsManager>();
  }
  static SoundManager& AddSound(Platform::SceneObject& object, int effectCount = 5) {
    SoundManager& sound = object.Add<SoundManager>();
    sound.SetBackgroundMusic(Clip(kMusic, 30));
    sound.SetSoundEffects(Effects(effectCount));
    return sound;
  }
  // Scene data sets the clips before creation runs; outside a scene build Add creates at once,
  // so the object is built inactive to the same effect.
  SoundManager& CreateSound(int effectCount = 5) {
    Platform::SceneObject& object = Scene().CreateObject("Sound");
    object.SetActive(false);
    SoundManager& sound = AddSound(object, effectCount);
    // Creation runs here, with music and effects already in place.
    object.SetActive(true);
    return sound;
  }

  // Returns the voices ever started for a clip, in order and including finished ones. Its size
  // therefore counts restarts, which asking what sounds now could not show.
  std::vector<HeadlessAudio::Played> Started(const std::string& clip) {
    std::vector<HeadlessAudio::Played> out;
    for (const auto& p : Audio().PlayedSounds())
      if (p.clip == clip) out.push_back(p);
    return out;
  }
  bool Sounding(Platform::VoiceId voice) {
    const auto active = Audio().ActiveVoices();
    return std::find(active.begin(), active.end(), voice) != active.end();
  }
  // Looks at the latest music voice only: an earlier one that was stopped does not matter once the
  // music has been started again.
  bool MusicSounding() {
    const auto music = Started(kMusic);
    return !music.empty() && Sounding(music.back().voice);
  }

  // Declared before the application that is built on it, so it is destroyed after it.
  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
};

TEST_F(SoundManagerTest, SourcesCarryTheirSettingsIntoWhatPlays) {
  CreateSettings(true);
  SoundManager& sound = CreateSound();
  _app->RunFrame();
  sound.PlaySound(SoundEffects::BUTTON_CLICK);

  ASSERT_EQ(Started(kMusic).size(), 1u);
  const Platform::VoiceRequest music = Started(kMusic)[0].request;
  EXPECT_TRUE(music.loop);
  EXPECT_FALSE(music.oneShot);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  EXPECT_EQ(music.priority, 128);
  EXPECT_FLOAT_EQ(music.spatialBlend, 0.0f);

  // BUTTON_CLICK stands for index 3, hence the clip name.
  ASSERT_EQ(Started("effect3").size(), 1u);
  const Platform::VoiceRequest effect = Started("effect3")[0].request;
  EXPECT_FALSE(effect.loop);
  EXPECT_TRUE(effect.oneShot);
  EXPECT_FLOAT_EQ(effect.volume, 1.0f);
  EXPECT_EQ(effect.priority, 64);
  EXPECT_FLOAT_EQ(effect.spatialBlend, 0.0f);

  // Neither source plays on its own when it starts: only the music setting started a voice.
  EXPECT_FALSE(sound.SoundEffectSource()->PlayOnCreate());
  EXPECT_FALSE(sound.BackgroundMusicSource()->PlayOnCreate());
  // One music voice and one click. A source that played by itself on creation would add a third.
  EXPECT_EQ(Audio().PlayedSounds().size(), 2u);
}

struct StartCase {
  std::string name;
  bool settingsFirst;
  std::optional<bool> storedMusic;  // none: the key is absent
  bool musicPlays;
  friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

// Combines the fixture with a parameter, so each case gets its own application and an empty bus.
class MusicAtStartTest : public SoundManagerTest, public testing::WithParamInterface<StartCase> {};

TEST_P(MusicAtStartTest, MusicFollowsTheSettingWhicheverManagerComesFirst) {
  const StartCase& c = GetParam();
  if (c.settingsFirst) {
    CreateSettings(c.storedMusic);
    CreateSound();
  } else {
    CreateSound();
    // Checked before the settings exist: the manager must not start music on a guess and then have
    // to stop it.
    EXPECT_TRUE(Started(kMusic).empty()) << "no settings store yet: music unchanged";
    CreateSettings(c.storedMusic);
  }
  _app->RunFrames(3);
  EXPECT_EQ(MusicSounding(), c.musicPlays);
  // The count catches music that was started twice, or started and then stopped, which the check
  // of what sounds now would miss.
  EXPECT_EQ(Started(kMusic).size(), c.musicPlays ? 1u : 0u);
}

// Without a stored value music is on, whichever manager comes first. The stored values show that
// the default does not override them.
INSTANTIATE_TEST_SUITE_P(Orders, MusicAtStartTest,
                         testing::Values(StartCase{"SettingsFirstDefault", true, std::nullopt,
                                                   true},
                                         StartCase{"SettingsFirstOff", true, false, false},
                                         StartCase{"SoundFirstDefault", false, std::nullopt, true},
                                         StartCase{"SoundFirstOn", false, true, true},
                                         StartCase{"SoundFirstOff", false, false, false}),
                         [](const testing::TestParamInfo<StartCase>& tc) { return tc.param.name; });

TEST_F(SoundManagerTest, EverySaveAppliesTheMusicSettingWithoutRestartingIt) {
  SettingsManager& settings = CreateSettings(true);
  CreateSound();
  _app->RunFrame();
  ASSERT_TRUE(MusicSounding());

  settings.Save();
  _app->RunFrame();
  EXPECT_EQ(Started(kMusic).size(), 1u) << "music still on: not restarted";
  EXPECT_TRUE(MusicSounding());

  settings.SetMusicEnabled(false);
  settings.Save();
  // No frame runs between the save and this check, so the save itself must reach the sound manager
  // before it returns.
  EXPECT_FALSE(MusicSounding());
  // Saving again while the music is off must not switch it back on.
  settings.Save();
  EXPECT_FALSE(MusicSounding());

  settings.SetMusicEnabled(true);
  settings.Save();
  EXPECT_TRUE(MusicSounding());
  // Turning music on again starts a second voice; the save made while it was already playing added
  // none.
  EXPECT_EQ(Started(kMusic).size(), 2u);
}

TEST_F(SoundManagerTest, MusicHandedInAfterCreationFollowsTheSetting) {
  CreateSettings(true);
  // The object is active, so the manager is created here without any clip and has nothing to play
  // although the setting is on.
  SoundManager& sound = Scene().CreateObject("Sound").Add<SoundManager>();
  EXPECT_FALSE(MusicSounding());
  // The setter has to apply the setting itself, as no save follows to do it.
  sound.SetBackgroundMusic(Clip(kMusic, 30));
  EXPECT_TRUE(MusicSounding());
  // Replacing the clip while it plays must stop the old voice and start the new one, or both would
  // be heard together.
  sound.SetBackgroundMusic(Clip("other music", 30));
  EXPECT_FALSE(MusicSounding());
  EXPECT_TRUE(Sounding(Started("other music").at(0).voice));
}

struct PlayCase {
  std::string name;
  int clipCount;
  int index;
  std::optional<std::string> plays;  // the clip heard, if any
  friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
};

class PlaySoundTest : public SoundManagerTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(PlaySoundTest, PlaysOnlyAnIndexInsideTheList) {
  const PlayCase& c = GetParam();
  // Music is off, so whatever is recorded comes from PlaySound.
  CreateSettings(false);
  SoundManager& sound = CreateSound(c.clipCount);
  sound.PlaySound(c.index);
  if (c.plays) {
    EXPECT_EQ(Audio().PlayedClipNames(), std::vector<std::string>{*c.plays});
  } else {
    EXPECT_TRUE(Audio().PlayedSounds().empty());
  }
}

// The edges on both sides of the list: -1 and 5 fall just outside five clips. Index 3 is fine for
// the full list but not for the list of two, so the limit must come from the actual clip count.
INSTANTIATE_TEST_SUITE_P(Indices, PlaySoundTest,
                         testing::Values(PlayCase{"First", 5, 0, "effect0"},
                                         PlayCase{"Last", 5, 4, "effect4"},
                                         PlayCase{"MinusOne", 5, -1, std::nullopt},
                                         PlayCase{"OnePastTheEnd", 5, 5, std::nullopt},
                                         PlayCase{"FarBeyond", 5, 1 << 30, std::nullopt},
                                         PlayCase{"ShortList", 2, 3, std::nullopt},
                                         PlayCase{"EmptyList", 0, 0, std::nullopt}),
                         [](const testing::TestParamInfo<PlayCase>& tc) { return tc.param.name; });

TEST_F(SoundManagerTest, ListEntryWithoutClipPlaysNothing) {
  CreateSettings(false);
  SoundManager& sound = CreateSound();
  std::vector<AudioClipPtr> clips = Effects(5);
  // This is the entry END_GAME asks for: the index is valid, but there is no clip behind it.
  clips[2] = nullptr;
  sound.SetSoundEffects(clips);
  EXPECT_NO_THROW(sound.PlaySound(SoundEffects::END_GAME));
  EXPECT_TRUE(Audio().PlayedSounds().empty());
}

TEST_F(SoundManagerTest, EffectsMixInsteadOfCuttingEachOtherOrTheMusic) {
  CreateSettings(true);
  SoundManager& sound = CreateSound();
  _app->RunFrame();
  sound.PlaySound(SoundEffects::BUTTON_CLICK);
  sound.PlaySound(SoundEffects::BUTTON_CLICK);
  sound.PlaySound(SoundEffects::MOVE_CLICK);

  const auto clicks = Started("effect3");
  // The same clip started twice gives two voices of its own; the second click does not take over
  // the first.
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_TRUE(Sounding(clicks[0].voice));
  EXPECT_TRUE(Sounding(clicks[1].voice));
  EXPECT_TRUE(Sounding(Started("effect0")[0].voice));
  EXPECT_TRUE(MusicSounding());

  _app->RunFrames(60);  // one second: the half-second effects have played out
  EXPECT_FALSE(Sounding(clicks[0].voice));
  EXPECT_FALSE(Sounding(clicks[1].voice));
  EXPECT_TRUE(MusicSounding());
}

TEST_F(SoundManagerTest, ReenteringTheMainMenuKeepsOneManagerAndOneMusicVoice) {
  // Building this scene again creates another sound manager and another settings manager, which is
  // what puts the rule of a single instance to the test.
  _app->Scenes().Register(0, "MainMenuScene", [](Platform::Scene& scene) {
    // The sound manager first: it must still pick up the store created after it.
    AddSound(scene.CreateObject("SoundManager"));
    scene.CreateObject("SettingsManager").Add<SettingsManager>();
  });
  _app->Scenes().Register(2, "BoardScene",
                          [](Platform::Scene& scene) { scene.CreateObject("Board"); });
  _app->OpenScene(0);
  _app->RunFrame();
  SoundManager* first = SoundManager::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(MusicSounding());

  // Goes back to the menu twice, so duplicates would pile up if they were kept. The checks follow
  // each load, in the board scene as well, where the manager must have survived although that
  // scene does not create one.
  for (int scene : {2, 0, 2, 0}) {
    _app->LoadScene(scene);
    _app->RunFrames(2);
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(Scene().FindAll<SoundManager>().size(), 1u);
    // One source for music and one for effects; those of a rejected second manager must be gone
    // too.
    EXPECT_EQ(Scene().FindAll<Platform::AudioSource>().size(), 2u);
  }
  // The single start covers the whole sequence, so the music played on through the scene changes.
  EXPECT_EQ(Started(kMusic).size(), 1u);
  EXPECT_TRUE(MusicSounding());
  // A discarded manager that stayed registered would raise this count and be called on the next
  // save.
  EXPECT_EQ(EventBus::Instance().ListenerCount(GameEvent::MUSIC_CHANGED), 1u);

  // A save after all that still reaches the one manager, once.
  SettingsManager::Instance()->SetMusicEnabled(false);
  SettingsManager::Instance()->Save();
  EXPECT_FALSE(MusicSounding());
}

TEST_F(SoundManagerTest, DestroyedManagerStopsListening) {
  SettingsManager& settings = CreateSettings(false);
  SoundManager& sound = CreateSound();
  sound.Object().Destroy();
  // The checks come a frame after the request to destroy, so that the removal has taken effect.
  _app->RunFrame();
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  // The entry for the event must be gone as a whole, not just left without listeners.
  EXPECT_FALSE(EventBus::Instance().HasEntry(GameEvent::MUSIC_CHANGED));

  // Turning music on would start a voice if the destroyed manager could still be reached, so
  // silence after the save shows that it is no longer called.
  settings.SetMusicEnabled(true);
  EXPECT_NO_THROW(settings.Save());
  EXPECT_TRUE(Audio().PlayedSounds().empty());
}

}  // namespace
}  // namespace Corvanta::Tessellon
