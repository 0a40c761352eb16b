// The board scene's data: every object the controller and the panels look up, dots laid out
// row by row and reachable by the pointer, boxes between their corner dots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "board_scene/board_scene_controller.h"
#include "platform/animator.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/event_bus.h"
#include "platform/headless/headless_backend.h"
#include "platform/interface_text.h"
#include "platform/line_strip.h"
#include "platform/sprite.h"
#include "platform/world_text.h"
#include "scenes/board_scene.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/exit_panel_controller.h"
#include "ui/game_over_panel_controller.h"
#include "ui/loading_panel_controller.h"

namespace Corvanta::Tessellon::SceneData {
namespace {

using Platform::SceneObject;
using Platform::Vector3;

// Opens the board scene without running a frame, so a test sees the objects as the scene data lays
// them out. A test that needs the controller's set-up runs frames itself.
class BoardSceneDataTest : public testing::Test {
 protected:
  void SetUp() override {
    // The event bus is one instance for the whole process, so it is emptied before and after each
    // test; listeners left by one test would otherwise hear the next.
    Platform::EventBus::Instance().Clear();
    Platform::ApplicationOptions options;
    options.inMemoryPreferences = true;
    _app = std::make_unique<Platform::Application>(_backend, options);
    RegisterBoardScene(_app->Scenes());
    // A settings store for a two-player game, so that the controller's set-up runs in full
    // (and needs no engine) once frames run.
    _app->Prefs().SetInt(SettingsKeys::kSelectedGameMode, static_cast<int>(GameMode::Multiplayer));
    _app->CurrentScene().CreateObject("Settings").Add<SettingsManager>();
    _app->OpenScene(static_cast<int>(Scenes::BoardScene));  // inspected before its first frame
  }
  void TearDown() override {
    // The application goes first, so that whatever its objects do to the bus while being destroyed
    // is cleared too.
    _app.reset();
    Platform::EventBus::Instance().Clear();
  }
  SceneObject& Get(const std::string& path) { return _app->CurrentScene().Get(path); }

  // The application is built on this backend, so the backend is declared first and destroyed last.
  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
};

// Runs each layout test once per entry of kBoardSizes. The parameter n is the number of dots along
// a side: n * n dots counted from 0, and (n - 1) * (n - 1) boxes counted from 1.
class BoardLayoutTest : public BoardSceneDataTest, public testing::WithParamInterface<int> {
 protected:
  SceneObject& Board() { return Get("/Boards/Board" + std::to_string(GetParam())); }
  SceneObject& Dot(int i) { return Board().Get("PointsGrid/Point" + std::to_string(i)); }
  Platform::Vector2 Screen(Vector3 world) {
    const Vector3 s = _app->MainCamera()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Follows the path of a pointer press: a screen point becomes a ray from the main camera, and
  // the first collider within 100 units gives the object. Null means that nothing was hit.
  SceneObject* Picked(Platform::Vector2 screen) {
    const auto hit = _app->Raycast(_app->MainCamera()->ScreenPointToRay(screen), 100);
    return hit ? hit->object : nullptr;
  }
};

TEST_P(BoardLayoutTest, DotsLieRowByRowWithAColliderAndATwoPositionDragLine) {
  const int n = GetParam();
  const Vector3 first = Dot(0).Position();
  const float spacing = Dot(1).Position().x - first.x;
  // The later checks multiply by the spacing, so the test stops here if the second dot is not to
  // the right of the first.
  ASSERT_GT(spacing, 0);
  for (int i = 0; i < n * n; ++i) {
    SceneObject& dot = Dot(i);
    EXPECT_EQ(dot.Name(), "Point" + std::to_string(i));
    const Vector3 p = dot.Position();
    // Index i stands for column i % n and row i / n, with y falling from row to row. On a board of
    // 4, dot 6 is in column 2 of row 1: two spacings right of dot 0 and one below it.
    EXPECT_NEAR(p.x, first.x + static_cast<float>(i % n) * spacing, 1e-4) << i;
    EXPECT_NEAR(p.y, first.y - static_cast<float>(i / n) * spacing, 1e-4) << i;
    EXPECT_EQ(p.z, 0);
    EXPECT_NE(dot.Find<Platform::Collider>(), nullptr) << i;
    // An assertion rather than an expectation, because the next line uses the component.
    ASSERT_NE(dot.Find<Platform::LineStrip>(), nullptr) << i;
    EXPECT_EQ(dot.Get<Platform::LineStrip>().PositionCount(), 2);
  }
}

TEST_P(BoardLayoutTest, APressOnOrNearADotPicksItAndOneBetweenDotsPicksNothing) {
  const int n = GetParam();
  // No frame has run, so the controller has not chosen a board yet; the test switches on the one
  // it measures.
  Board().SetActive(true);
  const float spacing = Dot(1).Position().x - Dot(0).Position().x;
  for (int i = 0; i < n * n; ++i) {
    const Vector3 p = Dot(i).Position();
    EXPECT_EQ(Picked(Screen(p)), &Dot(i)) << i;
    // This point is about 0.36 of a spacing from the dot's centre, so the collider has to reach
    // well beyond an exact hit.
    EXPECT_EQ(Picked(Screen({p.x + 0.3f * spacing, p.y - 0.2f * spacing, 0})), &Dot(i)) << i;
  }
  // Dots 0 and n + 1 are diagonal neighbours. Their midpoint is about 0.71 of a spacing from all
  // four dots around it, where a press must not be credited to one of them.
  const Vector3 a = Dot(0).Position(), b = Dot(n + 1).Position();
  EXPECT_EQ(Picked(Screen({(a.x + b.x) / 2, (a.y + b.y) / 2, 0})), nullptr);
}

TEST_P(BoardLayoutTest, EachBoxSitsBetweenItsFourCornerDots) {
  const int n = GetParam();
  for (int i = 1; i <= (n - 1) * (n - 1); ++i) {
    SceneObject& box = Board().Get("Squares/Square" + std::to_string(i));
    EXPECT_NE(box.Get("Text").Find<Platform::WorldText>(), nullptr) << i;
    EXPECT_NE(box.Get("Background").Find<Platform::Sprite>(), nullptr) << i;
    // p is the box's top-left dot. A row has n - 1 boxes but n dots, so the box's row and column
    // are found first and then turned into a dot index. On a board of 4, box 5 is in row 1, column
    // 1: p = 1 * 4 + 1 = 5, and the opposite corner is dot 10.
    const int p = ((i - 1) / (n - 1)) * n + (i - 1) % (n - 1);
    const Vector3 corner = Dot(p).Position(), opposite = Dot(p + n + 1).Position();
    EXPECT_NEAR(box.Position().x, (corner.x + opposite.x) / 2, 1e-4) << i;
    EXPECT_NEAR(box.Position().y, (corner.y + opposite.y) / 2, 1e-4) << i;
  }
  // The loop above proves that no box is missing; this proves that there is none too many, such as
  // Square10 on a board of 4.
  EXPECT_EQ(Board().Get("Squares").Find("Square" + std::to_string((n - 1) * (n - 1) + 1)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardLayoutTest, testing::ValuesIn(kBoardSizes));

// One row of the table below: where an object must be, and a check of the component it must carry.
struct Expected {
  const char* path;
  std::function<bool(SceneObject&)> carries;
};

// Wraps the search for a component of type T in a plain function object, so that rows about
// different component types fit in one table.
template <class T>
std::function<bool(SceneObject&)> Carries() {
  return [](SceneObject& object) { return object.Find<T>() != nullptr; };
}

TEST_F(BoardSceneDataTest, TheCanvasHoldsEveryObjectThatTheSceneLooksUp) {
  const std::string scores = "/CanvasFront/Scores/";
  const std::string over = "/CanvasFront/GameOverPanel/Table/";
  const std::vector<Expected> expected = {
      {"/BoardSceneController", Carries<BoardSceneController>()},
      {"/CanvasFront/Scores/Player1ScorePanel/PlayerText", Carries<Platform::InterfaceText>()},
      {"/CanvasFront/Scores/Player1ScorePanel/PlayerScoreText", Carries<Platform::InterfaceText>()},
      {"/CanvasFront/Scores/Player2ScorePanel/PlayerText", Carries<Platform::InterfaceText>()},
      {"/CanvasFront/Scores/Player2ScorePanel/PlayerScoreText", Carries<Platform::InterfaceText>()},
      {"/CanvasFront/Scores/TurnInfoText", Carries<Platform::InterfaceText>()},
      {"/CanvasFront/Scores/ReloadButton", Carries<Platform::Button>()},
      {"/CanvasFront/HeaderPanel/HeaderText", Carries<Platform::InterfaceText>()},
      {"/CanvasFront/SettingsPanel", Carries<SettingsPanelController>()},
      {"/CanvasFront/ExitPanel", Carries<ExitPanelController>()},
      {"/CanvasFront/ExitPanel/Table/Content/Text", Carries<Platform::InterfaceText>()},
      {"/CanvasFront/ExitPanel/Table/Footer/btn_yes/Text", Carries<Platform::InterfaceText>()},
      {"/CanvasFront/ExitPanel/Table/Footer/btn_no/Text", Carries<Platform::InterfaceText>()},
      {"/CanvasFront/LoadingPanel", Carries<LoadingPanelController>()},
      {"/CanvasFront/GameOverPanel", Carries<GameOverPanelController>()},
      {"/CanvasFront/GameOverPanel/Table/Footer/OnlineButtons/btn_main_menu/Text",
       Carries<Platform::InterfaceText>()},
      {"/CanvasFront/GameOverPanel/Table/Footer/NormalButtons/btn_main_menu/Text",
       Carries<Platform::InterfaceText>()},
      {"/CanvasFront/GameOverPanel/Table/Footer/NormalButtons/btn_reload/Text",
       Carries<Platform::InterfaceText>()},
  };
  for (const Expected& e : expected) {
    // Find gives null for a missing path, so the failure can name the path and the check below
    // never dereferences null.
    SceneObject* object = _app->CurrentScene().Find(e.path);
    ASSERT_NE(object, nullptr) << e.path;
    EXPECT_TRUE(e.carries(*object)) << e.path;
  }
  // These texts share one parent and one component type, so a list of names is enough.
  for (const char* name : {"WinnerText", "WinReasonText", "WinReasonValue", "Player1RatingText",
                           "Player1RatingValue", "Player2RatingText", "Player2RatingValue"})
    EXPECT_NE(Get(over + "Content/" + name).Find<Platform::InterfaceText>(), nullptr) << name;
  EXPECT_EQ(Get("/CanvasFront/ExitPanel").Get<ExitPanelController>().BackScene(),
            Scenes::MainMenuScene);
}

TEST_F(BoardSceneDataTest, AHiddenPanelClosesWhenItsHideTweenEnds) {
  _app->RunFrame();  // the set-up closes every panel
  auto& panel = Get("/CanvasFront/LoadingPanel").Get<LoadingPanelController>();
  panel.ShowPanel();
  // Lets the show tween play out, so that the hide below starts from a fully open panel.
  _app->RunFrames(30);
  ASSERT_TRUE(_app->Log().Lines(Platform::LogLevel::Error).empty());
  panel.HidePanel();
  // HidePanel only starts the tween; the panel counts as open until the tween has ended, which the
  // frames below allow for.
  EXPECT_TRUE(panel.IsOpen());
  _app->RunFrames(30);  // half a second
  EXPECT_FALSE(panel.IsOpen());
}

}  // namespace
}  // namespace Corvanta::Tessellon::SceneData
