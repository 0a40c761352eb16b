// The computer's turn: a timed sequence of the board scene controller. The engine searches on
// a worker thread while the main thread only asks, every 0.1 second, whether it still runs;
// the chosen segments are then drawn half a second apart and scored as a human move is.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "computer/minimax.h"
#include "platform/application.h"
#include "settings/settings_manager.h"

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

// The first board segment, in row-major order, that the engine's record names; the default
// segment when none does.
Model::Segment FindSegment(const Model::Board& board, const Minimax::SegmentWrapper& record) {
  for (const Model::Segment& segment : board.Segments())
    if (segment.S() == record.s && segment.T() == record.t &&
        segment.Direction() == record.direction)
      return segment;
  return Model::Segment();
}

}  // namespace

Platform::Sequence BoardSceneController::TurnAI() {
  _isAIPlaying = true;

  std::vector<Minimax::SegmentWrapper> records;
  if (_minimax) {
    _search = _minimax->AiMove();
    SettingsManager* settings = SettingsManager::Instance();
    int32_t waitsLeft = ThinkingWaits(settings != nullptr ? settings->SelectedAiTime() : 0);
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
    const Model::Segment segment = FindSegment(*_board, record);
    co_await Platform::WaitSeconds(kSegmentPace);
    PlaySoundEffect(SoundEffects::IA_MOVE_CLICK);

    Platform::SceneObject& start =
        _currentBoardContainer->Get("PointsGrid/Point" + std::to_string(segment.StartPoint()));
    Platform::SceneObject& end =
        _currentBoardContainer->Get("PointsGrid/Point" + std::to_string(segment.EndPoint()));
    DrawLine(start.Position(), end.Position(),
             _aiPlayer == 1 ? kPlayer1LineColor : kPlayer2LineColor);

    _board->TruthTable().MakeFalse(segment.StartPoint(), segment.EndPoint());
    const int32_t scoreBefore = _board->Player1Score() + _board->Player2Score();
    ScoreSegment(segment);
    RecordLine(segment, _currentPlayer, scoreBefore);
  }

  _isAIPlaying = false;
  _currentPlayer = _currentPlayer == 1 ? 2 : 1;
  UpdateScoresPanel(false);
  co_await Platform::WaitFrame();
}

}  // namespace Corvanta::Tessellon
