#include "platform/sdl/window_placement.h"

#include <algorithm>

namespace Platform::Sdl {

namespace {

// Of the title bar (the client's top rows without a frame), this much must be on a display to
// be seen and dragged.
constexpr int kGripWidth = 64;
constexpr int kGripHeight = 16;

Area Intersection(const Area& a, const Area& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

Area WithFrame(const Area& client, const FrameBorders& frame) {
  return {client.x - frame.left, client.y - frame.top, client.width + frame.left + frame.right,
          client.height + frame.top + frame.bottom};
}

long long Overlap(const Area& a, const Area& b) {
  const Area common = Intersection(a, b);
  return static_cast<long long>(common.width) * common.height;
}

// Centres a length in a span starting at `start`; a length longer than the span starts there.
int Centre(int start, int span, int length) {
  return start + std::max(0, (span - length) / 2);
}

}  // namespace

bool ShowsOnSomeDisplay(const Area& client, const FrameBorders& frame,
                        const std::vector<DisplayAreas>& displays) {
  const Area outer = WithFrame(client, frame);
  const Area grip{outer.x, outer.y, outer.width, std::max(frame.top, kGripHeight)};
  for (const DisplayAreas& display : displays) {
    const Area common = Intersection(grip, display.usable);
    if (common.width >= std::min(grip.width, kGripWidth) && common.height >= grip.height)
      return true;
  }
  return false;
}

Area PlaceWindow(const PlacementRequest& request, const std::vector<DisplayAreas>& displays,
                 const FrameBorders& frame) {
  int width = std::max(request.width, 1), height = std::max(request.height, 1);
  const bool remembered = request.x && request.y;
  if (displays.empty()) return {request.x.value_or(0), request.y.value_or(0), width, height};

  // The display the remembered place is mostly on, else the first.
  const DisplayAreas* target = &displays.front();
  if (remembered) {
    const Area outer = WithFrame({*request.x, *request.y, width, height}, frame);
    long long best = 0;
    for (const DisplayAreas& display : displays)
      if (const long long overlap = Overlap(outer, display.usable); overlap > best) {
        best = overlap;
        target = &display;
      }
  }
  const Area& usable = target->usable;
  const int roomWidth = std::max(1, usable.width - frame.left - frame.right);
  const int roomHeight = std::max(1, usable.height - frame.top - frame.bottom);
  if (request.fitToDisplay && (width > roomWidth || height > roomHeight)) {
    // In whole pixels: the side that meets its limit first takes it, the other its share.
    const long long w = width, h = height;
    if (w * roomHeight <= h * roomWidth) {
      width = static_cast<int>(w * roomHeight / h);
      height = roomHeight;
    } else {
      height = static_cast<int>(h * roomWidth / w);
      width = roomWidth;
    }
    width = std::max(width, request.minWidth);
    height = std::max(height, request.minHeight);
  }

  if (remembered) {
    const Area place{*request.x, *request.y, width, height};
    if (ShowsOnSomeDisplay(place, frame, displays)) return place;
  }
  return {Centre(usable.x + frame.left, roomWidth, width),
          Centre(usable.y + frame.top, roomHeight, height), width, height};
}

}  // namespace Platform::Sdl
