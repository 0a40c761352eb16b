#pragma once
// Where a window opens and how large, from what the displays offer: arithmetic only, so that
// the rules can be checked without a display.
//
// A remembered place (the client area's top-left corner, as the window reported it when it
// closed) is used exactly when the window would show on some display; otherwise the window is
// centred in the usable area (the display less its panels and docks) of the display it was
// on, or of the first display. A size that is not the player's explicit choice shrinks, with
// its proportions kept, until the window and its frame fit that usable area; an explicit size
// is kept, and only its place is moved so that the title bar stays on the display.
#include <optional>
#include <vector>

namespace Platform::Sdl {

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

struct DisplayAreas {
  Area bounds;  // the whole display, in desktop coordinates
  Area usable;  // less the panels and docks of the desktop
};

// The window manager's frame around the client area (0 without a window manager).
struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct PlacementRequest {
  int width = 540, height = 960;  // the client area wanted
  std::optional<int> x, y;        // the remembered place, or none
  bool fitToDisplay = true;       // false: an explicit size, kept as it is
  int minWidth = 1, minHeight = 1;
};

// The client area's place and size. With no display at all the request's size is returned
// at (0, 0).
Area PlaceWindow(const PlacementRequest& request, const std::vector<DisplayAreas>& displays,
                 const FrameBorders& frame = {});

// Whether a client area with that frame would show on one of `displays`: enough of it (the
// title bar's end included) to be seen and dragged.
bool ShowsOnSomeDisplay(const Area& client, const FrameBorders& frame,
                        const std::vector<DisplayAreas>& displays);

}  // namespace Platform::Sdl
