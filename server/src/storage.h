#pragma once
// What the server keeps: accounts, sessions (token hashes), matches with every line, results
// and ratings. One interface over two databases (SQLite, the embedded default, and
// PostgreSQL), one schema built by numbered migrations (schema.h). Calls are synchronous and
// throw StorageError when the database fails; a failed call changes nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "guid_text.h"

namespace Tessellon::Server {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct UserRecord {
  Guid id;
  std::string name;  // as registered
  std::string passwordHash;
  int32_t rating = 0;
  int32_t matches = 0;  // finished matches; a player with none has no ranking
};

struct SessionRecord {
  Guid user;
  int64_t expiresAt = 0;  // seconds since 1970
};

struct StoredLine {
  int32_t moveNumber = 0;
  int32_t player = 0;
  int32_t startPoint = 0;
  int32_t endPoint = 0;
};

struct MatchResult {
  int32_t winner = 0;
  int32_t reason = 0;
  int32_t score1 = 0;
  int32_t score2 = 0;
  int32_t rating1 = 0;  // after the match
  int32_t rating2 = 0;
  int32_t delta1 = 0;
  int32_t delta2 = 0;
};

struct StoredMatch {
  Guid id;
  int32_t boardSize = 0;
  Guid player1;
  Guid player2;
  std::string owner;                  // the server instance that runs it; empty: none
  std::optional<MatchResult> result;  // none while in play
};

class Storage {
 public:
  virtual ~Storage() = default;

  // The highest migration applied.
  virtual int SchemaVersion() = 0;
  // Whether the database answers (for /health).
  virtual bool Reachable() = 0;

  // False when the name key is taken already (the account is then not made).
  virtual bool CreateUser(const UserRecord& user, const std::string& nameKey, int64_t now) = 0;
  virtual std::optional<UserRecord> UserByNameKey(const std::string& nameKey) = 0;
  virtual std::optional<UserRecord> UserById(const Guid& id) = 0;
  // 1 + the players with a higher rating, among players with a finished match; none for a
  // player without one.
  virtual std::optional<int32_t> Ranking(const Guid& id) = 0;

  virtual void AddSession(const std::string& tokenHash, const Guid& user, int64_t expiresAt) = 0;
  // The account and expiry of a session that has not expired at `now`.
  virtual std::optional<SessionRecord> Session(const std::string& tokenHash, int64_t now) = 0;
  virtual void RemoveSession(const std::string& tokenHash) = 0;

  // A match in play is run by one server instance at a time, its owner: only the owner stores
  // its lines and its result, so two instances can never both apply a line or a result.

  // Makes the match, run by `owner`. False (nothing made) when either player has a match in
  // play already: a player is never in two matches at once, whichever instances paired them.
  virtual bool CreateMatch(const Guid& match, int32_t boardSize, const Guid& player1,
                           const Guid& player2, int64_t now, const std::string& owner) = 0;
  // Stores the line. False (nothing stored) when the match is over or `owner` no longer runs
  // it; a move number stored already throws.
  virtual bool AddLine(const Guid& match, const StoredLine& line, const std::string& owner) = 0;
  // Stores the result and both players' new Elo ratings in one transaction and returns them.
  // A match finished already keeps its first result, which is returned. None (nothing stored)
  // when the match is in play and `owner` does not run it.
  virtual std::optional<MatchResult> FinishMatch(const Guid& match, int32_t winner, int32_t reason,
                                                 int32_t score1, int32_t score2, int64_t now,
                                                 const std::string& owner) = 0;
  // Makes `to` the owner of a match in play when its owner is still `from` (empty: none).
  // True when `to` runs it now (also when it did already).
  virtual bool TakeMatch(const Guid& match, const std::string& from, const std::string& to) = 0;
  // Leaves every match in play of `owner` without one (a server that stops gives them up).
  virtual void ReleaseMatches(const std::string& owner) = 0;
  virtual std::optional<StoredMatch> Match(const Guid& match) = 0;
  virtual std::vector<StoredLine> Lines(const Guid& match) = 0;
  // The match in play (not finished) of a player, if any: the newest one.
  virtual std::optional<StoredMatch> OpenMatchOf(const Guid& user) = 0;
  // The newest finished match of a player that finished at `since` (seconds since 1970) or
  // later, if any: a result the player may not have seen.
  virtual std::optional<StoredMatch> FinishedMatchOf(const Guid& user, int64_t since) = 0;
};

// "postgresql://…" or "postgres://…" opens PostgreSQL; anything else is an SQLite file path.
// Applies the migrations the database lacks.
std::unique_ptr<Storage> OpenStorage(const std::string& where);
std::unique_ptr<Storage> OpenSqlite(const std::string& path);
std::unique_ptr<Storage> OpenPostgres(const std::string& url);

}  // namespace Tessellon::Server
