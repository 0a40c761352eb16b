/*
 * Drives the board scene without a display: a headless backend takes the pointer input and records
 * the sounds, and virtual time passes as frames are run. SetUp builds the application around the
 * fake engine, StartGame stores the preferences, adds the managers and opens the scene, and the
 * other helpers move the pointer, run frames, speak as the server or read back what the scene
 * shows. Searches run on real threads, so the helpers that wait for them spend real time too. The
 * event bus, the fake engine, the library path and the online session are shared between tests, so
 * SetUp and TearDown put them back.
 */
#include "board_scene_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "ads/admob_manager.h"
#include "audio/sound_manager.h"
#include "computer/engine_library.h"
#include "fake_tsgame.h"
#include "i18n/i18n_manager.h"
#include "online_client/game_session.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/event_bus.h"
#include "platform/random.h"
#include "platform/worker_thread.h"
#include "scenes/board_scene.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::Testing {

namespace {

// The order follows kEffectClips, because the sound manager picks a clip by its index. Silence is
// enough: Sounds() reads back the clip names, not the samples.
std::vector<Platform::AudioClipPtr> EffectClips() {
  std::vector<Platform::AudioClipPtr> clips;
  for (const std::string& name : kEffectClips) {
    auto clip = std::make_shared<Platform::AudioClip>();
    clip->name = name;
    clip->samples.assign(4410, 0.0f);  // a tenth of a second
    clips.push_back(clip);
  }
  return clips;
}

}  // namespace

// Tries the seeds 1, 2, 3 and so on in a generator of its own, so that looking for a seed uses up
// no draw of the application's generator. Pass 1 or 2: with any other number no seed fits and the
// loop does not end.
void SeedForAiPlayer(Platform::Application& app, int aiPlayer) {
  // Taking turns (the default of who starts) draws only when no last game is known.
  app.Prefs().DeleteKey(SettingsKeys::kLastStarter);
  for (uint64_t seed = 1;; ++seed) {
    Platform::Random probe(seed);
    // The upper bound of Range is exclusive, so this draws 1 or 2. It has to be the same draw the
    // game makes, or the seed found here says nothing about the game's result.
    if (probe.Range(1, 3) == aiPlayer) {
      app.Random().Seed(seed);
      return;
    }
  }
}

namespace {
constexpr const char* kMatchId = "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70";
}  // namespace

void BoardSceneFixture::SetUp() {
  Platform::EventBus::Instance().Clear();
  FakeTsGame::Reset();
  // Set for each test, so a test that called UseRealEngine does not pass the real library on to
  // the next one.
  Minimax::EngineLibrary::Instance().SetLibraryPath(FAKE_TSGAME_PATH);
  Platform::ApplicationOptions options;
  options.inMemoryPreferences = true;
  _app = std::make_unique<Platform::Application>(_backend, options);
  _app->Scenes().Register(static_cast<int>(Scenes::MainMenuScene), "MainMenuScene",
                          [](Platform::Scene& scene) { scene.CreateObject("MainMenu"); });
  SceneData::RegisterBoardScene(_app->Scenes());
}

void BoardSceneFixture::TearDown() {
  Online::EndGameSession();
  // The application goes before the bus is cleared and the engines are counted, so the scene has
  // let go of its engine by then.
  _app.reset();
  Platform::EventBus::Instance().Clear();
  // Let every search of this test end, and wait until each engine is deleted (a search
  // thread deletes its engine itself when it outlived the scene), so that no thread of this
  // test calls the fake engine during the next one.
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsAtOnce);
  // Needed before the wait below: a search still held by the fake would keep its thread running
  // until the wait's limit.
  FakeTsGame::ReleaseSearches();
  // A stopped analysis of the coach may still be making its next engine: count the engines
  // once no worker thread runs, or that engine would be told its lines during the next test.
  WaitForSearchesToEnd();
  EXPECT_TRUE(FakeTsGame::WaitForCalls("TsGame_Delete", FakeTsGame::CallsOf("TsGame_New").size()))
      << "an engine was not deleted";
}

void BoardSceneFixture::UseRealEngine() {
  Minimax::EngineLibrary::Instance().SetLibraryPath({});
}

// The order matters: the preferences are stored before the managers and the scene exist, so both
// find them when they start, and the random generator is seeded after the managers are added, so
// nothing they draw can shift the computer's side.
void BoardSceneFixture::StartGame(const GameSettings& settings, bool withSettingsStore) {
  Platform::Preferences& prefs = _app->Prefs();
  prefs.SetInt(SettingsKeys::kSelectedGameMode, static_cast<int>(settings.mode));
  prefs.SetInt(SettingsKeys::kSelectedBoardSize, settings.boardSize);
  prefs.SetInt(SettingsKeys::kSelectedAiLevel, settings.aiLevel);
  prefs.SetInt(SettingsKeys::kSelectedAiTime, settings.aiTime);
  prefs.SetString(SettingsKeys::kSoundEffectsEnabled, settings.soundEffects ? "True" : "False");
  prefs.SetString(SettingsKeys::kMusicEnabled, "False");
  if (settings.editPreferences) settings.editPreferences(prefs);

  Platform::SceneObject& managers = _app->CurrentScene().CreateObject("Managers");
  if (withSettingsStore) managers.Add<SettingsManager>();
  managers.Add<I18NManager>();
  auto& sound = managers.Add<SoundManager>();
  sound.SetSoundEffects(EffectClips());
  managers.Add<AdmobManager>();

  // This also deletes the stored last starter, even one that editPreferences has just written.
  if (settings.aiPlayer) SeedForAiPlayer(*_app, *settings.aiPlayer);
  // A session the test configured itself is kept, and then no MatchCreated is sent from here.
  if (settings.mode == GameMode::Online && Online::GameSession() == nullptr) {
    Online::OnlineSession::Options options;
    options.connection.address = *Online::ParseServerAddress(Online::kLocalServer);
    Online::ConfigureGameSession(std::move(options));
    ServerSays(R"({"type": "MatchCreated", "body": {"MatchId": ")" + std::string(kMatchId) +
               R"(", "PlayerOne": {"UserId": "00000000-0000-0000-0000-000000000001",
               "UserName": "alice", "Rating": 1500, "Ranking": null},
               "PlayerTwo": {"UserId": "00000000-0000-0000-0000-000000000002",
               "UserName": "bobby", "Rating": 1500, "Ranking": null}, "BoardSize": )" +
               std::to_string(settings.matchBoardSize.value_or(settings.boardSize)) +
               R"(, "You": )" + std::to_string(settings.onlinePlayer) +
               R"(, "MoveClockSeconds": 30}})");
  }
  _app->OpenScene(static_cast<int>(Scenes::BoardScene));
  _app->RunFrame();
}

// Joining before the return means that Receive has finished when the caller goes on, and that the
// reference to `json` outlives the thread using it. A game session must exist.
void BoardSceneFixture::ServerSays(const std::string& json) {
  std::thread connection([&json] { Online::GameSession()->Receive(json); });
  connection.join();
}

// The values go into the message as given: nothing here works out scores or turns, so a test can
// also send a state that does not follow from the board.
void BoardSceneFixture::ServerDraws(int number, int player, int a, int b, int next, int score1,
                                    int score2) {
  ServerSays(R"({"type": "MatchUpdated", "body": {"LastMovement": {"MatchId": ")" +
             std::string(kMatchId) + R"(", "Player": )" + std::to_string(player) +
             R"(, "StartPoint": )" + std::to_string(a) + R"(, "EndPoint": )" + std::to_string(b) +
             R"(}, "LastMovementPlayer": )" + std::to_string(player) +
             R"(, "NextMovementPlayer": )" + std::to_string(next) + R"(, "Score1": )" +
             std::to_string(score1) + R"(, "Score2": )" + std::to_string(score2) +
             R"(, "MoveNumber": )" + std::to_string(number) + "}}");
}

void BoardSceneFixture::ServerEnds(int winner, int reason, int score1, int score2) {
  // Both players start at 1500 and the winner takes 16 points from the other. Winner 2 gives
  // delta1 = -16, so the ratings become 1484 and 1516; winner 0 is a draw and leaves both at 1500.
  const int delta = winner == 0 ? 0 : 16;
  const int delta1 = winner == 1 ? delta : -delta;
  ServerSays(
      R"({"type": "GameOver", "body": {"MatchId": ")" + std::string(kMatchId) + R"(", "Winner": )" +
      std::to_string(winner) + R"(, "WinReason": )" + std::to_string(reason) +
      R"(, "Player1Score": )" + std::to_string(score1) + R"(, "Player2Score": )" +
      std::to_string(score2) + R"(, "Player1Rating": )" + std::to_string(1500 + delta1) +
      R"(, "Player2Rating": )" + std::to_string(1500 - delta1) + R"(, "Player1RatingDelta": )" +
      std::to_string(delta1) + R"(, "Player2RatingDelta": )" + std::to_string(-delta1) + "}}");
}

// Looked up anew on each call, so it finds the controller of the current scene after a scene was
// loaded again. Do not keep the reference across a scene change.
BoardSceneController& BoardSceneFixture::Controller() {
  return _app->CurrentScene().Get("/BoardSceneController").Get<BoardSceneController>();
}

Platform::SceneObject& BoardSceneFixture::Dot(int index) {
  return Controller().CurrentBoardContainer()->Get("PointsGrid/Point" + std::to_string(index));
}

// Squares are numbered from 1, unlike the dots, which start at 0.
Platform::SceneObject& BoardSceneFixture::Square(int index) {
  return Controller().CurrentBoardContainer()->Get("Squares/Square" + std::to_string(index));
}

Platform::Vector2 BoardSceneFixture::ScreenOf(const Platform::SceneObject& object) {
  const Platform::Vector3 screen = _app->MainCamera()->WorldToScreenPoint(object.Position());
  return {screen.x, screen.y};
}

// The input is queued first and the frame run after it, so the scene has handled the press on
// return.
void BoardSceneFixture::PressAt(Platform::Vector2 screen) {
  _backend.Press(screen);
  _app->RunFrame();
}

void BoardSceneFixture::ReleaseAt(Platform::Vector2 screen) {
  _backend.Release(screen);
  _app->RunFrame();
}

void BoardSceneFixture::PressDot(int index) {
  PressAt(ScreenOf(Dot(index)));
}

void BoardSceneFixture::ReleaseDot(int index) {
  ReleaseAt(ScreenOf(Dot(index)));
}

// Takes three frames: press, move and release. The line is drawn, if it is allowed, by the time
// this returns.
void BoardSceneFixture::Drag(int from, int to) {
  PressDot(from);
  _backend.MovePointer(ScreenOf(Dot(to)));
  _app->RunFrame();
  ReleaseDot(to);
}

namespace {

// Real time given to the worker thread per frame while frames run in virtual time.
void Pace() {
  std::this_thread::sleep_for(std::chrono::microseconds(100));
}

}  // namespace

void BoardSceneFixture::RunSeconds(double seconds) {
  const double end = _app->Time() + seconds;
  while (_app->Time() < end) {
    _app->RunFrame();
    Pace();
  }
}

// The condition is tested before the first frame, so nothing runs if it already holds. A timeout
// ends only this helper: the test is marked as failed but continues after the call.
void BoardSceneFixture::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = _app->Time() + maxSeconds;
  while (!done()) {
    ASSERT_LT(_app->Time(), end) << "not reached within " << maxSeconds << " virtual seconds";
    _app->RunFrame();
    Pace();
  }
}

// Returns at once when no computer turn is in progress, so a caller must first see the turn begin.
void BoardSceneFixture::FinishComputerTurn() {
  RunUntil([this] { return !Controller().IsAIPlaying(); });
}

void BoardSceneFixture::WaitForSearchesToEnd() {
  // One limit of ten real seconds covers both loops; virtual time would stand still here, as no
  // frame is run.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto running = [] {
    // Only move searches are listed here; a search for line values is covered by the count of
    // running worker threads below.
    for (const auto& call : FakeTsGame::CallsOf("TsGame_MyMove"))
      if (!call.returned) return true;
    return false;
  };
  while (running()) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit) << "a search did not return";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The thread still lets go of the engine after the engine's call has returned.
  while (Platform::WorkerThread::RunningCount() > 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit) << "a search thread did not end";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string BoardSceneFixture::TextAt(const std::string& path) {
  return _app->CurrentScene().Get(path).Get<Platform::InterfaceText>().Text();
}

Platform::Color BoardSceneFixture::TextColorAt(const std::string& path) {
  return _app->CurrentScene().Get(path).Get<Platform::InterfaceText>().GetColor();
}

// Destroyed objects are passed over because they can still be among a board's children. The
// pointers are good only while the lines exist, so fetch them again after an undo or a scene
// change.
std::vector<Platform::LineStrip*> BoardSceneFixture::Lines() {
  std::vector<Platform::LineStrip*> lines;
  if (Platform::SceneObject* boards = _app->CurrentScene().Find("/Boards"))
    for (const auto& board : boards->Children())
      for (const auto& child : board->Children())
        if (child->Name() == "Line" && !child->IsDestroyed())
          lines.push_back(&child->Get<Platform::LineStrip>());
  return lines;
}

std::vector<Platform::Vector3> BoardSceneFixture::WorldPositions(const Platform::LineStrip& strip) {
  std::vector<Platform::Vector3> points;
  for (int i = 0; i < strip.PositionCount(); ++i) points.push_back(strip.WorldPosition(i));
  return points;
}

Platform::SceneObject* BoardSceneFixture::OnBoard(const std::string& name) {
  if (Platform::SceneObject* boards = _app->CurrentScene().Find("/Boards"))
    for (const auto& board : boards->Children())
      for (const auto& child : board->Children())
        if (child->Name() == name && !child->IsDestroyed()) return child.get();
  return nullptr;
}

std::vector<std::string> BoardSceneFixture::Sounds() {
  return _backend.RecordedAudio().PlayedClipNames();
}

// Counts whole log lines equal to `line`; a line that merely contains it does not count.
int BoardSceneFixture::LogCount(const std::string& line) {
  const auto lines = _app->Log().Lines();
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Needs the I18NManager that StartGame adds.
std::string BoardSceneFixture::Text(const char* key) {
  return I18NManager::Instance()->GetText(key);
}

}  // namespace Corvanta::Tessellon::Testing
