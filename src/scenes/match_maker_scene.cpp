/*
 * Builds the match-maker screen and gathers, on the way, pointers to the parts its controller
 * works with: the values on the player's card, the two search buttons, the message, the size
 * picker and the two panels. They collect in one References, which goes to the controller in a
 * single Bind at the end, so each part must exist before that call. Presses go the other way,
 * through handlers that hold a reference to the controller. Captions that need translating are
 * entered in SceneTexts with a catalogue key; the values and the message are not.
 */
#include "scenes/match_maker_scene.h"

#include <string>

#include "common/scenes.h"
#include "online_scenes/match_maker_scene_controller.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/interface_text.h"
#include "platform/ref.h"
#include "scenes/board_size_picker_texts.h"
#include "scenes/scene_builders.h"
#include "scenes/scene_texts.h"
#include "scenes/settings_panel_scene.h"
#include "settings_ui/board_size_combo_box.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/loading_panel_controller.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using ControllerRef = Platform::Ref<MatchMakerSceneController>;

// A caption and its value text, one row of the player's card.
Platform::InterfaceText& ValueRow(SceneObject& card, std::string name, float y, std::string caption,
                                  const char* key, SceneTexts& texts) {
  // The caption has the left 60 percent of the row and the value the rest, 240 and 160 of the 400,
  // each aligned to its outer edge.
  SceneObject& row = Element(card, std::move(name), At({0, y}, {400, 50}));
  auto& label = TextElement(row, "Caption", {{0, 0}, {0.6f, 1}, {}, {0, 0}}, std::move(caption), 26,
                            Palette::kMutedInk);
  label.SetAlignment(Platform::TextAlignment::Left);
  texts.Add(label, key);
  // The online layer fills the value; until then a dash.
  auto& value =
      TextElement(row, "Value", {{0.6f, 0}, {1, 1}, {}, {0, 0}}, "\u2013", 28, Palette::kInk);
  value.SetAlignment(Platform::TextAlignment::Right);
  // Returned for the controller's References. The caption needs no such pointer, as SceneTexts has
  // it.
  return value;
}

void BuildHeader(SceneObject& canvas, const ControllerRef& ref) {
  SceneObject& header = Element(canvas, "HeaderPanel", {{0, 1}, {1, 1}, {0, -45}, {0, 90}});
  header.Add<Platform::Image>().SetColor(Palette::kHeader);
  // 200 narrower than the bar, so the title stays 100 away from either end.
  TextElement(header, "HeaderText", {{0, 0}, {1, 1}, {}, {-200, 0}}, "Tessellon", 38,
              Palette::kWhite);
  SceneObject& bar = Element(header, "Buttons", kFill);
  ButtonElement(bar, "ExitButton", At({-220, 0}, {70, 60}), "\u2190", Palette::kHeader, [ref] {
    // With an empty reference the press does nothing.
    if (ref) ref->ExitButtonClick();
  });
  ButtonElement(bar, "SettingsButton", At({220, 0}, {70, 60}), "\u2699", Palette::kHeader, [ref] {
    if (ref) ref->ShowSettingsPanel(true);
  });
}

}  // namespace

void BuildMatchMakerScene(Platform::Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 0, -10});
  cameraObject.Add<Platform::Camera>().SetBackgroundColor(Palette::kBackground);

  auto& controller =
      scene.CreateObject("MatchMakerSceneController").Add<MatchMakerSceneController>();
  const ControllerRef ref(&controller);
  // Filled in step by step below. Until Bind the controller has none of these objects.
  MatchMakerSceneController::References refs;

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.Add<Platform::Canvas>();
  // The English texts below are replaced by the catalogue's in the language in force.
  auto& texts = canvas.Add<SceneTexts>();
  BuildHeader(canvas, ref);

  // Three rows of height 50 at 80, 0 and -80 fit the card's height of 260 with 30 between them and
  // 25 left above and below.
  SceneObject& card = Element(canvas, "PlayerPanel", At({0, 150}, {460, 260}));
  auto& cardImage = card.Add<Platform::Image>();
  cardImage.SetColor(Palette::kCard);
  cardImage.SetCornerRadius(18);
  refs.connectedUserValue =
      &ValueRow(card, "ConnectedUsers", 80, "Players online", "MatchPlayersOnline", texts);
  refs.userNameValue = &ValueRow(card, "UserName", 0, "Player", "BoardPlayer", texts);
  refs.userRatingValue = &ValueRow(card, "UserRating", -80, "Rating", "MatchRating", texts);

  // Enters a button's caption for translation and returns the button's whole object, so that the
  // controller can switch the button and its caption on or off together. It captures texts by
  // reference, which works because the lambda is not kept beyond this function.
  auto caption = [&texts](Platform::Button& button, const char* key) -> SceneObject& {
    texts.Add(button.Object().Get("Text").Get<Platform::InterfaceText>(), key);
    return button.Object();
  };
  refs.searchGameButton =
      &caption(ButtonElement(canvas, "SearchGameButton", At({0, -220}, {320, 72}), "Find a match",
                             Palette::kButton,
                             [ref] {
                               if (ref) ref->SearchGameButtonClick();
                             }),
               "MatchFindButton");
  refs.cancelSearchButton =
      &caption(ButtonElement(canvas, "CancelSearchButton", At({0, -220}, {320, 72}),
                             "Cancel the search", Palette::kWarning,
                             [ref] {
                               if (ref) ref->CancelSearchButtonClick();
                             }),
               "MatchCancelButton");
  // Both buttons have the same place and size, so just one of them may be active at a time. The
  // screen starts with no search running, hence with the search button.
  refs.cancelSearchButton->SetActive(false);
  // Why a search ended without a match; empty until one does.
  refs.searchMessage =
      &TextElement(canvas, "SearchMessage", At({0, -305}, {460, 70}), "", 22, Palette::kInk);

  // The board size wanted for the match. Built after the buttons: its list opens over them.
  SceneObject& sizeRow = Element(canvas, "BoardSizePicker", At({0, -60}, {460, 66}));
  // The caption has the left 45 percent of the row, 207 of 460, and the picker the other 253.
  auto& sizeCaption = TextElement(sizeRow, "Caption", {{0, 0}, {0.45f, 1}, {}, {0, 0}},
                                  "Board size", 26, Palette::kMutedInk);
  sizeCaption.SetAlignment(Platform::TextAlignment::Left);
  texts.Add(sizeCaption, "MatchBoardSize");
  refs.boardSizePicker = &PickerElement<BoardSizeComboBox>(sizeRow, "combo_box_board_size",
                                                           {{0.45f, 0}, {1, 1}, {}, {0, 0}},
                                                           BoardSizePickerTexts::kSizes);
  // The picker's items get their texts from this component on its own object, while the caption
  // beside it goes through SceneTexts like the others.
  refs.boardSizePicker->Object().Add<BoardSizePickerTexts>();

  // The controller does not close its panels itself: they start closed.
  SettingsPanelController& settings = BuildSettingsPanel(canvas);
  settings.Object().SetActive(false);
  refs.settingsPanel = &settings;
  // Built last, so that it is drawn over everything else.
  LoadingPanelController& loading = BuildLoadingPanel(canvas);
  // Switched off directly, without the 0.2 second hiding tween that BuildLoadingPanel wires, so
  // the scene opens without it.
  loading.Object().SetActive(false);
  refs.loadingPanel = &loading;

  // Must stay after the last assignment to refs: a part added below this call would not reach the
  // controller. The pointers are borrowed, since the objects belong to the scene.
  controller.Bind(refs);
}

void RegisterMatchMakerScene(Platform::SceneRegistry& registry) {
  // The builder is passed on, not called; it needs nothing but the scene it is to fill.
  registry.Register(static_cast<int>(Scenes::MatchMakerScene), "MatchMakerScene",
                    BuildMatchMakerScene);
}

}  // namespace Corvanta::Tessellon::SceneData
