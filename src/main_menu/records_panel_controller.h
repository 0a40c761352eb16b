#pragma once
// The records screen of the main menu: a panel with two pages, the results (the wins, losses and
// draws of each board and level, the runs of wins, the widest wins) and the recent games, newest
// first, kGamesPerPage at a time; a recent game pressed opens in the review on the board. The
// records are read from their file each time the panel is shown; a file that could not be read
// whole is said on the results page (and logged), and the game goes on.
//
// Its objects are found below the panel at the paths of the scene data (the "Table/Content/..."
// names below). Without a text catalogue no text is written. Main thread only.
#include <string>

#include "platform/ref.h"
#include "records/game_records.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

class MainMenuSceneController;

class RecordsPanelController : public PanelController {
 public:
  // Rows of the results page: two parts of a heading and the column names, three levels'
  // names, and a row for each of three boards at each level and between two players.
  static constexpr int kResultRows = 19;
  // Where the rows stand on the results page, from its top, in reference pixels; the note
  // under them follows the last row shown.
  static constexpr float kRowTop = 38;
  static constexpr float kRowHeight = 27;
  static constexpr float kPageHeight = 596;
  static constexpr int kGamesPerPage = 6;

  // The menu that loads the board for a recent game.
  void SetMenu(MainMenuSceneController* menu) { _menu = menu; }

  // Reads the records, then shows the panel on the results page.
  void ShowPanel() override;
  // The two tabs.
  void ShowResults();
  void ShowRecent();
  // The recent games' pages (the panel's ‹ and ›).
  void PreviousPage();
  void NextPage();
  // The recent game in row `row` of the page shown: its review on the board.
  void OpenGame(int row);
  // Every text in the language in force.
  void InitializeLanguageStrings();

  const Records::GameRecords& Shown() const { return _records; }
  bool IsRecentShown() const { return _recentShown; }
  int Page() const { return _page; }
  int PageCount() const;

  void OnStart() override;

 private:
  void Load();
  void Refresh();
  void FillResults();
  void FillRecent();

  MainMenuSceneController* _menu = nullptr;
  Records::GameRecords _records;
  bool _damaged = false;
  bool _recentShown = false;
  int _page = 0;
};

}  // namespace Corvanta::Tessellon
