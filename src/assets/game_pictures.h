#pragma once
// The pictures the game loads by resource path, drawn by our code instead of shipped as files:
// the language picker's flags, the log-in scene's connection icons and the loading spinner's
// ring; and the window's icon. They are drawings (platform/drawing.h): the backend that shows
// them makes them into pixels.
#include <optional>
#include <string>
#include <vector>

#include "assets/asset_paths.h"
#include "platform/drawing.h"

namespace Corvanta::Tessellon::Assets {

// Every path above.
std::vector<std::string> GamePicturePaths();

// The drawing of one of those paths, or none for any other path.
std::optional<Platform::Drawing> GamePictureDrawing(const std::string& path);

// The window's icon, `size` pixels square: a little board with a scored box. The installed
// icons of the desktop entry are the same drawing at several sizes.
Platform::Drawing WindowIconDrawing(int size = 64);

}  // namespace Corvanta::Tessellon::Assets
