// The same storage tests on both databases: an SQLite file, and a PostgreSQL server that
// with_postgres.sh starts for the run (ctest runs this binary once through it).
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "guid_text.h"
#include "rating.h"
#include "schema.h"
#include "storage.h"

namespace Tessellon::Server {
namespace {

enum class Backend { Sqlite, Postgres };

class StorageTest : public testing::TestWithParam<Backend> {
 protected:
  // Runs before each test, so sodium_init is called many times in one process; it gives 1 when the
  // library is already set up, hence the check for 0 or more rather than for 0. Each SQLite test
  // gets a folder of its own, while the PostgreSQL tests all open the same database.
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    if (GetParam() == Backend::Sqlite) {
      const char* tmp = std::getenv("TMPDIR");
      // An unset TMPDIR and an empty one both fall back to /tmp. The fresh Guid in the folder name
      // keeps tests that run side by side from opening each other's file.
      _folder =
          std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("storage-" + GuidText(NewGuid()));
      std::filesystem::create_directories(_folder);
      _where = (_folder / "tessellon.sqlite").string();
    } else {
      const char* url = std::getenv("TESSELLON_TEST_POSTGRES");
      // Skipping here returns from SetUp before OpenStorage and the test body does not run, but
      // TearDown still does, with a null _storage and an empty _folder.
      if (!url) GTEST_SKIP() << "runs through with_postgres.sh (ServerStorage.Postgres)";
      _where = url;
    }
    _storage = OpenStorage(_where);
  }
  void TearDown() override {
    // The storage must go first: it has the database file open inside the folder that is removed
    // next. _folder is filled for SQLite only, so the PostgreSQL tests remove nothing.
    _storage.reset();
    if (!_folder.empty()) std::filesystem::remove_all(_folder);
  }

  // A fresh account with a name unique to this test (the PostgreSQL database is shared by the
  // tests of one run).
  UserRecord NewUser(const std::string& stem) {
    UserRecord user{NewGuid(), stem + GuidText(NewGuid()).substr(0, 8), "hash-" + stem,
                    kStartRating, 0};
    // A failed EXPECT does not stop the test, so the record comes back even when the account was
    // not stored. The key passed here is the lower-case form of the name, the same one the lookups
    // by name must use.
    EXPECT_TRUE(_storage->CreateUser(user, Key(user.name), 1000));
    return user;
  }
  static std::string Key(std::string name) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }

  std::filesystem::path _folder;
  std::string _where;
  std::unique_ptr<Storage> _storage;
};

TEST_P(StorageTest, MigrationsRunOnceAndReopeningKeepsTheData) {
  const auto user = NewUser("Keep");
  EXPECT_EQ(_storage->SchemaVersion(), static_cast<int>(kMigrations.size()));
  // The first storage is released before the second opens the same place, so what is read
  // afterwards comes from the database and not from the old object. An equal schema version shows
  // that reopening did not count the migrations again.
  _storage.reset();
  _storage = OpenStorage(_where);
  EXPECT_EQ(_storage->SchemaVersion(), static_cast<int>(kMigrations.size()));
  const auto again = _storage->UserById(user.id);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name, user.name);
  EXPECT_EQ(again->passwordHash, user.passwordHash);
  EXPECT_TRUE(_storage->Reachable());
}

TEST_P(StorageTest, ANameKeyIsTakenOnce) {
  const auto user = NewUser("Once");
  // A different id with the same name: only the name key can make CreateUser refuse. The lookup by
  // the new id then checks that the refused call left no half-made account.
  UserRecord other{NewGuid(), user.name, "other", kStartRating, 0};
  EXPECT_FALSE(_storage->CreateUser(other, Key(user.name), 1000));
  EXPECT_FALSE(_storage->UserById(other.id));
  const auto found = _storage->UserByNameKey(Key(user.name));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, user.id);
  EXPECT_FALSE(_storage->UserByNameKey(Key(user.name) + "x"));
}

TEST_P(StorageTest, SessionsExpireAndAreRemoved) {
  const auto user = NewUser("Session");
  const std::string hash = "h" + GuidText(NewGuid());
  _storage->AddSession(hash, user.id, 5000);
  // The expiry time is exclusive: a session that expires at 5000 is found at 4999 and gone at
  // 5000. The later lookups ask at time 0, where expiry cannot be the reason for finding nothing.
  const auto session = _storage->Session(hash, 4999);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->user, user.id);
  EXPECT_EQ(session->expiresAt, 5000);
  EXPECT_FALSE(_storage->Session(hash, 5000)) << "expired at its time";
  EXPECT_FALSE(_storage->Session("h" + GuidText(NewGuid()), 0));
  _storage->RemoveSession(hash);
  EXPECT_FALSE(_storage->Session(hash, 0));
}

TEST_P(StorageTest, AFinishedMatchKeepsItsLinesResultAndBothRatingsOnce) {
  const auto one = NewUser("One");
  const auto two = NewUser("Two");
  const Guid match = NewGuid();
  ASSERT_TRUE(_storage->CreateMatch(match, 4, one.id, two.id, 2000, "a#1"));
  EXPECT_EQ(_storage->OpenMatchOf(two.id)->id, match);
  EXPECT_EQ(_storage->OpenMatchOf(two.id)->owner, "a#1");
  EXPECT_TRUE(_storage->AddLine(match, {0, 1, 0, 1}, "a#1"));
  EXPECT_TRUE(_storage->AddLine(match, {1, 2, 1, 5}, "a#1"));
  // Move number 1 is already stored, so this throws. That differs from a line refused because of
  // its owner or because the match is over, where AddLine returns false.
  EXPECT_THROW(_storage->AddLine(match, {1, 1, 4, 5}, "a#1"), StorageError)
      << "a move number twice";

  const MatchResult result = *_storage->FinishMatch(match, 2, 3, 0, 0, 3000, "a#1");
  // The expected change comes from the same EloChange the program has, so this checks that the
  // storage applies and saves it to both accounts, not that the formula is right.
  const RatingChange change = EloChange(kStartRating, kStartRating, 2);
  EXPECT_EQ(result.delta2, change.delta2);
  EXPECT_EQ(result.rating1, kStartRating + change.delta1);
  EXPECT_EQ(_storage->UserById(one.id)->rating, result.rating1);
  EXPECT_EQ(_storage->UserById(two.id)->rating, result.rating2);
  EXPECT_EQ(_storage->UserById(two.id)->matches, 1);

  // Finishing again changes nothing and gives the first result.
  const MatchResult again = *_storage->FinishMatch(match, 1, 1, 5, 4, 4000, "b#2");
  // The second call names another winner, other scores and even another owner, yet it returns the
  // stored result with winner 2. The match count staying at 1 shows that the ratings were not
  // applied a second time.
  EXPECT_EQ(again.winner, 2);
  EXPECT_EQ(again.rating2, result.rating2);
  EXPECT_EQ(_storage->UserById(two.id)->matches, 1);

  const auto stored = _storage->Match(match);
  ASSERT_TRUE(stored && stored->result);
  EXPECT_EQ(stored->result->reason, 3);
  EXPECT_EQ(stored->player1, one.id);
  const auto lines = _storage->Lines(match);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].player, 2);
  EXPECT_EQ(lines[1].endPoint, 5);
  EXPECT_FALSE(_storage->OpenMatchOf(one.id));
  EXPECT_FALSE(_storage->AddLine(match, {2, 1, 4, 5}, "a#1")) << "no line after the end";
}

// Instances sharing the database: only the owner of a match stores its lines and its result,
// an owner is taken over only from the owner the taker saw, and nobody plays two matches.
TEST_P(StorageTest, OnlyTheOwnerOfAMatchStoresItsLinesAndResult) {
  const auto one = NewUser("One");
  const auto two = NewUser("Two");
  const Guid match = NewGuid();
  ASSERT_TRUE(_storage->CreateMatch(match, 4, one.id, two.id, 1, "a#1"));
  EXPECT_FALSE(_storage->AddLine(match, {0, 1, 0, 1}, "b#2")) << "another instance's line";
  EXPECT_FALSE(_storage->FinishMatch(match, 1, 1, 0, 0, 2, "b#2")) << "another instance's result";
  EXPECT_EQ(_storage->UserById(one.id)->matches, 0);
  EXPECT_TRUE(_storage->Lines(match).empty());

  // The second argument is the owner the taker believes in, the third is the taker. The match
  // belongs to a#1 here, so a claim based on c#3 fails.
  EXPECT_FALSE(_storage->TakeMatch(match, "c#3", "b#2")) << "taken from an owner it no longer has";
  EXPECT_TRUE(_storage->TakeMatch(match, "a#1", "b#2"));
  // Repeating a take that already succeeded must succeed too, although a#1 is no longer the owner.
  // The next line passes the same outdated owner for a different taker and fails.
  EXPECT_TRUE(_storage->TakeMatch(match, "a#1", "b#2")) << "b runs it already";
  EXPECT_FALSE(_storage->TakeMatch(match, "a#1", "c#3")) << "a second taker loses";
  EXPECT_EQ(_storage->Match(match)->owner, "b#2");
  EXPECT_FALSE(_storage->AddLine(match, {0, 1, 0, 1}, "a#1")) << "the old owner is fenced off";
  EXPECT_TRUE(_storage->AddLine(match, {0, 1, 0, 1}, "b#2"));

  _storage->ReleaseMatches("b#2");
  EXPECT_EQ(_storage->Match(match)->owner, "");
  EXPECT_FALSE(_storage->AddLine(match, {1, 2, 1, 5}, "b#2"));
  EXPECT_TRUE(_storage->TakeMatch(match, "", "c#3")) << "a match given up is free to take";
  ASSERT_TRUE(_storage->FinishMatch(match, 2, 1, 0, 0, 3, "c#3"));
  EXPECT_FALSE(_storage->TakeMatch(match, "c#3", "a#1")) << "a finished match has no owner to take";
}

TEST_P(StorageTest, APlayerInAMatchIsNotPutInASecondOne) {
  const auto one = NewUser("One");
  const auto two = NewUser("Two");
  const auto three = NewUser("Three");
  const Guid first = NewGuid();
  ASSERT_TRUE(_storage->CreateMatch(first, 4, one.id, two.id, 1, "a#1"));
  // The three pairs put a busy player second, then first, then in both seats, so the check cannot
  // depend on the seat. The refused calls must also leave the third player without an open match.
  for (const auto& [a, b] : {std::pair{three.id, one.id}, {two.id, three.id}, {one.id, two.id}}) {
    EXPECT_FALSE(_storage->CreateMatch(NewGuid(), 5, a, b, 2, "b#2"));
  }
  EXPECT_FALSE(_storage->OpenMatchOf(three.id));
  ASSERT_TRUE(_storage->FinishMatch(first, 0, 1, 0, 0, 3, "a#1"));
  EXPECT_TRUE(_storage->CreateMatch(NewGuid(), 5, three.id, one.id, 4, "b#2"))
      << "free again once the match is over";
}

TEST_P(StorageTest, AFinishedMatchIsFoundByItsPlayersFromItsEndOnly) {
  const auto one = NewUser("Early");
  const auto two = NewUser("Later");
  const auto other = NewUser("Other");
  const Guid first = NewGuid(), second = NewGuid();
  ASSERT_TRUE(_storage->CreateMatch(first, 4, one.id, two.id, 2000, "a#1"));
  EXPECT_FALSE(_storage->FinishedMatchOf(one.id, 0)) << "in play, not finished";
  ASSERT_TRUE(_storage->FinishMatch(first, 1, 1, 5, 4, 3000, "a#1"));
  // The players swap seats in the second match, so finding it for both of them shows that the
  // search looks at either seat.
  ASSERT_TRUE(_storage->CreateMatch(second, 5, two.id, one.id, 3100, "a#1"));
  ASSERT_TRUE(_storage->FinishMatch(second, 0, 1, 8, 8, 3500, "a#1"));

  // The newest end at or after the time asked; none before it, none for someone else.
  const auto newest = _storage->FinishedMatchOf(one.id, 3000);
  ASSERT_TRUE(newest && newest->result);
  EXPECT_EQ(newest->id, second);
  EXPECT_EQ(newest->player1, two.id);
  EXPECT_EQ(newest->result->score1, 8);
  EXPECT_EQ(_storage->FinishedMatchOf(two.id, 3500)->id, second) << "the time itself counts";
  EXPECT_FALSE(_storage->FinishedMatchOf(one.id, 3501));
  EXPECT_FALSE(_storage->FinishedMatchOf(other.id, 0));
}

TEST_P(StorageTest, RankingCountsOnlyPlayersWithAFinishedMatch) {
  const auto winner = NewUser("Winner");
  const auto loser = NewUser("Loser");
  const auto idle = NewUser("Idle");
  EXPECT_FALSE(_storage->Ranking(winner.id));
  const Guid match = NewGuid();
  _storage->CreateMatch(match, 5, winner.id, loser.id, 1, "a#1");
  _storage->FinishMatch(match, 1, 1, 9, 7, 2, "a#1");
  const auto first = _storage->Ranking(winner.id);
  const auto second = _storage->Ranking(loser.id);
  ASSERT_TRUE(first && second);
  // Only the order of the two places is compared: accounts left by other tests in the shared
  // PostgreSQL database make the exact numbers unpredictable.
  EXPECT_LT(*first, *second);
  EXPECT_FALSE(_storage->Ranking(idle.id)) << "no match, no place";
}

TEST_P(StorageTest, FinishingAnUnknownMatchFailsAndChangesNothing) {
  // An unknown match throws, while a known match owned by another instance gives an empty result.
  // Reachable then checks that the connection still works after the error.
  EXPECT_THROW(_storage->FinishMatch(NewGuid(), 1, 1, 0, 0, 1, "a#1"), StorageError);
  EXPECT_TRUE(_storage->Reachable());
}

INSTANTIATE_TEST_SUITE_P(Databases, StorageTest,
                         testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& tested) {
                           return tested.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace Tessellon::Server
