#pragma once
// How the local ad network looks on the desktop: its test banner across the bottom of the
// screen and its full-screen test interstitial with a close button. The backend draws them
// over the scene and routes pointer presses on the interstitial to its close button.
#include "platform/backend.h"
#include "platform/local_ad_network.h"
#include "platform/sdl/draw_list.h"

namespace Platform::Sdl {

// Height of a smart banner: the shared rule of platform/smart_banner.h, which scenes keep clear.
float SmartBannerHeight(ScreenSize screen);
// A banner's rectangle in screen pixels (origin top-left).
RectF BannerRect(const Ads::BannerView& banner, ScreenSize screen);
// The interstitial's close button, top right (origin top-left).
RectF InterstitialCloseRect(ScreenSize screen);

// Adds the visible banners and the interstitial on screen, if any, to `list`.
void DrawAds(const Ads::LocalAdNetwork& ads, ScreenSize screen, DrawList& list);

}  // namespace Platform::Sdl
