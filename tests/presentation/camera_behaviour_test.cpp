/*
 * Runs the camera's board framing in a headless application and reads back the scale it leaves on
 * "/Boards". Start sets the screen size before opening the scene and running one frame, and Resize
 * changes it later and runs another; the scale is read after that. The parameterized test covers
 * single sizes, and the others follow one camera through a sequence of sizes. Start has to come
 * first in a test, because the pointers the checks use are null until the scene has been built.
 */
#include "presentation/camera_behaviour.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "platform/application.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {
namespace {

using Platform::Vector3;

// A scale no framing produces, so that "left unchanged" cannot pass by a reset to 1.
constexpr Vector3 kMarker{0.95f, 0.95f, 0.95f};

class CameraBehaviourTest : public testing::Test {
 protected:
  // Applies to every test on this fixture: one line logged at error level fails the test even when
  // its scales are right.
  void TearDown() override { EXPECT_TRUE(_app.Log().Lines(Platform::LogLevel::Error).empty()); }
  // Builds a scene with "/Boards" at the marker scale and a camera carrying the behaviour on
  // a screen of `width` x `height`, and runs its first frame.
  void Start(int width, int height) {
    _backend.SetScreen(width, height);
    _app.Scenes().Register(2, "BoardScene", [this](Platform::Scene& scene) {
      _boards = &scene.CreateObject("Boards");
      _boards->SetLocalScale(kMarker);
      _camera = &scene.CreateObject("Main Camera").Add<CameraBehaviour>();
    });
    _app.OpenScene(2);
    _app.RunFrame();
  }
  void Resize(int width, int height) {
    // Setting the size only changes the backend; the behaviour reacts in the frame run after it.
    _backend.SetScreen(width, height);
    _app.RunFrame();
  }
  Vector3 Scale() const { return _boards->LocalScale(); }
  void ExpectScale(Vector3 expected) const {
    // x and y are quotients rounded to seven digits, hence the tolerance; z is compared exactly.
    EXPECT_NEAR(Scale().x, expected.x, 1e-5f);
    EXPECT_NEAR(Scale().y, expected.y, 1e-5f);
    EXPECT_EQ(Scale().z, expected.z);
  }

  Platform::Headless::HeadlessBackend _backend;
  // Takes the backend above, so it must stay declared after it: members are built in order and
  // destroyed in reverse.
  Platform::Application _app{_backend, Platform::ApplicationOptions::InMemory(1)};
  Platform::SceneObject* _boards = nullptr;
  CameraBehaviour* _camera = nullptr;
};

struct FramingCase {
  const char* name;
  int width, height;
  std::optional<float> factor;  // none: the scale is left as it was
};
void PrintTo(const FramingCase& c, std::ostream* os) {
  *os << c.name;
}

class CameraFramingTest : public CameraBehaviourTest,
                          public testing::WithParamInterface<FramingCase> {};

TEST_P(CameraFramingTest, ShrinksTheBoardsOnlyOnNarrowerScreens) {
  const FramingCase& c = GetParam();
  Start(c.width, c.height);
  if (c.factor) {
    // The factor replaces the marker scale instead of multiplying it, and z becomes 0.
    ExpectScale({*c.factor, *c.factor, 0});
  } else {
    EXPECT_EQ(Scale(), kMarker);
  }
}

// The factor is the screen's ratio over the reference one: 1080/2340 over 9/16 gives 0.8205, and
// 2048/1536 over 16/9 gives 0.75. A square counts as portrait, where 1 is wider than 9/16; as
// landscape it would shrink to 0.5625.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraFramingTest,
    testing::Values(FramingCase{"Portrait9By19_5", 1080, 2340, 0.8205128f},
                    FramingCase{"Portrait9By20", 1440, 3200, 0.8f},
                    FramingCase{"PortraitExactly9By16", 1080, 1920, std::nullopt},
                    FramingCase{"PortraitWiderThan9By16", 1200, 1600, std::nullopt},
                    FramingCase{"Landscape4By3", 2048, 1536, 0.75f},
                    FramingCase{"Landscape5By4", 1280, 1024, 0.703125f},
                    FramingCase{"LandscapeExactly16By9", 1920, 1080, std::nullopt},
                    FramingCase{"LandscapeWide", 2340, 1080, std::nullopt},
                    FramingCase{"SquareIsPortrait", 1000, 1000, std::nullopt},
                    FramingCase{"NoWidth", 0, 960, std::nullopt},
                    FramingCase{"NoHeight", 540, 0, std::nullopt},
                    FramingCase{"NoArea", 0, 0, std::nullopt}),
    [](const testing::TestParamInfo<FramingCase>& tc) { return tc.param.name; });

TEST_F(CameraBehaviourTest, FramesAgainOnlyWhenTheScreenSizeChanges) {
  Start(1080, 2340);
  ExpectScale({0.8205128f, 0.8205128f, 0});
  EXPECT_EQ(_camera->CurrentWidth(), 1080);
  EXPECT_EQ(_camera->CurrentHeight(), 2340);

  // Puts back a scale that framing would overwrite, so a repeated framing in the next five frames
  // would show.
  _boards->SetLocalScale(kMarker);
  _app.RunFrames(5);
  EXPECT_EQ(Scale(), kMarker) << "an unchanged screen is not framed again";

  Resize(2048, 1536);
  ExpectScale({0.75f, 0.75f, 0});
  EXPECT_EQ(_camera->CurrentWidth(), 2048);
}

// A window made narrow and wide again shows the boards as they were: the layout after
// resizing back is the layout before.
TEST_F(CameraBehaviourTest, TurningToAWideScreenUndoesTheShrink) {
  Start(1080, 2340);
  // A second shrink straight after the first: the scale to restore must still be the marker, not
  // the 0.8205 the first one set.
  Resize(2048, 1536);
  ExpectScale({0.75f, 0.75f, 0});
  Resize(2340, 1080);
  EXPECT_EQ(Scale(), kMarker) << "the scale the boards had before the shrink";
  EXPECT_EQ(_camera->CurrentWidth(), 2340);
  EXPECT_EQ(_camera->CurrentHeight(), 1080);
  Resize(1080, 2340);
  ExpectScale({0.8205128f, 0.8205128f, 0});
}

TEST_F(CameraBehaviourTest, AScreenWithoutAreaNeitherHidesTheBoardsNorCountsAsFramed) {
  Start(540, 960);
  // A width of 0 would give a factor of 0. The remembered width stays 540, and the next real size
  // is framed as usual.
  Resize(0, 960);
  EXPECT_EQ(Scale(), kMarker) << "boards shrunk to nothing would stay so on a wide screen";
  EXPECT_EQ(_camera->CurrentWidth(), 540);
  Resize(1080, 2340);
  ExpectScale({0.8205128f, 0.8205128f, 0});
}

}  // namespace
}  // namespace Corvanta::Tessellon
