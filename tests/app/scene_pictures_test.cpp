// Every scene drawn to PNG by the software renderer and looked at as a player would: the title
// in the header, the banner at the bottom over nothing of the scene, the board's dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "picture_file.h"
#include "platform/sdl/palette.h"
#include "platform/smart_banner.h"
#include "run_support.h"

namespace Corvanta::Tessellon::App::Testing {
namespace {

class ScenePictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }

  // Runs the game headless in `scene` for a second (the banner has loaded by then) and returns
  // the path of its last frame. `preferences` is the stored settings file's text.
  static std::filesystem::path Render(const std::string& name, int scene,
                                      const std::string& preferences,
                                      std::vector<std::string> extra = {}) {
    const auto folder = FreshFolder("ScenePictures_" + name);
    if (!preferences.empty()) WriteFile(folder / "preferences.json", preferences);
    const auto shot = folder / "frame.png";
    std::vector<std::string> args = {"--headless", "--scene",       std::to_string(scene),
                                     "--prefs",    folder.string(), "--frames",
                                     "60",         "--screenshot",  shot.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult run = RunTessellon(args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return shot;
  }
};

bool Dark(Rgb c) {
  return std::max({c.r, c.g, c.b}) < 100;
}
bool Light(Rgb c) {
  return std::min({c.r, c.g, c.b}) > 200;
}
Rgb ToRgb(Platform::Sdl::Rgba c) {
  return {c.R, c.G, c.B};
}

// --- Header and banner, in every scene ------------------------------------------------------

struct SceneCase {
  const char* name;
  int scene;
  int headerHeight;  // pixels of the dark header band on the 540x960 screen
};

std::ostream& operator<<(std::ostream& out, const SceneCase& c) {
  return out << c.name;
}

// Two players on one device: no computer's first move that the ads switch could move in time.
constexpr const char* kTwoPlayers = R"({"SelectedGameMode": 1})";

class EveryScene : public ScenePictures, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(EveryScene, HeaderShowsTheTitleInLightInkOnItsBand) {
  const SceneCase& c = GetParam();
  const Picture frame(Render(std::string(c.name) + "_header", c.scene, kTwoPlayers));
  ASSERT_TRUE(frame.Loaded()) << IMG_GetError();
  ASSERT_EQ(frame.Width(), 540);

  int band = 0, ink = 0, all = 0;
  for (int y = 0; y < c.headerHeight; ++y)
    for (int x = 0; x < frame.Width(); ++x, ++all) {
      const Rgb p = frame.At(x, y);
      band += Dark(p);
      // The title sits in the middle, clear of the buttons at either end.
      ink += x > 135 && x < 405 && Light(p);
    }
  EXPECT_GT(band, all * 8 / 10) << "no dark header band";
  EXPECT_GT(ink, 400) << "no title text in the header";
  EXPECT_FALSE(Dark(frame.At(270, c.headerHeight + 4))) << "the header is taller than its band";
}

TEST_P(EveryScene, BannerCoversTheBottomStripAndTheSceneLeavesItClear) {
  const SceneCase& c = GetParam();
  const Picture on(Render(std::string(c.name) + "_ads_on", c.scene, kTwoPlayers, {"--ads", "on"}));
  const Picture off(
      Render(std::string(c.name) + "_ads_off", c.scene, kTwoPlayers, {"--ads", "off"}));
  ASSERT_TRUE(on.Loaded() && off.Loaded()) << IMG_GetError();
  const int height = on.Height(), width = on.Width();
  const int top = height - static_cast<int>(Platform::SmartBannerHeight(height));

  // Without ads the strip shows the scene's plain background: nothing of the scene lies there.
  const Rgb floor = off.At(0, top);
  int sceneInStrip = 0;
  for (int y = top; y < height; ++y)
    for (int x = 0; x < width; ++x) sceneInStrip += !(off.At(x, y) == floor);
  EXPECT_EQ(sceneInStrip, 0) << "the scene draws under the banner";

  // With ads the banner fills the strip with its own opaque colour, its badge on the left...
  const Rgb banner = ToRgb(Platform::Sdl::Palette::AdBanner);
  int bannerPixels = 0, badge = 0, all = 0;
  for (int y = top; y < height; ++y)
    for (int x = 0; x < width; ++x, ++all) {
      bannerPixels += on.At(x, y) == banner;
      badge += x < width / 4 && on.At(x, y) == ToRgb(Platform::Sdl::Palette::Accent);
    }
  EXPECT_GT(bannerPixels, all * 8 / 10) << "no banner in the bottom strip";
  EXPECT_GT(badge, 100) << "no ad badge";

  // ...and changes nothing above it but the smoothed row along its top edge.
  int changedAbove = 0;
  for (int y = 0; y < top - 1; ++y)
    for (int x = 0; x < width; ++x) changedAbove += !(on.At(x, y) == off.At(x, y));
  EXPECT_EQ(changedAbove, 0) << "the banner reaches above its strip";
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene,
                         ::testing::Values(SceneCase{"MainMenu", 0, 150}, SceneCase{"LogIn", 1, 90},
                                           SceneCase{"Board", 2, 90},
                                           SceneCase{"MatchMaker", 3, 90}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// --- The board's dots -----------------------------------------------------------------------

struct Blob {
  double x, y;       // centre
  double roundness;  // area over the area of its bounding box: a disc's is near pi / 4
};

// The dark blobs of at least `minArea` pixels inside [x0, x1) x [y0, y1).
std::vector<Blob> DarkBlobs(const Picture& frame, int x0, int y0, int x1, int y1, int minArea) {
  const int w = x1 - x0, h = y1 - y0;
  std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
  std::vector<Blob> blobs;
  std::vector<std::pair<int, int>> stack;
  for (int sy = 0; sy < h; ++sy)
    for (int sx = 0; sx < w; ++sx) {
      if (seen[sy * w + sx] || !Dark(frame.At(x0 + sx, y0 + sy))) continue;
      seen[sy * w + sx] = 1;
      stack.assign(1, {sx, sy});
      double sumX = 0, sumY = 0;
      int area = 0, left = sx, right = sx, upper = sy, lower = sy;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        sumX += x, sumY += y, ++area;
        left = std::min(left, x), right = std::max(right, x);
        upper = std::min(upper, y), lower = std::max(lower, y);
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx]) continue;
          if (!Dark(frame.At(x0 + nx, y0 + ny))) continue;
          seen[ny * w + nx] = 1;
          stack.push_back({nx, ny});
        }
      }
      if (area < minArea) continue;
      const double box = double(right - left + 1) * (lower - upper + 1);
      blobs.push_back({x0 + sumX / area, y0 + sumY / area, area / box});
    }
  return blobs;
}

class BoardDots : public ScenePictures, public ::testing::WithParamInterface<int> {};

TEST_P(BoardDots, TheStoredSizeShowsItsDotsOnTheGridAndNoneElsewhere) {
  const int n = GetParam();
  // Two players, so that no computer's line is drawn while the frame is taken.
  const Picture frame(
      Render("Dots" + std::to_string(n), 2,
             R"({"SelectedGameMode": 1, "SelecteBoardSize": )" + std::to_string(n) + "}"));
  ASSERT_TRUE(frame.Loaded()) << IMG_GetError();

  // On the 540x960 screen the board spans 442 pixels, its dots from (49, 336) to (491, 778).
  constexpr double kLeft = 49, kTop = 336, kSpan = 442, kMargin = 40, kTolerance = 3;
  const double spacing = kSpan / (n - 1);
  const auto blobs = DarkBlobs(frame, int(kLeft - kMargin), int(kTop - kMargin),
                               int(kLeft + kSpan + kMargin), int(kTop + kSpan + kMargin), 100);

  std::vector<int> found(static_cast<std::size_t>(n * n), 0);
  for (const Blob& blob : blobs) {
    const long column = std::lround((blob.x - kLeft) / spacing);
    const long row = std::lround((blob.y - kTop) / spacing);
    const bool onGrid = column >= 0 && column < n && row >= 0 && row < n &&
                        std::abs(blob.x - (kLeft + column * spacing)) <= kTolerance &&
                        std::abs(blob.y - (kTop + row * spacing)) <= kTolerance;
    EXPECT_TRUE(onGrid) << "a dark blob off the grid at (" << blob.x << ", " << blob.y << ")";
    if (!onGrid) continue;
    EXPECT_NEAR(blob.roundness, 0.785, 0.08)
        << "the dot at (" << blob.x << ", " << blob.y << ") is not a disc";
    ++found[row * n + column];
  }
  for (int i = 0; i < n * n; ++i)
    EXPECT_EQ(found[i], 1) << "dots at column " << i % n << ", row " << i / n;
}

INSTANTIATE_TEST_SUITE_P(StoredSizes, BoardDots, ::testing::Values(4, 5, 6), [](const auto& tc) {
  return std::to_string(tc.param) + "x" + std::to_string(tc.param);
});

}  // namespace
}  // namespace Corvanta::Tessellon::App::Testing
