#pragma once
// The pictures the game loads by resource path, drawn by our code at start-up instead of
// shipped as files: the language picker's flags, the log-in scene's connection icons and
// the loading spinner's ring.
#include <string>
#include <vector>

#include "assets/asset_paths.h"
#include "platform/picture.h"

namespace Platform::Sdl {

// The paths are shared with the scenes (platform/asset_paths.h).
namespace PicturePaths = ::Platform::PicturePaths;

// Every path above.
std::vector<std::string> GamePicturePaths();

// The picture of one of those paths (named by it), or null for any other path. Needs SDL's
// software renderer only, no display.
PicturePtr DrawGamePicture(const std::string& path);

// The window's icon, `size` pixels square: a little board with a scored box. The installed
// icons of the desktop entry are the same drawing at several sizes.
PicturePtr DrawWindowIcon(int size = 64);

}  // namespace Platform::Sdl
