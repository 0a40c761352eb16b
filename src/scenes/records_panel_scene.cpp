/*
 * Builds the records panel of the main menu: two pages in the same place below a title and two
 * tabs, and a footer with page and close buttons. The rows are made once and without text, in the
 * numbers RecordsPanelController gives. That controller is added before the pages, because the
 * tabs, the games and the page buttons capture a reference to it; the close button goes to the
 * menu instead. Rows and pages are placed from the constants at the top, measured down from the
 * upper edge of their parent.
 */
#include "scenes/records_panel_scene.h"

#include <string>

#include "main_menu/main_menu_scene_controller.h"
#include "main_menu/records_panel_controller.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "scenes/scene_builders.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::SceneObject;
using PanelRef = Platform::Ref<RecordsPanelController>;

// With a footer share of 0.1, 82 of the height go to the footer and 738 to the content, which
// PanelElement's margin brings down to 708.
constexpr Platform::Vector2 kTableSize{500, 820};
constexpr float kFooterShare = 0.1f;
// The pages below the title and the tabs, from the top of the content.
constexpr float kPageTop = 112;
// Taken from the controller, so that a change there moves the rows here as well.
constexpr float kRowTop = RecordsPanelController::kRowTop;
constexpr float kRowHeight = RecordsPanelController::kRowHeight;
constexpr float kLabelShare = 0.16f;
constexpr float kGameTop = 4;
// A step of 86 with a height of 78 leaves 8 between games: game 2 starts at 4 + 2 * 86 = 176 and
// ends at 254.
constexpr float kGameStep = 86;
constexpr float kGameHeight = 78;

// A layout across its parent, `height` high, its top `top` below the parent's top.
Layout Band(float top, float height) {
  // The position is that of the centre, and y grows upwards, so the centre is half the height
  // further down than the top. Band(2, 44) has its centre at -24 and covers 2 to 46.
  return {{0, 1}, {1, 1}, {0, -top - height / 2}, {0, height}};
}

void BuildResultsPage(SceneObject& content) {
  // The page is kPageTop, 112, shorter than the content. Moving its centre down by half of that,
  // 56, keeps the lower edges together and leaves all the room at the top.
  SceneObject& page =
      Element(content, "Results", {{0, 0}, {1, 1}, {0, -kPageTop / 2}, {0, -kPageTop}});
  TextElement(page, "Streak", Band(0, 34), "", 22, Palette::kInk);
  for (int i = 0; i < RecordsPanelController::kResultRows; ++i) {
    SceneObject& row =
        Element(page, "Row" + std::to_string(i), Band(kRowTop + kRowHeight * i, kRowHeight));
    TextElement(row, "Label", {{0, 0}, {kLabelShare, 1}, {}, {0, 0}}, "", 21, Palette::kInk)
        .SetAlignment(Platform::TextAlignment::Left);
    const float cell = (1 - kLabelShare) / 5;
    for (int c = 0; c < 5; ++c) {
      // Five equal columns share what the label leaves, 0.84 / 5 = 0.168 each: column 0 runs from
      // 0.16 to 0.328 and column 4 from 0.832 to 1.
      const float left = kLabelShare + cell * static_cast<float>(c);
      TextElement(row, std::string(1, 'C').append(std::to_string(c)),
                  {{left, 0}, {left + cell, 1}, {}, {-4, 0}}, "", 21, Palette::kInk);
    }
    row.SetActive(false);
  }
  // Measured from the place of the last row, even while that row is hidden. The note takes the
  // rest of the page below it.
  const float noteTop = kRowTop + kRowHeight * RecordsPanelController::kResultRows + 6;
  TextElement(page, "Note", {{0, 0}, {1, 1}, {0, -noteTop / 2}, {0, -noteTop}}, "", 17,
              Palette::kMutedInk);
  TextElement(page, "Empty", {.size = {440, 80}}, "", 24, Palette::kMutedInk)
      .Object()
      .SetActive(false);
}

void BuildRecentPage(SceneObject& content, const PanelRef& panel) {
  SceneObject& page =
      Element(content, "Recent", {{0, 0}, {1, 1}, {0, -kPageTop / 2}, {0, -kPageTop}});
  for (int i = 0; i < RecordsPanelController::kGamesPerPage; ++i) {
    // The handler copies i, as the loop variable is gone by the time of a press. It is the row on
    // the page, from 0 up to kGamesPerPage - 1.
    Platform::Button& button =
        ButtonElement(page, "Game" + std::to_string(i), Band(kGameTop + kGameStep * i, kGameHeight),
                      "", Palette::kField, [panel, i] {
                        if (panel) panel->OpenGame(i);
                      });
    // The result over the line that says when, as the continue button has it.
    SceneObject& caption = button.Object().Get("Text");
    auto& captionRect = caption.Get<Platform::RectTransform>();
    captionRect.SetAnchors({0, 0.45f}, {1, 1});
    captionRect.SetSizeDelta({-20, 0});
    // ButtonElement gave the caption size 26 and a minimum of 19.5, so both are set anew for the
    // smaller text.
    caption.Get<Platform::InterfaceText>().SetFontSize(23);
    caption.Get<Platform::InterfaceText>().SetMinFontSize(17);
    caption.Get<Platform::InterfaceText>().SetColor(Palette::kInk);
    TextElement(button.Object(), "Detail", {{0, 0}, {1, 0.5f}, {0, 4}, {-20, 0}}, "", 18,
                Palette::kMutedInk);
    button.Object().SetActive(false);
  }
  const float pageTextTop = kGameTop + kGameStep * RecordsPanelController::kGamesPerPage;
  TextElement(page, "PageText", Band(pageTextTop, 36), "", 20, Palette::kMutedInk);
  TextElement(page, "Empty", {.size = {440, 80}}, "", 24, Palette::kMutedInk)
      .Object()
      .SetActive(false);
  // Results is the page shown first; the tabs' colours below match that.
  page.SetActive(false);
}

}  // namespace

RecordsPanelController& BuildRecordsPanel(SceneObject& canvas,
                                          const Platform::Ref<MainMenuSceneController>& menu) {
  SceneObject& object = PanelElement(canvas, "RecordsPanel", kTableSize, kFooterShare);
  auto& panel = object.Add<RecordsPanelController>();
  const PanelRef ref(&panel);
  SceneObject& content = object.Get("Table/Content");
  TextElement(content, "Title", Band(2, 44), "", 32, Palette::kInk);
  // The tabs cover 53 to 103 below the top, between the title, which ends at 46, and the pages,
  // which begin at 112.
  ButtonElement(content, "ResultsTab", {{0.5f, 1}, {0.5f, 1}, {-113, -78}, {218, 50}}, "",
                Palette::kButton, [ref] {
                  if (ref) ref->ShowResults();
                });
  ButtonElement(content, "RecentTab", {{0.5f, 1}, {0.5f, 1}, {113, -78}, {218, 50}}, "",
                Palette::kSecondary, [ref] {
                  if (ref) ref->ShowRecent();
                });
  BuildResultsPage(content);
  BuildRecentPage(content, ref);

  SceneObject& footer = object.Get("Table/Footer");
  ButtonElement(footer, "btn_previous", {{0.12f, 0.5f}, {0.12f, 0.5f}, {}, {80, 56}}, "\u2039",
                Palette::kSecondary, [ref] {
                  if (ref) ref->PreviousPage();
                });
  ButtonElement(footer, "btn_close", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {180, 56}}, "\u00d7",
                Palette::kButton, [menu] {
                  if (menu) menu->ShowRecordsPanel(false);
                });
  ButtonElement(footer, "btn_next", {{0.88f, 0.5f}, {0.88f, 0.5f}, {}, {80, 56}}, "\u203a",
                Palette::kSecondary, [ref] {
                  if (ref) ref->NextPage();
                });
  // Needs the controller to be on the panel's object already.
  WirePanel(panel);
  return panel;
}

}  // namespace Corvanta::Tessellon::SceneData
