// The board scene laid out for the shape of the window: in landscape the board is as large as
// fits between the turn line and the banner, the score cards stand beside it, and play works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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
  for (const char* path :
       {"/CanvasFront/Scores/Player1ScorePanel", "/CanvasFront/Scores/Player2ScorePanel",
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
                         [](const auto& tc) { return std::string(tc.param.name); });

// The restart button between the portrait cards stands clear of both, and the badge of the
// human's card clear of the card's name, at every shape of window.
class CardsLayoutTest : public LayoutTest {};

Platform::Rect Intersection(const Platform::Rect& a, const Platform::Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float top = std::min(a.y + a.height, b.y + b.height);
  return {x, y, std::max(0.0f, right - x), std::max(0.0f, top - y)};
}

TEST_P(CardsLayoutTest, TheRestartButtonAndTheBadgeStandClearOfTheCards) {
  const ScreenCase& c = GetParam();
  Backend().SetScreen(c.width, c.height);
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 5});
  RunFrames(1);
  const Platform::Rect reload = RectOf("/CanvasFront/Scores/ReloadButton");
  for (const char* card : {"Player1ScorePanel", "Player2ScorePanel"}) {
    SCOPED_TRACE(card);
    const std::string path = std::string("/CanvasFront/Scores/") + card;
    const Platform::Rect overlap = Intersection(reload, RectOf(path));
    EXPECT_EQ(overlap.width * overlap.height, 0) << overlap.width << "x" << overlap.height;
    const Platform::Rect badge =
        Intersection(RectOf(path + "/YouBadge"), RectOf(path + "/PlayerText"));
    EXPECT_EQ(badge.width * badge.height, 0) << "the badge over the name";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, CardsLayoutTest,
                         testing::Values(ScreenCase{"Portrait540x960", 540, 960, 0},
                                         ScreenCase{"Portrait320x480", 320, 480, 0},
                                         ScreenCase{"Portrait1080x2340", 1080, 2340, 0},
                                         ScreenCase{"Landscape1280x720", 1280, 720, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// The coach's controls follow the window: a scene built for one window and then resized places
// the undo and hint buttons, the notice, the review bar and the show-result button for the new
// one, inside the window, above the banner, and clear of the board and the score cards.
struct ResizeCase {
  const char* name;
  int builtWidth, builtHeight;  // the window the scene is built for
  int width, height;            // the window after the resize
};
void PrintTo(const ResizeCase& c, std::ostream* out) {
  *out << c.name;
}

class CoachLayoutTest : public BoardSceneFixture, public testing::WithParamInterface<ResizeCase> {
 protected:
  Platform::Rect RectOf(const std::string& path) {
    auto rect = App().CurrentScene().Get(path).Get<Platform::RectTransform>().ScreenRect(
        GetParam().width, GetParam().height);
    return rect.value_or(Platform::Rect{});
  }
  static bool Apart(const Platform::Rect& a, const Platform::Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
           b.y + b.height <= a.y;
  }
};

TEST_P(CoachLayoutTest, TheCoachsControlsFollowAResizeAndStayClearOfTheBoardAndTheCards) {
  const ResizeCase& c = GetParam();
  Backend().SetScreen(c.builtWidth, c.builtHeight);
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 6});
  Backend().SetScreen(c.width, c.height);
  RunFrames(1);

  // The board's rectangle: its corner dots, with the dots' own size around them (a dot's
  // radius is under 15% of the dots' spacing).
  const Platform::Vector2 first = ScreenOf(Dot(0)), last = ScreenOf(Dot(35));
  const float dot = std::abs(ScreenOf(Dot(1)).x - first.x) * 0.15f;
  const Platform::Rect board{std::min(first.x, last.x) - dot, std::min(first.y, last.y) - dot,
                             std::abs(last.x - first.x) + 2 * dot,
                             std::abs(last.y - first.y) + 2 * dot};
  const Platform::Rect cards[] = {RectOf("/CanvasFront/Scores/Player1ScorePanel"),
                                  RectOf("/CanvasFront/Scores/Player2ScorePanel")};
  const float banner = Platform::SmartBannerHeight(c.height);

  for (const char* path :
       {"/CanvasFront/Coach/UndoButton", "/CanvasFront/Coach/HintButton",
        "/CanvasFront/Coach/NoticeText", "/CanvasFront/ReviewBar/TurnText",
        "/CanvasFront/ReviewBar/VerdictText", "/CanvasFront/ReviewBar/Buttons/StartButton",
        "/CanvasFront/ReviewBar/Buttons/BackButton", "/CanvasFront/ReviewBar/Buttons/ForwardButton",
        "/CanvasFront/ReviewBar/Buttons/EndButton", "/CanvasFront/ReviewBar/Buttons/CloseButton",
        "/CanvasFront/ResultButton"}) {
    SCOPED_TRACE(path);
    const Platform::Rect r = RectOf(path);
    EXPECT_GT(r.width, 0);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, static_cast<float>(c.width));
    EXPECT_GE(r.y, banner) << "above the banner";
    EXPECT_LE(r.y + r.height, static_cast<float>(c.height));
    EXPECT_TRUE(Apart(r, board)) << r.x << "," << r.y << " " << r.width << "x" << r.height
                                 << " over the board " << board.x << "," << board.y << " "
                                 << board.width << "x" << board.height;
    for (const Platform::Rect& card : cards) EXPECT_TRUE(Apart(r, card)) << "over a score card";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CoachLayoutTest,
    testing::Values(ResizeCase{"Portrait540x960", 540, 960, 540, 960},
                    ResizeCase{"Short320x480", 320, 480, 320, 480},
                    ResizeCase{"TallToShort320x480", 1080, 1920, 320, 480},
                    ResizeCase{"ShortToTall1080x1920", 320, 480, 1080, 1920},
                    ResizeCase{"PortraitToLandscape1280x720", 540, 960, 1280, 720},
                    ResizeCase{"PortraitToLandscape960x540", 540, 960, 960, 540},
                    ResizeCase{"LandscapeToPortrait540x960", 1280, 720, 540, 960},
                    ResizeCase{"Landscape4by3", 540, 960, 1024, 768}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Whatever the window goes through, what is drawn on the board stays on its dots, and a window
// made its first size again shows the board as it was: the lines drawn before a resize, those
// drawn after it, the keys' cursor and the boxes.
struct ResizeTrip {
  const char* name;
  std::vector<std::pair<int, int>> sizes;  // from 540x960, then back to it
};
void PrintTo(const ResizeTrip& c, std::ostream* os) {
  *os << c.name;
}

class ResizeTripTest : public BoardSceneFixture, public testing::WithParamInterface<ResizeTrip> {
 protected:
  // Every line's ends are on the dots it joins, as the board stands now.
  void ExpectLinesOnTheirDots(const std::vector<std::pair<int, int>>& joined) {
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), joined.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      const Platform::Vector3 a = Dot(joined[i].first).Position();
      const Platform::Vector3 b = Dot(joined[i].second).Position();
      EXPECT_THAT(WorldPositions(*lines[i]),
                  testing::ElementsAre(NearPoint(Platform::Vector3{a.x, a.y, 0}),
                                       NearPoint(Platform::Vector3{b.x, b.y, 0})))
          << "line " << i << " at " << App().ScreenWidth() << "x" << App().ScreenHeight();
    }
  }
  std::vector<Platform::Vector2> DotsOnScreen() {
    std::vector<Platform::Vector2> dots;
    for (int i = 0; i < 25; ++i) dots.push_back(ScreenOf(Dot(i)));
    return dots;
  }
};

TEST_P(ResizeTripTest, TheBoardComesBackWholeWithEveryLineOnItsDots) {
  Backend().SetScreen(540, 960);
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 5});
  RunFrames(1);
  const std::vector<Platform::Vector2> before = DotsOnScreen();
  std::vector<std::pair<int, int>> joined = {{0, 1}, {5, 6}};
  for (const auto& [a, b] : joined) Drag(a, b);
  ExpectLinesOnTheirDots(joined);

  for (const auto& [width, height] : GetParam().sizes) {
    Backend().SetScreen(width, height);
    RunFrames(2);
    ExpectLinesOnTheirDots(joined);
    // A line drawn at this size joins its dots too, and so do the older ones after it.
    const int a = static_cast<int>(joined.size()) + 8;  // 10, 11, ... down to the row below
    Drag(a, a + 5);
    joined.push_back({a, a + 5});
    ExpectLinesOnTheirDots(joined);
  }
  Backend().SetScreen(540, 960);
  RunFrames(2);
  ExpectLinesOnTheirDots(joined);
  const std::vector<Platform::Vector2> after = DotsOnScreen();
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 0.01f) << "dot " << i;
    EXPECT_NEAR(after[i].y, before[i].y, 0.01f) << "dot " << i;
  }
  EXPECT_EQ(App().CurrentScene().Get("/Boards").LocalScale().x, 1.0f) << "the board shrank";
}

INSTANTIATE_TEST_SUITE_P(Windows, ResizeTripTest,
                         testing::Values(ResizeTrip{"To800x600", {{800, 600}}},
                                         // Full screen on a 1366x768 laptop, then back.
                                         ResizeTrip{"FullScreen1366x768", {{1366, 768}}},
                                         ResizeTrip{"NarrowThenWide",
                                                    {{400, 960}, {1280, 720}, {1024, 768}}},
                                         ResizeTrip{"Small320x480", {{320, 480}}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
