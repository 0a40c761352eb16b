/*
 * Checks the path from a screen point to the object under it: the main camera turns the point into
 * a ray, and the raycast returns the nearest active collider within a distance. The fixture builds
 * a camera, a scaled sphere and a box at known world positions. Further cases cover the
 * conversions themselves and the choice of the main camera.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/collider.h"
#include "test_app.h"

namespace Platform {
namespace {

using Testing::TestApp;

// A 540x960 screen, a camera at (0, 0, -10) showing 10 world units of height: 96 px a unit.
class PickingTest : public ::testing::Test {
 protected:
  PickingTest() {
    auto& cam = t.scene().CreateObject("Main Camera");
    cam.SetLocalPosition({0, 0, -10});
    camera = &cam.Add<Camera>();
    camera->SetOrthographicSize(5);
    auto& board = t.scene().CreateObject("Board");
    board.SetLocalScale({2, 2, 1});
    auto& dot = board.CreateChild("Point3");
    dot.SetLocalPosition({1, 1, 0});  // world (2, 2)
    dot.Add<SphereCollider>(0.2f);    // world radius 0.4
    auto& box = t.scene().CreateObject("Button");
    box.SetLocalPosition({-2, -3, 0});
    box.Add<BoxCollider>(Vector3{1, 0.5f, 1});
  }
  // Gives "" on a miss, so a case can expect nothing with the same string comparison as a hit.
  const char* HitAt(Vector2 screen, float maxDistance = 100) {
    auto hit = t.app.Raycast(t.app.MainCamera()->ScreenPointToRay(screen), maxDistance);
    return hit ? hit->object->Name().c_str() : "";
  }
  // The inverse of the camera's mapping, with the world origin at the screen's centre: world (2,
  // 2) becomes pixel (462, 672).
  static Vector2 ScreenOf(float wx, float wy) { return {270 + wx * 96, 480 + wy * 96}; }

  TestApp t;
  Camera* camera;
};

TEST_F(PickingTest, ScreenAndWorldConvertBothWays) {
  EXPECT_EQ(camera->ScreenToWorldPoint({270, 480, 0}), (Vector3{0, 0, -10}));
  // The input z is the distance from the camera: 0 stays in its plane at -10, 10 reaches world z
  // 0. The left edge is 270 / 96 = 2.8125 units from the centre.
  EXPECT_EQ(camera->ScreenToWorldPoint({0, 0, 10}), (Vector3{-2.8125f, -5, 0}));
  Vector3 back = camera->WorldToScreenPoint({2, 2, 0});
  EXPECT_FLOAT_EQ(back.x, 270 + 192);
  EXPECT_FLOAT_EQ(back.y, 480 + 192);
}

struct HitCase {
  float wx, wy;
  const char* expected;
};
class PickingHitTest : public PickingTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PickingHitTest, TheRayHitsTheColliderUnderThePointer) {
  EXPECT_STREQ(HitAt(ScreenOf(GetParam().wx, GetParam().wy)), GetParam().expected);
}

// The dot's edge is 0.4 from (2, 2). At (2.3, 2.3) both offsets are 0.3 but the distance is about
// 0.42, so a bounding square would wrongly hit. The box spans x -2.5 to -1.5 and y -3.25 to -2.75.
INSTANTIATE_TEST_SUITE_P(Points, PickingHitTest,
                         ::testing::Values(HitCase{2, 2, "Point3"},
                                           HitCase{2.35f, 2, "Point3"},  // inside the scaled radius
                                           HitCase{2.45f, 2, ""},
                                           HitCase{2.3f, 2.3f, ""},  // outside the circle
                                           HitCase{-2.45f, -3.2f, "Button"},
                                           HitCase{-2.55f, -3, ""}, HitCase{0, 0, ""}));

TEST_F(PickingTest, MaximumDistanceAndInactiveObjectsLimitTheHits) {
  EXPECT_STREQ(HitAt(ScreenOf(2, 2), 9.0f), "");  // the dot is 10 units in front of the camera
  EXPECT_STREQ(HitAt(ScreenOf(2, 2), 10.0f), "Point3");
  // The collider sits on the child Point3, so switching off the parent must take it out too.
  t.scene().Get("/Board").SetActive(false);
  EXPECT_STREQ(HitAt(ScreenOf(2, 2)), "");
}

TEST_F(PickingTest, TheNearestColliderWins) {
  auto& front = t.scene().CreateObject("Front");
  front.SetLocalPosition({2, 2, -1});
  front.Add<SphereCollider>(0.5f);
  EXPECT_STREQ(HitAt(ScreenOf(2, 2)), "Front");
}

TEST_F(PickingTest, TheMainCameraIsTheFirstActiveOneMarkedMain) {
  auto& other = t.scene().CreateObject("Other").Add<Camera>();
  EXPECT_EQ(t.app.MainCamera(), camera);
  camera->SetMain(false);
  // The second camera takes over without a SetMain call, so a new camera counts as main by
  // default.
  EXPECT_EQ(t.app.MainCamera(), &other);
  other.Object().SetActive(false);
  EXPECT_EQ(t.app.MainCamera(), nullptr);
}

}  // namespace
}  // namespace Platform
