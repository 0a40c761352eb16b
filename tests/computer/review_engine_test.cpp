// The review of a recorded game on 4x4 dots against the real engine: every turn's value before
// it and what it cost are the exact values of an exhaustive reference search, and who is in
// control before it is what the engine's chain battle says.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "analysis.h"
#include "chain_battle.h"
#include "computer/coach.h"
#include "computer/coach_analysis.h"
#include "computer/engine_library.h"
#include "model/game_record.h"
#include "reference.h"

namespace Corvanta::Tessellon::Minimax {
namespace {

using namespace std::chrono_literals;

// A whole game on `n` dots whose lines are drawn in an order from a fixed seed, with the rules'
// turns: a line that completes a box plays again.
Model::GameRecord SeededGame(int32_t n, uint32_t seed) {
  Model::Board board(n);
  std::vector<Model::Segment> lines;
  for (const Model::Segment& s : board.Segments())
    if (s.StartPoint() != s.EndPoint()) lines.push_back(s);
  Model::GameRecord record(n);
  int32_t player = 1;
  while (!lines.empty()) {
    seed = seed * 1664525u + 1013904223u;
    const size_t pick = (seed >> 8) % lines.size();
    const Model::Segment line = lines[pick];
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(pick));
    const auto boxes = static_cast<int32_t>(board.DrawSegment(line, player).size());
    record.Append(player, line, boxes, board.Player1Score(), board.Player2Score());
    if (boxes == 0) player = 3 - player;
  }
  return record;
}

int32_t ReferenceValue(const TsGame::Testing::Reference& reference, const Model::GameRecord& record,
                       size_t lineCount) {
  uint32_t own = 0;
  for (size_t i = 0; i < lineCount; ++i) {
    const Model::Segment& s = record.Lines()[i].segment;
    own |= uint32_t{1} << reference.Index({s.S(), s.T(), static_cast<int32_t>(s.Direction())});
  }
  return reference.ValueOfOwn(own);
}

TEST(ReviewEngineTest, AFourByFourGameGetsTheReferenceValues) {
  EngineLibrary::Instance().SetLibraryPath({});  // libTsGame.so beside the test
  const TsGame::Testing::Reference reference(4, 4);
  const TsGame::Geometry geometry(4, 4);
  TsGame::ChainBattle battle(geometry, 16);
  for (uint32_t seed : {7u, 2024u}) {
    const Model::GameRecord record = SeededGame(4, seed);
    const auto turns = record.Turns();
    std::vector<size_t> lineCounts;
    for (const auto& turn : turns) lineCounts.push_back(turn.first);
    lineCounts.push_back(record.Lines().size());
    // Ample time: 4x4 dots are settled from the first line well within it.
    CoachAnalysis analysis(record, lineCounts, 20000, 20000);
    const auto until = std::chrono::steady_clock::now() + 300s;
    for (analysis.Update(); analysis.IsRunning() && std::chrono::steady_clock::now() < until;
         analysis.Update())
      std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(analysis.IsRunning());
    const auto reviews = ReviewTurns(record, analysis.Results());
    ASSERT_EQ(reviews.size(), turns.size());

    for (size_t i = 0; i < turns.size(); ++i) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", turn " + std::to_string(i));
      ASSERT_TRUE(reviews[i].analysed);
      const int32_t before = ReferenceValue(reference, record, turns[i].first);
      const size_t next = turns[i].first + turns[i].count;
      const int32_t after =
          next == record.Lines().size() ? 0 : ReferenceValue(reference, record, next);
      int32_t won = 0;
      for (size_t k = turns[i].first; k < next; ++k) won += record.Lines()[k].boxes;
      EXPECT_EQ(reviews[i].before, (ValueRange{before, before}));
      EXPECT_EQ(reviews[i].cost, (ValueRange{before - (won - after), before - (won - after)}));
      // The best line is worth the position's value.
      ASSERT_TRUE(reviews[i].best);
      EXPECT_EQ(reviews[i].best->low, before);
      // Who is in control there, as the engine's own battle tells it.
      TsGame::Position position = 0;
      for (size_t k = 0; k < turns[i].first; ++k) {
        const Model::Segment& s = record.Lines()[k].segment;
        position |= TsGame::Position{1}
                    << geometry.LineIndex(s.S(), s.T(), static_cast<int32_t>(s.Direction()));
      }
      EXPECT_EQ(analysis.Control()[i],
                TsGame::MoverInControl(battle, position, TsGame::Clock::time_point::max()));
    }
  }
}

}  // namespace
}  // namespace Corvanta::Tessellon::Minimax
