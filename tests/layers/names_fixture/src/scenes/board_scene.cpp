#pragma once
// Named in the one form, or fixed by the game's peers.
inline constexpr float kBoardSpan = 4.6f;
inline constexpr const char* GAME_OVER = "GameOver";
const int kCount = 3, kSides = 4;
// Not constants.
#define SCENE_DEBUG 1
enum class Kind { MOVE_CLICK };
// In another form.
constexpr float CAMERA_HALF_HEIGHT = 5.0f;
static const std::string PASS = "pass";
constexpr int SIZES[] = {4, 5, 6};
