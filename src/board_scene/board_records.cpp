/*
 * Adds a finished game to the player's records, at most once for each BoardRecords object. Keep
 * turns away games that are empty, unfinished, of another mode or already counted, then stamps the
 * rest with the current time and writes them, sending file trouble to the log.
 */
#include "board_scene/board_records.h"

#include <chrono>
#include <string>

#include "platform/application.h"
#include "platform/debug_log.h"
#include "records/records_file.h"

namespace Corvanta::Tessellon {

void BoardRecords::Keep(Platform::Application& app, const Model::GameRecord& record, GameMode mode,
                        int32_t aiPlayer, int32_t aiLevel) {
  if (_kept || record.Empty()) return;
  if (mode != GameMode::SinglePlayer && mode != GameMode::Multiplayer) return;
  if (!record.Replay().Squares().empty()) return;  // not finished
  // Set before the file is touched, so a missing file or a failed write is not tried again on a
  // later call.
  _kept = true;
  const auto file = Records::FileFor(app.Prefs());
  if (!file) return;  // settings kept in memory: so are no records

  Records::FinishedGame game;
  game.mode = mode;
  game.aiPlayer = mode == GameMode::SinglePlayer ? aiPlayer : -1;
  game.aiLevel = mode == GameMode::SinglePlayer ? Records::NearestLevel(aiLevel) : 0;
  game.finishedAt = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  game.record = record;
  Records::RecordsFile records(*file);
  if (!records.Warning().empty()) app.Log().Warning(records.Warning());
  std::string error;
  if (!records.Add(std::move(game), &error))
    app.Log().Error("game not kept in the records: " + error);
}

}  // namespace Corvanta::Tessellon
