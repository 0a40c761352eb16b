#pragma once
// The analysis behind the review of a finished game: the line values of some of its positions and
// who is in control of each, asked one after the other of the computer-opponent service, each of
// a fresh engine at the coach's level on that position (the engine has no take-back).
//
// Threads: main thread only. Each question runs on the service's worker thread; Update, called
// every frame, collects an answer and asks the next question. Stop gives up the running question
// (its answer is dropped, whatever the timing) and asks no other.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "computer/line_value.h"
#include "model/game_record.h"

namespace Corvanta::Tessellon::Minimax {

class ComputerOpponent;

class CoachAnalysis {
 public:
  // For each entry of `lineCounts`, in order, the values of the position after that many lines
  // of `record`, searched for at most `milliseconds`, then whether its side to move is in
  // control, for at most `controlMilliseconds`. The first question is asked at once.
  CoachAnalysis(Model::GameRecord record, std::vector<size_t> lineCounts, int32_t milliseconds,
                int32_t controlMilliseconds = kControlMilliseconds);
  static constexpr int32_t kControlMilliseconds = 500;
  ~CoachAnalysis();
  CoachAnalysis(const CoachAnalysis&) = delete;
  CoachAnalysis& operator=(const CoachAnalysis&) = delete;

  // Collects the running question's answer once it has come, and asks the next.
  void Update();
  // Gives up the running question and asks no other.
  void Stop();
  // True while a question runs or waits to be asked.
  bool IsRunning() const;

  // One entry per requested position, none while not yet answered (or when given up).
  const std::vector<std::optional<std::vector<LineValue>>>& Results() const { return _results; }
  // Per requested position, whether its side to move is in control; none while not known.
  const std::vector<std::optional<bool>>& Control() const { return _control; }
  // Answers collected so far, of either kind: grows with each.
  size_t Answered() const { return _answered; }

 private:
  void AskNext();

  const Model::GameRecord _record;
  const std::vector<size_t> _lineCounts;
  const int32_t _milliseconds;
  const int32_t _controlMilliseconds;
  std::unique_ptr<ComputerOpponent> _current;  // the running question's engine
  size_t _next = 0;                            // the next question to ask
  size_t _answered = 0;
  bool _stopped = false;
  bool _askingControl = false;  // the running question is the control of position _next - 1
  std::vector<std::optional<std::vector<LineValue>>> _results;
  std::vector<std::optional<bool>> _control;
};

}  // namespace Corvanta::Tessellon::Minimax
