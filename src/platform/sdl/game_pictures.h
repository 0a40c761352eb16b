#pragma once
// The pictures the game loads by resource path, drawn by our code at start-up instead of
// shipped as files: the language picker's flags, the log-in scene's connection icons and
// the loading spinner's ring.
#include <string>
#include <vector>

#include "platform/picture.h"

namespace Platform::Sdl {

namespace PicturePaths {
inline constexpr const char* EnglishFlag = "Sprites/lang_en";
inline constexpr const char* SpanishFlag = "Sprites/lang_es";
inline constexpr const char* FrenchFlag = "Sprites/lang_fr";
inline constexpr const char* Connected = "Sprites/icon_connected";
inline constexpr const char* Disconnected = "Sprites/icon_disconnected";
inline constexpr const char* Connecting = "Sprites/icon_connecting";
// A white three-quarter ring, tinted by the image that shows it.
inline constexpr const char* LoadingCircle = "Sprites/loading_circle";
}  // namespace PicturePaths

// Every path above.
std::vector<std::string> GamePicturePaths();

// The picture of one of those paths (named by it), or null for any other path. Needs SDL's
// software renderer only, no display.
PicturePtr DrawGamePicture(const std::string& path);

// The window's icon: a little board with a scored box.
PicturePtr DrawWindowIcon();

}  // namespace Platform::Sdl
