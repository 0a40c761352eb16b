#include <gtest/gtest.h>

#include "assets/game_clips.h"
#include "assets/game_pictures.h"
#include "platform/resources.h"

namespace Corvanta::Tessellon::Assets {
namespace {

using Platform::AudioClipPtr;
using Platform::PicturePtr;
using Platform::Resources;

TEST(GamePictures, UnknownPathsGiveNothing) {
  EXPECT_FALSE(GamePictureDrawing("Sprites/lang_de").has_value());
  EXPECT_FALSE(GamePictureDrawing("").has_value());
}

// Without a backend that draws (the platform's headless one), every picture the scenes load is
// still there, of its size.
TEST(GameResources, EveryPictureAndClipIsRegisteredUnderItsPath) {
  Resources resources;
  RegisterGamePictures(resources);
  RegisterGameClips(resources);
  for (const std::string& path : GamePicturePaths()) {
    const PicturePtr p = resources.LoadPicture(path);
    ASSERT_NE(p, nullptr) << path;
    EXPECT_EQ(p->name, path);
    EXPECT_EQ(p->width, GamePictureDrawing(path)->width) << path;
    EXPECT_EQ(p->rgba.size(), size_t(p->width) * p->height * 4) << path;
  }
  const std::vector<std::string> effects = EffectClipPaths();
  ASSERT_EQ(effects.size(), 5u);
  EXPECT_EQ(effects[3], ClipPaths::ButtonClick);  // the order of the sound manager's list
  for (const std::string& path : effects) {
    const AudioClipPtr clip = resources.LoadClip(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_EQ(clip->name, path);
  }
  const AudioClipPtr music = resources.LoadClip(ClipPaths::BackgroundMusic);
  ASSERT_NE(music, nullptr);
  EXPECT_GT(music->LengthSeconds(), 15);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Assets
