// The rules the server enforces on every line, its message parser, its secrets and its limits.
#include <gtest/gtest.h>
#include <sodium.h>

#include <set>

#include "game.h"
#include "guid_text.h"
#include "options.h"
#include "protocol.h"
#include "rate_limit.h"
#include "rating.h"
#include "secrets.h"

namespace Tessellon::Server {
namespace {

using namespace std::chrono_literals;

// ---- the match rules ----

struct LineCase {
  // Also used as the name of the test instance, so it must be unique in the list and made of
  // letters, digits or underscores, as GoogleTest asks.
  const char* name;
  int32_t a;
  int32_t b;
  MoveRefusal expected;
};

class GameLineTest : public testing::TestWithParam<LineCase> {};

// Dots are numbered row by row from 0, so a board of 4 has dots 0 to 15. The line drawn first
// gives the Drawn case its taken line and makes it player 2's turn, so that no case is refused for
// the turn.
TEST_P(GameLineTest, RefusesWhatIsNoLineOfTheBoard) {
  Game game(4);
  game.Draw(0, 1);  // player 1 draws 0-1; player 2 moves
  EXPECT_EQ(game.Check(2, GetParam().a, GetParam().b), GetParam().expected);
}

// A line joins neighbours in a row (1 apart) or in a column (4 apart here). Dots 3 and 4 differ by
// 1, but 3 ends the first row and 4 starts the second. Dot 15 is the last, so 16 does not exist.
// The Huge case uses the largest int32_t.
INSTANTIATE_TEST_SUITE_P(Lines, GameLineTest,
                         testing::Values(LineCase{"Horizontal", 1, 2, MoveRefusal::None},
                                         LineCase{"VerticalReversed", 4, 0, MoveRefusal::None},
                                         LineCase{"Drawn", 1, 0, MoveRefusal::LineTaken},
                                         LineCase{"SameDot", 5, 5, MoveRefusal::BadLine},
                                         LineCase{"Diagonal", 0, 5, MoveRefusal::BadLine},
                                         LineCase{"AcrossTheRowEnd", 3, 4, MoveRefusal::BadLine},
                                         LineCase{"TwoApart", 0, 2, MoveRefusal::BadLine},
                                         LineCase{"OffTheBoard", 15, 16, MoveRefusal::BadLine},
                                         LineCase{"Negative", -1, 0, MoveRefusal::BadLine},
                                         LineCase{"Huge", 0, 2147483647, MoveRefusal::BadLine}),
                         [](const auto& tested) { return tested.param.name; });

TEST(GameTest, TheTurnPassesOnlyWhenNoBoxIsCompleted) {
  Game game(4);
  // Check only answers and leaves the game as it was, so player 1 can still draw this same line
  // next.
  EXPECT_EQ(game.Check(2, 0, 1), MoveRefusal::NotYourTurn);
  EXPECT_TRUE(game.Draw(0, 1).empty());
  EXPECT_EQ(game.NextPlayer(), 2);
  EXPECT_EQ(game.Check(1, 4, 5), MoveRefusal::NotYourTurn);
  game.Draw(4, 5);  // 2
  game.Draw(0, 4);  // 1
  // Boxes are numbered from 1. Box 1 lies between dots 0, 1, 4 and 5; its top, bottom and left are
  // drawn, and 1-5 is its right side. The box goes to player 2, who drew the last side, though
  // player 1 drew two of the others.
  EXPECT_EQ(game.Draw(1, 5), std::vector<int32_t>{1}) << "player 2 closes box 1";
  EXPECT_EQ(game.NextPlayer(), 2) << "and moves again";
  EXPECT_EQ(game.Score2(), 1);
  EXPECT_EQ(game.Score1(), 0);
  ASSERT_EQ(game.LinesDrawn(), 4);
  EXPECT_EQ(game.Lines()[3].player, 2);
}

TEST(GameTest, ALineClosingTwoBoxesScoresTwoAndTheLastLineEndsTheGame) {
  Game game(3);  // 4 boxes, 12 lines
  // The outer ring and the middle row close nothing.
  for (auto [a, b] :
       {std::pair{0, 1}, {1, 2}, {6, 7}, {7, 8}, {0, 3}, {3, 6}, {2, 5}, {5, 8}, {3, 4}, {4, 5}}) {
    // Checking with NextPlayer follows the turn, so the loop also proves that each of these lines
    // is legal when its turn comes.
    ASSERT_EQ(game.Check(game.NextPlayer(), a, b), MoveRefusal::None) << a << "-" << b;
    ASSERT_TRUE(game.Draw(a, b).empty()) << a << "-" << b;
  }
  // Ten passes are an even number, which brings the turn back to player 1.
  EXPECT_EQ(game.NextPlayer(), 1) << "ten lines, the turn passed ten times";
  EXPECT_EQ(game.Draw(4, 7), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(game.Score1(), 2);
  // Eleven of the twelve lines are drawn, so the game is still open.
  EXPECT_FALSE(game.Over());
  EXPECT_EQ(game.Check(1, 1, 4), MoveRefusal::None) << "the scorer moves again";
  EXPECT_EQ(game.Draw(1, 4), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(game.Score1(), 4);
  EXPECT_EQ(game.Score2(), 0);
  EXPECT_TRUE(game.Over());
  EXPECT_EQ(game.Check(1, 0, 1), MoveRefusal::Over);
}

// ---- the message parser ----

struct ParseCase {
  const char* name;
  const char* text;
  bool accepted;
  // Compared only when the message is refused; accepted cases leave it at {}.
  ErrorCode error;
};

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsOrRefuses) {
  const auto parsed = ParseRequest(GetParam().text);
  EXPECT_EQ(parsed.request.has_value(), GetParam().accepted);
  if (!GetParam().accepted) {
    EXPECT_EQ(parsed.error, GetParam().error);
  }
}

// The id of 3 and the body are those of a complete, valid move. The parser cases and the field
// checks further down share this text.
constexpr const char* kMove =
    R"({"type":"Move","id":3,"body":{"MatchId":"0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70","MoveNumber":2,"StartPoint":1,"EndPoint":2}})";

// The refused cases each break one thing. 18446744073709551615 is 2^64 - 1, which fits an unsigned
// 64-bit integer but not a signed one. BadGuid is one digit short. GuidWithoutDashes has zeros in
// place of the dashes and so keeps the right length of 36, which a check of the length alone would
// let through. InvalidUtf8 is an ordinary literal because a raw one would not turn \xff into a
// byte.
INSTANTIATE_TEST_SUITE_P(
    Messages, ParseTest,
    testing::Values(
        ParseCase{"Hello", R"({"type":"Hello","body":{"Version":1}})", true, {}},
        ParseCase{"Move", kMove, true, {}},
        ParseCase{"CancelWithoutBody", R"({"type":"Cancel"})", true, {}},
        ParseCase{"NotJson", "{\"type\":", false, ErrorCode::BadMessage},
        ParseCase{"NotAnObject", "[1,2]", false, ErrorCode::BadMessage},
        ParseCase{"UnknownType", R"({"type":"Teleport"})", false, ErrorCode::UnknownType},
        ParseCase{"TypeOfWrongKind", R"({"type":7})", false, ErrorCode::BadMessage},
        ParseCase{"BodyNotAnObject", R"({"type":"Search","body":5})", false, ErrorCode::BadMessage},
        ParseCase{"FieldMissing", R"({"type":"Search","body":{}})", false, ErrorCode::BadMessage},
        ParseCase{"TextForANumber", R"({"type":"Search","body":{"BoardSize":"5"}})", false,
                  ErrorCode::BadMessage},
        ParseCase{"Fraction", R"({"type":"Search","body":{"BoardSize":5.5}})", false,
                  ErrorCode::BadMessage},
        ParseCase{"BeyondInt64", R"({"type":"Search","body":{"BoardSize":18446744073709551615}})",
                  false, ErrorCode::BadMessage},
        ParseCase{"NegativeId", R"({"type":"Cancel","id":-1})", false, ErrorCode::BadMessage},
        ParseCase{"BadGuid",
                  R"({"type":"Resign","body":{"MatchId":"0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f7"}})",
                  false, ErrorCode::BadMessage},
        ParseCase{"GuidWithoutDashes",
                  R"({"type":"Resign","body":{"MatchId":"0f8e2c1a05b7d04e3f09a1002b3c4d5e6f70"}})",
                  false, ErrorCode::BadMessage},
        ParseCase{"InvalidUtf8",
                  "{\"type\":\"LogIn\",\"body\":{\"UserName\":\"\xff\",\"Password\":\"x\"}}", false,
                  ErrorCode::BadMessage}),
    [](const auto& tested) { return tested.param.name; });

TEST(ParseTest, KeepsTheIdOfARefusedRequestForItsError) {
  const auto parsed = ParseRequest(R"({"type":"Search","id":41,"body":{}})");
  EXPECT_FALSE(parsed.request);
  // The body lacks BoardSize, so there is no request, yet the id is still returned so that the
  // error can be matched to what the client sent.
  EXPECT_EQ(parsed.id, 41);
  const auto move = ParseRequest(kMove);
  ASSERT_TRUE(move.request);
  EXPECT_EQ(move.request->moveNumber, 2);
  EXPECT_EQ(GuidText(move.request->matchId), "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70");
}

TEST(ProtocolTest, EveryErrorHasADistinctCodeAndAText) {
  std::set<std::string_view> codes;
  // The loop relies on the codes running from 0 without gaps and on Internal being the last. A
  // code added after Internal would not be tested.
  for (int code = 0; code <= static_cast<int>(ErrorCode::Internal); ++code) {
    const auto error = static_cast<ErrorCode>(code);
    EXPECT_FALSE(ErrorText(error).empty());
    // The insertion reports false when the name is already in the set, which is how a duplicate is
    // found.
    EXPECT_TRUE(codes.insert(ErrorCodeName(error)).second) << ErrorCodeName(error);
  }
  const auto reply = nlohmann::json::parse(ErrorMessage(ErrorCode::NotYourTurn, 9));
  EXPECT_EQ(reply["id"], 9);
  EXPECT_EQ(reply["body"]["Code"], "not_your_turn");
  EXPECT_EQ(reply["body"]["Message"], "It is not your turn.");
}

// ---- secrets ----

TEST(SecretsTest, APasswordHashVerifiesOnlyItsPasswordAndHoldsItNot) {
  // libsodium must be initialised before use. It returns 0 the first time, 1 if that was already
  // done and -1 on failure, so the tests can run in any order or alone.
  ASSERT_GE(sodium_init(), 0);
  const std::string hash = HashPassword("correct horse", SmallestHashCosts());
  EXPECT_EQ(hash.find("correct"), std::string::npos);
  EXPECT_TRUE(hash.starts_with("$argon2id$"));
  EXPECT_TRUE(VerifyPassword("correct horse", hash));
  EXPECT_FALSE(VerifyPassword("correct horsE", hash));
  // A stored text that is no hash at all counts as a failed check, not as an exception.
  EXPECT_FALSE(VerifyPassword("correct horse", "not a hash"));
  EXPECT_NE(HashPassword("correct horse", SmallestHashCosts()), hash) << "salted";
}

TEST(SecretsTest, TokensAre256RandomBitsKeptOnlyAsAHash) {
  ASSERT_GE(sodium_init(), 0);
  const std::string token = NewToken();
  // 256 bits at 6 bits a character need 43 characters, as in base64 without padding.
  EXPECT_EQ(token.size(), 43u);
  EXPECT_NE(NewToken(), token);
  const std::string hash = TokenHash(token);
  EXPECT_EQ(hash.size(), 64u);
  EXPECT_EQ(hash.find(token), std::string::npos);
  // Unlike a password hash this one has no random salt: the same token must give the same hash, so
  // that a stored session can be found by it.
  EXPECT_EQ(TokenHash(token), hash);
}

struct NameCase {
  const char* name;
  const char* text;
  bool bad;
};
class NameCharactersTest : public testing::TestWithParam<NameCase> {};
TEST_P(NameCharactersTest, RefusesControlsAndBrokenText) {
  EXPECT_EQ(NameHasBadCharacters(GetParam().text), GetParam().bad);
}
// Accented and Emoji are whole UTF-8 sequences of two and four bytes. Truncated ends after the
// first byte of a two-byte sequence, Overlong spends two bytes on a character that fits in one,
// and Surrogate encodes U+D800, which UTF-8 forbids. The Overlong literal is split because b, c
// and d are hexadecimal digits and would otherwise be read as part of the \xaf escape.
INSTANTIATE_TEST_SUITE_P(Names, NameCharactersTest,
                         testing::Values(NameCase{"Plain", "alice", false},
                                         NameCase{"Accented", "\xc3\xa9lodie", false},
                                         NameCase{"Emoji", "ab\xf0\x9f\x98\x80", false},
                                         NameCase{"Tab", "al\tice", true},
                                         NameCase{"Escape", "al\x1b[2Jice", true},
                                         NameCase{"Delete", "alice\x7f", true},
                                         NameCase{"C1Control", "al\xc2\x85ice", true},
                                         NameCase{"Truncated", "alic\xc3", true},
                                         NameCase{"Overlong",
                                                  "\xc0\xaf"
                                                  "bcd",
                                                  true},
                                         NameCase{"Surrogate", "ab\xed\xa0\x80", true}),
                         [](const auto& tested) { return tested.param.name; });

TEST(SecretsTest, NamesAreTrimmedAndUniqueIgnoringCase) {
  EXPECT_EQ(TrimmedName("  alice \t"), "alice");
  // A name of spaces alone becomes empty instead of being refused here.
  EXPECT_EQ(TrimmedName("   "), "");
  EXPECT_EQ(NameKey("AliCE"), NameKey("alice"));
  EXPECT_NE(NameKey("alice"), NameKey("alicf"));
}

// ---- limits and ratings ----

TEST(RateLimitTest, ABucketLetsABurstThroughThenItsRate) {
  // The time is passed in with each call, so the tests step through seconds and hours without
  // waiting.
  const auto start = Clock::time_point{} + 1h;
  // Ten tokens a second with room for three; the bucket starts full.
  TokenBucket bucket(10, 3, start);
  EXPECT_TRUE(bucket.Take(start));
  EXPECT_TRUE(bucket.Take(start));
  EXPECT_TRUE(bucket.Take(start));
  EXPECT_FALSE(bucket.Take(start));
  EXPECT_FALSE(bucket.Take(start + 50ms));
  // At 50 ms only half a token has come back. At 100 ms it is 10 * 0.1 = 1, so the refused attempt
  // in between must not have cost anything.
  EXPECT_TRUE(bucket.Take(start + 100ms));
  EXPECT_TRUE(bucket.Take(start + 10s));
  EXPECT_TRUE(bucket.Take(start + 10s));
  EXPECT_TRUE(bucket.Take(start + 10s));
  // The 9.9 s since the last take would bring 99 tokens, but the bucket holds three at most.
  EXPECT_FALSE(bucket.Take(start + 10s)) << "refilled to the burst only";
}

TEST(RateLimitTest, AWindowCountsEachKeyApartAndForgets) {
  const auto start = Clock::time_point{} + 1h;
  WindowLimit limit(2, 60s);
  limit.Record("alice", start);
  limit.Record("alice", start + 1s);
  EXPECT_FALSE(limit.Allows("alice", start + 2s));
  EXPECT_TRUE(limit.Allows("bobby", start + 2s));
  // An event exactly 60 s old no longer counts. Only the one at 1 s is left, which is below the
  // limit of two.
  EXPECT_TRUE(limit.Allows("alice", start + 60s)) << "the first event left the window";
  limit.Prune(start + 2min);
  // After 120 s both events are out of the window, and Prune drops the key with them, so keys do
  // not pile up.
  EXPECT_EQ(limit.Keys(), 0u);
}

TEST(RatingTest, EloMovesBothByTheSameAmountTowardsTheResult) {
  // The last argument is the result: 1 for a win of player 1 and 0 for a draw. Between equals the
  // expected score is one half, so a win moves 16 points and a draw none.
  EXPECT_EQ(EloChange(1500, 1500, 1).delta1, 16);
  EXPECT_EQ(EloChange(1500, 1500, 1).delta2, -16);
  EXPECT_EQ(EloChange(1500, 1500, 0).delta1, 0);
  const auto upset = EloChange(1300, 1700, 1);
  // Beating a player rated 400 points higher earns more than the 16 of an even match, and beating
  // one 400 lower earns less.
  EXPECT_GT(upset.delta1, 16);
  EXPECT_EQ(upset.delta1, -upset.delta2);
  const auto expected = EloChange(1700, 1300, 1);
  EXPECT_LT(expected.delta1, 16);
  EXPECT_LT(EloChange(1700, 1300, 0).delta1, 0) << "a draw costs the stronger player";
}

// ---- the command line ----

class BadOptionTest : public testing::TestWithParam<std::vector<std::string>> {};
TEST_P(BadOptionTest, IsRefusedWithAMessage) {
  EXPECT_THROW(ParseOptions(GetParam()), std::invalid_argument);
}
// Port 65536 is one above the largest, and 12x has text after its number. The word nan can be read
// as a floating-point value but is no length of time. A certificate is refused without its key,
// and --db without a value.
INSTANTIATE_TEST_SUITE_P(Options, BadOptionTest,
                         testing::Values(std::vector<std::string>{"--port", "65536"},
                                         std::vector<std::string>{"--port", "12x"},
                                         std::vector<std::string>{"--move-clock", "-1"},
                                         std::vector<std::string>{"--grace", "nan"},
                                         std::vector<std::string>{"--tls-cert", "cert.pem"},
                                         std::vector<std::string>{"--password-cost", "none"},
                                         std::vector<std::string>{"--db"},
                                         std::vector<std::string>{"--bots", "5"}));

TEST(OptionsTest, TheDatabaseDefaultsToAFileInTheDataFolder) {
  EXPECT_EQ(ParseOptions({"--data", "/srv/t"}).settings.database, "/srv/t/tessellon.sqlite");
  EXPECT_EQ(ParseOptions({"--data", "/srv/t", "--db", "postgresql:///x"}).settings.database,
            "postgresql:///x");
  const Settings settings = ParseOptions({"--move-clock", "0.25", "--port", "0"}).settings;
  // The option is given in seconds and kept in milliseconds: 0.25 becomes 250.
  EXPECT_EQ(settings.moveClock.count(), 250);
  // Port 0 is valid and asks the system for a free port, which is how ServerProcess starts its
  // servers.
  EXPECT_EQ(settings.port, 0);
  EXPECT_EQ(settings.hashCosts.memoryBytes, HashCosts{}.memoryBytes) << "interactive by default";
}

}  // namespace
}  // namespace Tessellon::Server
