// The computer's turn. The opponent searches on a worker thread while the main thread only asks,
// every 0.1 second, whether it is done; the chosen segments are then drawn half a second apart
// and scored as a human move is.
#include "board_scene/computer_turn.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_settings.h"
#include "board_scene/segment_lookup.h"
#include "computer/computer_opponent.h"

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
  _opponent = std::make_unique<Minimax::ComputerOpponent>(size, level, seconds);
}

void ComputerTurn::ResumeAt(const Model::GameRecord& record, size_t lineCount, int32_t level,
                            int32_t seconds) {
  _opponent = std::make_unique<Minimax::ComputerOpponent>(record, lineCount, level, seconds);
}

void ComputerTurn::TellLine(const Model::Segment& segment) {
  if (_opponent) _opponent->AddLine(segment);
}

void ComputerTurn::Abandon() {
  if (_opponent) _opponent->Cancel();
}

Platform::Sequence ComputerTurn::Play(Host& host) {
  _isAIPlaying = true;

  std::vector<Minimax::SegmentWrapper> records;
  if (_opponent) {
    _opponent->RequestTurn();
    int32_t waitsLeft = ThinkingWaits(BoardSceneSettings::AiTime());
    while (!_opponent->IsDone() && waitsLeft > 0) {
      co_await Platform::WaitSeconds(kThinkingStep);
      --waitsLeft;
    }
    // Sent whether or not the search has ended; one the engine forgot (its search had not
    // begun yet, as a virtual clock allows) goes again with each wait below.
    _opponent->Stop();
    while (!_opponent->IsDone()) co_await Platform::WaitSeconds(kThinkingStep);
    records = _opponent->TakeTurn();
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
