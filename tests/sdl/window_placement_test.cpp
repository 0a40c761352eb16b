#include "platform/sdl/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Platform::Sdl {

void PrintTo(const Area& a, std::ostream* os) {
  *os << a.width << "x" << a.height << " at (" << a.x << ", " << a.y << ")";
}

namespace {

// A 1366x768 laptop with a 28-pixel panel along the bottom, and a desktop screen to its left.
const DisplayAreas kLaptop{{0, 0, 1366, 768}, {0, 0, 1366, 740}};
const DisplayAreas kDesktop{{-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1080}};
// A usual window manager's frame: a 24-pixel title bar and 1-pixel edges.
constexpr FrameBorders kFrame{24, 1, 1, 1};

struct PlacementCase {
  std::string name;
  PlacementRequest request;
  std::vector<DisplayAreas> displays;
  FrameBorders frame;
  Area expected;
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, PlacesTheWindow) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(PlaceWindow(c.request, c.displays, c.frame), c.expected);
}

PlacementRequest Sized(int width, int height, bool fit = true) {
  PlacementRequest r;
  r.width = width;
  r.height = height;
  r.fitToDisplay = fit;
  r.minWidth = 240;
  r.minHeight = 320;
  return r;
}
PlacementRequest At(int x, int y, int width, int height) {
  PlacementRequest r = Sized(width, height);
  r.x = x;
  r.y = y;
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowPlacementTest,
    testing::Values(
        // 960 + 25 of frame is more than the 740 the laptop offers: 715 high, as narrow in
        // proportion (540 * 715 / 960 = 402.2), centred in the width, the title bar at the top.
        PlacementCase{"DefaultSizeShrinksToTheLaptop",
                      Sized(540, 960),
                      {kLaptop},
                      kFrame,
                      {482, 24, 402, 715}},
        PlacementCase{"WithoutAFrameTheWholeUsableHeight",
                      Sized(540, 960),
                      {kLaptop},
                      {},
                      {475, 0, 416, 740}},
        PlacementCase{"AWindowThatFitsIsCentredAsItIs",
                      Sized(540, 960),
                      {kDesktop},
                      kFrame,
                      {-1920 + 1 + 689, 24 + 47, 540, 960}},
        PlacementCase{"AnExplicitSizeIsKeptWithItsTitleBarShowing",
                      Sized(540, 960, false),
                      {kLaptop},
                      kFrame,
                      {1 + 412, 24, 540, 960}},
        PlacementCase{"ATinyDisplayKeepsTheLeastSize",
                      Sized(540, 960),
                      {{{0, 0, 200, 300}, {0, 0, 200, 300}}},
                      {},
                      {0, 0, 240, 320}},
        // A remembered place is the client area's own, used exactly (no frame added).
        PlacementCase{"ARememberedPlaceIsUsedExactly",
                      At(372, 72, 500, 600),
                      {kLaptop},
                      kFrame,
                      {372, 72, 500, 600}},
        PlacementCase{"ARememberedPlaceOnTheOtherDisplay",
                      At(-1500, 300, 700, 500),
                      {kLaptop, kDesktop},
                      kFrame,
                      {-1500, 300, 700, 500}},
        // Remembered on the laptop at its old size: shrunk to fit the laptop, place kept.
        PlacementCase{"ARememberedPlaceKeepsItsCornerWhenShrunk",
                      At(100, 30, 540, 960),
                      {kLaptop, kDesktop},
                      kFrame,
                      {100, 30, 402, 715}},
        PlacementCase{"APlaceOffEveryDisplayIsNotUsed",
                      At(5000, 4000, 500, 600),
                      {kLaptop},
                      kFrame,
                      {1 + 432, 24 + 57, 500, 600}},
        // The title bar would be above the top of the display: it could not be dragged.
        PlacementCase{"APlaceWithTheTitleBarOffTheDisplayIsNotUsed",
                      At(300, 10, 500, 600),
                      {kLaptop},
                      kFrame,
                      {1 + 432, 24 + 57, 500, 600}},
        PlacementCase{"APlaceUnderAPanelIsNotUsed",
                      At(300, 745, 500, 600),
                      {kLaptop},
                      kFrame,
                      {1 + 432, 24 + 57, 500, 600}},
        PlacementCase{
            "NoDisplayGivesTheRequestAsItIs", At(7, 8, 540, 960), {}, kFrame, {7, 8, 540, 960}}),
    [](const testing::TestParamInfo<PlacementCase>& test) { return test.param.name; });

TEST(WindowPlacementTest, APlacedWindowShowsOnItsDisplay) {
  // Whatever is asked, the window that comes out can be seen and dragged.
  for (const int height : {320, 700, 960, 2000})
    for (const int y : {-500, 0, 30, 700, 760})
      for (const bool fit : {true, false}) {
        PlacementRequest request = At(100, y, 540, height);
        request.fitToDisplay = fit;
        const Area place = PlaceWindow(request, {kLaptop}, kFrame);
        EXPECT_TRUE(ShowsOnSomeDisplay(place, kFrame, {kLaptop}))
            << height << " high at y " << y << (fit ? "" : ", explicit size");
        if (fit) {
          EXPECT_LE(place.height + kFrame.top + kFrame.bottom, 740);
        }
      }
}

}  // namespace
}  // namespace Platform::Sdl
