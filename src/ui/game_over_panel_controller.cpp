/*
 * Fills the result panel from plain texts and scores, or from the online records, and then shows
 * it. Both forms first go through EnsureStarted, which finds the objects once, then switch between
 * the two button groups, write the texts and end in the base panel's ShowPanel. FillLocal stops
 * short of that last step, so it can rewrite a panel without opening it.
 */
#include "ui/game_over_panel_controller.h"

#include <array>

#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"

namespace Corvanta::Tessellon {

namespace {

Platform::InterfaceText* TextAt(Platform::SceneObject& panel, const char* path) {
  return &panel.Get(path).Get<Platform::InterfaceText>();
}

// Leaves the panel as it is when the text element is not held.
void SetText(const Platform::Ref<Platform::InterfaceText>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

// The argument list lives until the end of the calling expression, so the span over it is valid
// only during this call; FormatText's result is returned by value.
std::string Format(const std::string& format, std::initializer_list<FormatArgument> arguments) {
  return FormatText(format, std::span<const FormatArgument>(arguments.begin(), arguments.size()));
}

// An empty name stands in at each missing step: no match, no player, or a player without a user
// name.
std::string NameOf(const SharedModel::MatchCreated* match, bool playerOne) {
  if (match == nullptr) return {};
  const auto& user = playerOne ? match->PlayerOne() : match->PlayerTwo();
  if (!user || !user->UserName()) return {};
  return *user->UserName();
}

}  // namespace

// Only a positive change needs its sign added, since to_string already writes the minus: 12 gives
// "+12" and -8 gives "-8".
std::string FormatRatingDelta(int32_t delta) {
  std::string text = delta > 0 ? std::string(1, '+') : std::string();
  text += std::to_string(delta);  // "-8", or "0" with no sign
  return text;
}

void GameOverPanelController::OnCreate() {
  PanelController::OnCreate();
  EnsureStarted();
}

// Called from OnCreate and from both forms, so the panel can be filled before it has been created.
// The order matters: the button texts need the catalogue and the two button groups that
// InitializeGui finds.
void GameOverPanelController::EnsureStarted() {
  if (_started) return;
  _started = true;
  _i18n = I18NManager::Instance();
  InitializeGui();
  InitializeLanguageStrings();
}

void GameOverPanelController::InitializeGui() {
  Platform::SceneObject& panel = Object();
  _winnerText = TextAt(panel, "Table/Content/WinnerText");
  _winReasonText = TextAt(panel, "Table/Content/WinReasonText");
  _winReasonValue = TextAt(panel, "Table/Content/WinReasonValue");
  _player1RatingText = TextAt(panel, "Table/Content/Player1RatingText");
  _player1RatingValue = TextAt(panel, "Table/Content/Player1RatingValue");
  _player2RatingText = TextAt(panel, "Table/Content/Player2RatingText");
  _player2RatingValue = TextAt(panel, "Table/Content/Player2RatingValue");
  _onlineButtons = &panel.Get("Table/Footer/OnlineButtons");
  _normalButtons = &panel.Get("Table/Footer/NormalButtons");
}

void GameOverPanelController::InitializeLanguageStrings() {
  if (!_i18n) return;
  // Paths here start at a button group, not at the panel, because both groups hold a
  // btn_main_menu. The online group gets no restart text.
  _i18n->TranslateTextElement("btn_main_menu/Text", "MainMenuButton", _onlineButtons.Get());
  _i18n->TranslateTextElement("btn_main_menu/Text", "MainMenuButton", _normalButtons.Get());
  _i18n->TranslateTextElement("btn_reload/Text", "RestartButton", _normalButtons.Get());
}

std::string GameOverPanelController::Text(const char* key) const {
  return _i18n ? _i18n->GetText(key) : std::string();
}

void GameOverPanelController::ShowPanel(const std::string& winnerText,
                                        const std::string& player1Text,
                                        const std::string& player2Text, int32_t score1,
                                        int32_t score2, const char* reasonKey) {
  FillLocal(winnerText, player1Text, player2Text, score1, score2, reasonKey);
  ShowPanel();
}

void GameOverPanelController::FillLocal(const std::string& winnerText,
                                        const std::string& player1Text,
                                        const std::string& player2Text, int32_t score1,
                                        int32_t score2, const char* reasonKey) {
  EnsureStarted();
  _onlineButtons->SetActive(false);
  _normalButtons->SetActive(true);
  SetText(_winnerText, winnerText);
  SetText(_winReasonText, Text("WinReason"));
  // A given key wins whatever the scores are. Without one, 5 to 5 reads as a draw and 6 to 3 as a
  // win.
  SetText(_winReasonValue, Text(reasonKey != nullptr ? reasonKey
                                : score1 == score2   ? "DrawByScore"
                                                     : "WinByScore"));
  SetText(_player1RatingText, player1Text);
  SetText(_player2RatingText, player2Text);
  SetText(_player1RatingValue, std::to_string(score1));
  SetText(_player2RatingValue, std::to_string(score2));
}

void GameOverPanelController::ShowPanel(const SharedModel::GameOver* info,
                                        const SharedModel::MatchCreated* match) {
  // Returns before anything is touched, so the panel keeps its texts and stays open or closed as
  // it was.
  if (info == nullptr) return;
  EnsureStarted();
  _onlineButtons->SetActive(true);
  _normalButtons->SetActive(false);

  // The winner is a player number, 1 or 2; any other value reads as a draw.
  switch (info->Winner()) {
    case 1:
      SetText(_winnerText, Format(Text("WinnerFormat"), {NameOf(match, true)}));
      break;
    case 2:
      SetText(_winnerText, Format(Text("WinnerFormat"), {NameOf(match, false)}));
      break;
    default:
      SetText(_winnerText, Text("MatchDrawn"));
      break;
  }
  SetText(_winReasonText, Text("WinReason"));
  switch (info->WinReason()) {
    case SharedModel::WinReason::kScore:
      // With winner 1 and scores 7 and 5, the wording for a win by score is followed by "(7-5)".
      // The layout is fixed here, and only the wording comes from the catalogue.
      SetText(_winReasonValue,
              Format("{0} ({1}-{2})", {Text(info->Winner() != 0 ? "WinByScore" : "DrawByScore"),
                                       info->Player1Score(), info->Player2Score()}));
      break;
    case SharedModel::WinReason::kDisconnection:
      SetText(_winReasonValue, Text("WinByDisconnection"));
      break;
    case SharedModel::WinReason::kResignation:
      SetText(_winReasonValue, Text("WinByResignation"));
      break;
    case SharedModel::WinReason::kTimeout:
      SetText(_winReasonValue, Text("WinByTimeout"));
      break;
    default:
      break;  // no wording: the previous value stays
  }
  SetText(_player1RatingText, Format(Text("PlayerRatingFormat"), {NameOf(match, true)}));
  SetText(_player2RatingText, Format(Text("PlayerRatingFormat"), {NameOf(match, false)}));
  // The change goes in as text because a plain number would lose its plus: a rating of 1500 with a
  // change of 12 reads "1500 (+12)".
  SetText(
      _player1RatingValue,
      Format("{0} ({1})", {info->Player1Rating(), FormatRatingDelta(info->Player1RatingDelta())}));
  SetText(
      _player2RatingValue,
      Format("{0} ({1})", {info->Player2Rating(), FormatRatingDelta(info->Player2RatingDelta())}));
  ShowPanel();
}

}  // namespace Corvanta::Tessellon
