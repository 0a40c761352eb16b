// Who is who and whose turn: the score cards read in every state, the card on turn and the
// human's card are marked, the notice of who begins, the computer's thinking mark.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../scenes/text_contrast.h"
#include "board_scene_fixture.h"
#include "fake_tsgame.h"
#include "looks/looks.h"
#include "platform/contrast.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "platform/world_text.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"
#include "settings/stored_boolean.h"

namespace Corvanta::Tessellon::Testing {
namespace {

const std::string kScores = "/CanvasFront/Scores/";
const std::string kCard[] = {"", kScores + "Player1ScorePanel/", kScores + "Player2ScorePanel/"};

class TurnLooksTest : public BoardSceneFixture {
 protected:
  bool Active(const std::string& path) { return App().CurrentScene().Get(path).ActiveSelf(); }
  void ExpectReadable(const char* state) {
    SCOPED_TRACE(state);
    EXPECT_THAT(LowContrastTexts(App().CurrentScene()), testing::IsEmpty());
  }
  void ExpectTurnMark(bool player1, bool player2) {
    EXPECT_EQ(Active(kCard[1] + "TurnMark"), player1);
    EXPECT_EQ(Active(kCard[2] + "TurnMark"), player2);
  }
};

// The preferences of a player who chose `look`.
std::function<void(Platform::Preferences&)> Stored(Looks::Look look) {
  return [look](Platform::Preferences& prefs) {
    prefs.SetString(SettingsKeys::kDarkTheme,
                    FormatStoredBoolean(look.theme == Looks::Theme::Dark));
    prefs.SetString(SettingsKeys::kColorBlindColors,
                    FormatStoredBoolean(look.players == Looks::PlayerColors::ColorBlindSafe));
  };
}

std::string LookName(const testing::TestParamInfo<Looks::Look>& info) {
  std::string name = Looks::NameOf(info.param);
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

class EveryLookTest : public TurnLooksTest, public testing::WithParamInterface<Looks::Look> {};

// Every text of the board scene, the score cards included, reads on what is behind it in
// every state of the cards, in every look: either player on turn, the game over.
TEST_P(EveryLookTest, EveryTextReadsInEveryStateOfTheCards) {
  StartGame({.mode = GameMode::Multiplayer, .editPreferences = Stored(GetParam())});
  ASSERT_EQ(Looks::Current(), GetParam());
  ExpectReadable("player 1 on turn");
  ExpectTurnMark(true, false);
  Drag(0, 1);
  ExpectReadable("player 2 on turn");
  ExpectTurnMark(false, true);
  Board().Squares().clear();
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.5);
  ASSERT_TRUE(Controller().IsGameOver());
  ExpectReadable("game over");
  ExpectTurnMark(false, false);
}

INSTANTIATE_TEST_SUITE_P(Looks, EveryLookTest, testing::ValuesIn(Looks::kEveryLook), LookName);

// With the colour-blind-safe colours each scored box and each card carries its seat's shape as
// well as its colour; a look changed in the middle of the game shows or hides them at once.
TEST_F(TurnLooksTest, TheColorBlindLookMarksEachPlayersBoxesAndCardWithAShape) {
  const Looks::Look safe{Looks::Theme::Light, Looks::PlayerColors::ColorBlindSafe};
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4, .editPreferences = Stored(safe)});
  // Player 2 takes box 1, then player 1 box 2.
  for (auto [a, b] : {std::pair{0, 1}, {4, 5}, {0, 4}, {1, 5}, {8, 9}, {1, 2}, {5, 6}, {2, 6}})
    Drag(a, b);
  ASSERT_EQ(Board().Player1Score(), 1);
  ASSERT_EQ(Board().Player2Score(), 1);
  auto mark = [this](int square) -> Platform::SceneObject& { return Square(square).Get("Mark"); };
  auto markText = [&](int square) { return mark(square).Get<Platform::WorldText>().Text(); };
  EXPECT_TRUE(mark(1).ActiveSelf());
  EXPECT_EQ(markText(1), Looks::MarkOf(2));
  EXPECT_TRUE(mark(2).ActiveSelf());
  EXPECT_EQ(markText(2), Looks::MarkOf(1));
  EXPECT_FALSE(mark(3).ActiveSelf()) << "an open box has no shape";
  EXPECT_EQ(Square(1).Get("Background").Get<Platform::Sprite>().GetColor(),
            Looks::ColorOf(safe, Looks::Role::Seat2Box));
  for (int card : {1, 2}) {
    EXPECT_TRUE(Active(kCard[card] + "SeatMark"));
    EXPECT_EQ(TextAt(kCard[card] + "SeatMark/Text"), Looks::MarkOf(card));
  }
  ExpectReadable("the shapes shown");

  SettingsManager::Instance()->SetLook({});
  EXPECT_FALSE(mark(1).ActiveSelf());
  EXPECT_FALSE(mark(2).ActiveSelf());
  for (int card : {1, 2}) EXPECT_FALSE(Active(kCard[card] + "SeatMark"));
  EXPECT_EQ(Square(1).Get("Background").Get<Platform::Sprite>().GetColor(),
            Looks::ColorOf({}, Looks::Role::Seat2Box));

  SettingsManager::Instance()->SetLook(safe);
  EXPECT_TRUE(mark(1).ActiveSelf());
  EXPECT_TRUE(mark(2).ActiveSelf());
  EXPECT_FALSE(mark(3).ActiveSelf());
  for (int card : {1, 2}) EXPECT_TRUE(Active(kCard[card] + "SeatMark"));
}

TEST_F(TurnLooksTest, TheComputerThinkingIsShownOnItsCardAndReads) {
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  StartGame({.mode = GameMode::SinglePlayer, .aiTime = 5, .aiPlayer = 1});
  RunSeconds(0.3);
  ASSERT_TRUE(Controller().IsAIPlaying());
  EXPECT_TRUE(Active(kCard[2] + "Thinking")) << "the computer's card is the right one";
  EXPECT_FALSE(Active(kCard[1] + "Thinking"));
  ExpectReadable("the computer thinking");
  FakeTsGame::ReleaseSearches();
  FinishComputerTurn();
  RunFrames(1);
  EXPECT_FALSE(Active(kCard[2] + "Thinking"));
}

// The notice of who begins stays under the panels: the quit question opened while it shows is
// drawn over it (the canvas draws its children in order), its buttons clear to read and press.
TEST_F(TurnLooksTest, TheStartNoticeIsDrawnUnderTheQuitQuestion) {
  StartGame({.mode = GameMode::SinglePlayer, .aiPlayer = 2});
  ASSERT_TRUE(Active("/CanvasFront/StartNotice"));
  Backend().PressBack();
  RunFrames(1);
  ASSERT_TRUE(Active("/CanvasFront/ExitPanel"));
  const auto& children = App().CurrentScene().Get("/CanvasFront").Children();
  auto indexOf = [&children](const std::string& name) {
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i]->Name() == name) return i;
    return children.size();
  };
  for (const char* panel :
       {"ExitPanel", "SettingsPanel", "GameOverPanel", "RestartPanel", "LoadingPanel"})
    EXPECT_LT(indexOf("StartNotice"), indexOf(panel)) << panel;
}

// The thinking ring is a graphic on the computer's card: it reads there (3:1) whichever player
// the computer is, on the dark card of the red player and on the light card of the blue one.
class ThinkingRingTest : public TurnLooksTest, public testing::WithParamInterface<int> {};

TEST_P(ThinkingRingTest, TheRingReadsOnTheComputersCard) {
  const int aiPlayer = GetParam();
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  StartGame({.mode = GameMode::SinglePlayer, .aiTime = 5, .aiPlayer = aiPlayer});
  if (aiPlayer == 2) Drag(0, 1);
  RunSeconds(0.3);
  ASSERT_TRUE(Controller().IsAIPlaying());
  int thinking = 0;
  for (int card : {1, 2})
    if (Active(kCard[card] + "Thinking")) thinking = card;
  ASSERT_NE(thinking, 0) << "no card shows the computer thinking";
  Platform::Scene& scene = App().CurrentScene();
  const Platform::Color ring =
      scene.Get(kCard[thinking] + "Thinking").Get<Platform::Image>().GetColor();
  const Platform::Color card = scene.Get(kCard[thinking].substr(0, kCard[thinking].size() - 1))
                                   .Get<Platform::Image>()
                                   .GetColor();
  EXPECT_GE(Platform::ContrastRatio(ring, card), 3.0f);
  FakeTsGame::ReleaseSearches();
  FinishComputerTurn();
}

INSTANTIATE_TEST_SUITE_P(ComputerSeats, ThinkingRingTest, testing::Values(1, 2),
                         [](const auto& tc) { return "Player" + std::to_string(tc.param); });

// Against the computer you keep one side and one colour whoever starts: the left card with your
// name and badge, red lines and boxes; the computer the right card and blue. The turn says who
// moves.
class KeepYourSideTest : public TurnLooksTest, public testing::WithParamInterface<int> {};

TEST_P(KeepYourSideTest, TheHumanIsOnTheLeftInRedWhoeverStarts) {
  const int aiPlayer = GetParam();
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsAtOnce);
  StartGame({.mode = GameMode::SinglePlayer, .aiPlayer = aiPlayer});
  if (aiPlayer == 1) FinishComputerTurn();  // an empty turn: the human is on turn
  ASSERT_NE(Controller().CurrentPlayer(), aiPlayer);
  EXPECT_EQ(TextAt(kCard[1] + "PlayerText"), Text("BoardPlayer"));
  EXPECT_EQ(TextAt(kCard[2] + "PlayerText"), Text("BoardComputer"));
  EXPECT_TRUE(Active(kCard[1] + "YouBadge"));
  ExpectTurnMark(true, false);
  // A box of the human's: the red line and the red box, scored on the left card.
  for (auto [a, b] : {std::pair{0, 1}, {0, 5}, {1, 6}}) {
    Board().TruthTable().MakeFalse(a, b);
    const Model::Segment segment = Board().Segments().At(a, b);
    for (auto& square : Board().Squares()) square.DrawSegment(segment);
  }
  Drag(5, 6);
  EXPECT_EQ(Lines().back()->GetMaterial()->name, "Player1Line");
  EXPECT_EQ(Square(1).Get("Background").Get<Platform::Sprite>().GetColor(),
            Platform::Color::FromBytes(255, 100, 100, 255));
  EXPECT_EQ(TextAt(kCard[1] + "PlayerScoreText"), "1");
  EXPECT_EQ(TextAt(kCard[2] + "PlayerScoreText"), "0");
}

INSTANTIATE_TEST_SUITE_P(WhoStarts, KeepYourSideTest, testing::Values(1, 2), [](const auto& tc) {
  return tc.param == 1 ? "ComputerStarts" : "HumanStarts";
});

// In either seat the human's card carries the "You" badge; on one device neither does.
struct SeatCase {
  const char* name;
  GameMode mode;
  int aiPlayer;
  bool badge1, badge2;
  const char* notice;  // the key of the start notice, or none
};

class SeatTest : public TurnLooksTest, public testing::WithParamInterface<SeatCase> {};

TEST_P(SeatTest, TheHumansCardIsMarkedAndWhoBeginsIsSaid) {
  const SeatCase& c = GetParam();
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsAtOnce);
  StartGame(
      {.mode = c.mode, .aiPlayer = c.aiPlayer > 0 ? std::optional<int>(c.aiPlayer) : std::nullopt});
  EXPECT_EQ(Active(kCard[1] + "YouBadge"), c.badge1);
  EXPECT_EQ(Active(kCard[2] + "YouBadge"), c.badge2);
  if (c.badge1 || c.badge2) {
    EXPECT_EQ(TextAt(kCard[c.badge1 ? 1 : 2] + "YouBadge/Text"), Text("YouMarkText"));
  }

  EXPECT_EQ(Active("/CanvasFront/StartNotice"), c.notice != nullptr);
  if (c.notice == nullptr) return;
  EXPECT_EQ(TextAt("/CanvasFront/StartNotice/Text"), Text(c.notice));
  ExpectReadable("the start notice");
  RunSeconds(BoardSceneController::kStartNoticeSeconds + 0.1);
  EXPECT_FALSE(Active("/CanvasFront/StartNotice"));
}

INSTANTIATE_TEST_SUITE_P(
    Seats, SeatTest,
    testing::Values(SeatCase{"HumanFirst", GameMode::SinglePlayer, 2, true, false, "YouStartText"},
                    SeatCase{"ComputerFirst", GameMode::SinglePlayer, 1, true, false,
                             "ComputerStartsText"},
                    SeatCase{"OneDevice", GameMode::Multiplayer, -1, false, false, nullptr}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
