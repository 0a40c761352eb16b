#pragma once
// The resource paths of the game's clips and pictures: the executable makes and registers
// them at start (game_clips.h), the scenes and managers load them.
#include <array>

namespace Corvanta::Tessellon {

namespace ClipPaths {
inline constexpr const char* BackgroundMusic = "Audio/BackgroundMusic";
inline constexpr const char* MoveClick = "Audio/MoveClick";
inline constexpr const char* WrongMoveClick = "Audio/WrongMoveClick";
inline constexpr const char* EndGame = "Audio/EndGame";
inline constexpr const char* ButtonClick = "Audio/ButtonClick";
inline constexpr const char* IaMoveClick = "Audio/IaMoveClick";
// The effect clips in the order of the sound manager's list (its effect indices).
inline constexpr std::array<const char*, 5> Effects = {MoveClick, WrongMoveClick, EndGame,
                                                       ButtonClick, IaMoveClick};
}  // namespace ClipPaths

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

}  // namespace Corvanta::Tessellon
