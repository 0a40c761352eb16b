/*
 * Shows the finished games as a table of results or as a paged list of recent games. The records
 * are read afresh from their file each time the panel opens. _recentShown and _page hold the state
 * of the view: the handlers change them and call Refresh, which switches the pages, tabs and
 * arrows and then fills the page shown. Scene objects are looked up by path and skipped when
 * absent, and pressing a recent game passes it to the menu's ReviewGame.
 */
#include "main_menu/records_panel_controller.h"

#include <algorithm>

#include "audio/sound_effect.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "looks/looks.h"
#include "main_menu/main_menu_scene_controller.h"
#include "main_menu/records_texts.h"
#include "platform/application.h"
#include "platform/debug_log.h"
#include "platform/image.h"
#include "platform/interface_text.h"
#include "platform/rect_transform.h"
#include "platform/scene_object.h"
#include "records/records_file.h"

namespace Corvanta::Tessellon {

namespace {

// The tabs' faces: the page shown in the main button colour, the other one pale.
using Looks::Role;
// Texts and images are given the shared swatch rather than a colour, so a look applied later
// reaches them without a Refresh.
const Platform::SwatchPtr& Of(Role role) {
  return Looks::SwatchOf(role);
}
// A row's label is as wide as the row for a heading, and leaves the counts their columns.
constexpr float kLabelShare = 0.16f;
constexpr float kHeadingSize = 23;
constexpr float kRowSize = 21;
constexpr float kColumnNameSize = 18;

// Null when either the object or its text component is absent, which lets Write skip it quietly.
Platform::InterfaceText* TextAt(Platform::SceneObject& from, const std::string& path) {
  Platform::SceneObject* object = from.Find(path);
  return object == nullptr ? nullptr : object->Find<Platform::InterfaceText>();
}

void Write(Platform::SceneObject& from, const std::string& path, const std::string& text) {
  if (Platform::InterfaceText* shown = TextAt(from, path)) shown->SetText(text);
}

void Activate(Platform::SceneObject& from, const std::string& path, bool active) {
  if (Platform::SceneObject* object = from.Find(path); object && object->ActiveSelf() != active)
    object->SetActive(active);
}

// Face and caption change together, because each ink is meant for its own face: OnColor on Button,
// SecondaryInk on Secondary.
void LookAsTab(Platform::SceneObject& from, const std::string& path, bool shown) {
  Platform::SceneObject* tab = from.Find(path);
  if (tab == nullptr) return;
  if (auto* image = tab->Find<Platform::Image>())
    image->SetColor(Of(shown ? Role::Button : Role::Secondary));
  if (Platform::InterfaceText* caption = TextAt(*tab, "Text"))
    caption->SetColor(Of(shown ? Role::OnColor : Role::SecondaryInk));
}

}  // namespace

void RecordsPanelController::OnStart() {
  InitializeLanguageStrings();
}

// Clears the old state first, so that without a records file the panel shows no games instead of
// those of the last opening. With a warning, the records that could be read are still kept and
// shown, and _damaged changes the note under the results.
void RecordsPanelController::Load() {
  _records = {};
  _damaged = false;
  const auto file = Records::FileFor(App().Prefs());
  if (!file) return;
  const Records::RecordsFile records(*file);
  _records = records.Records();
  if (!records.Warning().empty()) {
    _damaged = true;
    App().Log().Warning(records.Warning());
  }
}

// Opens on the results every time, and fills the page before the base class shows the panel, so no
// old contents appear.
void RecordsPanelController::ShowPanel() {
  Load();
  _recentShown = false;
  _page = 0;
  Refresh();
  PanelController::ShowPanel();
}

// _page can stay as it is, since ShowRecent resets it before the list is seen again.
void RecordsPanelController::ShowResults() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  _recentShown = false;
  Refresh();
}

void RecordsPanelController::ShowRecent() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  _recentShown = true;
  _page = 0;
  Refresh();
}

// Rounds up: with 5 games to a page, 11 games would give (11 + 4) / 5 = 3 pages. An empty list
// still counts as one page, so page 0 is always in range.
int RecordsPanelController::PageCount() const {
  const auto games = static_cast<int>(_records.Recent().size());
  return std::max(1, (games + kGamesPerPage - 1) / kGamesPerPage);
}

void RecordsPanelController::PreviousPage() {
  if (!_recentShown || _page == 0) return;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  --_page;
  Refresh();
}

// Pages count from zero, so the last one is PageCount() - 1. The test repeats the condition under
// which Refresh shows the button, so a stray call cannot run past the end.
void RecordsPanelController::NextPage() {
  if (!_recentShown || _page + 1 >= PageCount()) return;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  ++_page;
  Refresh();
}

// The row counts within the page shown: with 5 games to a page, row 3 of page 2 is game 13,
// counting from zero. Rows past the end of a short last page are ignored. No click is played here
// because StartGame plays it.
void RecordsPanelController::OpenGame(int row) {
  if (!_recentShown || row < 0 || row >= kGamesPerPage) return;
  const auto index = static_cast<std::size_t>(_page * kGamesPerPage + row);
  if (index >= _records.Recent().size() || _menu == nullptr) return;
  _menu->ReviewGame(_records.Recent()[index]);
}

void RecordsPanelController::InitializeLanguageStrings() {
  Refresh();
}

// The pages, tabs and arrows are set even without a text catalogue, but the filling stops at the
// null check. FillResults and FillRecent use the catalogue unchecked, so they must be called only
// after that check.
void RecordsPanelController::Refresh() {
  Platform::SceneObject& panel = Object();
  Activate(panel, "Table/Content/Results", !_recentShown);
  Activate(panel, "Table/Content/Recent", _recentShown);
  LookAsTab(panel, "Table/Content/ResultsTab", !_recentShown);
  LookAsTab(panel, "Table/Content/RecentTab", _recentShown);
  Activate(panel, "Table/Footer/btn_previous", _recentShown && _page > 0);
  Activate(panel, "Table/Footer/btn_next", _recentShown && _page + 1 < PageCount());
  I18NManager* i18n = I18NManager::Instance();
  if (i18n == nullptr) return;
  Write(panel, "Table/Content/Title", i18n->GetText("RecordsButtonText"));
  Write(panel, "Table/Content/ResultsTab/Text", i18n->GetText("RecordsResultsTab"));
  Write(panel, "Table/Content/RecentTab/Text", i18n->GetText("RecordsRecentTab"));
  if (_recentShown)
    FillRecent();
  else
    FillResults();
}

void RecordsPanelController::FillResults() {
  I18NManager* i18n = I18NManager::Instance();
  const TextOf text = [i18n](const char* key) { return i18n->GetText(key); };
  Platform::SceneObject& panel = Object();
  const std::string page = "Table/Content/Results/";
  const std::vector<RecordsRow> rows = ResultRows(_records, text);
  const bool any = !rows.empty();
  Activate(panel, page + "Empty", !any);
  Write(panel, page + "Empty", text("RecordsNoGames"));
  Activate(panel, page + "Streak", any);
  Write(panel, page + "Streak", StreakLine(_records, text));
  // The damage note takes precedence over the explanation of the columns, and appears even when no
  // rows could be read.
  Write(panel, page + "Note",
        _damaged ? text("RecordsDamaged")
        : any    ? text("RecordsColumnsNote")
                 : "");
  // The note right under the last row (under the word that there are none, without rows), down
  // to the page's end.
  if (Platform::SceneObject* note = panel.Find(page + "Note"))
    if (auto* rect = note->Find<Platform::RectTransform>()) {
      // Rows beyond kResultRows have no object to show them, so they must not push the note down.
      const auto shown = static_cast<float>(std::min<std::size_t>(rows.size(), kResultRows));
      // Here top is the distance from the page's top edge to the note. The rect is stretched over
      // the page, then made top shorter and moved down by half of that: with a centred pivot and a
      // top of 100, the upper edge drops by 100 and the lower edge stays at the page's end.
      const float top = any ? kRowTop + kRowHeight * shown + 12 : kPageHeight / 2 + 44;
      rect->SetAnchors({0, 0}, {1, 1});
      rect->SetAnchoredPosition({0, -top / 2});
      rect->SetSizeDelta({0, -top});
    }
  // Goes through all the row objects, not just the rows in use, so that those left over from a
  // longer table are hidden.
  for (int i = 0; i < kResultRows; ++i) {
    const std::string path = page + "Row" + std::to_string(i);
    Platform::SceneObject* object = panel.Find(path);
    if (object == nullptr) continue;
    const bool used = static_cast<std::size_t>(i) < rows.size();
    if (object->ActiveSelf() != used) object->SetActive(used);
    if (!used) continue;
    // A row object may carry a heading at one time and a tally at another, so its label's width,
    // size and colour are set anew on each fill.
    const RecordsRow& row = rows[static_cast<std::size_t>(i)];
    Write(*object, "Label", row.label);
    if (Platform::SceneObject* label = object->Find("Label"))
      if (auto* rect = label->Find<Platform::RectTransform>())
        rect->SetAnchors({0, 0}, {row.kind == RecordsRow::Kind::Tally ? kLabelShare : 1.0f, 1});
    if (Platform::InterfaceText* label = TextAt(*object, "Label")) {
      label->SetFontSize(row.kind == RecordsRow::Kind::Heading ? kHeadingSize : kRowSize);
      // A level's name in the muted ink, under the part's heading.
      label->SetColor(Of(row.kind == RecordsRow::Kind::Level ? Role::MutedInk : Role::Ink));
    }
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      // The cells are children named by column: C0, C1 and so on. One that the scene lacks is
      // skipped.
      Platform::InterfaceText* cell =
          TextAt(*object, std::string(1, 'C').append(std::to_string(c)));
      if (cell == nullptr) continue;
      cell->SetText(row.cells[c]);
      // The column names are words, longer than the counts under them.
      const float size = row.kind == RecordsRow::Kind::Columns ? kColumnNameSize : kRowSize;
      cell->SetFontSize(size);
      // Lets a long text shrink to three quarters of its size: from 21 to 15.75 for a count, from
      // 18 to 13.5 for a column name.
      cell->SetMinFontSize(size * 0.75f);
      cell->SetColor(Of(row.kind == RecordsRow::Kind::Columns ? Role::MutedInk : Role::Ink));
    }
  }
}

void RecordsPanelController::FillRecent() {
  I18NManager* i18n = I18NManager::Instance();
  const TextOf text = [i18n](const char* key) { return i18n->GetText(key); };
  Platform::SceneObject& panel = Object();
  const std::string page = "Table/Content/Recent/";
  const auto& games = _records.Recent();
  Activate(panel, page + "Empty", games.empty());
  Write(panel, page + "Empty", text("RecordsNoGames"));
  Activate(panel, page + "PageText", PageCount() > 1);
  // _page counts from zero but is shown from one: the first of three pages passes 1 and 3 to the
  // format.
  Write(panel, page + "PageText",
        FormatText(text("RecordsPageFormat"), std::vector<FormatArgument>{_page + 1, PageCount()}));
  for (int row = 0; row < kGamesPerPage; ++row) {
    const std::string path = page + "Game" + std::to_string(row);
    Platform::SceneObject* object = panel.Find(path);
    if (object == nullptr) continue;
    // Must stay the same sum as in OpenGame, or a press would open a different game from the one
    // its row shows.
    const auto index = static_cast<std::size_t>(_page * kGamesPerPage + row);
    const bool used = index < games.size();
    if (object->ActiveSelf() != used) object->SetActive(used);
    if (!used) continue;
    Write(*object, "Text", RecentGameLine(games[index], text));
    Write(*object, "Detail", RecentGameDetail(games[index], text));
  }
}

}  // namespace Corvanta::Tessellon
