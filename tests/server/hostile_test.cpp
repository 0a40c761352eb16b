// Hostile and broken clients against a real server process: each is refused, the server stays
// up, and the honest match beside them goes on.
#include <gtest/gtest.h>

#include "match_helpers.h"

namespace Tessellon::ServerTesting {
namespace {

// A move sent by a player of a match in play (player 1 to move, line 0-1 drawn by player 2's
// earlier... see the fixture) and the error it must get.
struct BadMove {
  // Becomes the last part of the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P,
  // so it must be unique and without spaces.
  const char* name;
  int player;  // who sends it
  int moveNumber;
  int from;
  int to;
  const char* code;
};

class BadMoveTest : public testing::TestWithParam<BadMove> {};

// Player 1 has drawn 0-1; player 2 is to move, move number 1.
TEST_P(BadMoveTest, IsRefusedAndTheMatchGoesOn) {
  ServerProcess server;
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
  Draw(pairing, 0, 1);
  const BadMove& bad = GetParam();
  // Sent as a plain request from the chosen player, not through Draw, so that the sender and the
  // number can be wrong. Players count from 1, clients from 0.
  const json reply = pairing.clients[static_cast<std::size_t>(bad.player - 1)]->Request(
      "Move", {{"MatchId", pairing.matchId},
               {"MoveNumber", bad.moveNumber},
               {"StartPoint", bad.from},
               {"EndPoint", bad.to}});
  EXPECT_EQ(reply["type"], "Error") << reply;
  EXPECT_EQ(reply["body"]["Code"], bad.code);
  // Nothing was drawn: the honest move of number 1 is taken, and the game ends normally.
  EXPECT_EQ(Draw(pairing, 4, 5)["MoveNumber"], 1);
  // A board of 4 by 4 dots has 4 rows of 3 lines and 4 columns of 3, 24 in all; the two lines
  // drawn above are among them.
  EXPECT_EQ(PlayOut(pairing).lines, 24);
}

// The dots are numbered 0 to 15, four to a row. 15 to 16 and -4 to 0 are as far apart as
// neighbours are (1 and 4), so the range must be checked as well as the distance. LineTwice gives
// 0-1 backwards, as a line is the same in both directions. AnotherPlayersLineResent repeats player
// 1's move 0 from player 2: the number decides the code, although the line is taken too.
INSTANTIATE_TEST_SUITE_P(
    Moves, BadMoveTest,
    testing::Values(BadMove{"OutOfTurn", 1, 1, 4, 5, "not_your_turn"},
                    BadMove{"LineTwice", 2, 1, 1, 0, "line_taken"},
                    BadMove{"OffTheBoard", 2, 1, 15, 16, "bad_line"},
                    BadMove{"NotAdjacent", 2, 1, 0, 5, "bad_line"},
                    BadMove{"NegativeDot", 2, 1, -4, 0, "bad_line"},
                    BadMove{"MoveNumberAhead", 2, 2, 4, 5, "bad_move_number"},
                    BadMove{"MoveNumberNegative", 2, -1, 4, 5, "bad_move_number"},
                    BadMove{"AnotherPlayersLineResent", 2, 0, 0, 1, "bad_move_number"}),
    [](const auto& tested) { return tested.param.name; });

TEST(HostileTest, AThirdPlayerCannotTouchAnotherMatch) {
  ServerProcess server;
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  TestClient mallory(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
  // Logged in, so that the refusals below come from not being in the match and not from a missing
  // log-in.
  mallory.Join("mallory");
  // The move would be a legal opening (number 0 on a free line), so the sender alone is at fault.
  for (const auto& [type, body] : {std::pair{"Move", json{{"MatchId", pairing.matchId},
                                                          {"MoveNumber", 0},
                                                          {"StartPoint", 0},
                                                          {"EndPoint", 1}}},
                                   {"Resign", json{{"MatchId", pairing.matchId}}}}) {
    const json reply = mallory.Request(type, body);
    EXPECT_EQ(reply["body"]["Code"], "no_match") << type;
  }
  // A Resign that got through would end the match, so GameOver is watched for during 200 ms and
  // must not come.
  EXPECT_FALSE(pairing.One().Sees("GameOver", 200ms));
  EXPECT_EQ(PlayOut(pairing).lines, 24);
}

TEST(HostileTest, AForgedTokenAndRequestsBeforeHelloOrLogInAreRefused) {
  ServerProcess server;
  TestClient client(server.Port());
  // Hello is asked for first, then the log-in: the same Search gets hello_required before the
  // Hello and not_logged_in after it.
  EXPECT_EQ(client.Request("Search", {{"BoardSize", 4}})["body"]["Code"], "hello_required");
  client.Request("Hello", {{"Version", 1}});
  EXPECT_EQ(client.Request("Search", {{"BoardSize", 4}})["body"]["Code"], "not_logged_in");
  for (const std::string& token :
       {std::string(), std::string("forged"), std::string(43, 'A'), std::string(2500, 'x')}) {
    EXPECT_EQ(client.Request("LogInWithToken", {{"Token", token}})["body"]["Code"], "bad_token");
  }
  // The version is judged again on a connection that has already said Hello, and the error arrives
  // before the server closes.
  const json other = client.Request("Hello", {{"Version", 99}});
  EXPECT_EQ(other["body"]["Code"], "unsupported_version");
  EXPECT_TRUE(client.ClosedByServer());
}

TEST(HostileTest, MalformedMessagesGetErrorsAndTheConnectionStaysUsable) {
  ServerProcess server;
  TestClient client(server.Port());
  client.Request("Hello", {{"Version", 1}});
  // In turn: no JSON, JSON that is no object, a body that is no object, no type, an unknown type,
  // and a string with half of a surrogate pair. Either code passes, but each text must get one.
  for (const char* text : {"not json", "[]", "{\"type\":\"Search\",\"body\":[]}", "{}",
                           "{\"type\":\"Drop tables\"}", "\"\\ud800\""}) {
    client.SendText(text);
    const json error = client.Next("Error");
    EXPECT_TRUE(error["body"]["Code"] == "bad_message" || error["body"]["Code"] == "unknown_type")
        << text << " " << error;
  }
  EXPECT_EQ(client.Request("OnlineUsers")["type"], "OnlineUsers");
}

TEST(HostileTest, AnOversizedMessageClosesOnlyItsConnection) {
  ServerProcess server;
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
  TestClient big(server.Port());
  big.Request("Hello", {{"Version", 1}});
  // The size is judged before the form's limits: a name of 5000 characters closes the connection,
  // where one of 17 gets invalid_user_name.
  big.SendText(json{{"type", "Register"},
                    {"body", {{"UserName", std::string(5000, 'a')}, {"Password", "x"}}}}
                   .dump());
  EXPECT_TRUE(big.ClosedByServer());
  EXPECT_TRUE(server.Running());
  EXPECT_EQ(PlayOut(pairing).lines, 24);
}

TEST(HostileTest, AFloodIsRefusedThenClosedAndTheHonestMatchGoesOn) {
  ServerProcess server;
  TestClient alice(server.Port());
  TestClient bob(server.Port());
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
  TestClient flood(server.Port());
  flood.Request("Hello", {{"Version", 1}});
  const std::string message = json{{"type", "OnlineUsers"}}.dump();
  // Past the burst the messages are refused, and the connection stays open.
  for (int k = 0; k < 60; ++k) flood.SendText(message);
  int answered = 0;
  int refused = 0;
  // Each message gets one reply, either its answer or rate_limited, so the loop ends after 60
  // replies.
  while (answered + refused < 60) {
    const json reply = flood.NextAny(5s);
    (reply["type"] == "Error" && reply["body"]["Code"] == "rate_limited" ? refused : answered)++;
  }
  EXPECT_GT(refused, 0);
  // With the check above, 30 to 59 answers pass; 60 would mean that nothing was refused.
  EXPECT_GE(answered, 30) << "the burst is let through";
  // A client that keeps flooding is closed (the sends may fail once it is).
  try {
    for (int k = 0; k < 400; ++k) flood.SendText(message);
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(flood.ClosedByServer());
  EXPECT_TRUE(server.Running());
  EXPECT_EQ(PlayOut(pairing).lines, 24);
}

TEST(HostileTest, LogInsArePacedPerNameEvenWithTheRightPassword) {
  ServerProcess server({"--login-name-failures", "3"});
  {
    TestClient owner(server.Port());
    owner.Join("victim", "right-password");
  }
  TestClient attacker(server.Port());
  attacker.Request("Hello", {{"Version", 1}});
  // The third failure still gets bad_credentials; the fourth attempt is the first to be held up.
  // The failures are on VICTIM and the last try is on victim, so the count ignores case.
  for (int k = 0; k < 3; ++k) {
    const json reply = attacker.Request(
        "LogIn", {{"UserName", "VICTIM"}, {"Password", "guess" + std::to_string(k)}});
    EXPECT_EQ(reply["body"]["Code"], "bad_credentials");
  }
  // The right password gets the refusal too, so the reply does not tell a guesser that the
  // password was found.
  const json paced =
      attacker.Request("LogIn", {{"UserName", "victim"}, {"Password", "right-password"}});
  EXPECT_EQ(paced["body"]["Code"], "too_many_attempts");
  // Another name from the same address is not held up.
  EXPECT_EQ(attacker.Request("LogIn", {{"UserName", "nobody"}, {"Password", "x"}})["body"]["Code"],
            "bad_credentials");
}

TEST(HostileTest, LogInsArePacedPerAddress) {
  ServerProcess server({"--login-address-limit", "4"});
  TestClient client(server.Port());
  client.Request("Hello", {{"Version", 1}});
  // Each name fails once, so no single name builds up a count, while the four attempts together
  // fill the address's limit.
  for (int k = 0; k < 4; ++k) {
    const json reply = client.Request(
        "LogIn", {{"UserName", "name" + std::to_string(k)}, {"Password", "password"}});
    EXPECT_EQ(reply["body"]["Code"], "bad_credentials");
  }
  // Register shares the count with LogIn: as the fifth attempt from this address it is refused,
  // though its name and password fit the form.
  EXPECT_EQ(client.Request("Register",
                           {{"UserName", "newcomer"}, {"Password", "password"}})["body"]["Code"],
            "too_many_attempts");
}

TEST(HostileTest, ASecondLogInTakesTheAccountAndClosesTheFirst) {
  ServerProcess server;
  TestClient first(server.Port());
  first.Join("alice", "password1");
  TestClient second(server.Port());
  second.Request("Hello", {{"Version", 1}});
  EXPECT_EQ(second.Request("LogIn", {{"UserName", "Alice"}, {"Password", "password1"}})["type"],
            "LoggedIn");
  // Comes unasked, hence Next and not Request: the first client is told why before its connection
  // closes.
  EXPECT_EQ(first.Next("Error")["body"]["Code"], "logged_in_elsewhere");
  EXPECT_TRUE(first.ClosedByServer());
  EXPECT_EQ(second.Request("OnlineUsers")["body"]["Count"], 1);
}

struct Registration {
  const char* name;
  const char* userName;
  const char* password;
  const char* code;
  const char* message;
};
class RegistrationTest : public testing::TestWithParam<Registration> {};

TEST_P(RegistrationTest, TheFormsLimitsAreCheckedAgain) {
  ServerProcess server;
  {
    // The account outlives the connection that made it: this client is gone at the end of the
    // block, and the name is still taken for the next.
    TestClient taken(server.Port());
    taken.Join("Alice");
  }
  TestClient client(server.Port());
  client.Request("Hello", {{"Version", 1}});
  const json reply = client.Request(
      "Register", {{"UserName", GetParam().userName}, {"Password", GetParam().password}});
  EXPECT_EQ(reply["body"]["Code"], GetParam().code) << reply;
  EXPECT_EQ(reply["body"]["Message"], GetParam().message);
}

// The lengths sit one past each limit: 3 characters against 4, 17 against 16, 33 against 32. The
// user name is trimmed before it is measured, so abc with its four spaces counts as 3 and not 7,
// and a password of spaces counts as empty. The name with a line break has a fitting length, so
// that character alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, RegistrationTest,
    testing::Values(Registration{"Short", "abc", "password", "invalid_user_name",
                                 "Username must have minimum 4 characters."},
                    Registration{"ShortOnceTrimmed", "  abc  ", "password", "invalid_user_name",
                                 "Username must have minimum 4 characters."},
                    Registration{"Long", "abcdefghijklmnopq", "password", "invalid_user_name",
                                 "Username must have maximum 16 characters."},
                    Registration{"EmptyPassword", "abcd", "   ", "invalid_password",
                                 "Password cannot be empty."},
                    Registration{"LongPassword", "abcd", "123456789012345678901234567890123",
                                 "invalid_password", "Password must have maximum 32 characters."},
                    Registration{"ControlCharacter", "ab\ncd", "password", "invalid_user_name",
                                 "Username must not hold control characters."},
                    Registration{"TakenIgnoringCase", "aLICE", "password", "name_taken",
                                 "This user name is already taken."}),
    [](const auto& tested) { return tested.param.name; });

TEST(HealthTest, AnswersOverPlainHttp) {
  ServerProcess server;
  // Plain HTTP is answered on the port that the game's clients use. The body is compared character
  // for character, so an added field or space fails here.
  EXPECT_EQ(HttpGet(server.Port(), "/health"),
            (std::pair<int, std::string>{200, R"({"status":"ok"})"}));
  EXPECT_EQ(HttpGet(server.Port(), "/other").first, 404);
}

}  // namespace
}  // namespace Tessellon::ServerTesting
