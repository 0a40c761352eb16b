/*
 * Turns the local ad network's state into draw commands in screen pixels. The rectangle functions
 * hold the layout and DrawAds reads them, so other callers can ask for the same geometry that is
 * drawn. Sizes follow one unit scale derived from the screen, except smart banners, whose height
 * comes from the shared rule. Commands are appended in painting order, banners first and the
 * interstitial over them.
 */
#include "platform/sdl/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/palette.h"
#include "platform/smart_banner.h"

namespace Platform::Sdl {
namespace {

float UnitScale(ScreenSize screen) {
  // The tighter axis decides: 1080 x 1920 gives 2, and 270 x 400 would give about 0.42 but is held
  // at 0.5.
  return std::max(0.5f, std::min(screen.width / 540.0f, screen.height / 960.0f));
}

}  // namespace

float SmartBannerHeight(ScreenSize screen) {
  // The qualifier is needed: unqualified, the name would find this namespace's own function and
  // hide the shared one.
  return Platform::SmartBannerHeight(screen.height);
}

RectF BannerRect(const Ads::BannerView& banner, ScreenSize screen) {
  const Ads::AdSize size = banner.Size();
  const float u = UnitScale(screen);
  // A smart banner or a width of zero or less spans the screen; a fixed width is scaled and capped
  // there. At 1080 x 1920, a width of 320 becomes 640.
  const float w = size.smart || size.width <= 0 ? float(screen.width)
                                                : std::min(size.width * u, float(screen.width));
  const float h = size.smart || size.height <= 0 ? SmartBannerHeight(screen) : size.height * u;
  const float W = float(screen.width), H = float(screen.height);
  switch (banner.Position()) {
    case Ads::AdPosition::Top:
      return {(W - w) / 2, 0, w, h};
    case Ads::AdPosition::TopLeft:
      return {0, 0, w, h};
    case Ads::AdPosition::TopRight:
      return {W - w, 0, w, h};
    case Ads::AdPosition::BottomLeft:
      return {0, H - h, w, h};
    case Ads::AdPosition::BottomRight:
      return {W - w, H - h, w, h};
    case Ads::AdPosition::Center:
      return {(W - w) / 2, (H - h) / 2, w, h};
    case Ads::AdPosition::Bottom:
      // Leaves the switch for the bottom-centred rectangle below, which also serves any value
      // without a case.
      break;
  }
  return {(W - w) / 2, H - h, w, h};
}

RectF InterstitialCloseRect(ScreenSize screen) {
  // At 540 x 960 the unit is 1, so the button is 48 square with its left edge at 540 - 48 - 16 =
  // 476.
  const float u = UnitScale(screen), size = 48 * u, margin = 16 * u;
  return {screen.width - size - margin, margin, size, size};
}

void DrawAds(const Ads::LocalAdNetwork& ads, ScreenSize screen, DrawList& list) {
  const float u = UnitScale(screen);
  for (const auto& banner : ads.VisibleBanners()) {
    const RectF r = BannerRect(*banner, screen);
    list.Add(FillRect{r, 0, Palette::AdBanner});
    list.Add(FillRect{{r.X, r.Y, r.W, std::max(1.0f, u)}, 0, Palette::FieldBorder});
    // Half the banner's height caps the badge so that it fits thin banners. For a height of 50 at
    // unit 1 it is 25 high and 40 wide.
    const float badge = std::min(r.H * 0.5f, 30 * u);
    list.Add(FillRect{
        {r.X + 14 * u, r.Y + (r.H - badge) / 2, badge * 1.6f, badge}, 6 * u, Palette::Accent});
    list.Add(DrawText{"Ad",
                      {int(badge * 0.5f), true},
                      {r.X + 14 * u, r.Y + (r.H - badge) / 2, badge * 1.6f, badge},
                      Palette::ButtonText});
    // Left inset, badge width and gap: 14 + 40 + 12 puts the text 66 pixels into that banner, and
    // its box takes the remaining width.
    const float textX = r.X + 14 * u + badge * 1.6f + 12 * u;
    list.Add(DrawText{"Test banner · local ad network",
                      {int(15 * u), false, 0, TextAlign::Left},
                      {textX, r.Y, r.X + r.W - textX, r.H},
                      Palette::AdLabel});
  }
  if (ads.ShowingInterstitial()) {
    const float W = float(screen.width), H = float(screen.height);
    // Full alpha hides the scene and any banner already in the list, so this must come after the
    // banner loop.
    list.Add(FillRect{{0, 0, W, H}, 0, {15, 23, 42, 255}});
    const RectF card{W * 0.1f, H * 0.3f, W * 0.8f, H * 0.4f};
    list.Add(FillRect{card, 24 * u, {30, 41, 59, 255}});
    list.Add(DrawText{"Test interstitial",
                      {int(30 * u), true},
                      {card.X, card.Y + card.H * 0.3f, card.W, 40 * u},
                      {255, 255, 255, 255}});
    list.Add(DrawText{"Local ad network · close it with ×",
                      {int(16 * u)},
                      {card.X, card.Y + card.H * 0.3f + 50 * u, card.W, 30 * u},
                      {148, 163, 184, 255}});
    // Taken from the shared function so that the drawn disc stays in step with the rectangle used
    // for presses.
    const RectF close = InterstitialCloseRect(screen);
    list.Add(FillDisc{
        {close.X + close.W / 2, close.Y + close.H / 2}, close.W / 2, {255, 255, 255, 235}});
    // Half the extent of the cross, measured from the disc's centre: 8.64 pixels for a 48 pixel
    // button.
    const float a = close.W * 0.18f, cx = close.X + close.W / 2, cy = close.Y + close.H / 2,
                t = 3.5f * u;
    list.Add(StrokeLine{{cx - a, cy - a}, {cx + a, cy + a}, t, t, Palette::Ink});
    list.Add(StrokeLine{{cx - a, cy + a}, {cx + a, cy - a}, t, t, Palette::Ink});
  }
}

}  // namespace Platform::Sdl
