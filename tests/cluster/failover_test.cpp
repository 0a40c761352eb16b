// Matches through HAProxy while the parts of the service are lost: an instance killed with
// SIGKILL at points of a match (a table), PostgreSQL restarted. Both players must end every
// match normally, on the same final board, with the right ratings, and no line the server
// acknowledged may be lost or drawn twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cluster.h"
#include "headless_player.h"
#include "online/game_over.h"
#include "online_client/wire.h"

namespace Tessellon::ClusterTesting {
namespace {

using namespace std::chrono_literals;
using Corvanta::Tessellon::Testing::HeadlessPlayer;
using Snapshot = HeadlessPlayer::Snapshot;
using Corvanta::Tessellon::Online::ConnectionState;
namespace Wire = Corvanta::Tessellon::Online::Wire;

int LinesOf(int n) {
  return 2 * n * (n - 1);
}

// Fresh account names for each match of a suite that shares its cluster.
std::string NextName(const char* stem) {
  static int count = 0;
  return std::string(stem) + std::to_string(++count);
}

// Two game clients in one match through the cluster's HAProxy.
class Match {
 public:
  explicit Match(Cluster& cluster, int size = 4) : _cluster(cluster), _size(size) {}

  // The second player connects once the first is in: with HAProxy's fewest-connections rule
  // and no other player, on another instance than the first when there are several.
  void Start() {
    std::unique_ptr<HeadlessPlayer> one, two;
    for (auto* player : {&one, &two}) {
      *player = std::make_unique<HeadlessPlayer>(_cluster.Url(),
                                                 NextName(player == &one ? "ann" : "bob"));
      const auto answer = (*player)->Register();
      ASSERT_TRUE(answer && answer->ok)
          << (*player)->Name() << ": " << (answer ? answer->message : "no answer") << "\n"
          << _cluster.Logs();
    }
    for (HeadlessPlayer* player : {one.get(), two.get()}) {
      const auto answer = player->Search(_size);
      ASSERT_TRUE(answer && answer->ok) << player->Name() << "\n" << _cluster.Logs();
    }
    for (HeadlessPlayer* player : {one.get(), two.get()})
      ASSERT_TRUE(player->WaitFor([](const Snapshot& s) { return s.InMatch(); }))
          << player->Name() << " got no match\n"
          << _cluster.Logs();
    ASSERT_EQ(one->Read().match->MatchId(), two->Read().match->MatchId());
    if (one->Read().myPlayer == 1) {
      _first = std::move(one);
      _second = std::move(two);
    } else {
      _first = std::move(two);
      _second = std::move(one);
    }
  }

  HeadlessPlayer& First() { return *_first; }
  // The instance that runs the match (its owner in the database), numbered from 1; 0 for none.
  int Owner() {
    const std::string owner = _cluster.Query("SELECT owner FROM matches WHERE id = '" + Id() + "'");
    // "instanceK#…"
    if (owner.rfind("instance", 0) != 0 || owner.size() < 9) return 0;
    return owner[8] - '0';
  }
  std::string OwnerText() {
    return "owner '" + _cluster.Query("SELECT owner FROM matches WHERE id = '" + Id() + "'") + "'";
  }
  HeadlessPlayer& Second() { return *_second; }
  HeadlessPlayer& Mover() { return _first->Read().nextPlayer == 1 ? *_first : *_second; }
  std::string Id() const { return Wire::FormatGuid(_first->Read().match->MatchId()); }

  static std::string Describe(const HeadlessPlayer& player) {
    const Snapshot s = player.Read();
    return player.Name() + " plays " + std::to_string(s.myPlayer) + ", next " +
           std::to_string(s.nextPlayer) + ", lines " + std::to_string(s.lines.size()) +
           (s.moveInFlight ? ", a line in flight" : "") + (s.InMatch() ? "" : ", no match") +
           (s.connection == ConnectionState::Connected ? "" : ", not connected") +
           (s.loggedIn ? "" : ", logged out");
  }

  // Plays until `total` lines are drawn (or the end), each seen by both before the next.
  void PlayTo(int total) {
    for (;;) {
      const Snapshot now = _first->Read();
      const int drawn = static_cast<int>(now.lines.size());
      if (drawn >= total || now.gameOver) return;
      // Both see every line before the next, so the mover is the same for both.
      ASSERT_TRUE(Mover().WaitFor([](const Snapshot& s) { return !s.moveInFlight; }));
      ASSERT_TRUE(Mover().PlayFirstFreeLine())
          << "line " << drawn << ": " << Describe(*_first) << "; " << Describe(*_second);
      ASSERT_TRUE(BothHave(drawn + 1)) << "line " << drawn << "\n" << _cluster.Logs();
    }
  }

  // Both players hold at least `count` lines (or the end) and the same lines, connected, logged
  // in, nothing in flight: what is true once the news of a lost connection have settled.
  bool BothHave(int count, std::chrono::milliseconds limit = 30s) {
    HeadlessPlayer& other = *_second;
    const bool settled = _first->WaitFor(
        [&](const Snapshot& one) {
          const Snapshot two = other.Read();
          for (const Snapshot* s : {&one, &two})
            if (s->connection != ConnectionState::Connected || !s->loggedIn || s->moveInFlight ||
                (static_cast<int>(s->lines.size()) < count && s->gameOver == nullptr))
              return false;
          return one.lines.size() == two.lines.size();
        },
        limit);
    if (!settled)
      ADD_FAILURE() << Describe(*_first) << "; " << Describe(*_second) << ": not both at " << count
                    << " lines";
    return settled;
  }

  // The match ended by the score for both, on the same full board, with the Elo deltas of two
  // new accounts (1500 each: 16 to the winner, 0 for a draw), which the database holds too.
  void ExpectTheEnd() {
    for (HeadlessPlayer* player : {_first.get(), _second.get()})
      ASSERT_TRUE(player->WaitFor([](const Snapshot& s) { return s.gameOver != nullptr; }, 30s))
          << Describe(*player) << " saw no end\n"
          << _cluster.Logs();
    // Both may search again at once, wherever the match ran (boards of other sizes, so that
    // they do not meet again; the searches end with the players).
    for (auto [player, size] : {std::pair{_first.get(), 5}, std::pair{_second.get(), 6}}) {
      const auto again = player->Search(size);
      EXPECT_TRUE(again && again->ok)
          << player->Name() << ": " << (again ? again->code : std::string("no answer"));
    }
    const Snapshot one = _first->Read(), two = _second->Read();
    ASSERT_EQ(one.lines.size(), static_cast<std::size_t>(LinesOf(_size)));
    ASSERT_EQ(two.lines.size(), static_cast<std::size_t>(LinesOf(_size)));
    EXPECT_EQ(_first->Board(), _second->Board());
    EXPECT_EQ(_first->Board().TruthTable(), _second->Board().TruthTable());
    EXPECT_TRUE(_first->Board().Squares().empty()) << "every box closed";
    const auto& over = *one.gameOver;
    EXPECT_EQ(over.WinReason(), Corvanta::Tessellon::SharedModel::WinReason::kScore);
    EXPECT_EQ(over.Player1Score(), _first->Board().Player1Score());
    EXPECT_EQ(over.Player2Score(), _first->Board().Player2Score());
    const int winner = over.Player1Score() > over.Player2Score()   ? 1
                       : over.Player2Score() > over.Player1Score() ? 2
                                                                   : 0;
    EXPECT_EQ(over.Winner(), winner);
    const int delta1 = winner == 1 ? 16 : winner == 2 ? -16 : 0;
    EXPECT_EQ(over.Player1RatingDelta(), delta1);
    EXPECT_EQ(over.Player2RatingDelta(), -delta1);
    EXPECT_EQ(over.Player1Rating(), 1500 + delta1);
    EXPECT_EQ(over.Player2Rating(), 1500 - delta1);
    const auto& theirs = *two.gameOver;
    EXPECT_EQ(theirs.Winner(), over.Winner());
    EXPECT_EQ(theirs.Player1RatingDelta(), over.Player1RatingDelta());
    EXPECT_EQ(_first->Read().me->Rating(), 1500 + delta1);
    EXPECT_EQ(_second->Read().me->Rating(), 1500 - delta1);
    for (std::size_t i = 0; i < one.lines.size(); ++i) {
      EXPECT_EQ(one.lines[i].StartPoint(), two.lines[i].StartPoint()) << i;
      EXPECT_EQ(one.lines[i].EndPoint(), two.lines[i].EndPoint()) << i;
      EXPECT_EQ(one.lines[i].Player(), two.lines[i].Player()) << i;
    }
    // Stored once each, the result once, each rating changed once.
    EXPECT_EQ(_cluster.Query("SELECT count(*), count(DISTINCT move_number), max(move_number) "
                             "FROM lines WHERE match_id = '" +
                             Id() + "'"),
              std::to_string(LinesOf(_size)) + "|" + std::to_string(LinesOf(_size)) + "|" +
                  std::to_string(LinesOf(_size) - 1) + "\n");
    EXPECT_EQ(_cluster.Query("SELECT winner, win_reason, delta1, delta2 FROM matches WHERE id = '" +
                             Id() + "'"),
              std::to_string(winner) + "|1|" + std::to_string(delta1) + "|" +
                  std::to_string(-delta1) + "\n");
    EXPECT_EQ(_cluster.Query("SELECT string_agg(rating || ':' || matches, ',' ORDER BY name) "
                             "FROM users WHERE name IN ('" +
                             _first->Name() + "', '" + _second->Name() + "')"),
              _first->Name() < _second->Name()
                  ? std::to_string(1500 + delta1) + ":1," + std::to_string(1500 - delta1) + ":1\n"
                  : std::to_string(1500 - delta1) + ":1," + std::to_string(1500 + delta1) + ":1\n");
  }

 private:
  Cluster& _cluster;
  int _size;
  std::unique_ptr<HeadlessPlayer> _first, _second;
};

// Where in a match the instance holding it is lost.
struct KillPoint {
  const char* name;
  int linesBefore;          // drawn and acknowledged before the kill
  bool lineInFlight;        // the mover's next line sent just before the kill, its answer unseen
  bool duringRatingUpdate;  // the last line sent, the result's transaction held by a lock
};

void PrintTo(const KillPoint& point, std::ostream* out) {
  *out << point.name;
}

const KillPoint kKillPoints[] = {
    {"Early", 1, false, false},
    {"FirstLineInFlight", 0, true, false},
    {"Mid", 12, false, false},
    {"MidWithALineInFlight", 12, true, false},
    {"LastLineInFlight", 23, true, false},
    {"DuringTheRatingUpdate", 23, false, true},
};

// One instance behind HAProxy: killed, and started again in its place.
class OneInstance : public testing::TestWithParam<KillPoint> {
 protected:
  static void SetUpTestSuite() { _cluster = new Cluster({1, {}}); }
  static void TearDownTestSuite() {
    delete _cluster;
    _cluster = nullptr;
  }
  static Cluster* _cluster;
};
Cluster* OneInstance::_cluster = nullptr;

// Kills instance `victim` at the point, starts `restart` (when >= 1) again, and plays on.
// `seenAfterKill`, when given, gets the lines the players saw once the kill was behind them.
void PlayThroughAKill(Cluster& cluster, Match& match, const KillPoint& point, int victim,
                      int restart, int* seenAfterKill = nullptr) {
  ASSERT_NO_FATAL_FAILURE(match.PlayTo(point.linesBefore));
  if (point.duringRatingUpdate) {
    // The result's transaction waits on the players' rows, so the kill comes while it is open.
    cluster.RunInBackground("BEGIN; LOCK TABLE users IN EXCLUSIVE MODE; SELECT pg_sleep(60);");
    ASSERT_TRUE([&] {
      for (int k = 0; k < 400; ++k) {
        if (cluster.Query("SELECT count(*) FROM pg_locks WHERE relation = 'users'::regclass "
                          "AND mode = 'ExclusiveLock' AND granted") == "1\n")
          return true;
        std::this_thread::sleep_for(50ms);
      }
      return false;
    }()) << "the lock was not taken";
  }
  if (point.lineInFlight || point.duringRatingUpdate) {
    ASSERT_TRUE(match.Mover().PlayFirstFreeLine());
  }
  if (point.duringRatingUpdate) {
    ASSERT_TRUE([&] {
      for (int k = 0; k < 400; ++k) {
        if (cluster.Query("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                          "AND query LIKE '%users%'") == "1\n")
          return true;
        std::this_thread::sleep_for(50ms);
      }
      return false;
    }()) << "the server never waited for the players' rows\n"
         << cluster.Logs();
  }
  cluster.KillInstance(victim);
  if (point.duringRatingUpdate)
    cluster.Query(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE query LIKE '%pg_sleep(60)%' AND pid <> pg_backend_pid()");
  if (restart >= 1) cluster.StartInstance(restart);
  const int expected = point.linesBefore + (point.lineInFlight || point.duringRatingUpdate ? 1 : 0);
  // A line in flight may have been drawn before the kill or not: both must see the same.
  ASSERT_TRUE(match.BothHave(point.linesBefore, 60s)) << cluster.Logs();
  const int now = static_cast<int>(match.First().Read().lines.size());
  if (seenAfterKill != nullptr) *seenAfterKill = now;
  EXPECT_GE(now, point.linesBefore);
  EXPECT_LE(now, expected);
  EXPECT_EQ(match.Second().Read().lines.size(), match.First().Read().lines.size());
  EXPECT_EQ(match.First().Board(), match.Second().Board());
  ASSERT_NO_FATAL_FAILURE(match.PlayTo(LinesOf(4)));
  ASSERT_NO_FATAL_FAILURE(match.ExpectTheEnd());
}

TEST_P(OneInstance, AMatchEndsNormallyAfterItsInstanceIsKilledAndStartedAgain) {
  Match match(*_cluster);
  ASSERT_NO_FATAL_FAILURE(match.Start());
  ASSERT_NO_FATAL_FAILURE(PlayThroughAKill(*_cluster, match, GetParam(), 1, 1));
}

INSTANTIATE_TEST_SUITE_P(KillPoints, OneInstance, testing::ValuesIn(kKillPoints),
                         [](const auto& test) { return std::string(test.param.name); });

// Two instances behind HAProxy, the two players of each match on different ones.
class TwoInstances : public testing::Test {
 protected:
  static void SetUpTestSuite() { _cluster = new Cluster({2, {}}); }
  static void TearDownTestSuite() {
    delete _cluster;
    _cluster = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(_cluster->SharedThroughRedis()) << "the server does not take --redis";
    // The players of the case before are gone, so that HAProxy spreads the next two.
    for (int k = 1; k <= 2; ++k)
      for (int wait = 0; _cluster->InstanceConnections(k) != 0; ++wait) {
        ASSERT_LT(wait, 400) << "instance " << k << " keeps its connections";
        std::this_thread::sleep_for(25ms);
      }
  }
  // An instance a case killed runs again for the next.
  void TearDown() override {
    for (int k = 1; k <= 2; ++k)
      if (!_cluster->InstanceRunning(k)) _cluster->StartInstance(k);
  }
  void ExpectSpread() {
    EXPECT_EQ(_cluster->InstanceConnections(1), 1);
    EXPECT_EQ(_cluster->InstanceConnections(2), 1);
  }
  static Cluster* _cluster;
};
Cluster* TwoInstances::_cluster = nullptr;

TEST_F(TwoInstances, TwoPlayersOnDifferentInstancesPlayAWholeMatch) {
  Match match(*_cluster);
  ASSERT_NO_FATAL_FAILURE(match.Start());
  ExpectSpread();
  ASSERT_NO_FATAL_FAILURE(match.PlayTo(LinesOf(4)));
  ASSERT_NO_FATAL_FAILURE(match.ExpectTheEnd());
}

class TwoInstancesKilled : public TwoInstances, public testing::WithParamInterface<KillPoint> {};

// The instance that runs the match is lost: its player comes back on the other, which takes the
// match over and runs it to the end.
TEST_P(TwoInstancesKilled, AMatchEndsNormallyOnTheOtherInstanceAfterItsOwnerIsKilled) {
  Match match(*_cluster);
  ASSERT_NO_FATAL_FAILURE(match.Start());
  ExpectSpread();
  const int owner = match.Owner();
  ASSERT_TRUE(owner == 1 || owner == 2) << match.OwnerText();
  int seen = 0;
  ASSERT_NO_FATAL_FAILURE(PlayThroughAKill(*_cluster, match, GetParam(), owner, 0, &seen));
  // A last line in flight may have been drawn, and the result stored, by the owner before it
  // died: then nothing was left to take over, and the match keeps its owner.
  if (seen < LinesOf(4)) {
    EXPECT_EQ(match.Owner(), 3 - owner) << match.OwnerText();
  }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, TwoInstancesKilled, testing::ValuesIn(kKillPoints),
                         [](const auto& test) { return std::string(test.param.name); });

// PostgreSQL stopped and started again under a match in play.
class DatabaseRestart : public testing::Test {
 protected:
  static void SetUpTestSuite() { _cluster = new Cluster({1, {}}); }
  static void TearDownTestSuite() {
    delete _cluster;
    _cluster = nullptr;
  }
  static Cluster* _cluster;
};
Cluster* DatabaseRestart::_cluster = nullptr;

TEST_F(DatabaseRestart, TheServersComeBackToTheDatabaseAndNoAcknowledgedLineIsLost) {
  Cluster& cluster = *_cluster;
  Match match(cluster);
  ASSERT_NO_FATAL_FAILURE(match.Start());
  ASSERT_NO_FATAL_FAILURE(match.PlayTo(10));

  cluster.StopPostgres();
  // Out of HAProxy's choice while its database is gone; its players stay connected.
  EXPECT_TRUE(cluster.AwaitInstanceState(1, "DOWN")) << cluster.Logs();
  // A line now cannot be stored: refused, so drawn for nobody.
  ASSERT_TRUE(match.Mover().PlayFirstFreeLine());
  ASSERT_TRUE(match.Mover().WaitFor([](const Snapshot& s) { return !s.moveInFlight; }))
      << cluster.Logs();
  EXPECT_EQ(match.First().Read().lines.size(), 10u);
  EXPECT_EQ(match.Second().Read().lines.size(), 10u);

  cluster.StartPostgres();
  ASSERT_TRUE(cluster.AwaitInstanceState(1, "UP")) << cluster.Logs();
  EXPECT_TRUE(cluster.InstanceRunning(1)) << "the same process, back on its database";
  ASSERT_TRUE(match.BothHave(10));
  ASSERT_NO_FATAL_FAILURE(match.PlayTo(LinesOf(4)));
  ASSERT_NO_FATAL_FAILURE(match.ExpectTheEnd());
}

}  // namespace
}  // namespace Tessellon::ClusterTesting
