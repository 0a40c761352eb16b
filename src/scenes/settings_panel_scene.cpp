/*
 * Builds the settings panel and its option pickers out of elements, images, buttons and toggles.
 * BuildSettingsPanel lays out two pages of rows, adds the controller, and then makes the tabs and
 * footer buttons, whose listeners hold a reference to that controller; the tweens come last.
 * PickerElement makes a field with a closed list of three items, and its listeners pass presses
 * and arrow keys to the picker component.
 */
#include "scenes/settings_panel_scene.h"

#include <array>

#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"
#include "platform/toggle.h"
#include "settings_ui/ai_level_combo_box.h"
#include "settings_ui/ai_time_combo_box.h"
#include "settings_ui/board_size_combo_box.h"
#include "settings_ui/combo_box.h"
#include "settings_ui/language_combo_box.h"
#include "settings_ui/picker_item_marks.h"
#include "settings_ui/settings_panel_controller.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::SceneObject;

// Two pages under a row of tabs. The game's page ("Content"), rows from top to bottom: language,
// board size, AI time, AI level, music, sound effects. They are created from the bottom up: a
// picker's list opens downwards over the rows below it, and later objects are drawn over
// earlier ones and take the presses. The display's page ("Display"): dark theme, colour-blind
// mode, reduced motion.
constexpr float kRowHeight = 66;
// A step of 78 with rows 66 high leaves gaps of 12. Row 5, the lowest, has its centre at -92 - 78
// * 5 = -482 and its lower edge at -515, inside the 591.6 that the footer's share leaves of the
// table's height.
constexpr float kRowStep = 78;
constexpr float kFirstRowY = -92;  // from the top of the content area, under the tabs
constexpr float kItemHeight = 48;
constexpr Platform::Vector2 kTableSize{480, 680};
constexpr float kFooterShare = 0.13f;  // of the table's height

// The label takes the left half of the row and ControlLayoutAt the right half, at the same height,
// so both must use the same row number and formula.
Layout LabelAt(int row) {
  return {{0, 1}, {0.5f, 1}, {0, kFirstRowY - kRowStep * row}, {0, kRowHeight}};
}
Layout ControlLayoutAt(int row) {
  return {{0.5f, 1}, {1, 1}, {0, kFirstRowY - kRowStep * row}, {0, kRowHeight}};
}

void Label(SceneObject& content, const char* name, int row) {
  TextElement(content, name, LabelAt(row), "", 24, Palette::kInk)
      .SetAlignment(Platform::TextAlignment::Left);
}

void ToggleRow(SceneObject& content, const char* toggle, const char* label, int row) {
  Label(content, label, row);
  Element(content, toggle, ControlLayoutAt(row)).Add<Platform::Toggle>();
}

// The tabs over the pages, where the game's page had its title; the controller colours the
// tab of the page shown.
void BuildTabs(SceneObject& table, const Platform::Ref<SettingsPanelController>& ref) {
  // The strip is 40 narrower than the table, so 440 wide, and reaches from 16 to 64 below the
  // table's top edge. Each tab is half of it less 8, that is 212, and is shifted outwards by 4,
  // which leaves a gap of 16 between them.
  SceneObject& tabs = Element(table, "Tabs", {{0, 1}, {1, 1}, {0, -40}, {-40, 48}});
  // The colours match the state at the start: the game's page is open and the display's page
  // inactive. The listener captures a copy of the reference object, not the parameter, which is
  // gone by the time of a press.
  ButtonElement(tabs, "GameTab", {{0, 0}, {0.5f, 1}, {-4, 0}, {-8, 0}}, "", Palette::kButton,
                [ref] {
                  if (ref) ref->ShowPage(0);
                });
  ButtonElement(tabs, "DisplayTab", {{0.5f, 0}, {1, 1}, {4, 0}, {-8, 0}}, "", Palette::kSecondary,
                [ref] {
                  if (ref) ref->ShowPage(1);
                });
  for (const char* tab : {"GameTab", "DisplayTab"})
    tabs.Get(tab).Get("Text").Get<Platform::InterfaceText>().SetFontSize(24);
}

template <class Picker>
Picker& PickerRow(SceneObject& content, const char* name, const char* label, int row,
                  const int (&values)[3], bool withFlag = false) {
  Label(content, label, row);
  return PickerElement<Picker>(content, name, ControlLayoutAt(row), values, withFlag);
}

}  // namespace

template <class Picker>
Picker& PickerElement(SceneObject& parent, const char* name, const Layout& layout,
                      const int (&values)[3], bool withFlag) {
  // The outer element carries the row's name and the inner "ComboBox" the component, so the parts
  // are found by paths relative to the picker, as BuildSettingsPanel does with kItemsPanelPath.
  SceneObject& picker = Element(Element(parent, name, layout), "ComboBox", kFill);
  auto& component = picker.Add<Picker>();
  const Platform::Ref<Picker> ref(&component);

  SceneObject& field = Element(picker, "InputField", kFill);
  auto& fieldImage = field.Add<Platform::Image>();
  fieldImage.SetColor(Palette::kField);
  fieldImage.SetCornerRadius(10);
  auto& fieldButton = field.Add<Platform::Button>();
  fieldButton.AddClickListener([ref] {
    if (ref) ref->ShowPanel();
  });
  // The field passes -1 as its place and the items pass 0 to 2, so FocusAfterArrow can tell where
  // the focus comes from.
  fieldButton.SetArrowHandler([ref](Platform::Key arrow) -> Platform::Selectable* {
    return ref ? ref->FocusAfterArrow(-1, arrow) : nullptr;
  });
  // The shift and the width together put the text's left edge at textLeft and its right edge 14
  // inside the field. The flag, 40 wide around 32, ends at 52, so text starting at 64 stays clear
  // of it; without a flag it starts at 14.
  const float textLeft = withFlag ? 64 : 14;
  TextElement(field, "Text", {{0, 0}, {1, 1}, {textLeft / 2 - 7, 0}, {-textLeft - 14, 0}}, "", 22,
              Palette::kInk)
      .SetAlignment(Platform::TextAlignment::Left);
  if (withFlag)
    Element(field, "Image", {{0, 0.5f}, {0, 0.5f}, {32, 0}, {40, 28}}).Add<Platform::Image>();

  // The pivot at the top edge makes the list hang from 4 below the picker. Its height is 48 * 3 +
  // 4 = 148; the scroll area is 4 smaller each way, which leaves exactly 144 for the items and a
  // border of 2 showing on every side. A fourth item would need a new height as well as longer
  // arrays.
  SceneObject& items =
      Element(picker, "ItemsPanel", {{0, 0}, {1, 0}, {0, -4}, {0, kItemHeight * 3 + 4}, {0.5f, 1}});
  auto& listImage = items.Add<Platform::Image>();
  listImage.SetColor(Palette::kListBorder);
  listImage.SetCornerRadius(10);
  // The open list's frame takes the presses between and around its items, which would
  // otherwise reach the control beneath the list; the items, later in the order, stay on top.
  Element(items, "PressCatcher", kFill).Add<Platform::Button>();
  SceneObject& list = Element(Element(items, "ScrollRect", {{0, 0}, {1, 1}, {}, {-4, -4}}),
                              "VerticalLayout", kFill);
  std::array<PickerItemMarks::Item, 3> marks;
  for (int i = 0; i < 3; ++i) {
    // Copied for the listener, because the caller's array may be a braced temporary that ends with
    // the call.
    const int value = values[i];
    SceneObject& item =
        Element(list, "Item" + std::to_string(i + 1),
                {{0, 1}, {1, 1}, {0, -kItemHeight * i}, {0, kItemHeight}, {0.5f, 1}});
    item.Add<Platform::Image>().SetColor(Palette::kCard);
    auto& itemButton = item.Add<Platform::Button>();
    itemButton.AddClickListener([ref, value] {
      if (ref) ref->OnSelect(value);
    });
    itemButton.SetArrowHandler([ref, i](Platform::Key arrow) -> Platform::Selectable* {
      return ref ? ref->FocusAfterArrow(i, arrow) : nullptr;
    });
    // The text starts 14 from the left, in line with a field without a flag, and stops 34 from the
    // right edge to leave room for the check mark.
    TextElement(item, "Text", {{0, 0}, {1, 1}, {-10, 0}, {-48, 0}}, "", 22, Palette::kInk)
        .SetAlignment(Platform::TextAlignment::Left);
    // The mark of the current choice, shown by PickerItemMarks.
    TextElement(item, "Check", {{1, 0}, {1, 1}, {-20, 0}, {30, 0}}, "\u2713", 24,
                Palette::kSecondaryInk);
    marks[i] = {value, &item};
  }
  // The same values go to the component, the item listeners and the marks, in the same order, so
  // that item i means values[i] in all three.
  component.SetItemValues({values[0], values[1], values[2]});
  picker.Add<PickerItemMarks>().Set(&component, marks, Palette::kCard, Palette::kSecondary);
  // Closed only after its parts are built; ShowPanel on the picker is what the field calls to open
  // it.
  items.SetActive(false);
  return component;
}

// The template's body is in this file alone, so other files can link only against the kinds
// instantiated here. A new kind of picker needs its own line.
template LanguageComboBox& PickerElement<LanguageComboBox>(SceneObject&, const char*, const Layout&,
                                                           const int (&)[3], bool);
template BoardSizeComboBox& PickerElement<BoardSizeComboBox>(SceneObject&, const char*,
                                                             const Layout&, const int (&)[3], bool);
template AiTimeComboBox& PickerElement<AiTimeComboBox>(SceneObject&, const char*, const Layout&,
                                                       const int (&)[3], bool);
template AiLevelComboBox& PickerElement<AiLevelComboBox>(SceneObject&, const char*, const Layout&,
                                                         const int (&)[3], bool);

SettingsPanelController& BuildSettingsPanel(SceneObject& canvas) {
  SceneObject& object = PanelElement(canvas, "SettingsPanel", kTableSize);
  SceneObject& table = object.Get("Table");
  // PanelElement has split the table at its default footer share of 0.3. Both parts are anchored
  // again at 0.13, which gives the footer 88.4 of 680, enough for buttons 64 high, and the rest to
  // the rows. The two anchors must meet at the same share.
  table.Get("Content").Get<Platform::RectTransform>().SetAnchors({0, kFooterShare}, {1, 1});
  table.Get("Footer").Get<Platform::RectTransform>().SetAnchors({0, 0}, {1, kFooterShare});
  SceneObject& content = table.Get("Content");
  SceneObject& display = Element(table, "Display", {{0, kFooterShare}, {1, 1}, {}, {-40, -30}});
  ToggleRow(display, "tgl_reduced_motion", "txt_reduced_motion_text", 2);
  ToggleRow(display, "tgl_color_blind", "txt_color_blind_text", 1);
  ToggleRow(display, "tgl_dark_theme", "txt_dark_theme_text", 0);
  display.SetActive(false);

  ToggleRow(content, "tgl_sound_effects", "txt_sound_text", 5);
  ToggleRow(content, "tgl_music", "txt_music_text", 4);
  // The board sizes and thinking times repeat SettingsKeys::kBoardSizes and kAiTimes.
  // SettingsManager moves any other number to the nearest offered one, so a change here must be
  // made there too.
  const std::vector<ComboBox*> pickers = {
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
        picker->HideObjects().push_back(&other->Object().Get(ComboBox::kItemsPanelPath));

  auto& panel = object.Add<SettingsPanelController>();
  const Platform::Ref<SettingsPanelController> ref(&panel);
  BuildTabs(table, ref);
  SceneObject& footer = table.Get("Footer");
  ButtonElement(footer, "btn_save", {{0.27f, 0.5f}, {0.27f, 0.5f}, {}, {170, 64}}, "",
                Palette::kButton, [ref] {
                  if (ref) ref->SaveSettings();
                });
  ButtonElement(footer, "btn_cancel", {{0.73f, 0.5f}, {0.73f, 0.5f}, {}, {170, 64}}, "",
                Palette::kCancel, [ref] {
                  if (ref) ref->CancelButton();
                });
  WirePanel(panel);
  return panel;
}

}  // namespace Corvanta::Tessellon::SceneData
