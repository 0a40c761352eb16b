// Two or three tessellon-server instances sharing one PostgreSQL and one Redis (both started by
// the run: with_postgres.sh and with_redis.sh), clients connected to each instance directly:
// a match across instances, the online count, a burst of searches, Redis and PostgreSQL
// restarted, an instance that stops or is killed mid-match.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include <unistd.h>

#include "match_helpers.h"
#include "storage.h"

namespace Tessellon::ServerTesting {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Runs the wrapper's control command (stop, start, restart, flush) and fails the test when it
// fails. The command comes from the wrappers of this run, never from outside.
void Control(const char* variable, const std::string& what) {
  const std::string command = Env(variable);
  ASSERT_FALSE(command.empty()) << variable << " is not set: run through with_redis.sh";
  ASSERT_EQ(std::system((command + " " + what).c_str()), 0) << command << " " << what;
}

class ClusterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _postgres = Env("TESSELLON_TEST_POSTGRES");
    _redis = Env("TESSELLON_TEST_REDIS");
    if (_postgres.empty() || _redis.empty()) {
      GTEST_SKIP() << "run through with_postgres.sh and with_redis.sh";
    }
    // Each test starts from an empty Redis: no queue or instance of an earlier test.
    Control("TESSELLON_TEST_REDIS_CTL", "flush");
  }

  std::unique_ptr<ServerProcess> Instance(const std::string& name,
                                          std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--db", _postgres, "--redis", _redis, "--instance", name};
    arguments.insert(arguments.end(), more.begin(), more.end());
    auto server = std::make_unique<ServerProcess>(arguments);
    WaitHealthy(*server);
    return server;
  }

  // /health says ok (the instance has seen Redis); bounded.
  static void WaitHealthy(ServerProcess& server) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::pair<int, std::string> health;
    while (std::chrono::steady_clock::now() < deadline) {
      health = HttpGet(server.Port(), "/health");
      if (health.first == 200) return;
      std::this_thread::sleep_for(20ms);
    }
    FAIL() << "not healthy: " << health.first << " " << health.second;
  }

  // The count every instance gives reaches `count` (it follows the heartbeats); bounded.
  static json CountSeen(TestClient& client, int count) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    json reply;
    while (std::chrono::steady_clock::now() < deadline) {
      reply = client.Request("OnlineUsers");
      if (reply["body"]["Count"] == count) return reply;
      std::this_thread::sleep_for(50ms);
    }
    return reply;
  }

  // A fresh name per test run: the database outlives the tests of one run.
  static std::string Name(const std::string& stem) {
    static int serial = 0;
    return stem + std::to_string(getpid() % 1000) + "x" + std::to_string(++serial);
  }

  std::unique_ptr<Server::Storage> Database() { return Server::OpenStorage(_postgres); }

  std::string _postgres;
  std::string _redis;
};

TEST_F(ClusterTest, PlayersOnTwoInstancesAreMatchedAndPlayAWholeMatch) {
  const auto east = Instance("east");
  const auto west = Instance("west");
  TestClient alice(east->Port());
  TestClient bob(west->Port());
  Pairing pairing = Pair(alice, Name("al"), bob, Name("bo"), 4);
  const PlayedGame game = PlayOut(pairing);
  EXPECT_EQ(game.lines, 24);
  EXPECT_EQ(game.over1, game.over2) << "both players see the same end";
  EXPECT_EQ(game.over1["Player1RatingDelta"], -game.over1["Player2RatingDelta"].get<int>());

  const auto storage = Database();
  const auto match = Server::ParseGuid(pairing.matchId);
  ASSERT_TRUE(match);
  const auto stored = storage->Match(*match);
  ASSERT_TRUE(stored && stored->result);
  EXPECT_EQ(stored->result->rating1, game.over1["Player1Rating"]);
  EXPECT_EQ(storage->Lines(*match).size(), 24u);
  EXPECT_TRUE(stored->owner.starts_with("east#") || stored->owner.starts_with("west#"))
      << stored->owner;
  // After the match both can search again, on either instance.
  EXPECT_EQ(alice.Request("Search", {{"BoardSize", 5}})["type"], "Searching");
  EXPECT_EQ(bob.Request("Search", {{"BoardSize", 5}})["type"], "Searching");
  EXPECT_EQ(alice.Next("MatchCreated")["body"]["MatchId"],
            bob.Next("MatchCreated")["body"]["MatchId"]);
}

TEST_F(ClusterTest, TheOnlineCountSpansInstancesAndLosesAKilledOnesPlayers) {
  const auto east = Instance("east");
  const auto west = Instance("west");
  TestClient one(east->Port());
  TestClient two(east->Port());
  TestClient three(west->Port());
  one.Join(Name("on"));
  two.Join(Name("tw"));
  three.Join(Name("th"));
  EXPECT_EQ(CountSeen(one, 3)["body"]["Count"], 3);
  EXPECT_EQ(CountSeen(three, 3)["body"]["Count"], 3);
  // West is lost without a goodbye: its player leaves the count within seconds.
  west->Kill();
  EXPECT_EQ(CountSeen(one, 2)["body"]["Count"], 2);
  // A player who leaves is out of the count at once on their instance, and soon on the others.
  const auto north = Instance("north");
  TestClient four(north->Port());
  four.Join(Name("fo"));
  EXPECT_EQ(CountSeen(four, 3)["body"]["Count"], 3);
  two.Drop();
  EXPECT_EQ(CountSeen(one, 2)["body"]["Count"], 2);
  EXPECT_EQ(CountSeen(four, 2)["body"]["Count"], 2);
}

TEST_F(ClusterTest, ALogInAtAnotherInstanceClosesTheOlderConnection) {
  const auto east = Instance("east");
  const auto west = Instance("west");
  TestClient first(east->Port());
  const std::string token = first.Join(Name("lo"))["Token"];
  TestClient second(west->Port());
  second.Request("Hello", {{"Version", 1}, {"Client", "test"}});
  ASSERT_EQ(second.Request("LogInWithToken", {{"Token", token}})["type"], "LoggedIn");
  EXPECT_EQ(first.Next("Error")["body"]["Code"], "logged_in_elsewhere");
  EXPECT_TRUE(first.ClosedByServer());
  // The newer connection goes on, and searches.
  EXPECT_EQ(second.Request("Search", {{"BoardSize", 4}})["type"], "Searching");
  EXPECT_FALSE(second.Sees("Error", 300ms));
}

TEST_F(ClusterTest, ABurstOfSearchesOverTwoInstancesPairsEveryPlayerOnce) {
  const auto east = Instance("east");
  const auto west = Instance("west");
  constexpr int kPlayers = 24;
  std::vector<std::unique_ptr<TestClient>> clients;
  std::vector<std::string> ids;
  for (int k = 0; k < kPlayers; ++k) {
    clients.push_back(std::make_unique<TestClient>(k % 2 ? west->Port() : east->Port()));
    ids.push_back(clients.back()->Join(Name("bu"))["User"]["UserId"]);
  }
  // Every search sent before any answer is read: the instances pop the one queue together.
  for (auto& client : clients) {
    client->SendText(R"({"type":"Search","id":1,"body":{"BoardSize":6}})");
  }
  std::map<std::string, std::set<std::string>> players;  // by match
  for (int k = 0; k < kPlayers; ++k) {
    const json created = clients[static_cast<std::size_t>(k)]->Next("MatchCreated", 15s)["body"];
    const int you = created["You"];
    EXPECT_EQ(created[you == 1 ? "PlayerOne" : "PlayerTwo"]["UserId"],
              ids[static_cast<std::size_t>(k)]);
    players[created["MatchId"]].insert(ids[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(players.size(), static_cast<std::size_t>(kPlayers / 2));
  for (const auto& [match, both] : players) EXPECT_EQ(both.size(), 2u) << match;
  // No second match for anyone, however the pops met.
  for (auto& client : clients) EXPECT_FALSE(client->Sees("MatchCreated", 300ms));
  const auto storage = Database();
  for (const auto& id : ids) {
    const auto open = storage->OpenMatchOf(*Server::ParseGuid(id));
    ASSERT_TRUE(open);
    EXPECT_TRUE(players[Server::GuidText(open->id)].contains(id));
  }
}

TEST_F(ClusterTest, ASearchGoesOnAcrossARestartOfRedisAndOneDuringItFailsClearly) {
  const auto east = Instance("east");
  const auto west = Instance("west");
  TestClient alice(east->Port());
  TestClient bob(west->Port());
  alice.Join(Name("al"));
  bob.Join(Name("bo"));
  ASSERT_EQ(alice.Request("Search", {{"BoardSize", 4}})["type"], "Searching");

  Control("TESSELLON_TEST_REDIS_CTL", "stop");  // the queue is lost with it
  const json refused = bob.Request("Search", {{"BoardSize", 4}});
  ASSERT_EQ(refused["type"], "Error") << refused;
  EXPECT_EQ(refused["body"]["Code"], "search_unavailable");
  EXPECT_FALSE(refused["body"]["Message"].get<std::string>().empty());
  EXPECT_EQ(HttpGet(west->Port(), "/health"),
            (std::pair<int, std::string>{503, R"({"status":"redis"})"}));

  Control("TESSELLON_TEST_REDIS_CTL", "start");
  WaitHealthy(*east);
  WaitHealthy(*west);
  // East queued alice again by itself; bob searches again and they meet.
  ASSERT_EQ(bob.Request("Search", {{"BoardSize", 4}})["type"], "Searching");
  const json one = alice.Next("MatchCreated")["body"];
  const json two = bob.Next("MatchCreated")["body"];
  EXPECT_EQ(one["MatchId"], two["MatchId"]);
  EXPECT_FALSE(alice.Sees("MatchCreated", 300ms)) << "paired once";
}

// A drain of the instance that runs the match (it gives the match up to the other one, which
// holds the other player) and of the one that does not (its player follows the match).
TEST_F(ClusterTest, AStoppedInstancesPlayerGetsTheMatchBackOnTheOtherWithEveryLine) {
  for (const bool stopOwner : {true, false}) {
    SCOPED_TRACE(stopOwner ? "the owner stops" : "the other instance stops");
    std::map<std::string, std::unique_ptr<ServerProcess>> instances;
    instances["east"] = Instance("east");
    instances["west"] = Instance("west");
    TestClient alice(instances["east"]->Port());
    TestClient bob(instances["west"]->Port());
    Pairing pairing = Pair(alice, Name("al"), bob, Name("bo"), 4);
    Draw(pairing, 0, 1);
    Draw(pairing, 1, 2);
    Draw(pairing, 4, 5);
    const auto match = *Server::ParseGuid(pairing.matchId);
    const std::string owner = Database()->Match(match)->owner;
    const bool eastOwns = owner.starts_with("east#");
    const std::string stopped = eastOwns == stopOwner ? "east" : "west";
    const std::string kept = stopped == "east" ? "west" : "east";
    TestClient& leaving = stopped == "east" ? alice : bob;
    TestClient& staying = stopped == "east" ? bob : alice;
    const std::size_t leavingIndex = pairing.clients[0] == &leaving ? 0 : 1;

    instances[stopped]->Stop();  // SIGTERM: drains
    EXPECT_EQ(leaving.Next("Reconnect")["body"]["Reason"], "draining");
    if (stopOwner) {
      // The match moved to the instance of the player who stayed: they are told its state.
      EXPECT_EQ(staying.Next("MatchResumed")["body"]["Lines"].size(), 3u);
    }
    TestClient again(instances[kept]->Port());
    again.Request("Hello", {{"Version", 1}, {"Client", "test"}});
    ASSERT_EQ(again.Request("LogInWithToken", {{"Token", pairing.tokens[leavingIndex]}})["type"],
              "LoggedIn");
    const json resumed = again.Next("MatchResumed")["body"];
    EXPECT_EQ(resumed["Match"]["MatchId"], pairing.matchId);
    EXPECT_EQ(resumed["Lines"].size(), 3u);
    EXPECT_EQ(resumed["MoveNumber"], 3);
    pairing.clients[leavingIndex] = &again;
    const PlayedGame game = PlayOut(pairing);
    EXPECT_EQ(game.over1, game.over2);
    EXPECT_EQ(Database()->Lines(match).size(), 24u);
    EXPECT_TRUE(Database()->Match(match)->owner.starts_with(kept + "#"));
  }
}

TEST_F(ClusterTest, AKilledOwnersMatchIsTakenOverAndALineSentAgainCountsOnce) {
  auto east = Instance("east");
  auto west = Instance("west");
  TestClient alice(east->Port());
  TestClient bob(west->Port());
  Pairing pairing = Pair(alice, Name("al"), bob, Name("bo"), 4);
  Draw(pairing, 0, 1);
  Draw(pairing, 4, 5);
  const auto storage = Database();
  const auto match = *Server::ParseGuid(pairing.matchId);
  const std::string owner = storage->Match(match)->owner;
  const bool eastOwns = owner.starts_with("east#");
  TestClient& lostClient = eastOwns ? alice : bob;
  TestClient& keptClient = eastOwns ? bob : alice;
  auto& survivor = eastOwns ? west : east;
  const int lostNumber = pairing.clients[0] == &lostClient ? 1 : 2;

  (eastOwns ? east : west)->Kill();
  // The survivor holds the other player: it takes the match over within seconds and says so.
  const json back = keptClient.Next("MatchResumed", 15s)["body"];
  EXPECT_EQ(back["Lines"].size(), 2u);
  EXPECT_NE(storage->Match(match)->owner, owner);
  // The lost instance's player logs in on the survivor and gets every line.
  TestClient again(survivor->Port());
  again.Request("Hello", {{"Version", 1}, {"Client", "test"}});
  ASSERT_EQ(
      again.Request("LogInWithToken",
                    {{"Token", pairing.tokens[static_cast<std::size_t>(lostNumber - 1)]}})["type"],
      "LoggedIn");
  const json resumed = again.Next("MatchResumed")["body"];
  EXPECT_EQ(resumed["Lines"].size(), 2u);
  pairing.clients[static_cast<std::size_t>(lostNumber - 1)] = &again;
  // The last line acknowledged, sent again: answered, not drawn twice.
  const json& last = resumed["Lines"][1];
  const int lastPlayer = last["Player"];
  const json repeated = pairing.clients[static_cast<std::size_t>(lastPlayer - 1)]->Request(
      "Move", {{"MatchId", pairing.matchId},
               {"MoveNumber", 1},
               {"StartPoint", last["StartPoint"]},
               {"EndPoint", last["EndPoint"]}});
  EXPECT_EQ(repeated["body"]["Repeated"], true) << repeated;
  const PlayedGame game = PlayOut(pairing);
  EXPECT_EQ(game.over1, game.over2);
  EXPECT_EQ(storage->Lines(match).size(), 24u);
}

TEST_F(ClusterTest, ARequestWhilePostgresIsDownFailsClearlyAndNoLineIsLostAfter) {
  if (Env("TESSELLON_TEST_POSTGRES_CTL").empty()) GTEST_SKIP() << "no control of PostgreSQL";
  const auto east = Instance("east");
  const auto west = Instance("west");
  TestClient alice(east->Port());
  TestClient bob(west->Port());
  Pairing pairing = Pair(alice, Name("al"), bob, Name("bo"), 4);
  Draw(pairing, 0, 1);

  Control("TESSELLON_TEST_POSTGRES_CTL", "stop");
  const auto mover = pairing.clients[static_cast<std::size_t>(pairing.next - 1)];
  const json refused = mover->Request(
      "Move",
      {{"MatchId", pairing.matchId}, {"MoveNumber", 1}, {"StartPoint", 4}, {"EndPoint", 5}});
  EXPECT_EQ(refused["body"]["Code"], "internal") << refused;
  EXPECT_EQ(HttpGet(east->Port(), "/health").first, 503);

  Control("TESSELLON_TEST_POSTGRES_CTL", "start");
  WaitHealthy(*east);
  WaitHealthy(*west);
  // The refused line was not drawn: sent again it is, once.
  Draw(pairing, 4, 5);
  const PlayedGame game = PlayOut(pairing);
  EXPECT_EQ(game.over1, game.over2);
  EXPECT_EQ(Database()->Lines(*Server::ParseGuid(pairing.matchId)).size(), 24u);
}

}  // namespace
}  // namespace Tessellon::ServerTesting
