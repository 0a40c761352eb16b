/*
 * Checks what the online records hold when built without arguments, and that a match refers to its
 * players instead of copying them. Numbers start at zero, identifiers empty, and references and
 * optional values unset.
 */
#include <gtest/gtest.h>

#include <memory>

#include "online/game_over.h"
#include "online/match_created.h"
#include "online/match_movement.h"
#include "online/match_updated.h"
#include "online/user.h"

namespace Corvanta::Tessellon::SharedModel {
namespace {

TEST(OnlineRecordsTest, RecordsBuiltWithoutArgumentsHoldZerosAndNone) {
  const User user;
  EXPECT_TRUE(user.UserId().IsEmpty());
  // A missing name or ranking is no value at all, which differs from an empty text or from the
  // zero that the rating starts with.
  EXPECT_FALSE(user.UserName().has_value());
  EXPECT_EQ(user.Rating(), 0);
  EXPECT_FALSE(user.Ranking().has_value());

  const MatchCreated created;
  EXPECT_TRUE(created.MatchId().IsEmpty());
  EXPECT_EQ(created.PlayerOne(), nullptr);
  EXPECT_EQ(created.PlayerTwo(), nullptr);
  EXPECT_EQ(created.BoardSize(), 0);

  const MatchMovement movement;
  EXPECT_TRUE(movement.MatchId().IsEmpty());
  EXPECT_EQ(movement.Player(), 0);
  EXPECT_EQ(movement.StartPoint(), 0);
  EXPECT_EQ(movement.EndPoint(), 0);

  const MatchUpdated updated;
  EXPECT_EQ(updated.LastMovement(), nullptr);
  EXPECT_EQ(updated.LastMovementPlayer(), 0);
  EXPECT_EQ(updated.NextMovementPlayer(), 0);
  EXPECT_EQ(updated.Score1(), 0);
  EXPECT_EQ(updated.Score2(), 0);

  const GameOver over;
  for (int32_t field : {over.Winner(), over.WinReason(), over.Player1Score(), over.Player2Score(),
                        over.Player1Rating(), over.Player2Rating(), over.Player1RatingDelta(),
                        over.Player2RatingDelta()})
    EXPECT_EQ(field, 0);
}

TEST(OnlineRecordsTest, ReferencesAreSharedNotCopied) {
  auto player = std::make_shared<User>();
  MatchCreated created;
  created.SetPlayerOne(player);
  // The user is changed after it was handed over. The match sees the new name and ranking because
  // both hold the same object through a shared pointer.
  player->SetUserName("Ada");
  player->SetRanking(3);
  ASSERT_NE(created.PlayerOne(), nullptr);
  EXPECT_EQ(created.PlayerOne()->UserName(), "Ada");
  EXPECT_EQ(created.PlayerOne()->Ranking(), 3);
  EXPECT_EQ(created.PlayerTwo(), nullptr);
}

}  // namespace
}  // namespace Corvanta::Tessellon::SharedModel
