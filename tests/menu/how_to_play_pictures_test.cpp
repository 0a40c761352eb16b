// The pictures of how to play: four captioned rows of boxes between the rules and the keys, in
// the language in force, clear of the texts around them on a small and a common screen.
#include <gtest/gtest.h>

#include <string>

#include "common/language_code.h"
#include "i18n/i18n_manager.h"
#include "main_menu_fixture.h"
#include "platform/interface_text.h"
#include "platform/rect_transform.h"

namespace Corvanta::Tessellon::Testing {
namespace {

// One run of the test: a language and a screen size. The name becomes the suffix of the test's
// name, so it must be unique among the cases and hold only letters, digits and underscores.
struct PicturesCase {
  const char* name;
  LanguageCode language;
  int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PicturesCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const PicturesCase& c, std::ostream* out) {
  *out << c.name;
}

class HowToPlayPicturesTest : public MainMenuFixture,
                              public testing::WithParamInterface<PicturesCase> {
 protected:
  // The path is relative to the panel's content. An object with no screen rectangle yields an
  // empty one, which the width check below turns into a failure for a diagram or caption.
  Platform::Rect RectOf(const std::string& path) {
    auto rect = Scene()
                    .Get(std::string(kHowToPlayPanel) + "/Table/Content/" + path)
                    .Get<Platform::RectTransform>()
                    .ScreenRect(GetParam().width, GetParam().height);
    return rect.value_or(Platform::Rect{});
  }
  // A gap along one axis is enough, and touching edges count as apart: a box from x 0 to 100 is
  // clear of one starting at 100.
  static bool Apart(const Platform::Rect& a, const Platform::Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
           b.y + b.height <= a.y;
  }
};

TEST_P(HowToPlayPicturesTest, ShowFourCaptionedPicturesBetweenTheRulesAndTheKeys) {
  _backend.SetScreen(GetParam().width, GetParam().height);
  OpenMenu();
  // The language changes after the menu is built, so the captions must follow the switch.
  I18NManager::Instance()->SetCurrentLanguage(GetParam().language);
  Click("/Canvas/HowToPlayButton");
  RunSeconds(1);
  // The order matters: the key at index i must belong to the object Picture i.
  const char* keys[] = {"HowToPlayPictureTake", "HowToPlayPictureAgain", "HowToPlayPictureChain",
                        "HowToPlayPictureDoubleCross"};
  const Platform::Rect rules = RectOf("HowToPlayContent");
  const Platform::Rect keysText = RectOf("HowToPlayKeys");
  for (int i = 0; i < 4; ++i) {
    const std::string picture = "Pictures/Picture" + std::to_string(i);
    SCOPED_TRACE(picture);
    const std::string caption =
        Scene()
            .Get(std::string(kHowToPlayPanel) + "/Table/Content/" + picture + "/Caption")
            .Get<Platform::InterfaceText>()
            .Text();
    EXPECT_EQ(caption, I18NManager::Instance()->GetText(keys[i]));
    // Two empty strings would satisfy the comparison above, so a missing text needs its own check.
    EXPECT_FALSE(caption.empty());
    for (const char* part : {"/Diagram", "/Caption"}) {
      const Platform::Rect r = RectOf(picture + part);
      EXPECT_GT(r.width, 0);
      EXPECT_TRUE(Apart(r, rules)) << part << " over the rules";
      EXPECT_TRUE(Apart(r, keysText)) << part << " over the keys";
    }
    if (i > 0) {
      EXPECT_TRUE(Apart(RectOf(picture + "/Diagram"),
                        RectOf("Pictures/Picture" + std::to_string(i - 1) + "/Diagram")))
          << "beside the one before";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HowToPlayPicturesTest,
    testing::Values(PicturesCase{"English540x960", Language::English, 540, 960},
                    PicturesCase{"Spanish320x480", Language::Spanish, 320, 480},
                    PicturesCase{"French540x960", Language::French, 540, 960},
                    PicturesCase{"French1280x720", Language::French, 1280, 720}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
