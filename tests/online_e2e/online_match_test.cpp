// Whole online matches: two game clients register, log in, search on the same board size and
// play through a real server, ending by the score, a resignation, a disconnection beyond the
// grace, and a move clock running out; and a client that drops comes back within the grace
// with every line drawn so far.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "headless_player.h"
#include "online/game_over.h"
#include "online_client/wire.h"
#include "server_process.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using namespace std::chrono_literals;
using Snapshot = HeadlessPlayer::Snapshot;

// Lines of a board of side n.
int LinesOf(int n) {
  return 2 * n * (n - 1);
}

class OnlineMatchTest : public testing::Test {
 protected:
  // A server with these settings, and two players in one match on a board of side `size`:
  // `_first` plays as player 1, `_second` as player 2.
  void StartMatch(const std::vector<std::string>& serverArguments, int size = 4) {
    _server = std::make_unique<ServerProcess>(serverArguments);
    auto alice = std::make_unique<HeadlessPlayer>(_server->Url(), "alice");
    auto bobby = std::make_unique<HeadlessPlayer>(_server->Url(), "bobby");
    for (HeadlessPlayer* player : {alice.get(), bobby.get()}) {
      auto answer = player->Register();
      ASSERT_TRUE(answer && answer->ok)
          << player->Name() << ": " << (answer ? answer->message : "no answer");
      ASSERT_TRUE(player->Read().loggedIn);
      ASSERT_TRUE(player->Read().me);
      EXPECT_EQ(player->Read().me->UserName(), player->Name());
    }
    for (HeadlessPlayer* player : {alice.get(), bobby.get()}) {
      auto answer = player->Search(size);
      ASSERT_TRUE(answer && answer->ok) << player->Name();
    }
    for (HeadlessPlayer* player : {alice.get(), bobby.get()}) {
      // The event comes after the records are filled.
      ASSERT_TRUE(player->WaitFor([player](const Snapshot& s) {
        return s.InMatch() && player->MatchCreatedEvents() > 0;
      })) << player->Name()
          << " got no match; server log:\n"
          << _server->Log();
      EXPECT_EQ(player->MatchCreatedEvents(), 1);
    }
    const Snapshot a = alice->Read(), b = bobby->Read();
    ASSERT_EQ(a.match->MatchId(), b.match->MatchId());
    ASSERT_EQ(a.match->BoardSize(), size);
    ASSERT_EQ(a.myPlayer + b.myPlayer, 3) << "one plays 1, the other 2";
    if (a.myPlayer == 1) {
      _first = std::move(alice);
      _second = std::move(bobby);
    } else {
      _first = std::move(bobby);
      _second = std::move(alice);
    }
  }

  static std::string Describe(const HeadlessPlayer& player) {
    const Snapshot s = player.Read();
    return player.Name() + " plays " + std::to_string(s.myPlayer) + ", next " +
           std::to_string(s.nextPlayer) + ", lines " + std::to_string(s.lines.size()) +
           (s.moveInFlight ? ", a line in flight" : "") + (s.InMatch() ? "" : ", no match") +
           (s.connection == Online::ConnectionState::Connected ? "" : ", not connected") +
           (s.loggedIn ? "" : ", logged out");
  }

  HeadlessPlayer& Mover() {
    const Snapshot s = _first->Read();
    return s.nextPlayer == 1 ? *_first : *_second;
  }

  // Plays `count` lines (or to the end), each seen by both before the next.
  void PlayLines(int count) {
    for (int i = 0; i < count; ++i) {
      const Snapshot now = _first->Read();
      const std::size_t before = now.lines.size();
      if (now.gameOver || before == static_cast<std::size_t>(LinesOf(now.match->BoardSize())))
        return;
      ASSERT_TRUE(Mover().PlayFirstFreeLine())
          << "line " << before << ": " << Describe(*_first) << "; " << Describe(*_second);
      for (HeadlessPlayer* player : {_first.get(), _second.get()})
        ASSERT_TRUE(player->WaitFor([before](const Snapshot& s) {
          return s.lines.size() > before || s.gameOver != nullptr;
        })) << player->Name()
            << " did not see line " << before << "; server log:\n"
            << _server->Log();
    }
  }

  void ExpectBothSeeTheEnd(int winner, int reason) {
    for (HeadlessPlayer* player : {_first.get(), _second.get()}) {
      ASSERT_TRUE(player->WaitFor([player](const Snapshot& s) {
        return s.gameOver != nullptr && player->GameOverEvents() > 0;
      })) << player->Name()
          << " saw no end; server log:\n"
          << _server->Log();
      const Snapshot s = player->Read();
      EXPECT_EQ(s.gameOver->Winner(), winner) << player->Name();
      EXPECT_EQ(s.gameOver->WinReason(), reason) << player->Name();
      EXPECT_EQ(player->GameOverEvents(), 1) << player->Name();
      EXPECT_FALSE(s.InMatch());
    }
    // The ratings: the winner gains what the loser loses; both know their new rating.
    const SharedModel::GameOver over = *_first->Read().gameOver;
    EXPECT_EQ(over.Player1RatingDelta(), -over.Player2RatingDelta());
    if (winner == 1) {
      EXPECT_GT(over.Player1RatingDelta(), 0);
    } else if (winner == 2) {
      EXPECT_GT(over.Player2RatingDelta(), 0);
    } else {
      EXPECT_EQ(over.Player1RatingDelta(), 0) << "a draw between equal ratings";
    }
    EXPECT_EQ(_first->Read().me->Rating(), over.Player1Rating());
    EXPECT_EQ(_second->Read().me->Rating(), over.Player2Rating());
    EXPECT_EQ(over.Player1Rating(), 1500 + over.Player1RatingDelta());
  }

  std::unique_ptr<ServerProcess> _server;
  std::unique_ptr<HeadlessPlayer> _first, _second;
};

TEST_F(OnlineMatchTest, AWholeGameEndsOnTheSameBoardForBothWithTheRatingDeltas) {
  ASSERT_NO_FATAL_FAILURE(StartMatch({}, 4));
  ASSERT_NO_FATAL_FAILURE(PlayLines(LinesOf(4)));
  for (HeadlessPlayer* player : {_first.get(), _second.get()})
    ASSERT_TRUE(player->WaitFor([](const Snapshot& s) { return s.gameOver != nullptr; }));
  const Snapshot one = _first->Read(), two = _second->Read();
  ASSERT_EQ(one.lines.size(), static_cast<std::size_t>(LinesOf(4)));
  const int winner = one.gameOver->Player1Score() > one.gameOver->Player2Score()   ? 1
                     : one.gameOver->Player1Score() < one.gameOver->Player2Score() ? 2
                                                                                   : 0;
  ASSERT_NO_FATAL_FAILURE(ExpectBothSeeTheEnd(winner, SharedModel::WinReason::kScore));

  // Both boards alike, and alike with the scores the server counted.
  const Model::Board board1 = _first->Board(), board2 = _second->Board();
  EXPECT_EQ(board1, board2);
  EXPECT_EQ(board1.TruthTable(), board2.TruthTable());
  EXPECT_TRUE(board1.Squares().empty()) << "every box closed";
  EXPECT_EQ(board1.Player1Score(), one.gameOver->Player1Score());
  EXPECT_EQ(board1.Player2Score(), one.gameOver->Player2Score());
  EXPECT_EQ(one.score1 + one.score2, 9);
  // One "MatchUpdated" for each line, on each side (the last one raised before "GameOver").
  EXPECT_EQ(_first->MatchUpdatedEvents(), LinesOf(4));
  EXPECT_EQ(_second->MatchUpdatedEvents(), LinesOf(4));
  for (std::size_t i = 0; i < one.lines.size(); ++i) {
    EXPECT_EQ(one.lines[i].StartPoint(), two.lines[i].StartPoint()) << i;
    EXPECT_EQ(one.lines[i].Player(), two.lines[i].Player()) << i;
  }
}

TEST_F(OnlineMatchTest, AResignationGivesTheMatchToTheOther) {
  ASSERT_NO_FATAL_FAILURE(StartMatch({}, 5));
  ASSERT_NO_FATAL_FAILURE(PlayLines(3));
  auto answer = _first->Resign();
  ASSERT_TRUE(answer && answer->ok);
  ASSERT_NO_FATAL_FAILURE(ExpectBothSeeTheEnd(2, SharedModel::WinReason::kResignation));
  // A line after the end is refused here, without a word to the server.
  EXPECT_FALSE(_second->PlayFirstFreeLine());
}

TEST_F(OnlineMatchTest, ADisconnectionBeyondTheGraceGivesTheMatchToTheOther) {
  ASSERT_NO_FATAL_FAILURE(StartMatch({"--grace", "0.5"}, 4));
  ASSERT_NO_FATAL_FAILURE(PlayLines(2));
  _first->Session().Stop();  // the game closed, and nothing comes back
  HeadlessPlayer& stayed = *_second;
  ASSERT_TRUE(stayed.WaitFor([](const Snapshot& s) { return s.gameOver != nullptr; }))
      << "server log:\n"
      << _server->Log();
  EXPECT_EQ(stayed.Read().gameOver->Winner(), 2);
  EXPECT_EQ(stayed.Read().gameOver->WinReason(), SharedModel::WinReason::kDisconnection);
  EXPECT_GT(stayed.Read().gameOver->Player2RatingDelta(), 0);
}

TEST_F(OnlineMatchTest, AReconnectionWithinTheGraceGetsTheMatchBackWithEveryLine) {
  ASSERT_NO_FATAL_FAILURE(StartMatch({"--grace", "30"}, 4));
  ASSERT_NO_FATAL_FAILURE(PlayLines(5));
  const std::size_t drawn = _first->Read().lines.size();

  _first->Session().DropConnection();
  ASSERT_TRUE(_first->WaitFor(
      [](const Snapshot& s) { return s.connection != Online::ConnectionState::Connected; }));
  ASSERT_TRUE(_first->WaitFor([](const Snapshot& s) {
    return s.connection == Online::ConnectionState::Connected && s.loggedIn && s.InMatch();
  })) << "server log:\n"
      << _server->Log();
  EXPECT_EQ(_first->Read().lines.size(), drawn);
  EXPECT_EQ(_first->Board(), _second->Board());

  // A line sent at the moment of a drop is drawn once: sent again after the log-in, it is
  // taken or recognised.
  HeadlessPlayer& mover = Mover();
  ASSERT_TRUE(mover.PlayFirstFreeLine());
  mover.Session().DropConnection();
  for (HeadlessPlayer* player : {_first.get(), _second.get()})
    ASSERT_TRUE(player->WaitFor([drawn](const Snapshot& s) {
      return s.lines.size() == drawn + 1 && s.connection == Online::ConnectionState::Connected &&
             !s.moveInFlight;
    })) << player->Name()
        << "; server log:\n"
        << _server->Log();

  ASSERT_NO_FATAL_FAILURE(PlayLines(LinesOf(4)));
  for (HeadlessPlayer* player : {_first.get(), _second.get()})
    ASSERT_TRUE(player->WaitFor([](const Snapshot& s) { return s.gameOver != nullptr; }));
  EXPECT_EQ(_first->Read().lines.size(), static_cast<std::size_t>(LinesOf(4)));
  EXPECT_EQ(_first->Board(), _second->Board());
  EXPECT_EQ(_first->Board().TruthTable(), _second->Board().TruthTable());
}

TEST_F(OnlineMatchTest, AMoveClockRunningOutGivesTheMatchToTheOther) {
  ASSERT_NO_FATAL_FAILURE(StartMatch({"--move-clock", "0.5"}, 6));
  // Player 1 is to move and does not.
  ASSERT_NO_FATAL_FAILURE(ExpectBothSeeTheEnd(2, SharedModel::WinReason::kTimeout));
  EXPECT_TRUE(_first->Read().lines.empty());
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
