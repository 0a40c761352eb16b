// The board scene laid out for the shape of the window: in landscape the board is as large as
// fits between the turn line and the banner, the score cards stand beside it, and play works.
#include <gtest/gtest.h>

#include <algorithm>

#include "board_scene_fixture.h"
#include "platform/rect_transform.h"
#include "platform/smart_banner.h"

namespace Corvanta::Tessellon::Testing {
namespace {

struct ScreenCase {
  const char* name;
  int width, height;
  float boardShare;  // least share of the window's height the board spans
};

class LayoutTest : public BoardSceneFixture, public testing::WithParamInterface<ScreenCase> {
 protected:
  // The screen rectangle of an interface element (origin at the lower left).
  Platform::Rect RectOf(const std::string& path) {
    auto rect = App().CurrentScene().Get(path).Get<Platform::RectTransform>().ScreenRect(
        GetParam().width, GetParam().height);
    return rect.value_or(Platform::Rect{});
  }
};

TEST_P(LayoutTest, TheBoardIsAsLargeAsFitsAndTheCardsStandClearOfIt) {
  const ScreenCase& c = GetParam();
  Backend().SetScreen(c.width, c.height);
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 5});
  RunFrames(1);

  const Platform::Vector2 first = ScreenOf(Dot(0)), last = ScreenOf(Dot(24));
  const float left = std::min(first.x, last.x), right = std::max(first.x, last.x);
  const float low = std::min(first.y, last.y), high = std::max(first.y, last.y);
  EXPECT_GE(high - low, c.boardShare * static_cast<float>(c.height));
  EXPECT_NEAR(right - left, high - low, 1.0f) << "the board stays square";
  EXPECT_GT(low, Platform::SmartBannerHeight(c.height)) << "the board is clear of the banner";
  EXPECT_GE(left, 0);
  EXPECT_LE(right, static_cast<float>(c.width));

  // No score card, turn line or restart button lies over the board's dots.
  for (const char* path : {"/CanvasFront/Scores/Player1ScorePanel",
                           "/CanvasFront/Scores/Player2ScorePanel",
                           "/CanvasFront/Scores/TurnInfoText", "/CanvasFront/Scores/ReloadButton"}) {
    SCOPED_TRACE(path);
    const Platform::Rect r = RectOf(path);
    const bool apart = r.x + r.width < left || r.x > right || r.y + r.height < low || r.y > high;
    EXPECT_TRUE(apart) << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  // Player 1's card on the left or above, player 2's on the right.
  EXPECT_LT(RectOf("/CanvasFront/Scores/Player1ScorePanel").x,
            RectOf("/CanvasFront/Scores/Player2ScorePanel").x);

  Drag(0, 1);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_FALSE(Board().TruthTable().IsTrue(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest,
                         testing::Values(ScreenCase{"Portrait540x960", 540, 960, 0.45f},
                                         ScreenCase{"Landscape1280x720", 1280, 720, 0.65f},
                                         ScreenCase{"Landscape960x540", 960, 540, 0.65f},
                                         ScreenCase{"Landscape4by3", 1024, 768, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
