/*
 * Turns the stored records, or one finished game, into strings ready for the screen: each wording
 * is fetched through `text` and the numbers are put in by FormatText. ResultRows gathers the
 * computer part and the two-player part in separate lists first, so that a part gets its heading
 * and column names only when it has rows. RecentGameLine and RecentGameDetail each make one line
 * of a recent game. Nothing is kept between calls, so a change of language shows as soon as the
 * texts are asked for again.
 */
#include "main_menu/records_texts.h"

#include <ctime>
#include <vector>

#include "i18n/composite_format.h"

namespace Corvanta::Tessellon {

namespace {

std::string Format(const std::string& format, std::vector<FormatArgument> arguments) {
  return FormatText(format, arguments);
}

// ResultRows passes an empty name on purpose, to get the numbered fallback as a column name.
std::string PlayerName(const std::string& name, int32_t number, const TextOf& text) {
  if (!name.empty()) return name;
  return text("BoardPlayer") + " " + std::to_string(number);
}

// Local time of a count of seconds since 1970. An empty result means no time to show:
// RecentGameDetail tests for it and leaves the time out.
std::string When(int64_t finishedAt) {
  if (finishedAt <= 0) return "";
  const auto seconds = static_cast<std::time_t>(finishedAt);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return "";
  char shown[32];
  // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified,
  // so it must not be returned.
  if (std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M", &local) == 0) return "";
  return shown;
}

}  // namespace

const char* LevelKey(int32_t level) {
  // The level is first moved to a known one, so a number between the levels still gets a name.
  switch (Records::NearestLevel(level)) {
    case 10:
      return "SettingsAiLevelItemNormal";
    case 20:
      return "SettingsAiLevelItemHard";
    default:
      return "SettingsAiLevelItemEasy";
  }
}

std::vector<RecordsRow> ResultRows(const Records::GameRecords& records, const TextOf& text) {
  auto counts = [](const Records::Tally& tally, bool computer) {
    // A margin of 4 shows as "+4", a margin of 0 as the dash.
    const std::string best =
        tally.bestMargin > 0 ? std::string(1, '+').append(std::to_string(tally.bestMargin)) : "–";
    return std::array<std::string, 5>{std::to_string(tally.wins), std::to_string(tally.losses),
                                      std::to_string(tally.draws),
                                      computer ? std::to_string(tally.bestStreak) : "", best};
  };
  auto board = [](int32_t size) {
    return FormatText("{0}×{0}", std::vector<FormatArgument>{size});
  };
  std::vector<RecordsRow> computer;
  std::vector<RecordsRow> twoPlayers;
  // One pass over the tallies for each level groups the rows by level in the order of kLevels;
  // within a level they keep the order of Tallies().
  for (const int32_t level : Records::kLevels) {
    bool named = false;
    for (const auto& [key, tally] : records.Tallies()) {
      if (key.mode != GameMode::SinglePlayer || key.aiLevel != level) continue;
      // The level's name goes in just before its first board, so a level without games leaves no
      // lone name.
      if (!named) computer.push_back({RecordsRow::Kind::Level, text(LevelKey(level)), {}});
      named = true;
      computer.push_back({RecordsRow::Kind::Tally, board(key.boardSize), counts(tally, true)});
    }
  }
  for (const auto& [key, tally] : records.Tallies())
    if (key.mode == GameMode::Multiplayer)
      twoPlayers.push_back({RecordsRow::Kind::Tally, board(key.boardSize), counts(tally, false)});

  std::vector<RecordsRow> rows;
  if (!computer.empty()) {
    rows.push_back({RecordsRow::Kind::Heading, text("RecordsComputerHeading"), {}});
    rows.push_back(
        {RecordsRow::Kind::Columns,
         "",
         {text("RecordsWonColumn"), text("RecordsLostColumn"), text("RecordsDrawnColumn"),
          text("RecordsRunColumn"), text("RecordsBestColumn")}});
    rows.insert(rows.end(), computer.begin(), computer.end());
  }
  if (!twoPlayers.empty()) {
    rows.push_back({RecordsRow::Kind::Heading, text("RecordsTwoPlayersHeading"), {}});
    rows.push_back({RecordsRow::Kind::Columns,
                    "",
                    {PlayerName("", 1, text), PlayerName("", 2, text), text("RecordsDrawnColumn"),
                     "", text("RecordsBestColumn")}});
    rows.insert(rows.end(), twoPlayers.begin(), twoPlayers.end());
  }
  return rows;
}

std::string StreakLine(const Records::GameRecords& records, const TextOf& text) {
  return Format(text("RecordsStreakFormat"), {records.Streak(), records.BestStreak()});
}

std::string RecentGameLine(const Records::FinishedGame& game, const TextOf& text) {
  const int32_t size = game.BoardSize();
  const int32_t first = game.record.Player1Score();
  const int32_t second = game.record.Player2Score();
  if (game.mode != GameMode::SinglePlayer)
    return Format(text("RecordsGameTwoPlayersFormat"),
                  {PlayerName(game.player1Name, 1, text), first, second,
                   PlayerName(game.player2Name, 2, text), size});
  // With the computer as player 1 and a score of 3 to 6, `mine` is 6 and `theirs` 3, so the game
  // reads as won, 6 first.
  const bool computerFirst = game.aiPlayer == 1;
  const int32_t mine = computerFirst ? second : first;
  const int32_t theirs = computerFirst ? first : second;
  const char* format = mine > theirs   ? "RecordsGameWonFormat"
                       : mine < theirs ? "RecordsGameLostFormat"
                                       : "RecordsGameDrawnFormat";
  return Format(text(format), {mine, theirs, size, text(LevelKey(game.aiLevel))});
}

std::string RecentGameDetail(const Records::FinishedGame& game, const TextOf& text) {
  const std::string when = When(game.finishedAt);
  if (when.empty()) return text("RecordsReviewIt");
  return Format(text("RecordsGameDetailFormat"), {when});
}

}  // namespace Corvanta::Tessellon
