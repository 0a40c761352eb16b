#include "scenes/main_menu_scene.h"

#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "audio/sound_manager.h"
#include "common/scenes.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"
#include "platform/toggle.h"
#include "presentation/loading_circle_behaviour.h"
#include "scenes/scene_builders.h"
#include "settings/ai_level_combo_box.h"
#include "settings/ai_time_combo_box.h"
#include "settings/board_size_combo_box.h"
#include "settings/combo_box.h"
#include "settings/language_combo_box.h"
#include "settings/settings_manager.h"
#include "settings/settings_panel_controller.h"
#include "ui/exit_panel_controller.h"
#include "ui/how_to_play_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/main_menu/main_menu_scene_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::Color;
using Platform::SceneObject;
using ControllerRef = Platform::Ref<MainMenuSceneController>;

constexpr Color BACKGROUND{0.93f, 0.94f, 0.96f, 1};
constexpr Color INK{0.15f, 0.17f, 0.22f, 1};
constexpr Color HEADER_COLOR{0.16f, 0.2f, 0.3f, 1};
constexpr Color BUTTON_COLOR{0.22f, 0.45f, 0.85f, 1};
constexpr Color SECOND_BUTTON_COLOR{0.2f, 0.6f, 0.45f, 1};
constexpr Color MUTED_COLOR{0.62f, 0.64f, 0.68f, 1};
constexpr Color CANCEL_COLOR{0.55f, 0.57f, 0.62f, 1};
constexpr Color FIELD_COLOR{0.9f, 0.91f, 0.94f, 1};
constexpr Color LIST_COLOR{1, 1, 1, 1};
constexpr Color LIST_BORDER_COLOR{0.72f, 0.75f, 0.8f, 1};
constexpr const char* CLOSE_CAPTION = "\u00d7";
// A ring the app registers among its pictures, tinted by the image that shows it.
constexpr const char* LOADING_CIRCLE_PICTURE = "Sprites/loading_circle";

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

// A press on the dimmed backdrop of an open panel lands on the panel, not on the menu
// buttons beneath it.
void BlockPressesBelow(SceneObject& panel) {
  panel.Add<Platform::Button>();
}

void BuildHeader(SceneObject& canvas, const ControllerRef& controller) {
  SceneObject& header =
      Element(canvas, "HeaderPanel", {{0, 1}, {1, 1}, {0, 0}, {0, 150}, {0.5f, 1}});
  header.Add<Platform::Image>().SetColor(HEADER_COLOR);
  TextElement(header, "HeaderText", {{0, 0}, {1, 1}, {}, {-200, 0}}, "Tessellon", 44, {1, 1, 1, 1});
  ButtonElement(header, "ExitButton", {{0, 0.5f}, {0, 0.5f}, {50, 0}, {70, 60}}, CLOSE_CAPTION,
                HEADER_COLOR, [controller] {
                  if (controller) controller->ShowExitPanel(true);
                });
  ButtonElement(header, "SettingsButton", {{1, 0.5f}, {1, 0.5f}, {-50, 0}, {70, 60}}, "\u2699",
                HEADER_COLOR, [controller] {
                  if (controller) controller->ShowSettingsPanel(true);
                });
}

// The four game buttons, stacked in the middle of the screen, clear of the banner below.
void BuildMenuButtons(SceneObject& canvas, const ControllerRef& controller) {
  auto at = [](float y) { return Layout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {380, 90}}; };
  ButtonElement(canvas, "SinglePlayerButton", at(170), "", BUTTON_COLOR, [controller] {
    if (controller) controller->SinglePlayerButton();
  });
  ButtonElement(canvas, "MultiPlayerButton", at(50), "", SECOND_BUTTON_COLOR, [controller] {
    if (controller) controller->MultiPlayerButton();
  });
  Platform::Button& online =
      ButtonElement(canvas, "PlayOnlineButton", at(-70), "", MUTED_COLOR, [controller] {
        if (controller) controller->PlayOnlineButton();
      });
  // The caption moves up to make room for the "coming soon" line below it.
  online.Object().Get("Text").Get<Platform::RectTransform>().SetAnchors({0, 0.38f}, {1, 1});
  TextElement(online.Object(), "ComingSoonText", {{0, 0}, {1, 0.45f}, {}, {0, 0}}, "", 18,
              {1, 1, 1, 0.85f});
  ButtonElement(canvas, "HowToPlayButton", at(-190), "", CANCEL_COLOR, [controller] {
    if (controller) controller->ShowHowToPlayPanel(true);
  });
}

// --- The settings panel ----------------------------------------------------------------
//
// Rows from top to bottom: language, board size, AI time, AI level, music, sound effects. They
// are created from the bottom up: a picker's list opens downwards over the rows below it, and
// later objects are drawn over earlier ones and take the presses.

constexpr float ROW_HEIGHT = 66;
constexpr float ROW_STEP = 78;
constexpr float FIRST_ROW_Y = -80;  // from the top of the content area
constexpr float ITEM_HEIGHT = 48;

Layout LabelAt(int row) {
  return {{0, 1}, {0.5f, 1}, {0, FIRST_ROW_Y - ROW_STEP * row}, {0, ROW_HEIGHT}};
}
Layout ControlLayoutAt(int row) {
  return {{0.5f, 1}, {1, 1}, {0, FIRST_ROW_Y - ROW_STEP * row}, {0, ROW_HEIGHT}};
}
const Layout FILL{{0, 0}, {1, 1}, {}, {0, 0}};

void Label(SceneObject& content, const char* name, int row) {
  TextElement(content, name, LabelAt(row), "", 24, INK).SetAlignment(Platform::TextAlignment::Left);
}

void ToggleRow(SceneObject& content, const char* toggle, const char* label, int row) {
  Label(content, label, row);
  Element(content, toggle, ControlLayoutAt(row)).Add<Platform::Toggle>();
}

// A picker below "<name>/ComboBox": its field, and its closed list of three items, each
// selecting one of `values`.
template <class Picker>
Picker& PickerRow(SceneObject& content, const char* name, const char* label, int row,
                  const int (&values)[3], bool withFlag = false) {
  Label(content, label, row);
  SceneObject& picker = Element(Element(content, name, ControlLayoutAt(row)), "ComboBox", FILL);
  auto& component = picker.Add<Picker>();
  const Platform::Ref<Picker> ref(&component);

  SceneObject& field = Element(picker, "InputField", FILL);
  auto& fieldImage = field.Add<Platform::Image>();
  fieldImage.SetColor(FIELD_COLOR);
  fieldImage.SetCornerRadius(10);
  field.Add<Platform::Button>().AddClickListener([ref] {
    if (ref) ref->ShowPanel();
  });
  const float textLeft = withFlag ? 64 : 14;
  TextElement(field, "Text", {{0, 0}, {1, 1}, {textLeft / 2 - 7, 0}, {-textLeft - 14, 0}}, "", 22,
              INK)
      .SetAlignment(Platform::TextAlignment::Left);
  if (withFlag)
    Element(field, "Image", {{0, 0.5f}, {0, 0.5f}, {32, 0}, {40, 28}}).Add<Platform::Image>();

  SceneObject& items =
      Element(picker, "ItemsPanel", {{0, 0}, {1, 0}, {0, -4}, {0, ITEM_HEIGHT * 3 + 4}, {0.5f, 1}});
  auto& listImage = items.Add<Platform::Image>();
  listImage.SetColor(LIST_BORDER_COLOR);
  listImage.SetCornerRadius(10);
  SceneObject& layout =
      Element(Element(items, "ScrollRect", {{0, 0}, {1, 1}, {}, {-4, -4}}), "VerticalLayout", FILL);
  for (int i = 0; i < 3; ++i) {
    const int value = values[i];
    SceneObject& item =
        Element(layout, "Item" + std::to_string(i + 1),
                {{0, 1}, {1, 1}, {0, -ITEM_HEIGHT * i}, {0, ITEM_HEIGHT}, {0.5f, 1}});
    item.Add<Platform::Image>().SetColor(LIST_COLOR);
    item.Add<Platform::Button>().AddClickListener([ref, value] {
      if (ref) ref->OnSelect(value);
    });
    TextElement(item, "Text", {{0, 0}, {1, 1}, {0, 0}, {-28, 0}}, "", 22, INK)
        .SetAlignment(Platform::TextAlignment::Left);
  }
  items.SetActive(false);
  return component;
}

void BuildSettingsPanel(SceneObject& canvas) {
  SceneObject& object = PanelElement(canvas, "SettingsPanel", {480, 680});
  BlockPressesBelow(object);
  SceneObject& table = object.Get("Table");
  table.Get("Content").Get<Platform::RectTransform>().SetAnchors({0, 0.13f}, {1, 1});
  table.Get("Footer").Get<Platform::RectTransform>().SetAnchors({0, 0}, {1, 0.13f});
  SceneObject& content = table.Get("Content");

  ToggleRow(content, "tgl_sound_effects", "txt_sound_text", 5);
  ToggleRow(content, "tgl_music", "txt_music_text", 4);
  std::vector<ComboBox*> pickers = {
      &PickerRow<AiLevelComboBox>(content, "combo_box_ai_level", "txt_ai_level_text", 3,
                                  {2, 10, 20}),
      &PickerRow<AiTimeComboBox>(content, "combo_box_ai_time", "txt_ai_time_text", 2, {1, 5, 10}),
      &PickerRow<BoardSizeComboBox>(content, "combo_box_board_size", "txt_board_size_text", 1,
                                    {4, 5, 6}),
      &PickerRow<LanguageComboBox>(content, "combo_box_language", "txt_language_text", 0, {0, 1, 2},
                                   true),
  };
  // Opening one list closes the others, so that two lists never overlap.
  for (ComboBox* picker : pickers)
    for (ComboBox* other : pickers)
      if (other != picker)
        picker->HideObjects().push_back(&other->Object().Get(ComboBox::ITEMS_PANEL_PATH));
  // The panel's title is a symbol: no code writes it, so it must read in every language.
  TextElement(content, "Title", {{0, 1}, {1, 1}, {0, -30}, {0, 56}}, "\u2699", 40, INK);

  auto& panel = object.Add<SettingsPanelController>();
  const Platform::Ref<SettingsPanelController> ref(&panel);
  SceneObject& footer = table.Get("Footer");
  ButtonElement(footer, "btn_save", {{0.27f, 0.5f}, {0.27f, 0.5f}, {}, {170, 64}}, "", BUTTON_COLOR,
                [ref] {
                  if (ref) ref->SaveSettings();
                });
  ButtonElement(footer, "btn_cancel", {{0.73f, 0.5f}, {0.73f, 0.5f}, {}, {170, 64}}, "",
                CANCEL_COLOR, [ref] {
                  if (ref) ref->CancelButton();
                });
  WirePanel(panel);
}

// Yes quits the application: the menu is the first scene, there is nothing to go back to.
ExitPanelController& BuildExitPanel(SceneObject& canvas) {
  SceneObject& object = PanelElement(canvas, "ExitPanel", {460, 300});
  BlockPressesBelow(object);
  SceneObject& table = object.Get("Table");
  TextElement(table.Get("Content"), "Text", {{0, 0}, {1, 1}, {}, {0, 0}}, "", 30, INK);
  auto& panel = object.Add<ExitPanelController>();
  panel.SetBackScene(Scenes::Unknown);
  Platform::Ref<ExitPanelController> ref(&panel);
  SceneObject& footer = table.Get("Footer");
  ButtonElement(footer, "btn_yes", {{0.27f, 0.5f}, {0.27f, 0.5f}, {}, {170, 64}}, "", BUTTON_COLOR,
                [ref] {
                  if (ref) ref->AcceptExit();
                });
  ButtonElement(footer, "btn_no", {{0.73f, 0.5f}, {0.73f, 0.5f}, {}, {170, 64}}, "", CANCEL_COLOR,
                [ref] {
                  if (ref) ref->CancelButton();
                });
  WirePanel(panel);
  return panel;
}

void BuildHowToPlayPanel(SceneObject& canvas, const ControllerRef& controller) {
  SceneObject& object = PanelElement(canvas, "HowToPlayPanel", {480, 680});
  BlockPressesBelow(object);
  SceneObject& content = object.Get("Table/Content");
  TextElement(content, "HowToPlayTitle", {{0, 1}, {1, 1}, {0, -30}, {0, 60}}, "", 34, INK);
  TextElement(content, "HowToPlayContent", {{0, 0}, {1, 1}, {0, -40}, {0, -80}}, "", 22, INK)
      .SetAlignment(Platform::TextAlignment::Left);
  ButtonElement(object.Get("Table/Footer"), "btn_close",
                {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {180, 64}}, CLOSE_CAPTION, BUTTON_COLOR,
                [controller] {
                  if (controller) controller->ShowHowToPlayPanel(false);
                });
  WirePanel(object.Add<HowToPlayPanelController>());
}

SceneObject& BuildLoadingPanel(SceneObject& canvas) {
  SceneObject& object = PanelElement(canvas, "LoadingPanel", {220, 220});
  BlockPressesBelow(object);
  object.Get("Table/Content").Get<Platform::RectTransform>().SetAnchors({0, 0}, {1, 1});
  SceneObject& spinner = Element(object.Get("Table/Content"), "Spinner", {.size = {64, 64}});
  auto& ring = spinner.Add<Platform::Image>();
  ring.SetColor(BUTTON_COLOR);
  // Without the picture the tinted square turns, which still reads as "busy".
  ring.SetPicture(canvas.App().Resources().LoadPicture(LOADING_CIRCLE_PICTURE));
  spinner.Add<LoadingCircleBehaviour>();
  WirePanel(object.Add<LoadingPanelController>());
  return object;
}

}  // namespace

void BuildMainMenuScene(Platform::Scene& scene, const MainMenuSceneSetup& setup) {
  BuildManagers(scene, setup);

  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 0, -10});
  cameraObject.Add<Platform::Camera>().SetBackgroundColor(BACKGROUND);

  auto& controller = scene.CreateObject("MainMenuSceneController").Add<MainMenuSceneController>();
  const ControllerRef ref(&controller);

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.Add<Platform::Canvas>().SetSortingOrder(1);
  BuildHeader(canvas, ref);
  BuildMenuButtons(canvas, ref);
  BuildSettingsPanel(canvas);
  ExitPanelController& exitPanel = BuildExitPanel(canvas);
  BuildHowToPlayPanel(canvas, ref);
  // Built last, so that it is drawn over the panels that are still hiding.
  exitPanel.SetLoadingPanel(&BuildLoadingPanel(canvas));
}

void RegisterMainMenuScene(Platform::SceneRegistry& registry, MainMenuSceneSetup setup) {
  registry.Register(
      static_cast<int>(Scenes::MainMenuScene), "MainMenuScene",
      [setup = std::move(setup)](Platform::Scene& scene) { BuildMainMenuScene(scene, setup); });
}

}  // namespace Corvanta::Tessellon::SceneData
