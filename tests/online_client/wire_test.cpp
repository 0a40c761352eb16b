// The records as the server sends them, and the messages that cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "online_client/wire.h"

namespace Corvanta::Tessellon::Online::Wire {
namespace {

using nlohmann::json;

// The same id is spelled out in the JSON bodies below, and the match test compares against this
// constant, so the two must change together.
constexpr const char* kMatchId = "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70";

// The bytes follow the order of the text: the first is 0x0f and the last 0x70. A layout that
// reversed the first group would start with 0x1a. Capitals are read as the same id, while writing
// gives small letters.
TEST(WireGuidTest, ReadsAndWritesTheHyphenatedForm) {
  auto guid = ParseGuid(kMatchId);
  ASSERT_TRUE(guid);
  EXPECT_EQ(guid->ToBytes()[0], 0x0f);
  EXPECT_EQ(guid->ToBytes()[15], 0x70);
  EXPECT_EQ(FormatGuid(*guid), kMatchId);
  EXPECT_EQ(ParseGuid("0F8E2C1A-5B7D-4E3F-9A10-2B3C4D5E6F70"), guid);
}

class WireGuidRefusalTest : public testing::TestWithParam<std::string> {};

TEST_P(WireGuidRefusalTest, RefusesAnythingElse) {
  EXPECT_FALSE(ParseGuid(GetParam()));
}

// The texts include one without hyphens, one a digit short, one with "g" as its last digit and one
// with "+" in place of the first hyphen. An id is therefore not repaired or read in part.
INSTANTIATE_TEST_SUITE_P(Texts, WireGuidRefusalTest,
                         testing::Values("", "0f8e2c1a5b7d4e3f9a102b3c4d5e6f70",
                                         "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f7",
                                         "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f7g",
                                         "0f8e2c1a+5b7d-4e3f-9a10-2b3c4d5e6f70",
                                         "{0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f7}"));

TEST(WireRecordsTest, ReadsAMatchWithItsTwoPlayers) {
  // "SomethingNewer" stands for a field this client does not know; it must not stop the reading,
  // so that a server can add fields. A null ranking is a valid value and comes out as an empty
  // optional, not as 0.
  const json body = json::parse(R"({"MatchId": "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70",
    "PlayerOne": {"UserId": "00000000-0000-0000-0000-000000000001", "UserName": "alice",
                  "Rating": 1512, "Ranking": 3},
    "PlayerTwo": {"UserId": "00000000-0000-0000-0000-000000000002", "UserName": "bob",
                  "Rating": 1500, "Ranking": null},
    "BoardSize": 5, "You": 1, "MoveClockSeconds": 30, "SomethingNewer": [1, 2]})");
  const SharedModel::MatchCreated match = ReadMatchCreated(body);
  EXPECT_EQ(FormatGuid(match.MatchId()), kMatchId);
  EXPECT_EQ(match.BoardSize(), 5);
  // Both players are checked before they are dereferenced; the ASSERT leaves the test if either is
  // absent.
  ASSERT_TRUE(match.PlayerOne() && match.PlayerTwo());
  EXPECT_EQ(match.PlayerOne()->UserName(), "alice");
  EXPECT_EQ(match.PlayerOne()->Rating(), 1512);
  EXPECT_EQ(match.PlayerOne()->Ranking(), 3);
  EXPECT_EQ(match.PlayerTwo()->UserName(), "bob");
  EXPECT_EQ(match.PlayerTwo()->Ranking(), std::nullopt);
}

// Neighbouring fields carry different numbers, such as scores 3 and 4 or points 6 and 11, so two
// fields read in each other's place would show. The loser's delta of -16 checks that the sign
// survives.
TEST(WireRecordsTest, ReadsAnUpdateAndAnEnd) {
  const json update =
      json::parse(R"({"LastMovement": {"MatchId": "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70",
    "Player": 2, "StartPoint": 6, "EndPoint": 11}, "LastMovementPlayer": 2,
    "NextMovementPlayer": 2, "Score1": 3, "Score2": 4, "MoveNumber": 17, "Boxes": [6]})");
  const SharedModel::MatchUpdated read = ReadMatchUpdated(update);
  ASSERT_TRUE(read.LastMovement());
  EXPECT_EQ(read.LastMovement()->Player(), 2);
  EXPECT_EQ(read.LastMovement()->StartPoint(), 6);
  EXPECT_EQ(read.LastMovement()->EndPoint(), 11);
  EXPECT_EQ(read.NextMovementPlayer(), 2);
  EXPECT_EQ(read.Score1(), 3);
  EXPECT_EQ(read.Score2(), 4);

  const SharedModel::GameOver over = ReadGameOver(json::parse(
      R"({"MatchId": "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70", "Winner": 1, "WinReason": 1,
          "Player1Score": 9, "Player2Score": 7, "Player1Rating": 1516, "Player2Rating": 1484,
          "Player1RatingDelta": 16, "Player2RatingDelta": -16})"));
  EXPECT_EQ(over.Winner(), 1);
  EXPECT_EQ(over.Player2Score(), 7);
  EXPECT_EQ(over.Player1Rating(), 1516);
  EXPECT_EQ(over.Player2RatingDelta(), -16);
}

// `name` becomes part of the test's name and must be unique; `text` is the whole message as
// received.
struct BadCase {
  std::string name;
  std::string text;
};

class WireMessageRefusalTest : public testing::TestWithParam<BadCase> {};

// What the server could send by mistake is refused as a whole, never half read.
TEST_P(WireMessageRefusalTest, RefusesAMessageThatIsNotOne) {
  // The fault may lie in the envelope or in the body, so both steps run inside the one
  // expectation. The "Welcome" cases reach no reader, so ParseMessage itself must refuse them.
  // Only a WireError passes: an exception of the JSON library escaping as it is would fail the
  // test.
  EXPECT_THROW(
      {
        const Message message = ParseMessage(GetParam().text);
        if (message.type == "MatchCreated") ReadMatchCreated(message.body);
        if (message.type == "MatchUpdated") ReadMatchUpdated(message.body);
        if (message.type == "GameOver") ReadGameOver(message.body);
      },
      WireError);
}

// Values of the wrong type are not converted: an id of "7" and a score of "0" are refused although
// they hold digits. 4294967297 is 2^32 + 1, which cut to 32 bits would read as 1 and pass for a
// real winner.
INSTANTIATE_TEST_SUITE_P(
    Messages, WireMessageRefusalTest,
    testing::Values(
        BadCase{"NotJson", "{\"type\": "}, BadCase{"Array", "[1, 2]"},
        BadCase{"NoType", R"({"body": {}})"}, BadCase{"TypeNotText", R"({"type": 3})"},
        BadCase{"IdNotInteger", R"({"type": "Welcome", "id": "7"})"},
        BadCase{"BodyNotObject", R"({"type": "Welcome", "body": [1]})"},
        BadCase{
            "PlayerMissing",
            R"({"type": "MatchCreated", "body": {"MatchId": "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70", "PlayerOne": {"UserId": "00000000-0000-0000-0000-000000000001", "UserName": "a", "Rating": 1}, "BoardSize": 5}})"},
        BadCase{
            "ScoreAsText",
            R"({"type": "MatchUpdated", "body": {"LastMovement": {"MatchId": "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70", "Player": 1, "StartPoint": 0, "EndPoint": 1}, "LastMovementPlayer": 1, "NextMovementPlayer": 2, "Score1": "0", "Score2": 0}})"},
        BadCase{
            "IntegerTooLarge",
            R"({"type": "GameOver", "body": {"Winner": 4294967297, "WinReason": 1, "Player1Score": 0, "Player2Score": 0, "Player1Rating": 0, "Player2Rating": 0, "Player1RatingDelta": 0, "Player2RatingDelta": 0}})"},
        BadCase{
            "BadMatchId",
            R"({"type": "MatchUpdated", "body": {"LastMovement": {"MatchId": "nope", "Player": 1, "StartPoint": 0, "EndPoint": 1}, "LastMovementPlayer": 1, "NextMovementPlayer": 2, "Score1": 0, "Score2": 0}})"}),
    [](const auto& tc) { return tc.param.name; });

TEST(WireMessageTest, WritesTheEnvelopeTheServerReads) {
  // Both sides are compared as parsed JSON, so key order and spacing do not matter. An empty body
  // is left out of the envelope altogether, as the "LogOut" message shows.
  const json written = json::parse(FormatMessage("Move", 7, {{"MoveNumber", 0}}));
  EXPECT_EQ(written, json::parse(R"({"type": "Move", "id": 7, "body": {"MoveNumber": 0}})"));
  EXPECT_EQ(json::parse(FormatMessage("LogOut", 8, json::object())),
            json::parse(R"({"type": "LogOut", "id": 8})"));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Online::Wire
