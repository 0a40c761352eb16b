// Storage in PostgreSQL through libpqxx: the same schema and behaviour as the SQLite file.
#include <pqxx/pqxx>

#include <functional>
#include <utility>

#include "rating.h"
#include "schema.h"
#include "storage.h"

namespace Tessellon::Server {
namespace {

// Each public method is one transaction made by Run on the single connection. A body must not call
// Run or another public method, since a connection holds one transaction at a time; steps shared
// by several methods are static helpers that take the open transaction instead.
class PostgresStorage final : public Storage {
 public:
  explicit PostgresStorage(std::string url) : _url(std::move(url)) {
    // The whole migration is one transaction. A failing step undoes the earlier ones too, and the
    // constructor throws StorageError.
    Run<int>([&](pqxx::work& work) {
      // One migrator at a time across servers sharing the database.
      work.exec("SELECT pg_advisory_xact_lock(7650)");
      // Comes after the lock, so two servers starting on an empty database do not create the table
      // at the same moment.
      work.exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)");
      const int applied =
          work.exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")[0][0].as<int>();
      // Version n is stored at index n - 1. With 2 applied and 4 known, versions 3 and 4 run from
      // indexes 2 and 3; with none missing the loop does nothing. Versions are found by position,
      // so new migrations belong at the end.
      for (int version = applied + 1; version <= static_cast<int>(kMigrations.size()); ++version) {
        work.exec(std::string(kMigrations[static_cast<std::size_t>(version - 1)]));
        work.exec_params("INSERT INTO schema_migrations (version) VALUES ($1)", version);
      }
      return 0;
    });
  }

  int SchemaVersion() override {
    return Run<int>([](pqxx::work& work) {
      return work.exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")[0][0].as<int>();
    });
  }
  // Goes through Run, so a connection that broke since its last use is reopened before the answer
  // is false.
  bool Reachable() override {
    try {
      return Run<int>([](pqxx::work& work) { return work.exec("SELECT 1")[0][0].as<int>(); }) == 1;
    } catch (const StorageError&) {
      return false;
    }
  }

  bool CreateUser(const UserRecord& user, const std::string& nameKey, int64_t now) override {
    return Run<bool>([&](pqxx::work& work) {
      const auto result = work.exec_params(
          "INSERT INTO users (id, name, name_key, password_hash, rating, matches, created_at) "
          "VALUES ($1, $2, $3, $4, $5, 0, $6) ON CONFLICT (name_key) DO NOTHING",
          GuidText(user.id), user.name, nameKey, user.passwordHash, user.rating, now);
      // A taken name key inserts no row and gives false. The database decides this in the insert
      // itself, so two registrations at once cannot both win. Other failures, such as a repeated
      // id, throw.
      return result.affected_rows() == 1;
    });
  }
  std::optional<UserRecord> UserByNameKey(const std::string& nameKey) override {
    return Run<std::optional<UserRecord>>([&](pqxx::work& work) {
      return ReadUser(work.exec_params(
          "SELECT id, name, password_hash, rating, matches FROM users WHERE name_key = $1",
          nameKey));
    });
  }
  std::optional<UserRecord> UserById(const Guid& id) override {
    return Run<std::optional<UserRecord>>(
        [&](pqxx::work& work) { return UserIn(work, id, false); });
  }
  // Counts the players with a higher rating who have played, plus one. Equal ratings share a
  // place: 1600, 1500, 1500 and 1400 rank 1, 2, 2 and 4. A player without matches, or an unknown
  // id, gives no ranking.
  std::optional<int32_t> Ranking(const Guid& id) override {
    return Run<std::optional<int32_t>>([&](pqxx::work& work) -> std::optional<int32_t> {
      const auto result = work.exec_params(
          "SELECT 1 + (SELECT COUNT(*) FROM users o WHERE o.matches > 0 AND o.rating > "
          "u.rating) FROM users u WHERE u.id = $1 AND u.matches > 0",
          GuidText(id));
      if (result.empty()) return std::nullopt;
      return result[0][0].as<int32_t>();
    });
  }

  void AddSession(const std::string& tokenHash, const Guid& user, int64_t expiresAt) override {
    Run<int>([&](pqxx::work& work) {
      work.exec_params("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES ($1, $2, $3)",
                       tokenHash, GuidText(user), expiresAt);
      return 0;
    });
  }
  // A session ends at its expiry time exactly: with expires_at equal to now it is no longer found.
  // The row itself stays in the table.
  std::optional<SessionRecord> Session(const std::string& tokenHash, int64_t now) override {
    return Run<std::optional<SessionRecord>>([&](pqxx::work& work) -> std::optional<SessionRecord> {
      const auto result = work.exec_params(
          "SELECT user_id, expires_at FROM sessions WHERE token_hash = $1 AND expires_at > $2",
          tokenHash, now);
      if (result.empty()) return std::nullopt;
      const auto user = ParseGuid(result[0][0].as<std::string>());
      if (!user) return std::nullopt;
      return SessionRecord{*user, result[0][1].as<int64_t>()};
    });
  }
  // Removing an unknown session is no error.
  void RemoveSession(const std::string& tokenHash) override {
    Run<int>([&](pqxx::work& work) {
      work.exec_params("DELETE FROM sessions WHERE token_hash = $1", tokenHash);
      return 0;
    });
  }

  bool CreateMatch(const Guid& match, int32_t boardSize, const Guid& player1, const Guid& player2,
                   int64_t now, const std::string& owner) override {
    return Run<bool>([&](pqxx::work& work) {
      // Two instances pairing one player at once: each takes the players' locks in the same
      // order, so the second sees the first one's match.
      auto first = GuidText(player1);
      // Sorting the texts gives both callers the same lock order. Without it, one call for A and B
      // and another for B and A could each hold one lock and wait for the other.
      auto second = GuidText(player2);
      if (second < first) std::swap(first, second);
      work.exec_params("SELECT pg_advisory_xact_lock(hashtextextended($1, 26))", first);
      work.exec_params("SELECT pg_advisory_xact_lock(hashtextextended($1, 26))", second);
      // Must follow the locks: the statement then sees a match that another instance committed
      // while this one waited. Both columns are checked for both players, as either may be in a
      // match on either side.
      const auto busy = work.exec_params(
          "SELECT 1 FROM matches WHERE finished_at IS NULL AND (player1 IN ($1, $2) OR player2 IN "
          "($1, $2)) LIMIT 1",
          first, second);
      // The locks belong to the transaction, so they are released when Run commits this empty one.
      if (!busy.empty()) return false;
      work.exec_params(
          "INSERT INTO matches (id, board_size, player1, player2, started_at, owner) VALUES ($1, "
          "$2, $3, $4, $5, $6)",
          GuidText(match), boardSize, GuidText(player1), GuidText(player2), now, owner);
      return true;
    });
  }
  // The insert and the ownership test are one statement. An instance that has lost the match, or
  // one that writes after its end, adds no row and gets false.
  bool AddLine(const Guid& match, const StoredLine& line, const std::string& owner) override {
    return Run<bool>([&](pqxx::work& work) {
      const auto result = work.exec_params(
          "INSERT INTO lines (match_id, move_number, player, start_point, end_point) SELECT $1, "
          "$2, $3, $4, $5 WHERE EXISTS (SELECT 1 FROM matches WHERE id = $1 AND owner = $6 AND "
          "finished_at IS NULL)",
          GuidText(match), line.moveNumber, line.player, line.startPoint, line.endPoint, owner);
      return result.affected_rows() == 1;
    });
  }

  // Moves an open match to another owner only if it still belongs to the expected one. When two
  // instances try at once, the row lock makes the second wait, and it then finds the owner
  // changed. An empty from stands for a match without an owner.
  bool TakeMatch(const Guid& match, const std::string& from, const std::string& to) override {
    return Run<bool>([&](pqxx::work& work) {
      const auto taken = work.exec_params(
          "UPDATE matches SET owner = $1 WHERE id = $2 AND finished_at IS NULL AND "
          "COALESCE(owner, '') = $3",
          to, GuidText(match), from);
      if (taken.affected_rows() == 1) return true;
      // A match that already belongs to the new owner counts as taken, so repeating the call gives
      // true again.
      const auto now = work.exec_params(
          "SELECT 1 FROM matches WHERE id = $1 AND finished_at IS NULL AND owner = $2",
          GuidText(match), to);
      return !now.empty();
    });
  }
  // Clears the owner, which lets another instance take these matches with an empty from. Finished
  // matches keep theirs.
  void ReleaseMatches(const std::string& owner) override {
    Run<int>([&](pqxx::work& work) {
      work.exec_params("UPDATE matches SET owner = NULL WHERE owner = $1 AND finished_at IS NULL",
                       owner);
      return 0;
    });
  }

  // Ends a match and updates both ratings in one transaction, so neither is stored without the
  // other. Returns nothing when another instance owns the match, and throws when the match or a
  // player is missing.
  std::optional<MatchResult> FinishMatch(const Guid& match, int32_t winner, int32_t reason,
                                         int32_t score1, int32_t score2, int64_t now,
                                         const std::string& owner) override {
    return Run<std::optional<MatchResult>>([&](pqxx::work& work) -> std::optional<MatchResult> {
      // Locks the row until the commit. A second call for the same match waits here and then reads
      // the stored result.
      auto stored = MatchIn(work, match, true);
      if (!stored) throw StorageError("no match " + GuidText(match));
      // Comes before the owner test: a finished match gives its stored result to any caller, and
      // the ratings are not changed twice.
      if (stored->result) return *stored->result;
      if (stored->owner != owner) return std::nullopt;
      // The player rows are locked as well, because the new ratings are computed here from the
      // values read. Another change in between would be overwritten.
      const auto one = UserIn(work, stored->player1, true);
      const auto two = UserIn(work, stored->player2, true);
      if (!one || !two) throw StorageError("a player of match " + GuidText(match) + " is gone");
      const RatingChange change = EloChange(one->rating, two->rating, winner);
      // The ratings stored are those after the match: 1500 and 1500 with changes of 10 and -10
      // become 1510 and 1490. The fields are filled by position, in the order that MatchIn uses
      // too.
      MatchResult result{winner,
                         reason,
                         score1,
                         score2,
                         one->rating + change.delta1,
                         two->rating + change.delta2,
                         change.delta1,
                         change.delta2};
      work.exec_params("UPDATE users SET rating = $1, matches = matches + 1 WHERE id = $2",
                       result.rating1, GuidText(one->id));
      work.exec_params("UPDATE users SET rating = $1, matches = matches + 1 WHERE id = $2",
                       result.rating2, GuidText(two->id));
      work.exec_params(
          "UPDATE matches SET finished_at = $1, winner = $2, win_reason = $3, score1 = $4, "
          "score2 = $5, rating1 = $6, rating2 = $7, delta1 = $8, delta2 = $9 WHERE id = $10",
          now, winner, reason, score1, score2, result.rating1, result.rating2, result.delta1,
          result.delta2, GuidText(match));
      return result;
    });
  }

  // Finds the latest match that ended at or after since; for equal end times the one that started
  // later wins.
  std::optional<StoredMatch> FinishedMatchOf(const Guid& user, int64_t since) override {
    return Run<std::optional<StoredMatch>>([&](pqxx::work& work) -> std::optional<StoredMatch> {
      const auto result = work.exec_params(
          "SELECT id FROM matches WHERE (player1 = $1 OR player2 = $1) AND finished_at >= $2 "
          "ORDER BY finished_at DESC, started_at DESC LIMIT 1",
          GuidText(user), since);
      if (result.empty()) return std::nullopt;
      const auto id = ParseGuid(result[0][0].as<std::string>());
      if (!id) return std::nullopt;
      return MatchIn(work, *id, false);
    });
  }

  // Takes the newest should a player have several open matches. Nothing is returned when there is
  // none.
  std::optional<StoredMatch> OpenMatchOf(const Guid& user) override {
    return Run<std::optional<StoredMatch>>([&](pqxx::work& work) -> std::optional<StoredMatch> {
      const auto result = work.exec_params(
          "SELECT id FROM matches WHERE (player1 = $1 OR player2 = $1) AND finished_at IS NULL "
          "ORDER BY started_at DESC LIMIT 1",
          GuidText(user));
      if (result.empty()) return std::nullopt;
      const auto id = ParseGuid(result[0][0].as<std::string>());
      if (!id) return std::nullopt;
      return MatchIn(work, *id, false);
    });
  }

  std::optional<StoredMatch> Match(const Guid& match) override {
    return Run<std::optional<StoredMatch>>(
        [&](pqxx::work& work) { return MatchIn(work, match, false); });
  }
  // An unknown match gives an empty list, the same as a match without lines.
  std::vector<StoredLine> Lines(const Guid& match) override {
    return Run<std::vector<StoredLine>>([&](pqxx::work& work) {
      // Built inside the body so that a second attempt by Run starts from an empty list.
      std::vector<StoredLine> lines;
      for (const auto& row : work.exec_params(
               "SELECT move_number, player, start_point, end_point FROM lines WHERE match_id = $1 "
               "ORDER BY move_number",
               GuidText(match))) {
        lines.push_back({row[0].as<int32_t>(), row[1].as<int32_t>(), row[2].as<int32_t>(),
                         row[3].as<int32_t>()});
      }
      return lines;
    });
  }

 private:
  // Runs `body` in one transaction, committed when it returns; any database failure becomes a
  // StorageError and rolls back. A connection found broken (the database restarted since its
  // last use) is opened again and the transaction tried once more on it: nothing of it was
  // committed. A commit whose outcome is unknown is never tried again.
  template <class Result>
  Result Run(const std::function<Result(pqxx::work&)>& body) {
    // Makes two attempts at most. The body may therefore run twice and must not change anything
    // outside the transaction that cannot be repeated.
    for (int attempt = 0;; ++attempt) {
      // Noted before connecting. A connection opened in this very attempt is not stale, so its
      // loss is reported and not retried.
      const bool fresh = !_connection || !_connection->is_open();
      try {
        if (fresh) _connection = std::make_unique<pqxx::connection>(_url);
        pqxx::work work(*_connection);
        // If the body throws, the transaction object is destroyed without a commit, which rolls it
        // back. The Result type has to hold a value, which is why bodies with nothing to return
        // give 0.
        Result result = body(work);
        work.commit();
        return result;
      } catch (const StorageError&) {
        // Errors raised by a body itself pass unchanged, without the prefix added below.
        throw;
      } catch (const pqxx::in_doubt_error& error) {
        // The commit may have taken effect, so running the body again could apply it twice. The
        // connection is dropped and the caller has to find out what was stored.
        _connection.reset();
        throw StorageError(std::string("postgresql: commit outcome unknown: ") + error.what());
      } catch (const pqxx::broken_connection& error) {
        _connection.reset();
        // After the reset the next pass sees no connection and opens one.
        if (!fresh && attempt == 0) continue;
        throw StorageError(std::string("postgresql: connection lost: ") + error.what());
      } catch (const std::exception& error) {
        // A failed statement leaves a working connection, which is kept for the next call; only a
        // closed one is dropped.
        if (_connection && !_connection->is_open()) _connection.reset();
        throw StorageError(std::string("postgresql: ") + error.what());
      }
    }
  }

  // Reads columns by position, so both queries that feed it must select id, name, password_hash,
  // rating and matches in this order.
  static std::optional<UserRecord> ReadUser(const pqxx::result& result) {
    if (result.empty()) return std::nullopt;
    const auto row = result[0];
    UserRecord user;
    user.id = ParseGuid(row[0].as<std::string>()).value_or(Guid());
    user.name = row[1].as<std::string>();
    user.passwordHash = row[2].as<std::string>();
    user.rating = row[3].as<int32_t>();
    user.matches = row[4].as<int32_t>();
    return user;
  }
  // With lock set, the row stays locked until the transaction ends, for callers that write back
  // what they read.
  static std::optional<UserRecord> UserIn(pqxx::work& work, const Guid& id, bool lock) {
    return ReadUser(work.exec_params(
        std::string("SELECT id, name, password_hash, rating, matches FROM users WHERE id = $1") +
            (lock ? " FOR UPDATE" : ""),
        GuidText(id)));
  }
  // The column numbers below follow this select list. A column added in the middle shifts all
  // those after it.
  static std::optional<StoredMatch> MatchIn(pqxx::work& work, const Guid& match, bool lock) {
    const auto result = work.exec_params(
        std::string("SELECT board_size, player1, player2, finished_at, winner, win_reason, score1, "
                    "score2, rating1, rating2, delta1, delta2, owner FROM matches WHERE id = $1") +
            (lock ? " FOR UPDATE" : ""),
        GuidText(match));
    if (result.empty()) return std::nullopt;
    const auto row = result[0];
    StoredMatch stored;
    stored.id = match;
    stored.boardSize = row[0].as<int32_t>();
    stored.player1 = ParseGuid(row[1].as<std::string>()).value_or(Guid());
    stored.player2 = ParseGuid(row[2].as<std::string>()).value_or(Guid());
    // A null owner becomes an empty string, matching how TakeMatch compares it.
    stored.owner = row[12].is_null() ? std::string() : row[12].as<std::string>();
    // finished_at decides whether there is a result. The columns from winner to delta2 are read
    // only then, since as<int32_t> throws on a null.
    if (!row[3].is_null()) {
      auto at = [&](int column) { return row[column].as<int32_t>(); };
      stored.result = MatchResult{at(4), at(5), at(6), at(7), at(8), at(9), at(10), at(11)};
    }
    return stored;
  }

  std::string _url;
  // Opened by Run on first use and reset after a loss. It has no lock, so calls must not overlap.
  std::unique_ptr<pqxx::connection> _connection;
};

}  // namespace

// Connects and migrates before it returns, so an unreachable database throws StorageError here.
std::unique_ptr<Storage> OpenPostgres(const std::string& url) {
  return std::make_unique<PostgresStorage>(url);
}

}  // namespace Tessellon::Server
