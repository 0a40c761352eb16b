// The game's own log-in and match-maker scenes against a real server: a registration goes on
// to the match-maker, which shows the player and finds a match on the picker's board size; a
// log-in with "Remember me" keeps only the session token, and the next start logs in with it;
// a wrong password is said in the player's language. The frames follow real time, so that the
// scenes' own time-outs are never shorter than the network's answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "ads/admob_manager.h"
#include "audio/sound_manager.h"
#include "board_scene/board_scene_controller.h"
#include "common/game_mode.h"
#include "common/language_code.h"
#include "common/scenes.h"
#include "headless_player.h"
#include "i18n/i18n_manager.h"
#include "online/game_over.h"
#include "online_client/game_session.h"
#include "online_scenes/login_scene_controller.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "platform/rect_transform.h"
#include "platform/toggle.h"
#include "scenes/board_scene.h"
#include "scenes/login_scene.h"
#include "scenes/match_maker_scene.h"
#include "server_process.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"
#include "settings_ui/board_size_combo_box.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The form fills in this word, and the headless clients' accounts are logged into with it, so it
// has to match the password HeadlessPlayer registers with. The preferences file is also searched
// for it, so it must be a text that would not turn up there by chance.
constexpr const char* kPassword = "secret-pass";

// Each test gets its own server and an empty preferences folder. Both outlive CloseGame(), so a
// test can close the game and call OpenGame() again to play a restart: the second run finds what
// the first one stored, on the same server with the same accounts.
class OnlineScenesFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    _server = std::make_unique<ServerProcess>(std::vector<std::string>{});
    // mkdtemp writes the folder's real name over the X's in place, which is why it is given the
    // string's own buffer; afterwards `pattern` is the path to use.
    std::string pattern = (fs::temp_directory_path() / "tessellon-flow-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _prefs = pattern;
  }
  void TearDown() override {
    // The game goes first, since its preferences live in the folder removed below. The error_code
    // overload reports a failed removal there instead of throwing out of TearDown.
    CloseGame();
    std::error_code error;
    fs::remove_all(_prefs, error);
  }

  // A game run in its log-in scene, with the managers of the main menu and stand-ins for the
  // main menu and the board.
  void OpenGame(LanguageCode language = Language::English, bool realBoard = false) {
    // The session's options are set before the log-in scene opens, so that the scene finds a
    // session that leads to this test's server.
    Online::OnlineSession::Options options;
    options.connection.address = *Online::ParseServerAddress(_server->Url());
    options.connection.firstRetry = 100ms;
    Online::ConfigureGameSession(std::move(options));
    // The application is built on a reference to the backend, so the backend is made first and, in
    // CloseGame(), destroyed last.
    _backend = std::make_unique<Platform::Headless::HeadlessBackend>();
    Platform::ApplicationOptions app;
    app.preferencesDirectory = _prefs;
    _app = std::make_unique<Platform::Application>(*_backend, app);
    Platform::SceneRegistry& scenes = _app->Scenes();
    // The scenes are registered under the numbers of the Scenes enum. SceneIndex() is compared
    // with the same numbers, which is how the tests tell where the game has got to.
    scenes.Register(static_cast<int>(Scenes::MainMenuScene), "MainMenuScene",
                    [](Platform::Scene& scene) { scene.CreateObject("MainMenu"); });
    if (realBoard)
      SceneData::RegisterBoardScene(scenes);
    else
      scenes.Register(static_cast<int>(Scenes::BoardScene), "BoardScene",
                      [](Platform::Scene& scene) { scene.CreateObject("Board"); });
    SceneData::RegisterLoginScene(scenes);
    SceneData::RegisterMatchMakerScene(scenes);
    // Empty drawings will do for the indicator's three pictures, as Indicator() compares the
    // picture's name and not what it shows.
    for (const char* path :
         {LoginSceneController::kConnectedSprite, LoginSceneController::kConnectingSprite,
          LoginSceneController::kDisconnectedSprite})
      _app->Resources().RegisterDrawing(path, Platform::Drawing{});
    // The managers are added before the log-in scene opens. I18NManager has to be there before the
    // language is set through its Instance(), and the language is set before the scene whose texts
    // are checked.
    Platform::SceneObject& managers = _app->CurrentScene().CreateObject("Managers");
    managers.Add<SettingsManager>();
    managers.Add<AdmobManager>();
    managers.Add<I18NManager>();
    managers.Add<SoundManager>();
    I18NManager::Instance()->SetCurrentLanguage(language);
    _app->OpenScene(static_cast<int>(Scenes::LoginScene));
    // One frame is run here because the tests type into the log-in form as soon as this returns.
    _app->RunFrame();
  }
  // The session ends while the application still stands, then the application goes, then the
  // backend it refers to. Neither `_prefs` nor `_server` is touched, which the restart in the
  // "Remember me" test relies on.
  void CloseGame() {
    Online::EndGameSession();
    _app.reset();
    _backend.reset();
  }

  // Frames, a sixtieth of a second of real time apart, until `done` holds (at most 20 s).
  bool RunUntil(const std::function<bool()>& done) {
    // `done` is tested before the clock and before a frame, so a condition that already holds
    // costs no time. A time-out returns false and does not fail the test by itself: the caller has
    // to assert the result.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(16ms);
      _app->RunFrame();
    }
    return true;
  }
  int SceneIndex() { return _app->CurrentScene().Index(); }
  // The path is looked up in whichever scene is current at the call. A path belongs to one scene,
  // so code that waits across a scene change checks SceneIndex() before it asks for an object.
  Platform::SceneObject& At(const std::string& path) { return _app->CurrentScene().Get(path); }
  std::string Text(const std::string& path) {
    return At(path).Get<Platform::InterfaceText>().Text();
  }
  // The text is set on the field directly, with no focus and no keyboard events.
  void Type(const std::string& path, const std::string& text) {
    At(path).Get<Platform::InputField>().SetText(text);
  }
  // The tap lands on the centre of the control's rectangle, and the one frame after it is enough
  // for the click to be handled. A control without a rectangle is a fatal failure, but it returns
  // only from this helper; the test body goes on.
  void Tap(const std::string& path) {
    auto rect = At(path).Get<Platform::RectTransform>().ScreenRect(_app->ScreenWidth(),
                                                                   _app->ScreenHeight());
    ASSERT_TRUE(rect);
    _backend->Tap({rect->x + rect->width / 2, rect->y + rect->height / 2});
    _app->RunFrame();
  }
  // Gives the name of the picture shown, which is the sprite's path, or an empty text when there
  // is no picture; that equals none of the sprite paths, so a wait for one simply goes on.
  std::string Indicator() {
    const auto& picture =
        At(LoginSceneController::kConnectionIndicatorPath).Get<Platform::Image>().GetPicture();
    return picture ? picture->name : "";
  }
  // Reads the file itself and not Prefs(), so that the test sees what has really reached the disk.
  // A file that cannot be opened gives an empty text.
  std::string PreferencesFile() const {
    std::ifstream in(_prefs / Platform::Preferences::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  BoardSceneController& Board() { return At("/BoardSceneController").Get<BoardSceneController>(); }
  // A dot's number is part of its object's name: dot 5 is "PointsGrid/Point5" under the current
  // board's container. Its world position goes through the main camera, and the depth is dropped.
  Platform::Vector2 ScreenOfDot(int dot) {
    Platform::SceneObject& object =
        Board().CurrentBoardContainer()->Get("PointsGrid/Point" + std::to_string(dot));
    const Platform::Vector3 screen = _app->MainCamera()->WorldToScreenPoint(object.Position());
    return {screen.x, screen.y};
  }
  // The player's drag from dot a to dot b, as on the board scene's own tests.
  void DragOnBoard(int a, int b) {
    // Press, move and release each get a frame of their own, so that the board meets them as three
    // steps of one drag.
    _backend->Press(ScreenOfDot(a));
    _app->RunFrame();
    _backend->MovePointer(ScreenOfDot(b));
    _app->RunFrame();
    _backend->Release(ScreenOfDot(b));
    _app->RunFrame();
  }
  // The "Line" objects on the screen.
  // The lines drawn on the boards.
  int LineCount() {
    int count = 0;
    // Lines are looked for two levels down, as children of each board under "/Boards". An object
    // already destroyed may still be in the list of children and is left out. Without "/Boards"
    // the count is 0.
    if (Platform::SceneObject* boards = _app->CurrentScene().Find("/Boards"))
      for (const auto& board : boards->Children())
        for (const auto& child : board->Children())
          count += child->Name() == "Line" && !child->IsDestroyed();
    return count;
  }
  // The first free line of the board on the screen.
  std::pair<int, int> FirstFreeLine() {
    // Dots are numbered row by row, and a true entry in the truth table marks a line still free.
    // For each dot the neighbour at +1 is tried, then the one at +n. With n = 4 the order begins
    // 0-1, 0-4, 1-2; dot 3 has no +1 neighbour (3 % 4 == 3) and dot 12 no +n neighbour (12 + 4 =
    // 16). The current board must not be null.
    const Model::Board& board = *Board().CurrentBoard();
    const int n = board.Size();
    for (int dot = 0; dot < n * n; ++dot) {
      if (dot % n != n - 1 && board.TruthTable().IsTrue(dot, dot + 1)) return {dot, dot + 1};
      if (dot + n < n * n && board.TruthTable().IsTrue(dot, dot + n)) return {dot, dot + n};
    }
    // No line is free; callers check for a negative dot before they drag.
    return {-1, -1};
  }
  // Registers `name` through the log-in scene's registration form and waits for the
  // match-maker.
  void RegisterThroughTheForm(const std::string& name) {
    // The form is used only once the indicator shows the connection. The assertions here return
    // from this helper alone, so a caller wraps it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(RunUntil([&] { return Indicator() == LoginSceneController::kConnectedSprite; }));
    Tap("/Canvas/LoginPanel/RegisterButton");
    Type("/Canvas/RegisterPanel/UserNameInput", name);
    Type("/Canvas/RegisterPanel/PasswordInput", kPassword);
    Type("/Canvas/RegisterPanel/ConfirmPasswordInput", kPassword);
    Tap("/Canvas/RegisterPanel/CreateButton");
    // Either outcome ends the wait, so a refusal is reported at once and not after the full 20
    // seconds.
    ASSERT_TRUE(RunUntil([&] { return InMatchMaker() || ErrorShown(); }));
    // The streamed text is evaluated only when the assertion fails. That matters, as the error
    // panel belongs to the log-in scene and is not to be looked up once the match-maker is open.
    ASSERT_TRUE(InMatchMaker()) << Text("/Canvas/ServerErrorPanel/ServerErrorText");
  }

  bool InMatchMaker() { return SceneIndex() == static_cast<int>(Scenes::MatchMakerScene); }
  // The scene is checked first, so the panel's path is looked up only in the scene that has it.
  bool ErrorShown() {
    return SceneIndex() == static_cast<int>(Scenes::LoginScene) &&
           At("/Canvas/ServerErrorPanel").ActiveInHierarchy();
  }
  // The match-maker's value texts, by row.
  std::string Value(const std::string& row) {
    return Text("/Canvas/PlayerPanel/" + row + "/Value");
  }

  std::unique_ptr<ServerProcess> _server;
  fs::path _prefs;
  std::unique_ptr<Platform::Headless::HeadlessBackend> _backend;
  std::unique_ptr<Platform::Application> _app;
};

TEST_F(OnlineScenesFlowTest, ARegistrationGoesOnToTheMatchMakerWhichShowsThePlayerAndFindsAMatch) {
  OpenGame();
  ASSERT_TRUE(RunUntil([&] { return Indicator() == LoginSceneController::kConnectedSprite; }));
  Tap("/Canvas/LoginPanel/RegisterButton");
  Type("/Canvas/RegisterPanel/UserNameInput", "  dave  ");  // trimmed, as the form checks it
  Type("/Canvas/RegisterPanel/PasswordInput", kPassword);
  Type("/Canvas/RegisterPanel/ConfirmPasswordInput", kPassword);
  Tap("/Canvas/RegisterPanel/CreateButton");
  ASSERT_TRUE(RunUntil([&] { return InMatchMaker() || ErrorShown(); }));
  ASSERT_TRUE(InMatchMaker()) << Text("/Canvas/ServerErrorPanel/ServerErrorText");
  // The scene can be open before the player's data is shown, so the name is waited for. The rating
  // is then read without a wait, as it is expected to appear together with the name; 1500 is what
  // a new player has.
  ASSERT_TRUE(RunUntil([&] { return Value("UserName") == "dave"; }));
  EXPECT_EQ(Value("UserRating"), "1500");
  ASSERT_TRUE(RunUntil([&] { return Value("ConnectedUsers") == "1"; }));

  HeadlessPlayer erin(_server->Url(), "erin");
  ASSERT_TRUE(erin.Register().value_or(HeadlessPlayer::Answer{}).ok);
  ASSERT_TRUE(RunUntil([&] { return Value("ConnectedUsers") == "2"; })) << "the count is pushed";

  // The size is chosen on the combo box itself, without opening its list. Both players ask for 4,
  // so that they can be paired.
  At("/Canvas/BoardSizePicker/combo_box_board_size/ComboBox")
      .Get<BoardSizeComboBox>()
      .SetSelected(4);
  Tap("/Canvas/SearchGameButton");
  // This is checked before erin searches: with no opponent there is no match yet, and the
  // match-maker is still the current scene.
  EXPECT_FALSE(At("/Canvas/SearchGameButton").ActiveSelf());
  ASSERT_TRUE(erin.Search(4).value_or(HeadlessPlayer::Answer{}).ok);
  ASSERT_TRUE(RunUntil([&] { return SceneIndex() == static_cast<int>(Scenes::BoardScene); }));
  EXPECT_EQ(_app->Prefs().GetInt(SettingsKeys::kSelectedGameMode),
            static_cast<int>(GameMode::Online));
  const auto state = Online::GameSession()->Read();
  ASSERT_TRUE(state.InMatch());
  EXPECT_EQ(state.match->BoardSize(), 4) << "the picker's size, not the stored one";
  // Erin hears of the match over her own connection, perhaps later than the game does, so this too
  // is a wait.
  EXPECT_TRUE(erin.WaitFor([](const HeadlessPlayer::Snapshot& s) { return s.InMatch(); }));
}

// The game's own board against a client without a screen: the player's drags are sent, the
// opponent's lines are drawn, both end on the same board and the game-over panel shows the
// server's result with the ratings.
TEST_F(OnlineScenesFlowTest, AWholeMatchOnTheGamesBoardEndsAlikeForBoth) {
  OpenGame(Language::English, /*realBoard=*/true);
  ASSERT_NO_FATAL_FAILURE(RegisterThroughTheForm("hanna"));
  HeadlessPlayer ivan(_server->Url(), "ivan");
  ASSERT_TRUE(ivan.Register().value_or(HeadlessPlayer::Answer{}).ok);
  At("/Canvas/BoardSizePicker/combo_box_board_size/ComboBox")
      .Get<BoardSizeComboBox>()
      .SetSelected(4);
  Tap("/Canvas/SearchGameButton");
  ASSERT_TRUE(ivan.Search(4).value_or(HeadlessPlayer::Answer{}).ok);
  // The scene's index comes first because Board() looks in the current scene. The controller may
  // be there before it has a board, hence the null check.
  ASSERT_TRUE(RunUntil([&] {
    return SceneIndex() == static_cast<int>(Scenes::BoardScene) &&
           Board().CurrentBoard() != nullptr;
  }));
  ASSERT_EQ(Board().BoardSize(), 4);
  Online::OnlineSession& session = *Online::GameSession();

  // A 4x4 board has 24 lines and a pass waits for at least one new line, so 200 passes are ample;
  // the guard ends the loop if the result never comes.
  for (int guard = 0; guard < 200 && !session.Read().gameOver; ++guard) {
    const auto state = session.Read();
    // The count is taken before the move, so that the wait at the end of the pass can tell that
    // this move has arrived.
    const std::size_t drawn = state.lines.size();
    // The turn is read anew in each pass and not taken to alternate.
    if (state.nextPlayer == state.myPlayer) {
      // The session can know whose turn it is before the board on the screen does. The drag waits
      // until both agree.
      ASSERT_TRUE(RunUntil([&] { return Board().CurrentPlayer() == state.myPlayer; }));
      const auto [a, b] = FirstFreeLine();
      ASSERT_GE(a, 0);
      DragOnBoard(a, b);
    } else {
      // Ivan's client may not have read the match or the last line yet: it moves once it has.
      ASSERT_TRUE(ivan.WaitFor([](const HeadlessPlayer::Snapshot& s) {
        return s.InMatch() && s.nextPlayer == s.myPlayer && !s.moveInFlight;
      }));
      ASSERT_TRUE(ivan.PlayFirstFreeLine());
    }
    // Both clients must have the new line before the next pass, as either of them may be the one
    // to move from it.
    ASSERT_TRUE(RunUntil([&] {
      return session.Read().lines.size() > drawn && ivan.Read().lines.size() > drawn;
    })) << "line "
        << drawn << "; server log:\n"
        << _server->Log();
  }
  // The loop ended on the session's result. The board takes it up in later frames, and ivan gets
  // it over his own connection, so each is waited for.
  ASSERT_TRUE(RunUntil([&] { return Board().IsGameOver(); }));
  ASSERT_TRUE(
      ivan.WaitFor([](const HeadlessPlayer::Snapshot& s) { return s.gameOver != nullptr; }));

  // One board: the one on the screen and the one the other client drew.
  const Model::Board theirs = ivan.Board();
  EXPECT_EQ(*Board().CurrentBoard(), theirs);
  EXPECT_EQ(Board().CurrentBoard()->TruthTable(), theirs.TruthTable());
  // Four rows of three lines and four columns of three make 24. A line drawn twice, once for the
  // drag and once for the server's answer, would give more.
  EXPECT_EQ(LineCount(), 24);
  // The result is copied, so that it does not depend on the state object returned by Read().
  const SharedModel::GameOver over = *session.Read().gameOver;
  EXPECT_EQ(over.WinReason(), SharedModel::WinReason::kScore);
  EXPECT_EQ(Board().CurrentBoard()->Player1Score(), over.Player1Score());
  ASSERT_TRUE(At("/CanvasFront/GameOverPanel").ActiveInHierarchy());
  const std::string content = "/CanvasFront/GameOverPanel/Table/Content/";
  // A gain needs its plus sign added, while std::to_string writes the minus itself: 1500 with +12
  // reads "1512 (+12)", with -12 "1488 (-12)", and no change "1500 (0)".
  const int delta = over.Player1RatingDelta();
  EXPECT_EQ(Text(content + "Player1RatingValue"), std::to_string(over.Player1Rating()) + " (" +
                                                      (delta > 0 ? "+" : "") +
                                                      std::to_string(delta) + ")");
  // Winner 0 names no player, so there is no name to look for. Otherwise the number is compared
  // with the game's own, as the test does not fix who is player 1.
  if (over.Winner() != 0) {
    const std::string winner = over.Winner() == session.Read().myPlayer ? "hanna" : "ivan";
    EXPECT_THAT(Text(content + "WinnerText"), testing::HasSubstr(winner));
  }
}

TEST_F(OnlineScenesFlowTest, RememberMeKeepsOnlyTheTokenAndTheNextStartLogsInWithIt) {
  {
    // The block ends this client before the game logs in under the same name; only the account
    // stays on the server.
    HeadlessPlayer frank(_server->Url(), "frank");
    ASSERT_TRUE(frank.Register().value_or(HeadlessPlayer::Answer{}).ok);
  }
  OpenGame();
  Type("/Canvas/LoginPanel/UserNameInput", "frank");
  Type("/Canvas/LoginPanel/PasswordInput", kPassword);
  At("/Canvas/LoginPanel/RememberToggle").Get<Platform::Toggle>().SetIsOn(true);
  Tap("/Canvas/LoginPanel/LoginButton");
  ASSERT_TRUE(RunUntil([&] { return InMatchMaker() || ErrorShown(); }));
  ASSERT_TRUE(InMatchMaker()) << Text("/Canvas/ServerErrorPanel/ServerErrorText");
  const std::string token = _app->Prefs().GetString(Online::kSessionTokenKey);
  EXPECT_EQ(token.size(), 43u) << "the server's token, kept";
  // Finding the token in the file comes first: it shows that the file was read and written,
  // without which the absence of the password would prove nothing.
  const std::string file = PreferencesFile();
  EXPECT_THAT(file, testing::HasSubstr(token));
  EXPECT_THAT(file, testing::Not(testing::HasSubstr(kPassword)));
  // The token logs in: the file that holds it is the player's alone.
  const fs::perms perms = fs::status(_prefs / Platform::Preferences::kFileName).permissions();
  // The mask keeps the bits of group and others: mode 0600 leaves nothing, 0644 would leave 0044.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

  // The next start: straight through to the match-maker, nothing typed.
  CloseGame();
  // Same server and same preferences folder, so the stored token is all that this run has to log
  // in with.
  OpenGame();
  ASSERT_TRUE(RunUntil([&] { return InMatchMaker() || ErrorShown(); }));
  ASSERT_TRUE(InMatchMaker()) << Text("/Canvas/ServerErrorPanel/ServerErrorText");
  ASSERT_TRUE(RunUntil([&] { return Value("UserName") == "frank"; }));
}

TEST_F(OnlineScenesFlowTest, AWrongPasswordIsSaidInThePlayersLanguageAndNothingIsKept) {
  {
    HeadlessPlayer gina(_server->Url(), "gina");
    ASSERT_TRUE(gina.Register().value_or(HeadlessPlayer::Answer{}).ok);
  }
  OpenGame(Language::French);
  Type("/Canvas/LoginPanel/UserNameInput", "gina");
  Type("/Canvas/LoginPanel/PasswordInput", "not-her-password");
  // "Remember me" is on, so that the empty token at the end shows that a refused log-in is not
  // remembered, and not just that nobody asked for it.
  At("/Canvas/LoginPanel/RememberToggle").Get<Platform::Toggle>().SetIsOn(true);
  Tap("/Canvas/LoginPanel/LoginButton");
  ASSERT_TRUE(RunUntil([&] { return InMatchMaker() || ErrorShown(); }));
  ASSERT_TRUE(ErrorShown());
  // The whole sentence is compared, so a message left in English or passed on in the server's own
  // words would fail here.
  EXPECT_EQ(Text("/Canvas/ServerErrorPanel/ServerErrorText"),
            "Nom d'utilisateur ou mot de passe incorrect.");
  EXPECT_EQ(_app->Prefs().GetString(Online::kSessionTokenKey), "");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
