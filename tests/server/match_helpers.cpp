/*
 * Brings two test clients into one match and draws lines in it through their connections. Pair
 * must run first: it fills a Pairing with the clients and tokens in the order of player numbers,
 * whichever client became player 1. Draw then keeps the Pairing's turn, move number and drawn
 * lines in step with the server's replies, and PlayOut repeats Draw until the board is full. A
 * failed check throws std::runtime_error, so a test does not go on with a broken match.
 */
#include "match_helpers.h"

#include <stdexcept>

namespace Tessellon::ServerTesting {
namespace {
void Expect(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error(what);
}
}  // namespace

Pairing Pair(TestClient& a, const std::string& nameA, TestClient& b, const std::string& nameB,
             int boardSize) {
  const json loggedA = a.Join(nameA);
  const json loggedB = b.Join(nameB);
  Expect(a.Request("Search", {{"BoardSize", boardSize}})["type"] == "Searching", "a searches");
  Expect(b.Request("Search", {{"BoardSize", boardSize}})["type"] == "Searching", "b searches");
  const json createdA = a.Next("MatchCreated")["body"];
  const json createdB = b.Next("MatchCreated")["body"];
  Expect(createdA["MatchId"] == createdB["MatchId"], "one match for both");
  Pairing pairing;
  const bool aFirst = createdA["You"] == 1;
  Expect(createdB["You"] == (aFirst ? 2 : 1), "one player of each number");
  pairing.clients = aFirst ? std::array{&a, &b} : std::array{&b, &a};
  pairing.tokens =
      aFirst ? std::array{loggedA["Token"].get<std::string>(), loggedB["Token"].get<std::string>()}
             : std::array{loggedB["Token"].get<std::string>(), loggedA["Token"].get<std::string>()};
  pairing.created = aFirst ? createdA : createdB;
  pairing.matchId = createdA["MatchId"];
  pairing.boardSize = boardSize;
  return pairing;
}

json Draw(Pairing& pairing, int from, int to, bool opponentSees) {
  const int mover = pairing.next;
  const json reply = pairing.clients[static_cast<std::size_t>(mover - 1)]->Request(
      "Move", {{"MatchId", pairing.matchId},
               {"MoveNumber", pairing.moves},
               {"StartPoint", from},
               {"EndPoint", to}});
  Expect(reply["type"] == "MatchUpdated", "the move was refused: " + reply.dump());
  const json& body = reply["body"];
  Expect(body["MoveNumber"] == pairing.moves, "the move's number");
  Expect(body["LastMovementPlayer"] == mover && body["LastMovement"]["Player"] == mover,
         "the mover");
  if (opponentSees) {
    // The opponent's index is 2 - mover: 1 for player 1 and 0 for player 2.
    const json seen = pairing.clients[static_cast<std::size_t>(2 - mover)]->Next("MatchUpdated");
    Expect(seen["body"] == body, "the opponent sees the same update: " + seen.dump());
    Expect(!seen.contains("id"), "a push carries no id");
  }
  // The turn comes from the reply, since a player who closes a box moves again.
  pairing.next = body["NextMovementPlayer"];
  ++pairing.moves;
  // The smaller dot goes first, the form in which PlayOut looks lines up.
  pairing.drawn.insert({std::min(from, to), std::max(from, to)});
  return body;
}

PlayedGame PlayOut(Pairing& pairing) {
  const int n = pairing.boardSize;
  const int total = 2 * n * (n - 1);
  while (pairing.moves < total) {
    bool drew = false;
    for (int dot = 0; dot < n * n && !drew; ++dot) {
      for (const int other : {dot + 1, dot + n}) {
        // On 4 by 4 dots, 3 and 4 are consecutive but lie in different rows, so 3 has no line to
        // the right. Dot 12 has none downwards, since 16 is off the board.
        const bool adjacent = other == dot + n ? other < n * n : dot % n != n - 1;
        if (!adjacent || pairing.drawn.contains({dot, other})) continue;
        Draw(pairing, dot, other);
        drew = true;
        break;
      }
    }
    Expect(drew, "a free line was left");
  }
  PlayedGame game;
  game.lines = pairing.moves;
  game.over1 = pairing.One().Next("GameOver")["body"];
  game.over2 = pairing.Two().Next("GameOver")["body"];
  return game;
}

}  // namespace Tessellon::ServerTesting
