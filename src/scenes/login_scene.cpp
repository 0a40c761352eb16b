#include "scenes/login_scene.h"

#include <functional>
#include <string>

#include "common/scenes.h"
#include "online/login_scene_controller.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"
#include "platform/toggle.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using ControllerRef = Platform::Ref<LoginSceneController>;

constexpr Color BACKGROUND{0.93f, 0.94f, 0.96f, 1};
constexpr Color CARD{1, 1, 1, 1};
constexpr Color INK{0.15f, 0.17f, 0.22f, 1};
constexpr Color HEADER_COLOR{0.16f, 0.2f, 0.3f, 1};
constexpr Color BUTTON_COLOR{0.22f, 0.45f, 0.85f, 1};
constexpr Color SECONDARY_COLOR{0.55f, 0.57f, 0.62f, 1};
constexpr Color ERROR_COLOR{0.85f, 0.2f, 0.2f, 1};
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

void ButtonAt(SceneObject& parent, std::string name, Vector2 position, Vector2 size,
              std::string caption, Color background, std::function<void()> onClick) {
  SceneObject& object = Element(parent, std::move(name), {.position = position, .size = size});
  auto& image = object.Add<Platform::Image>();
  image.SetColor(background);
  image.SetCornerRadius(12);
  object.Add<Platform::Button>().AddClickListener(std::move(onClick));
  Label(object, "Text", FILL, std::move(caption), 26, {1, 1, 1, 1});
}

void InputAt(SceneObject& parent, std::string name, float y, std::string placeholder,
             bool password) {
  auto& field = Element(parent, std::move(name), {.position = {0, y}, .size = {380, 60}})
                    .Add<Platform::InputField>();
  field.SetPlaceholder(std::move(placeholder));
  if (password) field.SetContentType(Platform::InputField::ContentType::Password);
}

SceneObject& Form(SceneObject& canvas, std::string name, std::string title) {
  SceneObject& form = Element(canvas, std::move(name), {.position = {0, -40}, .size = {460, 560}});
  auto& card = form.Add<Platform::Image>();
  card.SetColor(CARD);
  card.SetCornerRadius(18);
  Label(form, "Title", {.position = {0, 235}, .size = {400, 50}}, std::move(title), 34, INK);
  return form;
}

void BuildLoginForm(SceneObject& canvas, const ControllerRef& controller) {
  SceneObject& form = Form(canvas, "LoginPanel", "Log in");
  InputAt(form, "UserNameInput", 140, "User name", false);
  InputAt(form, "PasswordInput", 60, "Password", true);
  Element(form, "RememberToggle", {.position = {-150, -20}, .size = {70, 40}})
      .Add<Platform::Toggle>();
  Label(form, "RememberText", {.position = {35, -20}, .size = {260, 40}}, "Remember me", 24, INK)
      .SetAlignment(Platform::TextAlignment::Left);
  ButtonAt(form, "LoginButton", {0, -110}, {300, 64}, "Log in", BUTTON_COLOR, [controller] {
    if (controller) controller->LoginButtonClick();
  });
  ButtonAt(form, "RegisterButton", {0, -200}, {300, 64}, "Create an account", SECONDARY_COLOR,
           [controller] {
             if (controller) controller->ShowRegisterPanel();
           });
}

void BuildRegisterForm(SceneObject& canvas, const ControllerRef& controller) {
  SceneObject& form = Form(canvas, "RegisterPanel", "Create an account");
  InputAt(form, "UserNameInput", 140, "User name", false);
  InputAt(form, "PasswordInput", 60, "Password", true);
  InputAt(form, "ConfirmPasswordInput", -20, "Confirm password", true);
  ButtonAt(form, "CreateButton", {0, -110}, {300, 64}, "Create", BUTTON_COLOR, [controller] {
    if (controller) controller->CreateButtonClick();
  });
  ButtonAt(form, "BackButton", {0, -200}, {300, 64}, "Back to log-in", SECONDARY_COLOR,
           [controller] {
             if (controller) controller->ShowLoginPanel();
           });
}

// A strip above the forms, so that a message never hides what it is about.
void BuildErrorStrip(SceneObject& canvas) {
  SceneObject& strip =
      Element(canvas, "ServerErrorPanel", {.position = {0, 300}, .size = {460, 70}});
  auto& body = strip.Add<Platform::Image>();
  body.SetColor(ERROR_COLOR);
  body.SetCornerRadius(12);
  Label(strip, "ServerErrorText", {{0, 0}, {1, 1}, {}, {-20, 0}}, "", 22, {1, 1, 1, 1});
}

void BuildHeader(SceneObject& canvas, const ControllerRef& controller) {
  SceneObject& header = Element(canvas, "HeaderPanel", {{0, 1}, {1, 1}, {0, -45}, {0, 90}});
  header.Add<Platform::Image>().SetColor(HEADER_COLOR);
  Label(header, "HeaderText", {{0, 0}, {1, 1}, {}, {-200, 0}}, "Tessellon", 38, {1, 1, 1, 1});
  SceneObject& bar = Element(header, "Buttons", FILL);
  ButtonAt(bar, "ExitButton", {-220, 0}, {70, 60}, "\u2190", HEADER_COLOR, [controller] {
    if (controller) controller->ExitScene();
  });
  ButtonAt(bar, "SettingsButton", {220, 0}, {70, 60}, "\u2699", HEADER_COLOR, [controller] {
    if (controller) controller->ShowSettingsPanel(true);
  });
}

// A full-screen panel with its show tween, and a hide tween that ends in Disable.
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
  return panel;
}

void BuildSettingsPanel(SceneObject& canvas, const ControllerRef& controller) {
  auto& panel = PanelAt<PanelController>(canvas, "SettingsPanel", {460, 360});
  SceneObject& table = panel.Object().Get("Table");
  Label(table, "Title", {.position = {0, 100}, .size = {400, 60}}, "Settings", 34, INK);
  ButtonAt(table, "btn_close", {0, -110}, {180, 64}, "OK", BUTTON_COLOR, [controller] {
    if (controller) controller->ShowSettingsPanel(false);
  });
}

void BuildLoadingPanel(SceneObject& canvas) {
  auto& panel = PanelAt<LoadingPanelController>(canvas, "LoadingPanel", {300, 160});
  Label(panel.Object().Get("Table"), "Text", FILL, "\u2026", 48, INK);
}

}  // namespace

void BuildLoginScene(Platform::Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 0, -10});
  cameraObject.Add<Platform::Camera>().SetBackgroundColor(BACKGROUND);

  auto& controller = scene.CreateObject("LoginSceneController").Add<LoginSceneController>();
  const ControllerRef ref(&controller);

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.Add<Platform::Canvas>();
  BuildHeader(canvas, ref);
  BuildLoginForm(canvas, ref);
  BuildRegisterForm(canvas, ref);
  BuildErrorStrip(canvas);
  BuildSettingsPanel(canvas, ref);
  // Built last, so that it is drawn over everything else.
  BuildLoadingPanel(canvas);
}

void RegisterLoginScene(Platform::SceneRegistry& registry) {
  registry.Register(static_cast<int>(Scenes::LoginScene), "LoginScene", BuildLoginScene);
}

}  // namespace Corvanta::Tessellon::SceneData
