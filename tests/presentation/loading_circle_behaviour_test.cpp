/*
 * Checks how fast, which way and how steadily a loading circle turns, by running frames of a fixed
 * length on a headless application. SetUp builds one scene, a canvas with the circle below it, and
 * runs a frame, so each test starts from a scene already running. The tests then read the angle,
 * run a number of frames and compare the turn with 400 degrees a second. An error in the log fails
 * the test in TearDown.
 */
#include "presentation/loading_circle_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {
namespace {

class LoadingCircleBehaviourTest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(_app.Log().Lines(Platform::LogLevel::Error).empty()); }
  void SetUp() override {
    _backend.SetFrameStep(0.05);
    _app.Scenes().Register(0, "Scene", [this](Platform::Scene& scene) {
      Platform::SceneObject& canvas = scene.CreateObject("Canvas");
      canvas.Add<Platform::Canvas>();
      _circle = &canvas.CreateChild("LoadingCircle");
      _circle->Add<LoadingCircleBehaviour>();
    });
    _app.OpenScene(0);
    _app.RunFrame();
  }
  float Angle() const { return _circle->Get<Platform::RectTransform>().RotationZ(); }
  // The turn from `from` to the present angle, counter-clockwise, within one turn.
  float TurnedSince(float from) const {
    // fmod keeps the sign of its first argument, so 720 is added to keep it positive: from 350 to
    // 10 gives -340 + 720 = 380, hence 20.
    const float turned = std::fmod(Angle() - from + 720.0f, 360.0f);
    return turned;
  }

  Platform::Headless::HeadlessBackend _backend;
  Platform::Application _app{_backend, Platform::ApplicationOptions::InMemory(1)};
  Platform::SceneObject* _circle = nullptr;
};

TEST_F(LoadingCircleBehaviourTest, TurnsFourHundredDegreesASecondCounterClockwise) {
  const float start = Angle();
  _app.RunFrames(9);  // 0.45 s
  EXPECT_NEAR(TurnedSince(start), 180.0f, 0.01f);
  _app.RunFrames(9);  // 0.9 s: one whole turn
  // After a whole turn the difference may come out just above 0 or just below 360; adding 180
  // brings both close to 180, away from the wrap.
  EXPECT_NEAR(std::fmod(TurnedSince(start) + 180.0f, 360.0f), 180.0f, 0.01f);
}

TEST_F(LoadingCircleBehaviourTest, StandsStillWhileInactiveAndResumesFromTheAngleReached) {
  _app.RunFrames(3);
  _circle->SetActive(false);
  const float reached = Angle();
  _app.RunFrames(10);
  EXPECT_EQ(Angle(), reached);
  _circle->SetActive(true);
  _app.RunFrames(4);  // 0.2 s
  EXPECT_NEAR(TurnedSince(reached), 80.0f, 0.01f);
}

TEST_F(LoadingCircleBehaviourTest, StaysPreciseOverALongWait) {
  _backend.SetFrameStep(1.0 / 60.0);
  const float start = Angle();
  _app.RunFrames(60 * 60 * 10);  // ten minutes: 240000 degrees, a whole number of turns + 240
  EXPECT_NEAR(TurnedSince(start), 240.0f, 0.5f);
  EXPECT_GE(Angle(), 0.0f);
  EXPECT_LT(Angle(), 360.0f);
}

}  // namespace
}  // namespace Corvanta::Tessellon
