#pragma once
// Two test clients brought into one match, and lines drawn in it, each checked as both players
// see it.
#include <array>
#include <set>
#include <string>
#include <utility>

#include "server_process.h"
#include "test_client.h"

namespace Tessellon::ServerTesting {

struct Pairing {
  std::array<TestClient*, 2> clients{};  // by player number - 1
  std::array<std::string, 2> tokens;
  json created;  // player 1's MatchCreated body
  std::string matchId;
  int boardSize = 0;
  int next = 1;
  int moves = 0;
  std::set<std::pair<int, int>> drawn;

  TestClient& One() { return *clients[0]; }
  TestClient& Two() { return *clients[1]; }
};

// Both join (register), search on the same board size and are paired.
Pairing Pair(TestClient& a, const std::string& nameA, TestClient& b, const std::string& nameB,
             int boardSize);
// The player to move draws the line; checks the reply and the opponent's copy (unless the
// opponent is away) and returns the reply's body.
json Draw(Pairing& pairing, int from, int to, bool opponentSees = true);

struct PlayedGame {
  int lines = 0;  // drawn in the match by the end
  json over1;     // the GameOver bodies each player got
  json over2;
};
// Plays the match to its end, each player drawing the first free line.
PlayedGame PlayOut(Pairing& pairing);

}  // namespace Tessellon::ServerTesting
