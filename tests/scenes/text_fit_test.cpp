// Every text the player can see fits its box, in each language and on a small and a common
// phone screen: the scenes are drawn as the desktop draws them, and each text is set with the
// real font at the size the screen gives it. A text that needs more room than its box, or that
// wraps in a box made for one line, is named with where it was seen; and no screen on the way
// looks up a key the text table lacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "common/language_code.h"
#include "every_scene_fixture.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "i18n/text_table.h"
#include "platform/debug_log.h"
#include "platform/interface_text.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/scene_drawing.h"
#include "platform/sdl/text_cache.h"
#include "settings/settings_manager.h"
#include "ui/game_over_panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

struct FitCase {
  const char* name;
  LanguageCode language;
  int width, height;
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.name;
}

class TextFitTest : public EverySceneFixture, public testing::WithParamInterface<FitCase> {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    EverySceneFixture::SetUp();
    _backend.SetScreen(GetParam().width, GetParam().height);
    _target = std::make_unique<Platform::Sdl::OffscreenTarget>(GetParam().width, GetParam().height);
    _texts = std::make_unique<Platform::Sdl::TextCache>(_target->Renderer());
  }
  void TearDown() override {
    // Every key a screen looked up on the way is in the table.
    std::vector<std::string> missing;
    for (const std::string& line : App().Log().Lines(Platform::LogLevel::Warning))
      if (line.starts_with("No text for the key")) missing.push_back(line);
    EXPECT_THAT(missing, testing::IsEmpty());
    _texts.reset();
    _target.reset();
    EverySceneFixture::TearDown();
  }

  // Opens `scene` in the language of the case, with the panels' tweens run out.
  void OpenIn(Scenes scene) {
    Open(Scenes::MainMenuScene);
    I18NManager::Instance()->SetCurrentLanguage(GetParam().language);
    if (scene != Scenes::MainMenuScene) {
      App().OpenScene(static_cast<int>(scene));
      App().RunFrame();
    }
    RunSeconds(1);
  }

  I18NManager& Catalogue() { return *I18NManager::Instance(); }

  // Draws the scene as it stands and records every text that does not fit, as seen in `where`.
  void Check(const std::string& where) {
    const Platform::ScreenSize screen{GetParam().width, GetParam().height};
    const Platform::Sdl::DrawList list = Platform::Sdl::DrawScene(App().CurrentScene(), screen, 0);
    for (const auto& command : list.Commands) {
      const auto* text = std::get_if<Platform::Sdl::DrawText>(&command);
      if (text == nullptr || text->Text.empty() || text->Color.A == 0) continue;
      Platform::Sdl::DrawText fitted = *text;
      fitted.Style = Platform::Sdl::FittedStyle(*_texts, *text);
      const auto rendered = _texts->Get(fitted.Text, fitted.Style);
      if (!Platform::Sdl::TextFits(rendered, fitted)) {
        const float w = rendered.Width * text->Scale, h = rendered.Height * text->Scale;
        std::ostringstream out;
        const std::string shown =
            text->Text.size() > 60 ? text->Text.substr(0, 57) + "..." : text->Text;
        out << where << ": \"" << shown << "\" takes " << std::lround(w) << "x" << std::lround(h)
            << " px in a box of " << std::lround(text->Box.W) << "x" << std::lround(text->Box.H);
        _faults.insert(out.str());
      }
    }
  }

  // Sets the text at `path` to each of `texts` in turn and checks each.
  void CheckEach(const std::string& where, const std::string& path,
                 const std::vector<std::string>& texts) {
    auto& text = At(path).Get<Platform::InterfaceText>();
    const std::string before = text.Text();
    for (const std::string& shown : texts) {
      text.SetText(shown);
      Check(where);
    }
    text.SetText(before);
  }

  std::string Text(const char* key, const std::vector<FormatArgument>& args = {}) {
    return args.empty() ? Catalogue().GetText(key) : FormatText(Catalogue().GetText(key), args);
  }

  void OpenSettingsAndPickers(const std::string& canvas, const std::string& settingsButton) {
    Tap(settingsButton);
    RunSeconds(1);
    Check("settings panel");
    const std::string content = canvas + "/SettingsPanel/Table/Content/";
    for (const char* picker : {"combo_box_language", "combo_box_board_size", "combo_box_ai_time",
                               "combo_box_ai_level"}) {
      Tap(content + picker + "/ComboBox/InputField");
      Check(std::string("settings panel, ") + picker + " open");
      Tap(content + picker + "/ComboBox/InputField");
    }
  }

  std::set<std::string> _faults;

 private:
  std::unique_ptr<Platform::Sdl::OffscreenTarget> _target;
  std::unique_ptr<Platform::Sdl::TextCache> _texts;
};

TEST_P(TextFitTest, MainMenu) {
  OpenIn(Scenes::MainMenuScene);
  Check("main menu");
  Tap("/Canvas/HowToPlayButton");
  RunSeconds(1);
  Check("how-to-play panel");
  _backend.PressBack();
  RunSeconds(1);
  OpenSettingsAndPickers("/Canvas", "/Canvas/HeaderPanel/SettingsButton");
  _backend.PressBack();
  RunSeconds(1);
  _backend.PressBack();
  RunSeconds(1);
  Check("exit panel");
  EXPECT_THAT(_faults, testing::IsEmpty());
}

TEST_P(TextFitTest, BoardAgainstTheComputerAndOnOneDevice) {
  for (GameMode mode : {GameMode::SinglePlayer, GameMode::Multiplayer}) {
    OpenIn(Scenes::MainMenuScene);
    SettingsManager::Instance()->SetSelectedGameMode(mode);
    App().OpenScene(static_cast<int>(Scenes::BoardScene));
    RunSeconds(1);
    const std::string where = mode == GameMode::SinglePlayer ? "board, computer" : "board, two";
    Check(where);
    // Every line the turn strip can show.
    const std::string gameOver = Text("GameOver");
    CheckEach(
        where, "/CanvasFront/Scores/TurnInfoText",
        {Text("BoardComputerTurn"), Text("BoardComputerPlayAgain"), Text("BoardYourTurn"),
         Text("BoardYouPlayAgain"), Text("BoardPlayerTurnFormat", {2}),
         Text("BoardPlayerPlayAgainFormat", {2}), gameOver + ". " + Text("YouWon") + ".",
         gameOver + ". " + Text("ComputerWon") + ".", gameOver + ". " + Text("MatchDrawn") + ".",
         gameOver + ". " + Text("PlayerWonFormat", {2}) + "."});
    // Both players' cards, with the widest names they carry.
    for (const char* card :
         {"/CanvasFront/Scores/Player1ScorePanel", "/CanvasFront/Scores/Player2ScorePanel"})
      CheckEach(where, std::string(card) + "/PlayerText",
                {Text("BoardPlayer"), Text("BoardComputer")});
    // The result panel, for each way a local game ends.
    auto& panel = At("/CanvasFront/GameOverPanel").Get<GameOverPanelController>();
    const std::string you = Text("YourScore"), computer = Text("ComputerScore");
    const std::string one = Text("PlayerScoreFormat", {1}), two = Text("PlayerScoreFormat", {2});
    const struct {
      std::string winner, left, right;
      int a, b;
    } endings[] = {{Text("YouWon"), you, computer, 9, 7},
                   {Text("ComputerWon"), computer, you, 9, 7},
                   {Text("MatchDrawn"), one, two, 8, 8},
                   {Text("PlayerWonFormat", {2}), one, two, 7, 9}};
    for (const auto& end : endings) {
      panel.ShowPanel(end.winner, end.left, end.right, end.a, end.b);
      RunSeconds(1);
      Check(where + ", result panel");
    }
    panel.HidePanel();
    RunSeconds(1);
    OpenSettingsAndPickers("/CanvasFront", "/CanvasFront/HeaderPanel/SettingsButton");
  }
  EXPECT_THAT(_faults, testing::IsEmpty());
}

TEST_P(TextFitTest, LogInAndRegistration) {
  OpenIn(Scenes::LoginScene);
  Check("log-in form");
  CheckEach("log-in error", "/Canvas/ServerErrorPanel/ServerErrorText",
            {Text("LoginMissingFields"), Text("LoginNoAnswer")});
  Tap("/Canvas/LoginPanel/RegisterButton");
  RunSeconds(1);
  Check("registration form");
  At("/Canvas/ServerErrorPanel").SetActive(true);
  CheckEach(
      "registration error", "/Canvas/ServerErrorPanel/ServerErrorText",
      {Text("RegisterUserNameEmpty"), Text("RegisterUserNameShort"), Text("RegisterUserNameLong"),
       Text("RegisterPasswordEmpty"), Text("RegisterPasswordShort"), Text("RegisterPasswordLong"),
       Text("RegisterPasswordsDiffer")});
  EXPECT_THAT(_faults, testing::IsEmpty());
}

TEST_P(TextFitTest, MatchMaker) {
  OpenIn(Scenes::MatchMakerScene);
  Check("match-maker");
  Tap("/Canvas/SearchGameButton");
  Check("match-maker, searching");
  CheckEach("match-maker message", "/Canvas/SearchMessage", {Text("MatchSearchNoAnswer")});
  OpenSettingsAndPickers("/Canvas", "/Canvas/HeaderPanel/Buttons/SettingsButton");
  EXPECT_THAT(_faults, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFitTest,
                         testing::Values(FitCase{"English320x480", Language::English, 320, 480},
                                         FitCase{"English540x960", Language::English, 540, 960},
                                         FitCase{"Spanish320x480", Language::Spanish, 320, 480},
                                         FitCase{"Spanish540x960", Language::Spanish, 540, 960},
                                         FitCase{"French320x480", Language::French, 320, 480},
                                         FitCase{"French540x960", Language::French, 540, 960}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
