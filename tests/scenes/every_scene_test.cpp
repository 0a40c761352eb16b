// What every scene shares, through the headless backend: the real settings panel, panels that
// take the presses made over them, and a first run without errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "every_scene_fixture.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "platform/rect_transform.h"
#include "platform/selectable.h"
#include "platform/smart_banner.h"
#include "platform/sprite.h"
#include "platform/toggle.h"
#include "presentation/loading_circle_behaviour.h"
#include "settings/settings_manager.h"
#include "settings_ui/combo_box.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

// Plays the scenes through the headless backend: taps go in, frames run, and the results are read
// back from scene objects, settings and the error log. EverySceneTest opens its scene in SetUp, so
// its tests start after the first frame and build paths from that scene's canvas. The framing and
// banner suites call Open themselves, because the screen size has to be set first for the scene to
// start on it. Tap runs a single frame, so whatever takes time, such as a panel's animation, needs
// RunSeconds before it is checked.
class EverySceneTest : public EverySceneFixture, public testing::WithParamInterface<SceneCase> {
 protected:
  void SetUp() override {
    EverySceneFixture::SetUp();
    Open(GetParam().scene);
  }
  std::string Canvas(const std::string& below) { return GetParam().canvas + below; }
  // Needs the object active along with its parents and the animator's flag set, so losing either
  // one is enough to count as closed.
  bool Shown(const std::string& panel) {
    return At(panel).ActiveInHierarchy() &&
           At(panel).Get<Platform::Animator>().GetBool(PanelController::kIsShown);
  }
};

TEST_P(EverySceneTest, RunsWithoutErrors) {
  RunSeconds(2);
  EXPECT_EQ(SceneIndex(), static_cast<int>(GetParam().scene));
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_P(EverySceneTest, TheSettingsPanelSavesWhatThePlayerPicks) {
  const std::string panel = Canvas("/SettingsPanel");
  ASSERT_NE(At(panel).Find<SettingsPanelController>(), nullptr);
  SettingsManager& settings = *SettingsManager::Instance();
  const int before = settings.SelectedBoardSize();
  // The test picks size 6 below; starting on it would make a save impossible to tell from no
  // change.
  ASSERT_NE(before, 6);

  Tap(GetParam().settingsButton);
  ASSERT_TRUE(Shown(panel));
  const std::string picker = panel + "/Table/Content/combo_box_board_size/ComboBox";
  Tap(picker + "/InputField");
  // The items stand for sizes 4, 5 and 6 in order, so Item3 is 6.
  Tap(picker + "/ItemsPanel/ScrollRect/VerticalLayout/Item3");
  Tap(panel + "/Table/Content/tgl_music");
  EXPECT_EQ(settings.SelectedBoardSize(), before) << "a pick is a draft until saved";
  Tap(panel + "/Table/Footer/btn_save");

  EXPECT_EQ(settings.SelectedBoardSize(), 6);
  EXPECT_FALSE(settings.MusicEnabled());
  EXPECT_FALSE(Shown(panel));
  RunSeconds(1);
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

// An open picker list lies over the rows below it: a press on its frame, between or around
// its items, reaches no control beneath it (the level's list over the picker of who starts,
// that one's list over the second player's name).
TEST_P(EverySceneTest, AnOpenPickerListTakesThePressesOnItsFrame) {
  const std::string content = Canvas("/SettingsPanel/Table/Content");
  Tap(GetParam().settingsButton);
  RunSeconds(0.5);
  struct Cover {
    const char* picker;
    const char* covered;
  };
  for (const Cover& cover :
       {Cover{"combo_box_ai_level", "combo_box_who_starts/ComboBox/InputField"},
        Cover{"combo_box_who_starts", "input_player2_name"}}) {
    SCOPED_TRACE(cover.picker);
    const std::string picker = content + "/" + cover.picker + "/ComboBox";
    Tap(picker + "/InputField");
    const std::string list = picker + "/ItemsPanel";
    ASSERT_TRUE(At(list).ActiveInHierarchy());
    Platform::SceneObject& covered = At(content + "/" + cover.covered);
    const auto frame = At(list).Get<Platform::RectTransform>().ScreenRect(App().ScreenWidth(),
                                                                          App().ScreenHeight());
    const auto under = covered.Get<Platform::RectTransform>().ScreenRect(App().ScreenWidth(),
                                                                         App().ScreenHeight());
    ASSERT_TRUE(frame && under);
    // The centre of the covered control has to lie between the list's lower and upper edges, or
    // the press below would miss the list and prove nothing.
    ASSERT_GT(under->y + under->height / 2, frame->y) << "the list covers it";
    ASSERT_LT(under->y + under->height / 2, frame->y + frame->height) << "the list covers it";
    // The list's left edge, at the height of the control it covers.
    _backend.Tap({frame->x + 1, under->y + under->height / 2});
    // The backend's Tap hands over the press and this frame delivers it. The fixture's Tap would
    // not do here, since it aims at an element's centre and not at the frame's edge.
    App().RunFrame();
    EXPECT_TRUE(At(list).ActiveInHierarchy()) << "the list stays open";
    if (auto* field = covered.Find<Platform::InputField>()) {
      EXPECT_FALSE(field->IsFocused());
    }
    // In the second round the list of who starts is the one under test and rightly open, so the
    // picker's name exempts it.
    EXPECT_FALSE(At(content + "/combo_box_who_starts/ComboBox/ItemsPanel").ActiveInHierarchy() &&
                 std::string(cover.picker) != "combo_box_who_starts")
        << "the covered picker opened";
    Tap(picker + "/InputField");  // closes the list
  }
}

// The open list marks the current choice, and the mark follows a new choice.
TEST_P(EverySceneTest, AnOpenPickerListMarksTheCurrentChoice) {
  const std::string picker = Canvas("/SettingsPanel/Table/Content/combo_box_board_size/ComboBox");
  const std::string items = picker + "/ItemsPanel/ScrollRect/VerticalLayout/Item";
  Tap(GetParam().settingsButton);
  RunSeconds(0.5);
  // Collects the numbers of all items whose mark is switched on, so that an old mark left behind
  // fails the test as well.
  auto marked = [&] {
    std::vector<int> shown;
    for (int i = 1; i <= 3; ++i)
      if (At(items + std::to_string(i) + "/Check").ActiveSelf()) shown.push_back(i);
    return shown;
  };
  const int sizeAtStart = SettingsManager::Instance()->SelectedBoardSize();  // 4, 5 or 6
  Tap(picker + "/InputField");
  RunSeconds(0.1);
  // Sizes 4 to 6 map to items 1 to 3: size 5 gives item 2.
  EXPECT_THAT(marked(), testing::ElementsAre(sizeAtStart - 3));
  // Picks an item other than the current one and other than Item2, which serves for the colour
  // comparison at the end: from 6 it is Item1, from 4 or 5 it is Item3.
  const std::string other = items + (sizeAtStart == 6 ? "1" : "3");
  Tap(other);
  RunSeconds(0.1);
  // A press on the field toggles the list. The pick is expected to have closed it, so this one
  // opens it again.
  Tap(picker + "/InputField");
  RunSeconds(0.1);
  EXPECT_THAT(marked(), testing::ElementsAre(sizeAtStart == 6 ? 1 : 3));
  EXPECT_NE(At(other).Get<Platform::Image>().GetColor(),
            At(items + "2").Get<Platform::Image>().GetColor());
}

// An open panel's backdrop lies over the whole screen: a press on it over a button of the
// scene, outside the panel's table, does not reach the button.
TEST_P(EverySceneTest, AnOpenPanelTakesThePressesOverTheButtonsBelowIt) {
  int presses = 0;
  Platform::SceneObject& covered = At(GetParam().coveredButton);
  // The listener refers to a local, so no press may reach this button once the test body has
  // returned.
  covered.Get<Platform::Button>().AddClickListener([&presses] { ++presses; });
  auto& loading = At(Canvas("/LoadingPanel")).Get<LoadingPanelController>();
  loading.ShowPanel();
  RunSeconds(0.5);

  Tap(GetParam().coveredButton);
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(Shown(Canvas("/LoadingPanel")));
  EXPECT_EQ(SceneIndex(), static_cast<int>(GetParam().scene));

  loading.HidePanel();
  RunSeconds(0.5);
  ASSERT_FALSE(loading.IsOpen());
  // Without this second press, a count of 0 could also mean that the tap or the listener does not
  // work at all.
  Tap(GetParam().coveredButton);
  EXPECT_EQ(presses, 1) << "the press lands once the panel has gone";
}

TEST_P(EverySceneTest, TheLoadingIndicatorTurnsWhileItsPanelShows) {
  Platform::SceneObject& spinner = At(Canvas("/LoadingPanel/Table/Content/Spinner"));
  ASSERT_NE(spinner.Find<LoadingCircleBehaviour>(), nullptr);
  const Platform::PicturePtr ring = spinner.Get<Platform::Image>().GetPicture();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->name, kLoadingCircle);
  auto& rect = spinner.Get<Platform::RectTransform>();
  const float before = rect.RotationZ();
  At(Canvas("/LoadingPanel")).Get<LoadingPanelController>().ShowPanel();
  RunSeconds(0.45);  // half a turn
  // Half a turn in 0.45 s is 400 degrees a second, so the tolerance of 10 allows for 0.025 s of
  // frame timing. The absolute value accepts either direction, and an angle given as -180 as well
  // as 180.
  EXPECT_NEAR(std::fabs(rect.RotationZ() - before), 180, 10);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EverySceneTest, testing::ValuesIn(kEveryScene),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing

namespace Corvanta::Tessellon::Testing {
namespace {

struct FramingCase {
  const char* name;
  int width, height;
  float factor;  // the expected scale of the boards, 1 when left alone
};
void PrintTo(const FramingCase& c, std::ostream* out) {
  *out << c.name;
}

class BoardFramingTest : public EverySceneFixture,
                         public testing::WithParamInterface<FramingCase> {};

// The board scene's camera frames the boards for the screen it starts on and follows a resize.
TEST_P(BoardFramingTest, TheBoardsShrinkOnNarrowScreens) {
  const FramingCase& c = GetParam();
  // Set before Open, so that the camera already meets this size in its first frame.
  _backend.SetScreen(c.width, c.height);
  Open(Scenes::BoardScene);
  const Platform::Vector3 scale = At("/Boards").LocalScale();
  EXPECT_NEAR(scale.x, c.factor, 1e-4);
  EXPECT_NEAR(scale.y, c.factor, 1e-4);

  _backend.SetScreen(2048, 1536);  // landscape 4:3
  App().RunFrame();
  // Both cases must end on the same 0.75, whatever the scale was before: multiplying onto the old
  // one would give about 0.615 for Tall.
  EXPECT_NEAR(At("/Boards").LocalScale().x, 0.75f, 1e-4);
  EXPECT_EQ(At("/Boards").LocalScale().z, 0);
}

// Tall's factor is its shape against the reference shape: (1080 / 2340) / (540 / 960) = 0.8205128.
INSTANTIATE_TEST_SUITE_P(Screens, BoardFramingTest,
                         testing::Values(FramingCase{"Tall", 1080, 2340, 0.8205128f},
                                         FramingCase{"Reference", 540, 960, 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing

namespace Corvanta::Tessellon::Testing {
namespace {

struct ScreenCase {
  const char* name;
  int width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name << " " << c.width << "x" << c.height;
}

class BannerStripTest : public EverySceneFixture,
                        public testing::WithParamInterface<std::tuple<SceneCase, ScreenCase>> {};

// Climbs from the object itself to the root, so a control at any depth under a panel counts as the
// panel's.
bool InPanel(const Platform::SceneObject& object) {
  for (const Platform::SceneObject* at = &object; at; at = at->Parent())
    if (at->Find<PanelController>()) return true;
  return false;
}

// The banner strip at the bottom of the screen covers nothing the player presses or plays on:
// no control outside the panels, and no dot of the board in play.
TEST_P(BannerStripTest, KeepsClearOfTheControlsAndTheBoard) {
  const auto& [scene, screen] = GetParam();
  _backend.SetScreen(screen.width, screen.height);
  Open(scene.scene);
  RunSeconds(0.5);
  // In screen pixels like the rectangles below, with y counted upwards from the bottom edge, so
  // rect->y is a control's lower side.
  const float banner = Platform::SmartBannerHeight(screen.height);

  for (Platform::Selectable* control : App().CurrentScene().FindAll<Platform::Selectable>()) {
    if (InPanel(control->Object())) continue;
    const auto rect =
        control->Object().Get<Platform::RectTransform>().ScreenRect(screen.width, screen.height);
    ASSERT_TRUE(rect.has_value());
    EXPECT_GE(rect->y, banner) << control->Object().Path();
  }
  // Only the board scene is held to having dots; elsewhere the count check at the end would not
  // apply.
  if (scene.scene != Scenes::BoardScene) return;
  const Platform::Camera& camera = *App().MainCamera();
  int dots = 0;
  for (Platform::Sprite* sprite : App().CurrentScene().FindAll<Platform::Sprite>()) {
    // rfind with start 0 can match at the very beginning only, so this keeps the names that start
    // with Point.
    if (sprite->Object().Name().rfind("Point", 0) != 0) continue;
    ++dots;
    const Platform::Vector3 centre = sprite->Object().Position();
    // Half the dot's height in world units. LossyScale takes in the scales of the parents, which
    // LocalScale would miss.
    const float radius = sprite->Size().y * sprite->Object().LossyScale().y / 2;
    // The lowest point of the dot is projected, not its centre, so that a dot half under the strip
    // is caught.
    const float bottom = camera.WorldToScreenPoint({centre.x, centre.y - radius, 0}).y;
    EXPECT_GE(bottom, banner) << sprite->Object().Path();
  }
  // Without the count, a board with no dots would pass with nothing checked.
  EXPECT_GT(dots, 0) << "a board is in play";
}

constexpr ScreenCase kScreens[] = {
    {"Reference", 540, 960},
    {"Tall", 1080, 2340},
    {"Landscape", 2048, 1536},
    {"Short", 360, 400},
};

INSTANTIATE_TEST_SUITE_P(Screens, BannerStripTest,
                         testing::Combine(testing::ValuesIn(kEveryScene),
                                          testing::ValuesIn(kScreens)),
                         [](const auto& tc) {
                           return std::string(std::get<0>(tc.param).name) + "_" +
                                  std::get<1>(tc.param).name;
                         });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing

namespace Corvanta::Tessellon::Testing {
namespace {

class MatchMakerPickerTest : public EverySceneFixture {};

// The match-maker's own board-size picker has its items written, in the language in force.
TEST_F(MatchMakerPickerTest, ItsItemsAndValueFollowTheLanguage) {
  Open(Scenes::MatchMakerScene);
  const std::string picker = "/Canvas/BoardSizePicker/combo_box_board_size/ComboBox/";
  auto texts = [&] {
    std::vector<std::string> out;
    for (const char* item : ComboBox::kItemTextPaths)
      out.push_back(At(picker + item).Get<Platform::InterfaceText>().Text());
    out.push_back(At(picker + ComboBox::kInputTextPath).Get<Platform::InterfaceText>().Text());
    return out;
  };
  auto expected = [](const I18NManager& i18n) {
    std::vector<std::string> out;
    // The order matches texts(): the three items, then the value in the field, so the test relies
    // on 5 being the size chosen at the start.
    for (int size : {4, 5, 6, 5}) {
      const FormatArgument argument(size);
      out.push_back(
          FormatText(i18n.GetText("SettingsBoardSizeItemFormat"), std::span(&argument, 1)));
    }
    return out;
  };
  // Read after Open, since the managers come into being with the main menu.
  I18NManager& i18n = *I18NManager::Instance();
  EXPECT_EQ(texts(), expected(i18n));
  const std::vector<std::string> english = texts();

  i18n.SetCurrentLanguage(Language::Spanish);
  EXPECT_EQ(texts(), expected(i18n));
  // expected() asks the same manager, so this line is needed to show that the Spanish texts really
  // differ from the first ones.
  EXPECT_NE(texts(), english);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
