#pragma once
// A headless application with the four long-lived managers and the board scene, and the
// small moves a player makes on it. The fake engine stands in for the real one unless a test
// asks for the real library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board_scene/board_scene_controller.h"
#include "common/game_mode.h"
#include "platform/application.h"
#include "platform/headless/headless_backend.h"
#include "platform/interface_text.h"
#include "platform/line_strip.h"
#include "platform/preferences.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon::Testing {

struct GameSettings {
  GameMode mode = GameMode::Multiplayer;
  int boardSize = 5;
  int aiLevel = 2;
  int aiTime = 1;
  bool soundEffects = true;
  // The computer's player number in the SinglePlayer mode; none leaves the draw to chance.
  std::optional<int> aiPlayer = std::nullopt;
  // In the Online mode: the player's number in the match the game's session is given, and the
  // match's board size (none: boardSize). The session is not connected: the tests give it the
  // server's words (ServerSays).
  int onlinePlayer = 2;
  std::optional<int> matchBoardSize = std::nullopt;
  // Changes the stored preferences after the fields above are written (a hand-edited file).
  std::function<void(Platform::Preferences&)> editPreferences = nullptr;
};

class BoardSceneFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the managers (unless `withSettingsStore` is false, the settings store is left out)
  // and opens the board scene with `settings`; runs its first frame.
  void StartGame(const GameSettings& settings, bool withSettingsStore = true);
  // Loads the real engine library instead of the fake one (call before StartGame).
  void UseRealEngine();

  Platform::Application& App() { return *_app; }
  Platform::Headless::HeadlessBackend& Backend() { return _backend; }
  BoardSceneController& Controller();
  Model::Board& Board() { return *Controller().CurrentBoard(); }

  Platform::SceneObject& Dot(int index);
  Platform::SceneObject& Square(int index);
  Platform::Vector2 ScreenOf(const Platform::SceneObject& object);
  // One frame with the pointer going down (or up) over dot `index`, or at a screen point.
  void PressDot(int index);
  void ReleaseDot(int index);
  void PressAt(Platform::Vector2 screen);
  void ReleaseAt(Platform::Vector2 screen);
  // Press on `from`, one frame of dragging, release on `to`.
  void Drag(int from, int to);

  void RunFrames(int count) { _app->RunFrames(count); }
  // Frames until at least `seconds` of virtual time have passed. Each frame also lets a
  // little real time pass, so that a search on the worker thread can end meanwhile.
  void RunSeconds(double seconds);
  // Paced frames until `done` holds; fails the test after `maxSeconds` of virtual time.
  void RunUntil(const std::function<bool()>& done, double maxSeconds = 30);
  // Runs the computer's turn in progress to its end.
  void FinishComputerTurn();
  // Blocks until every search the fake engine began has returned and its thread has ended.
  static void WaitForSearchesToEnd();

  std::string TextAt(const std::string& path);
  Platform::Color TextColorAt(const std::string& path);
  // Every "Line" object drawn on the boards, in drawing order.
  std::vector<Platform::LineStrip*> Lines();
  // Where a strip's positions are in the world now.
  static std::vector<Platform::Vector3> WorldPositions(const Platform::LineStrip& strip);
  // The object of that name drawn on a board (the coach's line, the keys' cursor), or null.
  Platform::SceneObject* OnBoard(const std::string& name);
  std::vector<std::string> Sounds();
  int LogCount(const std::string& line);

  // The text catalogue's text of `key` in the language in force.
  std::string Text(const char* key);

  // --- The online match (Online mode) -------------------------------------------------------
  // A message of the server to the game's session, handed over on a thread of its own as the
  // connection does.
  void ServerSays(const std::string& json);
  // The server's "MatchUpdated" for line `number` between dots a and b by `player`, with the
  // next player and the scores after it.
  void ServerDraws(int number, int player, int a, int b, int next, int score1, int score2);
  // The server's "GameOver".
  void ServerEnds(int winner, int reason, int score1, int score2);

  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
};

// A point within a millionth of a world unit of `expected` on both screen axes, z 0: a line's
// ends are kept in the board's space and come back to the world through its transform.
MATCHER_P(NearPoint, expected, "") {
  return std::abs(arg.x - expected.x) < 1e-5f && std::abs(arg.y - expected.y) < 1e-5f && arg.z == 0;
}

// Seeds the platform's random generator so that the next draw of {1, 2} gives `aiPlayer`, and
// forgets who started the last game, so that the next game against the computer draws.
void SeedForAiPlayer(Platform::Application& app, int aiPlayer);

// Names of the clips the fixture gives the sound manager, indexed by SoundEffects.
inline const std::vector<std::string> kEffectClips = {"move", "wrong", "end", "button", "ai"};

}  // namespace Corvanta::Tessellon::Testing
