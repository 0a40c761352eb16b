/*
 * Checks where banners are placed on the screen and when they are drawn at all. BannerRect and
 * SmartBannerHeight are compared with worked sizes, and one banner from a local ad network is then
 * followed through loading, completion and hiding, with DrawAds called at each stage.
 */
#include "platform/sdl/ad_overlay.h"

#include <gtest/gtest.h>

namespace Platform::Sdl {
namespace {

struct BannerCase {
  const char* name;
  Ads::AdSize size;
  Ads::AdPosition position;
  RectF expected;  // on a 540x960 screen
};

class BannerPlacement : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerPlacement, FollowsItsSizeAndPosition) {
  Ads::LocalAdNetwork ads;
  const auto banner = ads.CreateBannerView("unit", GetParam().size, GetParam().position);
  const RectF r = BannerRect(*banner, {540, 960});
  EXPECT_FLOAT_EQ(r.X, GetParam().expected.X);
  EXPECT_FLOAT_EQ(r.Y, GetParam().expected.Y);
  EXPECT_FLOAT_EQ(r.W, GetParam().expected.W);
  EXPECT_FLOAT_EQ(r.H, GetParam().expected.H);
}

// Top and Bottom centre a fixed banner across: (540 - 320) / 2 = 110. BottomRight puts it at 540 -
// 320 = 220 and 960 - 50 = 910. A banner wider than the screen is cut to 540 and keeps its height.
INSTANTIATE_TEST_SUITE_P(
    Banners, BannerPlacement,
    ::testing::Values(
        BannerCase{"SmartAtTheBottom",
                   Ads::AdSize::SmartBanner(),
                   Ads::AdPosition::Bottom,
                   {0, 880, 540, 80}},
        BannerCase{"FixedAtTheTop", {320, 50, false}, Ads::AdPosition::Top, {110, 0, 320, 50}},
        BannerCase{"FixedBottomRight",
                   {320, 50, false},
                   Ads::AdPosition::BottomRight,
                   {220, 910, 320, 50}},
        BannerCase{
            "WiderThanTheScreen", {800, 90, false}, Ads::AdPosition::Bottom, {0, 870, 540, 90}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Scaling 80 down from 540x960 to 320x480 would give 40 by height or about 47 by width, so the
// expected 50 is a lower limit.
TEST(AdOverlay, SmartBannersStayReadableOnSmallScreens) {
  EXPECT_FLOAT_EQ(SmartBannerHeight({540, 960}), 80);
  EXPECT_FLOAT_EQ(SmartBannerHeight({1080, 1920}), 160);
  EXPECT_FLOAT_EQ(SmartBannerHeight({320, 480}), 50);
}

TEST(AdOverlay, DrawsOnlyWhatIsOnScreen) {
  Ads::LocalAdNetwork ads;
  DrawList list;
  DrawAds(ads, {540, 960}, list);
  EXPECT_TRUE(list.Commands.empty());
  const auto banner =
      ads.CreateBannerView("unit", Ads::AdSize::SmartBanner(), Ads::AdPosition::Bottom);
  banner->LoadAd({});
  DrawAds(ads, {540, 960}, list);
  EXPECT_TRUE(list.Commands.empty()) << "a banner still loading was drawn";
  ads.CompleteAll();
  DrawAds(ads, {540, 960}, list);
  EXPECT_FALSE(list.Commands.empty());
  banner->Hide();
  // Emptied first, so that any command found below comes from the hidden banner.
  list.Commands.clear();
  DrawAds(ads, {540, 960}, list);
  EXPECT_TRUE(list.Commands.empty()) << "a hidden banner was drawn";
}

}  // namespace
}  // namespace Platform::Sdl
