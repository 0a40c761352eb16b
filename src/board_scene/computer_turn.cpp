// The computer's turn. The engine searches on a worker thread while the main thread only asks,
// every 0.1 second, whether it still runs; the chosen segments are then drawn half a second
// apart and scored as a human move is.
#include "board_scene/computer_turn.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_settings.h"
#include "board_scene/segment_lookup.h"
#include "computer/coach.h"
#include "computer/minimax.h"

namespace Corvanta::Tessellon {

namespace {

constexpr float kThinkingStep = 0.1f;  // seconds per wait, while thinking and while stopping
constexpr float kSegmentPace = 0.5f;   // seconds before each of the computer's lines

// Ten 0.1-second waits per second of AI time, kept within 32 bits for any stored time.
int32_t ThinkingWaits(int32_t aiTime) {
  const int64_t waits = static_cast<int64_t>(aiTime) * 10;
  return static_cast<int32_t>(std::clamp<int64_t>(waits, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

ComputerTurn::ComputerTurn() = default;
ComputerTurn::~ComputerTurn() = default;

void ComputerTurn::NewGame(int32_t size, int32_t level, int32_t seconds) {
  _minimax = std::make_shared<Minimax::Minimax>(size, size, level, seconds);
}

void ComputerTurn::ResumeAt(const Model::GameRecord& record, size_t lineCount, int32_t level,
                            int32_t seconds) {
  _minimax = Minimax::EngineAt(record, lineCount, level, seconds);
}

void ComputerTurn::TellLine(const Model::Segment& segment) {
  if (_minimax) _minimax->AddLine(segment.S(), segment.T(), segment.Direction());
}

void ComputerTurn::Abandon() {
  if (_minimax && _search.IsRunning()) _minimax->AbandonSearch(_search);
}

Platform::Sequence ComputerTurn::Play(Host& host) {
  _isAIPlaying = true;

  std::vector<Minimax::SegmentWrapper> records;
  if (_minimax) {
    _search = _minimax->AiMove();
    int32_t waitsLeft = ThinkingWaits(BoardSceneSettings::AiTime());
    while (_search.IsRunning() && waitsLeft > 0) {
      co_await Platform::WaitSeconds(kThinkingStep);
      --waitsLeft;
    }
    // A stop the engine did not take (its search had not begun yet) is sent again at each
    // wait, or the search would run to the engine's own time limit.
    bool stopTaken = _minimax->AiMoveStop();
    while (_search.IsRunning()) {
      co_await Platform::WaitSeconds(kThinkingStep);
      if (!stopTaken && _search.IsRunning()) stopTaken = _minimax->AiMoveStop();
    }
    records = _minimax->GetLastSegments();
  }

  for (const Minimax::SegmentWrapper& record : records) {
    const Model::Board* position = host.Position();
    const Model::Segment segment =
        position != nullptr ? SegmentNamed(*position, record) : Model::Segment();
    co_await Platform::WaitSeconds(kSegmentPace);
    PlaySoundEffect(SoundEffects::IA_MOVE_CLICK);
    host.PlayComputerLine(segment);
  }

  _isAIPlaying = false;
  host.EndComputerTurn();
  co_await Platform::WaitFrame();
}

}  // namespace Corvanta::Tessellon
