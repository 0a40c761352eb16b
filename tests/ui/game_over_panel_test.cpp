// The game-over panel's local and online forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/game_over_panel_controller.h"
#include "ui_fixture.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using SharedModel::GameOver;
using SharedModel::MatchCreated;
using SharedModel::User;

// Checks the wording and the button groups of the game-over panel, after a local game and after an
// online one. The fixture builds a small scene with the panel's objects and closes the panel; a
// test then calls one of the two ShowPanel forms and reads the result back through Content and
// Shown. Tables of cases carry the scores, end reasons and rating changes. A text the controller
// has not written still reads "scene text", which is how the tests tell a text left alone from one
// that was set.
const std::string kContent = "/GameOverPanel/Table/Content/";
const std::string kFooter = "/GameOverPanel/Table/Footer/";

class GameOverPanelTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Start([](Platform::Scene& scene) {
      Platform::SceneObject& panel = scene.CreateObject("GameOverPanel");
      // Together with the footer paths below, these must spell the same places as kContent and
      // kFooter, through which the tests look the objects up again.
      for (const char* name : {"WinnerText", "WinReasonText", "WinReasonValue", "Player1RatingText",
                               "Player1RatingValue", "Player2RatingText", "Player2RatingValue"})
        AddText(panel, std::string("Table/Content/") + name);
      AddText(panel, "Table/Footer/OnlineButtons/btn_main_menu/Text");
      AddText(panel, "Table/Footer/NormalButtons/btn_main_menu/Text");
      AddText(panel, "Table/Footer/NormalButtons/btn_reload/Text");
      // Added last, when the texts and both button groups already stand under the panel.
      panel.Add<GameOverPanelController>();
    });
    // The scene closes the panel after it has started, as the board scene's set-up does.
    Object("/GameOverPanel").SetActive(false);
  }
  // Has to find the panel while it is inactive too, since SetUp closes it before any test opens
  // it.
  GameOverPanelController& Panel() {
    return Object("/GameOverPanel").Get<GameOverPanelController>();
  }
  std::string Content(const char* name) { return TextOf(kContent + name).Text(); }
  bool Shown(const char* group) { return Object(kFooter + group).ActiveSelf(); }

  // Only the user names are filled in: the ratings and scores of the online form come from the
  // GameOver record.
  static MatchCreated Match(const char* one, const char* two) {
    MatchCreated match;
    auto user = [](const char* name) {
      auto u = std::make_shared<User>();
      u->SetUserName(std::string(name));
      return u;
    };
    match.SetPlayerOne(user(one));
    match.SetPlayerTwo(user(two));
    return match;
  }
  // The winner is 1 or 2 for a player and 0 for a draw. The ratings are fixed at 1480 and 1500 and
  // the rating changes stay unset, so a test that cares about a change sets it afterwards.
  static GameOver Info(int winner, int reason, int score1, int score2) {
    GameOver info;
    info.SetWinner(winner);
    info.SetWinReason(reason);
    info.SetPlayer1Score(score1);
    info.SetPlayer2Score(score2);
    info.SetPlayer1Rating(1480);
    info.SetPlayer2Rating(1500);
    return info;
  }
};

// ShowPanel is not called here: the start alone must fill the captions, in both button groups,
// because either group may be the one shown later.
TEST_F(GameOverPanelTest, TheButtonTextsAreSetWhenThePanelStarts) {
  EXPECT_EQ(TextOf(kFooter + "OnlineButtons/btn_main_menu/Text").Text(), "Main Menu");
  EXPECT_EQ(TextOf(kFooter + "NormalButtons/btn_main_menu/Text").Text(), "Main Menu");
  // Compared with the translation lookup, not with a literal, so a new wording in the translations
  // does not break the test.
  EXPECT_EQ(TextOf(kFooter + "NormalButtons/btn_reload/Text").Text(),
            I18NManager::Instance()->GetText("RestartButton"));
}

struct LocalCase {
  int score1;
  int score2;
  const char* reason;
};

class LocalFormTest : public GameOverPanelTest, public testing::WithParamInterface<LocalCase> {};

// The caller's winner line and labels appear unchanged, and the scores take the places where the
// online form puts ratings. No reason is passed in, so the panel works it out from the scores: 8
// to 8 is a draw, 10 to 6 a win.
TEST_P(LocalFormTest, FillsTheResultAndShowsTheLocalButtons) {
  const LocalCase& c = GetParam();
  Panel().ShowPanel("Winner line", "Label 1", "Label 2", c.score1, c.score2);
  EXPECT_TRUE(Panel().IsOpen());
  EXPECT_EQ(Content("WinnerText"), "Winner line");
  EXPECT_EQ(Content("WinReasonText"), "End reason:");
  EXPECT_EQ(Content("WinReasonValue"), c.reason);
  EXPECT_EQ(Content("Player1RatingText"), "Label 1");
  EXPECT_EQ(Content("Player2RatingText"), "Label 2");
  EXPECT_EQ(Content("Player1RatingValue"), std::to_string(c.score1));
  EXPECT_EQ(Content("Player2RatingValue"), std::to_string(c.score2));
  EXPECT_TRUE(Shown("NormalButtons"));
  EXPECT_FALSE(Shown("OnlineButtons"));
}

INSTANTIATE_TEST_SUITE_P(Scores, LocalFormTest,
                         testing::Values(LocalCase{8, 8, "Draw by score"},
                                         LocalCase{10, 6, "Win by score"}));

struct OnlineCase {
  const char* name;
  int winner;
  int reason;
  const char* winnerText;
  const char* reasonValue;
};

class OnlineFormTest : public GameOverPanelTest, public testing::WithParamInterface<OnlineCase> {};

// The two button groups exclude each other: the online form must show its own and hide the local
// one, the reverse of the local form.
TEST_P(OnlineFormTest, WordsTheOnlineResult) {
  const OnlineCase& c = GetParam();
  const MatchCreated match = Match("Ann", "Bob");
  // The scores are 7 and 9 in every case, even where player one is the winner: the winner line
  // follows the record's winner, not a comparison of scores.
  const GameOver info = Info(c.winner, c.reason, 7, 9);
  Panel().ShowPanel(&info, &match);
  EXPECT_TRUE(Panel().IsOpen());
  EXPECT_EQ(Content("WinnerText"), c.winnerText);
  EXPECT_EQ(Content("WinReasonValue"), c.reasonValue);
  EXPECT_EQ(Content("Player1RatingText"), "Ann Rating:");
  EXPECT_EQ(Content("Player2RatingText"), "Bob Rating:");
  EXPECT_TRUE(Shown("OnlineButtons"));
  EXPECT_FALSE(Shown("NormalButtons"));
}

// Reasons 1 to 4 each have a wording, and only reason 1 adds the scores, player one's first.
// Reason 9 has none: the winner line is still written, but the reason keeps the text it had
// before.
INSTANTIATE_TEST_SUITE_P(
    Results, OnlineFormTest,
    testing::Values(OnlineCase{"SecondWinsByScore", 2, 1, "Bob won", "Win by score (7-9)"},
                    OnlineCase{"FirstWinsByScore", 1, 1, "Ann won", "Win by score (7-9)"},
                    OnlineCase{"DrawByScore", 0, 1, "Match drawn", "Draw by score (7-9)"},
                    OnlineCase{"Disconnection", 1, 2, "Ann won", "Win by disconnection"},
                    OnlineCase{"Resignation", 2, 3, "Bob won", "Win by resignation"},
                    OnlineCase{"Timeout", 1, 4, "Ann won", "Win by timeout"},
                    OnlineCase{"UnknownReasonKeepsThePrevious", 1, 9, "Ann won", "scene text"}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct DeltaCase {
  int delta;
  const char* text;
};

class RatingDeltaTest : public GameOverPanelTest, public testing::WithParamInterface<DeltaCase> {};

// The formatter is tested alone first, then inside the panel, so a failure shows which of the two
// is wrong.
TEST_P(RatingDeltaTest, ShowsTheRatingWithASignedChange) {
  EXPECT_EQ(FormatRatingDelta(GetParam().delta), GetParam().text);
  const MatchCreated match = Match("Ann", "Bob");
  GameOver info = Info(1, 1, 9, 7);
  info.SetPlayer1RatingDelta(GetParam().delta);
  Panel().ShowPanel(&info, &match);
  // The change stands beside the rating and is not added to it: a change of 25 reads "1480 (+25)".
  EXPECT_EQ(Content("Player1RatingValue"), "1480 (" + std::string(GetParam().text) + ")");
  // Player two's change was not set, and it shows as a plain 0 without a sign.
  EXPECT_EQ(Content("Player2RatingValue"), "1500 (0)");
}

INSTANTIATE_TEST_SUITE_P(Deltas, RatingDeltaTest,
                         testing::Values(DeltaCase{25, "+25"}, DeltaCase{5, "+5"},
                                         DeltaCase{120, "+120"}, DeltaCase{-3, "-3"},
                                         DeltaCase{0, "0"}));

// Without a record there is no result to word, so the panel must stay closed and its texts
// untouched, even though a match was given.
TEST_F(GameOverPanelTest, TheOnlineFormWithoutRecordIsIgnored) {
  const MatchCreated match = Match("Ann", "Bob");
  Panel().ShowPanel(nullptr, &match);
  EXPECT_FALSE(Panel().IsOpen());
  EXPECT_EQ(Content("WinnerText"), "scene text");
}

TEST_F(GameOverPanelTest, AMissingMatchOrNameReadsAsAnEmptyName) {
  const GameOver info = Info(2, 1, 1, 2);
  Panel().ShowPanel(&info, nullptr);
  // The space before "won" remains when the name is empty.
  EXPECT_EQ(Content("WinnerText"), " won");
  EXPECT_EQ(Content("Player1RatingText"), " Rating:");

  MatchCreated match = Match("Ann", "Bob");
  // A match that lacks one player blanks only that player's name; the other label is still filled
  // from the match.
  match.SetPlayerTwo(nullptr);
  Panel().ShowPanel(&info, &match);
  EXPECT_EQ(Content("Player1RatingText"), "Ann Rating:");
  EXPECT_EQ(Content("Player2RatingText"), " Rating:");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
