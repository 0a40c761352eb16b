/*
 * Builds the log-in screen as a tree of objects under one canvas and binds its buttons to the
 * scene's controller. The controller is made before the forms and the header, because their click
 * handlers capture a reference to it. The canvas carries one SceneTexts, in which the form
 * builders enter their English texts, each with a catalogue key, so that the language in force can
 * replace them. The log-in and registration forms lie in the same place, and their lower buttons
 * ask the controller to change from one to the other.
 */
#include "scenes/login_scene.h"

#include <string>

#include "common/scenes.h"
#include "online_scenes/login_scene_controller.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/ref.h"
#include "platform/toggle.h"
#include "scenes/scene_builders.h"
#include "scenes/scene_texts.h"
#include "scenes/settings_panel_scene.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using ControllerRef = Platform::Ref<LoginSceneController>;

// The English texts below are replaced by the catalogue's in the language in force.
void InputAt(SceneObject& parent, std::string name, float y, std::string placeholder,
             const char* key, bool password, SceneTexts& texts) {
  auto& field = Element(parent, std::move(name), At({0, y}, {380, 60})).Add<Platform::InputField>();
  field.SetPlaceholder(std::move(placeholder));
  // Any other field keeps the content type it was created with.
  if (password) field.SetContentType(Platform::InputField::ContentType::Password);
  texts.AddPlaceholder(field, key);
}

// The card that both forms start from: a rounded body with a title, to which the caller adds
// fields and buttons. It is 460 by 560 around y = -40, so it reaches from -320 up to 240 and stays
// 25 below the error strip, whose lower edge is at 300 - 35 = 265.
SceneObject& Form(SceneObject& canvas, std::string name, std::string title, const char* key,
                  SceneTexts& texts) {
  SceneObject& form = Element(canvas, std::move(name), At({0, -40}, {460, 560}));
  auto& card = form.Add<Platform::Image>();
  card.SetColor(Palette::kCard);
  card.SetCornerRadius(18);
  texts.Add(
      TextElement(form, "Title", At({0, 235}, {400, 50}), std::move(title), 34, Palette::kInk),
      key);
  return form;
}

// Enters a button's caption for translation. It relies on ButtonElement putting the caption in a
// child named "Text"; another name there would break this lookup.
void Caption(Platform::Button& button, const char* key, SceneTexts& texts) {
  texts.Add(button.Object().Get("Text").Get<Platform::InterfaceText>(), key);
}

void BuildLoginForm(SceneObject& canvas, const ControllerRef& controller, SceneTexts& texts) {
  SceneObject& form = Form(canvas, "LoginPanel", "Log in", "LoginTitle", texts);
  // Field names repeat in the two forms, so a field has to be looked up within its form and not by
  // its name alone.
  InputAt(form, "UserNameInput", 140, "User name", "LoginUserName", false, texts);
  InputAt(form, "PasswordInput", 60, "Password", "LoginPassword", true, texts);
  // The words are a separate text beside the toggle: the toggle spans x from -185 to -115 and the
  // text from -95 to 165, which leaves 20 between them.
  Element(form, "RememberToggle", At({-150, -20}, {70, 40})).Add<Platform::Toggle>();
  auto& remember =
      TextElement(form, "RememberText", At({35, -20}, {260, 40}), "Remember me", 24, Palette::kInk);
  remember.SetAlignment(Platform::TextAlignment::Left);
  texts.Add(remember, "LoginRememberMe");
  // The handler keeps its own copy of the reference, since it runs long after this function has
  // returned, and tests it first: with an empty reference a press does nothing.
  Caption(ButtonElement(form, "LoginButton", At({0, -110}, {300, 64}), "Log in", Palette::kButton,
                        [controller] {
                          if (controller) controller->LoginButtonClick();
                        }),
          "LoginButtonText", texts);
  Caption(ButtonElement(form, "RegisterButton", At({0, -200}, {300, 64}), "Create an account",
                        Palette::kCancel,
                        [controller] {
                          if (controller) controller->ShowRegisterPanel();
                        }),
          "LoginCreateAccount", texts);
}

void BuildRegisterForm(SceneObject& canvas, const ControllerRef& controller, SceneTexts& texts) {
  SceneObject& form =
      Form(canvas, "RegisterPanel", "Create an account", "LoginCreateAccount", texts);
  InputAt(form, "UserNameInput", 140, "User name", "LoginUserName", false, texts);
  InputAt(form, "PasswordInput", 60, "Password", "LoginPassword", true, texts);
  // This field takes the row that the remember toggle has in the other form, so the buttons of
  // both forms can stay at -110 and -200.
  InputAt(form, "ConfirmPasswordInput", -20, "Confirm password", "LoginConfirmPassword", true,
          texts);
  Caption(ButtonElement(form, "CreateButton", At({0, -110}, {300, 64}), "Create", Palette::kButton,
                        [controller] {
                          if (controller) controller->CreateButtonClick();
                        }),
          "LoginCreateButton", texts);
  Caption(ButtonElement(form, "BackButton", At({0, -200}, {300, 64}), "Back to log-in",
                        Palette::kCancel,
                        [controller] {
                          if (controller) controller->ShowLoginPanel();
                        }),
          "LoginBackButton", texts);
}

// A strip above the forms, so that a message never hides what it is about.
void BuildErrorStrip(SceneObject& canvas) {
  SceneObject& strip = Element(canvas, "ServerErrorPanel", At({0, 300}, {460, 70}));
  auto& body = strip.Add<Platform::Image>();
  body.SetColor(Looks::SwatchOf(Looks::Role::Error));
  body.SetCornerRadius(12);
  // Starts empty and fills the strip but for 10 at the left and right. It is not entered in
  // SceneTexts, which therefore has no text to put over a message.
  TextElement(strip, "ServerErrorText", {{0, 0}, {1, 1}, {}, {-20, 0}}, "", 22, Palette::kWhite);
}

void BuildHeader(SceneObject& canvas, const ControllerRef& controller) {
  // Stretched along the top edge: for a height of 90, a centre 45 below the edge puts the bar
  // flush with it.
  SceneObject& header = Element(canvas, "HeaderPanel", {{0, 1}, {1, 1}, {0, -45}, {0, 90}});
  header.Add<Platform::Image>().SetColor(Palette::kHeader);
  TextElement(header, "HeaderText", {{0, 0}, {1, 1}, {}, {-200, 0}}, "Tessellon", 38,
              Palette::kWhite);
  // The connection to the server: connecting, connected or disconnected.
  Element(header, "ConnectionIndicator", {{1, 0.5f}, {1, 0.5f}, {-115, 0}, {40, 40}})
      .Add<Platform::Image>();
  SceneObject& bar = Element(header, "Buttons", kFill);
  ButtonElement(bar, "ExitButton", At({-220, 0}, {70, 60}), "\u2190", Palette::kHeader,
                [controller] {
                  if (controller) controller->ExitScene();
                });
  ButtonElement(bar, "SettingsButton", At({220, 0}, {70, 60}), "\u2699", Palette::kHeader,
                [controller] {
                  if (controller) controller->ShowSettingsPanel(true);
                });
}

}  // namespace

void BuildLoginScene(Platform::Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 0, -10});
  cameraObject.Add<Platform::Camera>().SetBackgroundColor(Palette::kBackground);

  auto& controller = scene.CreateObject("LoginSceneController").Add<LoginSceneController>();
  const ControllerRef ref(&controller);

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.Add<Platform::Canvas>();
  // Added before the forms, which enter their texts in it while they are being built.
  auto& texts = canvas.Add<SceneTexts>();
  BuildLoginForm(canvas, ref, texts);
  BuildRegisterForm(canvas, ref, texts);
  BuildErrorStrip(canvas);
  // The panels are built after the header, so that an open or opening panel covers it and
  // takes every press, as in the other scenes.
  BuildHeader(canvas, ref);
  BuildSettingsPanel(canvas);
  // Last, so that it lies over the settings panel too.
  BuildLoadingPanel(canvas);
}

void RegisterLoginScene(Platform::SceneRegistry& registry) {
  // Hands over the builder itself, so registering creates no objects.
  registry.Register(static_cast<int>(Scenes::LoginScene), "LoginScene", BuildLoginScene);
}

}  // namespace Corvanta::Tessellon::SceneData
