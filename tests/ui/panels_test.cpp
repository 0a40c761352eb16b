// The panel protocol and the exit, loading and how-to-play panels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "ui/exit_panel_controller.h"
#include "ui/how_to_play_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui_fixture.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The state is read from two sides, the controller's IsOpen and the animator's IsShown parameter.
// They differ while the panel is hiding, which is why the tests check both.
class PanelTest : public UiFixture {
 protected:
  PanelController& Panel() { return Object("/Panel").Get<PanelController>(); }
  bool IsShown() { return Object("/Panel").Get<Platform::Animator>().GetBool("IsShown"); }
};

TEST_F(PanelTest, ShowHideAndDisableMoveThroughShownHidingAndClosed) {
  Start([](Platform::Scene& scene) {
    Platform::SceneObject& panel = scene.CreateObject("Panel");
    // Only the controller is added by hand, so the animator found below must have come with it.
    panel.Add<PanelController>();
    panel.SetActive(false);
  });
  // This is an ASSERT because IsShown reads that animator in every step that follows.
  ASSERT_NE(Object("/Panel").Find<Platform::Animator>(), nullptr);  // added with the panel

  // A closed panel must not enter the hiding state. If it did, IsOpen would be true here, as it is
  // after the later HidePanel.
  Panel().HidePanel();  // from closed: only the parameter
  EXPECT_FALSE(Panel().IsOpen());
  EXPECT_FALSE(IsShown());

  Panel().ShowPanel();
  EXPECT_TRUE(Panel().IsOpen());
  EXPECT_TRUE(IsShown());
  Panel().ShowPanel();  // again: still shown
  EXPECT_TRUE(Panel().IsOpen());
  EXPECT_TRUE(IsShown());

  Panel().HidePanel();  // hiding: still open until Disable
  EXPECT_TRUE(Panel().IsOpen());
  EXPECT_FALSE(IsShown());

  // Disable is the step that ends hiding: it makes IsOpen false and deactivates the object. The
  // test calls it directly instead of waiting for an animation.
  Panel().Disable();
  EXPECT_FALSE(Panel().IsOpen());
  EXPECT_FALSE(Object("/Panel").ActiveSelf());
}

class ExitPanelTest : public UiFixture {
 protected:
  // The back scene decides what accepting does: Scenes::Unknown quits the application,
  // MainMenuScene leads to a scene load. It is captured by value so the builder keeps its own copy
  // after this function has returned.
  void StartWith(Scenes backScene, bool catalogue = true, bool soundEffects = true) {
    Start(
        [backScene](Platform::Scene& scene) {
          // The loading panel is created first because the exit panel is given a pointer to it.
          // Both start inactive, so a test can see each of them being shown.
          Platform::SceneObject& loading = scene.CreateObject("LoadingPanel");
          loading.Add<LoadingPanelController>();
          loading.SetActive(false);
          Platform::SceneObject& exit = scene.CreateObject("ExitPanel");
          AddText(exit, "Table/Content/Text");
          AddText(exit, "Table/Footer/btn_yes/Text");
          AddText(exit, "Table/Footer/btn_no/Text");
          auto& panel = exit.Add<ExitPanelController>();
          panel.SetBackScene(backScene);
          panel.SetLoadingPanel(&loading);
          exit.SetActive(false);
        },
        catalogue, soundEffects);
  }
  ExitPanelController& Exit() { return Object("/ExitPanel").Get<ExitPanelController>(); }
};

// The captions are read after ShowPanel, since the panel is built inactive and its labels hold
// "scene text" until then.
TEST_F(ExitPanelTest, ShowingWritesTheQuestionAndCaptions) {
  StartWith(Scenes::MainMenuScene);
  Exit().ShowPanel();
  EXPECT_TRUE(Exit().IsOpen());
  EXPECT_EQ(TextOf("/ExitPanel/Table/Content/Text").Text(),
            I18NManager::Instance()->GetText("ExitGameText"));
  EXPECT_EQ(TextOf("/ExitPanel/Table/Footer/btn_yes/Text").Text(), "Yes");
  EXPECT_EQ(TextOf("/ExitPanel/Table/Footer/btn_no/Text").Text(), "No");
}

TEST_F(ExitPanelTest, WithoutCatalogueTheTextsStayAsTheSceneHasThem) {
  // No I18NManager is created in this test, so the expected text is a literal and the catalogue's
  // instance is not asked for anything.
  StartWith(Scenes::MainMenuScene, /*catalogue=*/false);
  Exit().ShowPanel();
  EXPECT_EQ(TextOf("/ExitPanel/Table/Content/Text").Text(), "scene text");
}

TEST_F(ExitPanelTest, AcceptingWithoutBackSceneQuitsWithoutTheExitAction) {
  StartWith(Scenes::Unknown);
  bool ran = false;
  Exit().ShowPanel([&ran] { ran = true; });
  Exit().AcceptExit();
  EXPECT_TRUE(_app->QuitRequested());
  // One second is well beyond the 0.3 seconds that leaving through the loading panel takes, so an
  // exit action that was merely delayed would be caught too.
  RunSeconds(1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(_app->CurrentScene().Index(), kTestScene);
  // Exactly one sound is expected: accepting plays the button click, and showing the panel adds
  // nothing.
  EXPECT_THAT(Sounds(), ElementsAre("button"));
}

TEST_F(ExitPanelTest, AcceptingLeavesThroughTheLoadingPanelAndRunsTheKeptExitAction) {
  StartWith(Scenes::MainMenuScene);
  // A counter instead of a flag, so that a second run of the action would be noticed after the
  // scene has changed.
  int ran = 0;
  Exit().ShowPanel([&ran] { ++ran; });
  // Showing the panel again without an argument must not replace the stored action with an empty
  // one.
  Exit().ShowPanel();  // the action is kept
  const double start = _app->Time();
  Exit().AcceptExit();
  EXPECT_FALSE(Object("/ExitPanel/Table").ActiveSelf());
  EXPECT_TRUE(Object("/LoadingPanel").ActiveSelf());

  while (ran == 0) _app->RunFrame();
  // The small tolerance allows for rounding in the sum of frame times. Only a lower bound is
  // checked, because the action runs on whichever frame first passes the wait.
  EXPECT_GE(_app->Time() - start, 0.3 - 1e-6);
  // The exit action runs while the old scene is still current, so it may still use that scene's
  // objects.
  EXPECT_EQ(_app->CurrentScene().Index(), kTestScene);
  _app->RunFrames(2);  // one frame's wait, then the load
  // The enum value doubles as the scene index, so it has to match the index under which the
  // fixture registers the menu scene.
  EXPECT_EQ(_app->CurrentScene().Index(), static_cast<int>(Scenes::MainMenuScene));
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(_app->QuitRequested());
}

TEST_F(ExitPanelTest, CancelHidesThePanel) {
  StartWith(Scenes::MainMenuScene);
  Exit().ShowPanel();
  Exit().CancelButton();
  // The animator's parameter is checked and not IsOpen, because a panel that is hiding still
  // counts as open until Disable.
  EXPECT_FALSE(Object("/ExitPanel").Get<Platform::Animator>().GetBool("IsShown"));
  EXPECT_THAT(Sounds(), ElementsAre("button"));
}

TEST_F(ExitPanelTest, WithEffectsOffTheButtonsAreSilent) {
  // Without a back scene, accepting ends in a quit request. That shows the button did its work
  // although no sound was played.
  StartWith(Scenes::Unknown, true, /*soundEffects=*/false);
  Exit().ShowPanel();
  Exit().CancelButton();
  Exit().AcceptExit();
  EXPECT_THAT(Sounds(), IsEmpty());
  EXPECT_TRUE(_app->QuitRequested());
}

// Uses the shared fixture directly, as one test with one panel needs no helpers of its own.
TEST_F(UiFixture, HowToPlayWritesItsTextsWhenShown) {
  Start([](Platform::Scene& scene) {
    Platform::SceneObject& panel = scene.CreateObject("HowToPlay");
    AddText(panel, "Table/Content/HowToPlayTitle");
    AddText(panel, "Table/Content/HowToPlayContent");
    AddText(panel, "Table/Content/HowToPlayKeys");
    panel.Add<HowToPlayPanelController>();
    panel.SetActive(false);
  });
  Object("/HowToPlay").Get<HowToPlayPanelController>().ShowPanel();
  EXPECT_EQ(TextOf("/HowToPlay/Table/Content/HowToPlayTitle").Text(),
            I18NManager::Instance()->GetText("HowToPlayTitle"));
  EXPECT_EQ(TextOf("/HowToPlay/Table/Content/HowToPlayContent").Text(),
            I18NManager::Instance()->GetText("HowToPlayContent"));
  EXPECT_EQ(TextOf("/HowToPlay/Table/Content/HowToPlayKeys").Text(),
            I18NManager::Instance()->GetText("HowToPlayKeysText"));
  // Comparing with the catalogue would pass for whatever text it returned, even an empty one, so
  // this also requires a word that the keys text must contain.
  EXPECT_THAT(TextOf("/HowToPlay/Table/Content/HowToPlayKeys").Text(), testing::HasSubstr("Tab"));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
