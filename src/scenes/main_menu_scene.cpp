#include "scenes/main_menu_scene.h"

#include "scenes/how_to_play_pictures.h"

#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "audio/sound_manager.h"
#include "common/scenes.h"
#include "i18n/i18n_manager.h"
#include "main_menu/continue_game_controller.h"
#include "main_menu/main_menu_scene_controller.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"
#include "scenes/records_panel_scene.h"
#include "scenes/scene_builders.h"
#include "scenes/settings_panel_scene.h"
#include "settings/settings_manager.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/exit_panel_controller.h"
#include "ui/how_to_play_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::Color;
using Platform::SceneObject;
using ControllerRef = Platform::Ref<MainMenuSceneController>;

constexpr const char* kCloseCaption = "\u00d7";

// The managers, each on its own root object: a copy made when the scene is entered again
// destroys its own object, which must not take another manager with it.
void BuildManagers(Platform::Scene& scene, const MainMenuSceneSetup& setup) {
  scene.CreateObject("SettingsManager").Add<SettingsManager>();
  scene.CreateObject("I18NManager").Add<I18NManager>();
  auto& sound = scene.CreateObject("SoundManager").Add<SoundManager>();
  sound.SetBackgroundMusic(setup.backgroundMusic);
  sound.SetSoundEffects(setup.soundEffects);
  scene.CreateObject("AdmobManager").Add<AdmobManager>(setup.adUnits);
}

void BuildHeader(SceneObject& canvas, const ControllerRef& controller) {
  SceneObject& header =
      Element(canvas, "HeaderPanel", {{0, 1}, {1, 1}, {0, 0}, {0, 150}, {0.5f, 1}});
  header.Add<Platform::Image>().SetColor(Palette::kHeader);
  TextElement(header, "HeaderText", {{0, 0}, {1, 1}, {}, {-200, 0}}, "Tessellon", 44,
              Palette::kWhite);
  ButtonElement(header, "ExitButton", {{0, 0.5f}, {0, 0.5f}, {50, 0}, {70, 60}}, kCloseCaption,
                Palette::kHeader, [controller] {
                  if (controller) controller->ShowExitPanel(true);
                });
  ButtonElement(header, "SettingsButton", {{1, 0.5f}, {1, 0.5f}, {-50, 0}, {70, 60}}, "\u2699",
                Palette::kHeader, [controller] {
                  if (controller) controller->ShowSettingsPanel(true);
                });
}

// The offer to continue a saved game, below the game buttons, and the notice shown instead when
// a save had to be set aside.
void BuildContinueButton(SceneObject& canvas, const ControllerRef& controller) {
  SceneObject& object =
      Element(canvas, "ContinueButton", {.position = {0, -304}, .size = {360, 72}});
  auto& resume = object.Add<ContinueGameController>();
  resume.SetMenu(controller.Get());
  const Platform::Ref<ContinueGameController> ref(&resume);
  Platform::Button& button =
      ButtonElement(object, "Button", kFill, "", Palette::kSecondButton, [ref] {
        if (ref) ref->Continue();
      });
  // "Continue" over the line that says which game: its board, who plays it, the score.
  Platform::SceneObject& caption = button.Object().Get("Text");
  auto& captionRect = caption.Get<Platform::RectTransform>();
  captionRect.SetAnchors({0, 0.45f}, {1, 1});
  captionRect.SetSizeDelta({-16, 0});
  const Platform::Paint ink = caption.Get<Platform::InterfaceText>().GetPaint();
  TextElement(button.Object(), "Detail", {{0, 0}, {1, 0.5f}, {0, 4}, {-16, 0}}, "", 17, ink);
  TextElement(canvas, "ContinueNotice", {.position = {0, -300}, .size = {500, 62}}, "", 18,
              Palette::kMutedInk)
      .Object()
      .SetActive(false);
}

// The four game buttons, stacked in the middle of the screen, clear of the banner below.
void BuildMenuButtons(SceneObject& canvas, const ControllerRef& controller) {
  auto at = [](float y) { return Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {380, 90}}; };
  ButtonElement(canvas, "SinglePlayerButton", at(170), "", Palette::kButton, [controller] {
    if (controller) controller->SinglePlayerButton();
  });
  ButtonElement(canvas, "MultiPlayerButton", at(50), "", Palette::kSecondButton, [controller] {
    if (controller) controller->MultiPlayerButton();
  });
  // The online button's face: its own colour beside the two local modes.
  ButtonElement(canvas, "PlayOnlineButton", at(-70), "", Looks::SwatchOf(Looks::Role::OnlineButton),
                [controller] {
                  if (controller) controller->PlayOnlineButton();
                });
  // How to play and the records share the fourth row.
  auto half = [](float x) { return Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {x, -190}, {185, 90}}; };
  ButtonElement(canvas, "HowToPlayButton", half(-97.5f), "", Palette::kCancel, [controller] {
    if (controller) controller->ShowHowToPlayPanel(true);
  });
  ButtonElement(canvas, "RecordsButton", half(97.5f), "", Palette::kCancel, [controller] {
    if (controller) controller->ShowRecordsPanel(true);
  });
  BuildContinueButton(canvas, controller);
}

void BuildHowToPlayPanel(SceneObject& canvas, const ControllerRef& controller) {
  // Tall, with a slim footer: the rules take three paragraphs in every language.
  SceneObject& object = PanelElement(canvas, "HowToPlayPanel", {480, 760}, 0.14f);
  SceneObject& content = object.Get("Table/Content");
  TextElement(content, "HowToPlayTitle", {{0, 1}, {1, 1}, {0, -30}, {0, 60}}, "", 34,
              Palette::kInk);
  // The rules between the title and the pictures.
  TextElement(content, "HowToPlayContent", {{0, 0}, {1, 1}, {0, 65}, {0, -270}}, "", 22,
              Palette::kInk)
      .SetAlignment(Platform::TextAlignment::Left);
  // The pictures of a first game over the keys.
  BuildHowToPlayPictures(content, {{0, 0}, {1, 0}, {0, 85}, {0, 110}, {0.5f, 0}});
  // The keys, in the last 80 reference pixels of the content.
  TextElement(content, "HowToPlayKeys", {{0, 0}, {1, 0}, {0, 0}, {0, 80}, {0.5f, 0}}, "", 18,
              Palette::kInk)
      .SetAlignment(Platform::TextAlignment::Left);
  ButtonElement(object.Get("Table/Footer"), "btn_close",
                {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {180, 64}}, kCloseCaption, Palette::kButton,
                [controller] {
                  if (controller) controller->ShowHowToPlayPanel(false);
                });
  WirePanel(object.Add<HowToPlayPanelController>());
}

}  // namespace

void BuildMainMenuScene(Platform::Scene& scene, const MainMenuSceneSetup& setup) {
  BuildManagers(scene, setup);

  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 0, -10});
  cameraObject.Add<Platform::Camera>().SetBackgroundColor(Palette::kBackground);

  auto& controller = scene.CreateObject("MainMenuSceneController").Add<MainMenuSceneController>();
  const ControllerRef ref(&controller);

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.Add<Platform::Canvas>().SetSortingOrder(1);
  BuildHeader(canvas, ref);
  BuildMenuButtons(canvas, ref);
  BuildSettingsPanel(canvas);
  ExitPanelController& exitPanel = BuildExitPanel(canvas, Scenes::Unknown);
  BuildHowToPlayPanel(canvas, ref);
  BuildRecordsPanel(canvas, ref);
  // Built last, so that it is drawn over the panels that are still hiding.
  LoadingPanelController& loading = BuildLoadingPanel(canvas);
  exitPanel.SetLoadingPanel(&loading.Object());
}

void RegisterMainMenuScene(Platform::SceneRegistry& registry, MainMenuSceneSetup setup) {
  registry.Register(
      static_cast<int>(Scenes::MainMenuScene), "MainMenuScene",
      [setup = std::move(setup)](Platform::Scene& scene) { BuildMainMenuScene(scene, setup); });
}

}  // namespace Corvanta::Tessellon::SceneData
