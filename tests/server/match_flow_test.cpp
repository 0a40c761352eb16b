// Whole matches against a real server process: the end by score, resignation, disconnection
// past the grace, reconnection within it, the move clock; and the records both players see.
#include <gtest/gtest.h>
#include <sodium.h>

#include <set>

#include "match_helpers.h"
#include "storage.h"

namespace Tessellon::ServerTesting {
namespace {

// A board of 4 by 4 dots has 2 * 4 * 3 = 24 lines and 3 * 3 = 9 boxes, which gives the totals
// checked below. Both accounts are new, so they start at 1500 with no place in the ranking.
TEST(MatchFlowTest, AWholeGameEndsByScoreTheSameForBothWithRatingsStored) {
  ServerProcess server;
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
  EXPECT_EQ(pairing.created["BoardSize"], 4);
  EXPECT_EQ(pairing.created["PlayerOne"]["Rating"], 1500);
  EXPECT_TRUE(pairing.created["PlayerOne"]["Ranking"].is_null());

  const PlayedGame game = PlayOut(pairing);
  EXPECT_EQ(game.lines, 24);
  const json& over1 = game.over1;
  EXPECT_EQ(over1, game.over2) << "both players see the same end";
  const int score1 = over1["Player1Score"];
  const int score2 = over1["Player2Score"];
  EXPECT_EQ(score1 + score2, 9);
  EXPECT_EQ(over1["WinReason"], 1);
  // Nine boxes cannot be shared equally, so a draw is impossible here and two cases are enough. An
  // odd side such as 5 dots gives 16 boxes, and this line would then need a third case.
  EXPECT_EQ(over1["Winner"], score1 > score2 ? 1 : 2);
  EXPECT_EQ(over1["Player1RatingDelta"], -over1["Player2RatingDelta"].get<int>());
  EXPECT_EQ(over1["Player1Rating"], 1500 + over1["Player1RatingDelta"].get<int>());
  // With equal ratings before the match, the winner's change cannot be zero, so its sign alone
  // tells who won.
  EXPECT_EQ(over1["Player1RatingDelta"].get<int>() > 0, score1 > score2);

  // The match and every line are kept, with the ratings of the same transaction.
  server.Stop();
  // Stop ends the process but leaves its folder, which goes only when the ServerProcess is
  // destroyed, so the database can still be opened here.
  const auto storage = Server::OpenStorage(server.Database().string());
  const auto match = Server::ParseGuid(pairing.created["MatchId"].get<std::string>());
  ASSERT_TRUE(match);
  const auto stored = storage->Match(*match);
  ASSERT_TRUE(stored && stored->result);
  EXPECT_EQ(stored->result->score1, score1);
  EXPECT_EQ(stored->result->rating2, over1["Player2Rating"]);
  EXPECT_EQ(storage->Lines(*match).size(), 24u);
  const auto one = Server::ParseGuid(pairing.created["PlayerOne"]["UserId"].get<std::string>());
  EXPECT_EQ(storage->UserById(*one)->rating, over1["Player1Rating"]);
  // Only these two accounts have played, so the winner ranks first and the loser second.
  EXPECT_EQ(storage->Ranking(*one), score1 > score2 ? 1 : 2);
}

// The player who resigns gets GameOver as the reply to the request, the opponent gets it as a
// push, and the two bodies must be equal.
TEST(MatchFlowTest, AResignationEndsTheMatchForTheOpponent) {
  ServerProcess server;
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 5);
  Draw(pairing, 0, 1);
  const json reply = pairing.Two().Request("Resign", {{"MatchId", pairing.matchId}});
  ASSERT_EQ(reply["type"], "GameOver") << reply;
  EXPECT_EQ(reply["body"]["Winner"], 1);
  EXPECT_EQ(reply["body"]["WinReason"], 3);
  const json seen = pairing.One().Next("GameOver");
  EXPECT_EQ(seen["body"], reply["body"]);
  EXPECT_GT(seen["body"]["Player1RatingDelta"].get<int>(), 0);
  // Nothing more can be drawn.
  const json late = pairing.One().Request(
      "Move",
      {{"MatchId", pairing.matchId}, {"MoveNumber", 1}, {"StartPoint", 1}, {"EndPoint", 2}});
  // Number 1 is the next move and 1-2 is a free line, but it would be player 2's turn. The end of
  // the match is what gets reported, ahead of the turn.
  EXPECT_EQ(late["body"]["Code"], "match_over");
}

TEST(MatchFlowTest, APlayerAwayPastTheGraceLosesByDisconnection) {
  // This follows the 20 s grace that ServerProcess passes by default and replaces it. The move
  // clock stays at 20 s, so it cannot end the match before the grace does.
  ServerProcess server({"--grace", "0.3"});
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
  pairing.One().Drop();
  const json away = pairing.Two().Next("OpponentAway");
  EXPECT_EQ(away["body"]["MatchId"], pairing.matchId);
  const json over = pairing.Two().Next("GameOver");
  EXPECT_EQ(over["body"]["Winner"], 2);
  // WinReason tells the ends apart: 1 by score, 2 by disconnection, 3 by resignation and 4 by the
  // move clock, as the tests here check one by one.
  EXPECT_EQ(over["body"]["WinReason"], 2);
}

TEST(MatchFlowTest, APlayerBackWithinTheGraceGetsTheMatchWithEveryLineAndAResentLineCountsOnce) {
  ServerProcess server;
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
  Draw(pairing, 0, 1);  // player 1
  Draw(pairing, 4, 5);  // player 2
  // The token of player 1's first log-in is all the new connection needs to take the seat back. No
  // password is sent again.
  const std::string token = pairing.tokens[0];
  pairing.One().Drop();
  pairing.Two().Next("OpponentAway");

  TestClient again(server.Port());
  again.Request("Hello", {{"Version", 1}});
  const json loggedIn = again.Request("LogInWithToken", {{"Token", token}});
  ASSERT_EQ(loggedIn["type"], "LoggedIn") << loggedIn;
  EXPECT_EQ(loggedIn["body"]["Token"], token);
  const json resumed = again.Next("MatchResumed");
  EXPECT_EQ(resumed["body"]["Match"]["MatchId"], pairing.matchId);
  EXPECT_EQ(resumed["body"]["Match"]["You"], 1);
  // MoveNumber is the number the next line must carry: moves 0 and 1 are drawn, so it is 2.
  // Neither closed a box, so the turn is back with player 1.
  EXPECT_EQ(resumed["body"]["MoveNumber"], 2);
  EXPECT_EQ(resumed["body"]["NextMovementPlayer"], 1);
  ASSERT_EQ(resumed["body"]["Lines"].size(), 2u);
  EXPECT_EQ(resumed["body"]["Lines"][1]["StartPoint"], 4);
  EXPECT_EQ(resumed["body"]["Lines"][1]["Player"], 2);
  pairing.Two().Next("OpponentBack");
  // Draw and PlayOut send through these pointers. Without this, player 1's next move would go out
  // on the dropped connection.
  pairing.clients[0] = &again;

  // The line of move 0 sent again (its answer was lost): answered, not drawn again.
  const json repeated = again.Request(
      "Move",
      {{"MatchId", pairing.matchId}, {"MoveNumber", 0}, {"StartPoint", 1}, {"EndPoint", 0}});
  // The line was drawn as 0-1 and is sent again as 1-0: the order of its ends does not make it
  // another line.
  EXPECT_EQ(repeated["type"], "MatchUpdated") << repeated;
  EXPECT_EQ(repeated["body"]["Repeated"], true);
  EXPECT_EQ(repeated["body"]["MoveNumber"], 0);
  // The same number with another line is refused.
  const json other = again.Request(
      "Move",
      {{"MatchId", pairing.matchId}, {"MoveNumber", 0}, {"StartPoint", 1}, {"EndPoint", 2}});
  EXPECT_EQ(other["body"]["Code"], "bad_move_number");

  // Draw checks that the opponent's next update is this line's: no repeated line reached them.
  EXPECT_EQ(Draw(pairing, 1, 2)["MoveNumber"], 2);
  // PlayOut goes on from the three lines already in the pairing and draws the other 21.
  const PlayedGame game = PlayOut(pairing);
  EXPECT_EQ(game.lines, 24);
}

TEST(MatchFlowTest, AMatchThatEndedWhileAPlayerWasAwayComesBackWithItsResultAtTheirLogIn) {
  ServerProcess server;
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
  Draw(pairing, 0, 1);
  pairing.One().Drop();
  pairing.Two().Next("OpponentAway");
  // The resignation comes from the player who is still connected, so the one who is away wins.
  const json over = pairing.Two().Request("Resign", {{"MatchId", pairing.matchId}});
  ASSERT_EQ(over["type"], "GameOver") << over;

  // Player 1 saw neither: the log-in brings the match with every line, then its end.
  TestClient again(server.Port());
  again.Request("Hello", {{"Version", 1}});
  ASSERT_EQ(again.Request("LogInWithToken", {{"Token", pairing.tokens[0]}})["type"], "LoggedIn");
  // NextAny takes whatever message comes next, so these two reads also fix the order: first the
  // match, then its end.
  const json resumed = again.NextAny();
  ASSERT_EQ(resumed["type"], "MatchResumed") << resumed;
  EXPECT_EQ(resumed["body"]["Match"]["MatchId"], pairing.matchId);
  EXPECT_EQ(resumed["body"]["Match"]["You"], 1);
  ASSERT_EQ(resumed["body"]["Lines"].size(), 1u);
  EXPECT_EQ(resumed["body"]["MoveNumber"], 1);
  const json end = again.NextAny();
  ASSERT_EQ(end["type"], "GameOver") << end;
  EXPECT_EQ(end["body"], over["body"]);
  EXPECT_EQ(end["body"]["Winner"], 1);
  // The match is over for the server too: nothing more is drawn, no match to search from.
  EXPECT_EQ(again.Request("Move", {{"MatchId", pairing.matchId},
                                   {"MoveNumber", 1},
                                   {"StartPoint", 4},
                                   {"EndPoint", 5}})["body"]["Code"],
            "match_over");
  // A search is accepted only if the finished match no longer holds the player.
  EXPECT_EQ(again.Request("Search", {{"BoardSize", 4}})["type"], "Searching");
}

// Nobody draws a line. Player 1 has the first move, so it is their clock that runs out, while both
// stay connected.
TEST(MatchFlowTest, TheMoveClockRunningOutLosesTheMatch) {
  ServerProcess server({"--move-clock", "0.3"});
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 6);
  const json over = pairing.Two().Next("GameOver");
  EXPECT_EQ(over["body"]["WinReason"], 4);
  EXPECT_EQ(over["body"]["Winner"], 2) << "player 1 did not move";
  EXPECT_EQ(pairing.One().Next("GameOver")["body"], over["body"]);
}

TEST(MatchFlowTest, AMatchInPlayComesBackAfterTheServerRestarts) {
  // The object stays alive to the end of the test because its destructor deletes the folder that
  // holds the database the second process opens.
  auto server = std::make_unique<ServerProcess>();
  const auto folder = server->Folder();
  std::string matchId;
  std::array<std::string, 2> tokens;
  {
    TestClient alice(server->Port());
    TestClient bob(server->Port());
    Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
    Draw(pairing, 0, 1);
    matchId = pairing.matchId;
    tokens = pairing.tokens;
    // Zero means the server ended by itself on SIGTERM. Stop returns -9 when it has to kill it.
    const int status = server->Stop();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(alice.Sees("Reconnect", 5s));
  }
  // The same data folder, a new process.
  ServerProcess restarted({"--db", (folder / "tessellon.sqlite").string()});
  TestClient first(restarted.Port());
  first.Request("Hello", {{"Version", 1}});
  ASSERT_EQ(first.Request("LogInWithToken", {{"Token", tokens[0]}})["type"], "LoggedIn");
  const json resumed = first.Next("MatchResumed");
  EXPECT_EQ(resumed["body"]["Match"]["MatchId"], matchId);
  EXPECT_EQ(resumed["body"]["Lines"].size(), 1u);
  // Player 1 logs in first, so player 2 counts as away until the second log-in, which then brings
  // player 1 the OpponentBack read at the end.
  EXPECT_EQ(resumed["body"]["OpponentAway"], true);
  TestClient second(restarted.Port());
  second.Request("Hello", {{"Version", 1}});
  ASSERT_EQ(second.Request("LogInWithToken", {{"Token", tokens[1]}})["type"], "LoggedIn");
  EXPECT_EQ(second.Next("MatchResumed")["body"]["MoveNumber"], 1);
  first.Next("OpponentBack");
}

}  // namespace
}  // namespace Tessellon::ServerTesting
