#include "scenes/match_maker_scene.h"

#include <functional>
#include <string>

#include "common/scenes.h"
#include "online/match_maker_scene_controller.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/interface_text.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using ControllerRef = Platform::Ref<MatchMakerSceneController>;

constexpr Color BACKGROUND{0.93f, 0.94f, 0.96f, 1};
constexpr Color CARD{1, 1, 1, 1};
constexpr Color INK{0.15f, 0.17f, 0.22f, 1};
constexpr Color MUTED_INK{0.45f, 0.47f, 0.52f, 1};
constexpr Color HEADER_COLOR{0.16f, 0.2f, 0.3f, 1};
constexpr Color BUTTON_COLOR{0.22f, 0.45f, 0.85f, 1};
constexpr Color CANCEL_COLOR{0.85f, 0.35f, 0.25f, 1};
constexpr Color BACKDROP{0, 0, 0, 0.55f};
constexpr float SHOW_SECONDS = 0.25f;
constexpr float HIDE_SECONDS = 0.2f;

struct Box {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 position{};
  Vector2 size{100, 100};
};
constexpr Box FILL{{0, 0}, {1, 1}, {}, {0, 0}};

SceneObject& Element(SceneObject& parent, std::string name, const Box& box) {
  SceneObject& object = parent.CreateChild(std::move(name));
  auto& rect = object.Add<Platform::RectTransform>();
  rect.SetAnchors(box.anchorMin, box.anchorMax);
  rect.SetAnchoredPosition(box.position);
  rect.SetSizeDelta(box.size);
  return object;
}

Platform::InterfaceText& Label(SceneObject& parent, std::string name, const Box& box,
                               std::string text, float fontSize, Color color) {
  auto& label = Element(parent, std::move(name), box).Add<Platform::InterfaceText>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  label.SetColor(color);
  return label;
}

SceneObject& ButtonAt(SceneObject& parent, std::string name, Vector2 position, Vector2 size,
                      std::string caption, Color background, std::function<void()> onClick) {
  SceneObject& object = Element(parent, std::move(name), {.position = position, .size = size});
  auto& image = object.Add<Platform::Image>();
  image.SetColor(background);
  image.SetCornerRadius(12);
  object.Add<Platform::Button>().AddClickListener(std::move(onClick));
  Label(object, "Text", FILL, std::move(caption), 26, {1, 1, 1, 1});
  return object;
}

// A caption and its value text, one row of the player's card.
Platform::InterfaceText& ValueRow(SceneObject& card, std::string name, float y,
                                  std::string caption) {
  SceneObject& row = Element(card, std::move(name), {.position = {0, y}, .size = {400, 50}});
  Label(row, "Caption", {{0, 0}, {0.6f, 1}, {}, {0, 0}}, std::move(caption), 26, MUTED_INK)
      .SetAlignment(Platform::TextAlignment::Left);
  // The online layer fills the value; until then a dash.
  auto& value = Label(row, "Value", {{0.6f, 0}, {1, 1}, {}, {0, 0}}, "\u2013", 28, INK);
  value.SetAlignment(Platform::TextAlignment::Right);
  return value;
}

template <class Panel>
Panel& PanelAt(SceneObject& canvas, std::string name, Vector2 tableSize) {
  SceneObject& object = Element(canvas, std::move(name), FILL);
  object.Add<Platform::Image>().SetColor(BACKDROP);
  SceneObject& table = Element(object, "Table", {.size = tableSize});
  auto& body = table.Add<Platform::Image>();
  body.SetColor(CARD);
  body.SetCornerRadius(18);
  Panel& panel = object.Add<Panel>();
  auto& animator = object.Get<Platform::Animator>();
  animator.DefineBool(PanelController::IS_SHOWN, false);
  animator.SetTween(PanelController::IS_SHOWN, true, {SHOW_SECONDS, {}});
  Platform::Ref<PanelController> ref(&panel);
  animator.SetTween(PanelController::IS_SHOWN, false, {HIDE_SECONDS, [ref] {
                                                         if (ref) ref->Disable();
                                                       }});
  // Closed until shown: the controller does not close its panels itself.
  object.SetActive(false);
  return panel;
}

}  // namespace

void BuildMatchMakerScene(Platform::Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 0, -10});
  cameraObject.Add<Platform::Camera>().SetBackgroundColor(BACKGROUND);

  auto& controller =
      scene.CreateObject("MatchMakerSceneController").Add<MatchMakerSceneController>();
  const ControllerRef ref(&controller);
  MatchMakerSceneController::References refs;

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.Add<Platform::Canvas>();

  SceneObject& header = Element(canvas, "HeaderPanel", {{0, 1}, {1, 1}, {0, -45}, {0, 90}});
  header.Add<Platform::Image>().SetColor(HEADER_COLOR);
  Label(header, "HeaderText", {{0, 0}, {1, 1}, {}, {-200, 0}}, "Tessellon", 38, {1, 1, 1, 1});
  SceneObject& bar = Element(header, "Buttons", FILL);
  ButtonAt(bar, "ExitButton", {-220, 0}, {70, 60}, "\u2190", HEADER_COLOR, [ref] {
    if (ref) ref->ExitButtonClick();
  });
  ButtonAt(bar, "SettingsButton", {220, 0}, {70, 60}, "\u2699", HEADER_COLOR, [ref] {
    if (ref) ref->ShowSettingsPanel(true);
  });

  SceneObject& card = Element(canvas, "PlayerPanel", {.position = {0, 150}, .size = {460, 260}});
  auto& cardImage = card.Add<Platform::Image>();
  cardImage.SetColor(CARD);
  cardImage.SetCornerRadius(18);
  refs.connectedUserValue = &ValueRow(card, "ConnectedUsers", 80, "Players online");
  refs.userNameValue = &ValueRow(card, "UserName", 0, "Player");
  refs.userRatingValue = &ValueRow(card, "UserRating", -80, "Rating");

  // The board size wanted for the match; the picker itself belongs to the settings screens.
  SceneObject& picker =
      Element(canvas, "BoardSizePicker", {.position = {0, -60}, .size = {460, 80}});
  Label(picker, "Caption", FILL, "Board size", 28, INK);
  refs.boardSizePicker = &picker;

  refs.searchGameButton = &ButtonAt(canvas, "SearchGameButton", {0, -200}, {320, 72},
                                    "Find a match", BUTTON_COLOR, [ref] {
                                      if (ref) ref->SearchGameButtonClick();
                                    });
  refs.cancelSearchButton = &ButtonAt(canvas, "CancelSearchButton", {0, -200}, {320, 72},
                                      "Cancel the search", CANCEL_COLOR, [ref] {
                                        if (ref) ref->CancelSearchButtonClick();
                                      });
  refs.cancelSearchButton->SetActive(false);

  auto& settings = PanelAt<PanelController>(canvas, "SettingsPanel", {460, 360});
  SceneObject& table = settings.Object().Get("Table");
  Label(table, "Title", {.position = {0, 100}, .size = {400, 60}}, "Settings", 34, INK);
  ButtonAt(table, "btn_close", {0, -110}, {180, 64}, "OK", BUTTON_COLOR, [ref] {
    if (ref) ref->ShowSettingsPanel(false);
  });
  refs.settingsPanel = &settings;

  // Built last, so that it is drawn over everything else.
  auto& loading = PanelAt<LoadingPanelController>(canvas, "LoadingPanel", {300, 160});
  Label(loading.Object().Get("Table"), "Text", FILL, "\u2026", 48, INK);
  refs.loadingPanel = &loading;

  controller.Bind(refs);
}

void RegisterMatchMakerScene(Platform::SceneRegistry& registry) {
  registry.Register(static_cast<int>(Scenes::MatchMakerScene), "MatchMakerScene",
                    BuildMatchMakerScene);
}

}  // namespace Corvanta::Tessellon::SceneData
