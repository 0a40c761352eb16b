#pragma once
// The board scene's part in the player's records: a finished game is counted in records.json
// beside the preferences, once (a game taken back at its end and finished again keeps its first
// result), unless it is a game of the records opened again for its review. A records file that
// cannot be read or written costs the records, never the game: it is logged and play goes on.
// Main thread only.
#include <cstdint>

#include "common/game_mode.h"
#include "model/game_record.h"

namespace Platform {
class Application;
}

namespace Corvanta::Tessellon {

class BoardRecords {
 public:
  // Counts the game `record` holds, played in `mode` (the computer playing `aiPlayer` at
  // `aiLevel`), unless this board has counted one already.
  void Keep(Platform::Application& app, const Model::GameRecord& record, GameMode mode,
            int32_t aiPlayer, int32_t aiLevel);
  // This board shows a game of the records again: nothing is counted.
  void SetPastGame() { _kept = true; }

 private:
  bool _kept = false;
};

}  // namespace Corvanta::Tessellon
