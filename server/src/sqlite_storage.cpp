// Storage in one SQLite file (WAL journal), the embedded default.
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "rating.h"
#include "schema.h"
#include "storage.h"

namespace Tessellon::Server {
namespace {

// Owns one prepared statement and turns SQLite errors into StorageError. Parameters are numbered
// from 1 but columns from 0. A query's columns may be read only after Step has returned true, and
// until the next Step.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : _db(db) {
    // The destructor does not run when a constructor throws, but SQLite leaves the statement null
    // on a failed prepare, so there is nothing to finalize.
    if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) Fail();
  }
  ~Statement() { sqlite3_finalize(_statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int at, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text before returning. Callers pass temporaries such
    // as GuidText(...), which are gone by the time Step runs.
    Check(sqlite3_bind_text(_statement, at, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int at, int64_t value) {
    Check(sqlite3_bind_int64(_statement, at, value));
    return *this;
  }
  // True while a row is there to read.
  bool Step() {
    const int status = sqlite3_step(_statement);
    if (status == SQLITE_ROW) return true;
    if (status == SQLITE_DONE) return false;
    Fail();
  }
  std::string Text(int column) const {
    // A NULL column reads as an empty string. The text is fetched before its size, since
    // sqlite3_column_bytes then counts the bytes of that same UTF-8 form.
    const auto* text = sqlite3_column_text(_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
                : std::string();
  }
  // NULL reads as 0 here, so a column where 0 has a meaning needs IsNull first.
  int64_t Integer(int column) const { return sqlite3_column_int64(_statement, column); }
  bool IsNull(int column) const { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }

 private:
  void Check(int status) {
    if (status != SQLITE_OK) Fail();
  }
  [[noreturn]] void Fail() { throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(_db)); }
  sqlite3* _db;
  sqlite3_stmt* _statement = nullptr;
};

// All queries run on _db, which is opened without SQLite's own mutex, so calls on this object must
// not overlap. The checkpoint thread keeps to a second connection and shares only _stopping,
// _mutex and _wake with the rest.
class SqliteStorage final : public Storage {
 public:
  explicit SqliteStorage(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails. The message belongs to it, so
      // it is copied before the close.
      const std::string why = _db ? sqlite3_errmsg(_db) : "out of memory";
      sqlite3_close(_db);
      throw StorageError("sqlite: cannot open " + path + ": " + why);
    }
    // A lock held by another connection is waited for up to 5 seconds before a statement fails as
    // busy.
    sqlite3_busy_timeout(_db, 5000);
    Exec("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL leaves the sync to checkpoints: a power cut may lose the last commits but
    // does not corrupt the database.
    Exec("PRAGMA synchronous=NORMAL");
    // SQLite needs this on each connection; without it the REFERENCES clauses of the schema are
    // not enforced.
    Exec("PRAGMA foreign_keys=ON");
    Migrate();
    // The journal is copied into the database file (and synced to disk) by a thread of its
    // own, so that a commit on the server's thread never waits for a disk sync.
    Exec("PRAGMA wal_autocheckpoint=0");
    // Started as the last step: if something after it threw, destroying the still joinable thread
    // would end the process. The path is captured by copy because the parameter is a reference.
    _checkpointer = std::thread([this, path] { Checkpoints(path); });
  }
  ~SqliteStorage() override {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    // The thread closes its own connection before it ends, so this close comes after it. When the
    // last connection to a database closes, SQLite checkpoints what remains in the journal.
    _checkpointer.join();
    sqlite3_close(_db);
  }

  int SchemaVersion() override {
    // MAX over an empty table is NULL, which COALESCE turns into 0, so there is one row to read
    // even before the first migration.
    Statement query(_db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    query.Step();
    return static_cast<int>(query.Integer(0));
  }
  bool Reachable() override {
    try {
      Statement query(_db, "SELECT 1");
      return query.Step();
    } catch (const StorageError&) {
      return false;
    }
  }

  // Returns false when the name key is taken. The unique key decides this inside the insert, so
  // two sign-ups at once cannot both succeed. Other conflicts, such as a repeated id, throw.
  bool CreateUser(const UserRecord& user, const std::string& nameKey, int64_t now) override {
    Statement insert(_db,
                     "INSERT INTO users (id, name, name_key, password_hash, rating, matches, "
                     "created_at) VALUES (?, ?, ?, ?, ?, 0, ?) ON CONFLICT (name_key) DO NOTHING");
    insert.Bind(1, GuidText(user.id))
        .Bind(2, user.name)
        .Bind(3, nameKey)
        .Bind(4, user.passwordHash)
        .Bind(5, int64_t{user.rating})
        .Bind(6, now);
    insert.Step();
    return sqlite3_changes(_db) == 1;
  }
  std::optional<UserRecord> UserByNameKey(const std::string& nameKey) override {
    Statement query(
        _db, "SELECT id, name, password_hash, rating, matches FROM users WHERE name_key = ?");
    query.Bind(1, nameKey);
    return ReadUser(query);
  }
  std::optional<UserRecord> UserById(const Guid& id) override {
    Statement query(_db, "SELECT id, name, password_hash, rating, matches FROM users WHERE id = ?");
    query.Bind(1, GuidText(id));
    return ReadUser(query);
  }
  // The rank is one more than the number of players rated higher, so equal ratings share a rank:
  // 1500, 1400, 1400, 1300 rank 1, 2, 2, 4. Users without a match are neither counted nor ranked,
  // and get nullopt.
  std::optional<int32_t> Ranking(const Guid& id) override {
    Statement query(_db,
                    "SELECT 1 + (SELECT COUNT(*) FROM users o WHERE o.matches > 0 AND o.rating > "
                    "u.rating) FROM users u WHERE u.id = ? AND u.matches > 0");
    query.Bind(1, GuidText(id));
    if (!query.Step()) return std::nullopt;
    return static_cast<int32_t>(query.Integer(0));
  }

  void AddSession(const std::string& tokenHash, const Guid& user, int64_t expiresAt) override {
    Statement insert(_db,
                     "INSERT INTO sessions (token_hash, user_id, expires_at) VALUES (?, ?, ?)");
    insert.Bind(1, tokenHash).Bind(2, GuidText(user)).Bind(3, expiresAt);
    insert.Step();
  }
  // An expired session looks the same as an unknown one. The comparison is strict, so at
  // expires_at itself the session is already over.
  std::optional<SessionRecord> Session(const std::string& tokenHash, int64_t now) override {
    Statement query(
        _db, "SELECT user_id, expires_at FROM sessions WHERE token_hash = ? AND expires_at > ?");
    query.Bind(1, tokenHash).Bind(2, now);
    if (!query.Step()) return std::nullopt;
    const auto user = ParseGuid(query.Text(0));
    if (!user) return std::nullopt;
    return SessionRecord{*user, query.Integer(1)};
  }
  void RemoveSession(const std::string& tokenHash) override {
    Statement remove(_db, "DELETE FROM sessions WHERE token_hash = ?");
    remove.Bind(1, tokenHash);
    remove.Step();
  }

  // Returns false, and stores nothing, when either player is already in an unfinished match.
  bool CreateMatch(const Guid& match, int32_t boardSize, const Guid& player1, const Guid& player2,
                   int64_t now, const std::string& owner) override {
    // IMMEDIATE takes the write lock before the check. With a plain BEGIN another process could
    // open a match for the same player between the SELECT and the INSERT.
    Transaction transaction(*this, "BEGIN IMMEDIATE");
    Statement busy(_db,
                   "SELECT 1 FROM matches WHERE finished_at IS NULL AND (player1 IN (?, ?) OR "
                   "player2 IN (?, ?)) LIMIT 1");
    busy.Bind(1, GuidText(player1))
        .Bind(2, GuidText(player2))
        .Bind(3, GuidText(player1))
        .Bind(4, GuidText(player2));
    // Leaving here rolls back. The statement is declared after the transaction, so it is finalized
    // before the ROLLBACK runs.
    if (busy.Step()) return false;
    Statement insert(_db,
                     "INSERT INTO matches (id, board_size, player1, player2, started_at, owner) "
                     "VALUES (?, ?, ?, ?, ?, ?)");
    insert.Bind(1, GuidText(match))
        .Bind(2, int64_t{boardSize})
        .Bind(3, GuidText(player1))
        .Bind(4, GuidText(player2))
        .Bind(5, now)
        .Bind(6, owner);
    insert.Step();
    transaction.Commit();
    return true;
  }
  // Tests ownership and inserts in one statement, so the match cannot finish or change hands in
  // between. Returns false if it is unknown, finished or owned by another; a move number already
  // stored breaks the primary key and throws.
  bool AddLine(const Guid& match, const StoredLine& line, const std::string& owner) override {
    Statement insert(_db,
                     "INSERT INTO lines (match_id, move_number, player, start_point, end_point) "
                     "SELECT ?, ?, ?, ?, ? WHERE EXISTS (SELECT 1 FROM matches WHERE id = ? AND "
                     "owner = ? AND finished_at IS NULL)");
    insert.Bind(1, GuidText(match))
        .Bind(2, int64_t{line.moveNumber})
        .Bind(3, int64_t{line.player})
        .Bind(4, int64_t{line.startPoint})
        .Bind(5, int64_t{line.endPoint})
        .Bind(6, GuidText(match))
        .Bind(7, owner);
    insert.Step();
    return sqlite3_changes(_db) == 1;
  }

  // A compare-and-swap on the owner: of two instances taking the same match from the same owner,
  // only the first finds `from` still there. COALESCE is needed because NULL equals nothing in
  // SQL, and a released match has a NULL owner.
  bool TakeMatch(const Guid& match, const std::string& from, const std::string& to) override {
    Statement take(_db,
                   "UPDATE matches SET owner = ? WHERE id = ? AND finished_at IS NULL AND "
                   "COALESCE(owner, '') = ?");
    take.Bind(1, to).Bind(2, GuidText(match)).Bind(3, from);
    take.Step();
    if (sqlite3_changes(_db) == 1) return true;
    // Nothing changed, but the match may already belong to `to`, for instance when a take is
    // repeated. That counts as success while it is still open.
    const auto stored = Match(match);
    return stored && !stored->result && stored->owner == to;
  }
  // Clears the owner of open matches only, which leaves them for TakeMatch; finished ones keep
  // theirs.
  void ReleaseMatches(const std::string& owner) override {
    Statement release(_db,
                      "UPDATE matches SET owner = NULL WHERE owner = ? AND finished_at IS NULL");
    release.Bind(1, owner);
    release.Step();
  }

  // Closes the match and updates both ratings in one transaction, so neither is stored without the
  // other. Returns nullopt when another instance owns the match, and throws if the match or a
  // player is missing.
  std::optional<MatchResult> FinishMatch(const Guid& match, int32_t winner, int32_t reason,
                                         int32_t score1, int32_t score2, int64_t now,
                                         const std::string& owner) override {
    // The ratings read below are written back as absolute values. Holding the write lock from the
    // start keeps another process from changing them in between.
    Transaction transaction(*this, "BEGIN IMMEDIATE");
    auto stored = Match(match);
    if (!stored) throw StorageError("no match " + GuidText(match));
    // Tested before the owner, so that finishing a match again returns the stored result, whoever
    // asks, and ratings and match counts move only once.
    if (stored->result) return *stored->result;
    if (stored->owner != owner) return std::nullopt;
    const auto one = UserById(stored->player1);
    const auto two = UserById(stored->player2);
    if (!one || !two) throw StorageError("a player of match " + GuidText(match) + " is gone");
    const RatingChange change = EloChange(one->rating, two->rating, winner);
    // rating1 and rating2 are the values after the match: a player at 1500 with a delta of 12 is
    // stored at 1512. The player rows and the match row both take them from here.
    MatchResult result{winner,
                       reason,
                       score1,
                       score2,
                       one->rating + change.delta1,
                       two->rating + change.delta2,
                       change.delta1,
                       change.delta2};
    for (const auto& [id, rating] :
         {std::pair{one->id, result.rating1}, {two->id, result.rating2}}) {
      Statement update(_db, "UPDATE users SET rating = ?, matches = matches + 1 WHERE id = ?");
      update.Bind(1, int64_t{rating}).Bind(2, GuidText(id));
      update.Step();
    }
    Statement finish(_db,
                     "UPDATE matches SET finished_at = ?, winner = ?, win_reason = ?, score1 = ?, "
                     "score2 = ?, rating1 = ?, rating2 = ?, delta1 = ?, delta2 = ? WHERE id = ?");
    finish.Bind(1, now)
        .Bind(2, int64_t{winner})
        .Bind(3, int64_t{reason})
        .Bind(4, int64_t{score1})
        .Bind(5, int64_t{score2})
        .Bind(6, int64_t{result.rating1})
        .Bind(7, int64_t{result.rating2})
        .Bind(8, int64_t{result.delta1})
        .Bind(9, int64_t{result.delta2})
        .Bind(10, GuidText(match));
    finish.Step();
    transaction.Commit();
    return result;
  }

  // Looks for the user in either seat and takes the match started last. Only the id is selected
  // here; Match loads the rest, so the column list is kept in one place.
  std::optional<StoredMatch> OpenMatchOf(const Guid& user) override {
    Statement query(_db,
                    "SELECT id FROM matches WHERE (player1 = ? OR player2 = ?) AND finished_at IS "
                    "NULL ORDER BY started_at DESC LIMIT 1");
    query.Bind(1, GuidText(user)).Bind(2, GuidText(user));
    if (!query.Step()) return std::nullopt;
    const auto id = ParseGuid(query.Text(0));
    if (!id) return std::nullopt;
    return Match(*id);
  }

  // An unfinished match has a NULL finished_at, which passes no comparison, so it is left out.
  // `since` itself is included, and of two matches finished at the same time the later started
  // wins.
  std::optional<StoredMatch> FinishedMatchOf(const Guid& user, int64_t since) override {
    Statement query(_db,
                    "SELECT id FROM matches WHERE (player1 = ? OR player2 = ?) AND finished_at >= "
                    "? ORDER BY finished_at DESC, started_at DESC LIMIT 1");
    query.Bind(1, GuidText(user)).Bind(2, GuidText(user)).Bind(3, since);
    if (!query.Step()) return std::nullopt;
    const auto id = ParseGuid(query.Text(0));
    if (!id) return std::nullopt;
    return Match(*id);
  }

  std::optional<StoredMatch> Match(const Guid& match) override {
    Statement query(_db,
                    "SELECT board_size, player1, player2, finished_at, winner, win_reason, score1, "
                    "score2, rating1, rating2, delta1, delta2, owner FROM matches WHERE id = ?");
    query.Bind(1, GuidText(match));
    if (!query.Step()) return std::nullopt;
    StoredMatch stored;
    stored.id = match;
    stored.boardSize = static_cast<int32_t>(query.Integer(0));
    // An id that does not parse becomes a default Guid, not an error.
    stored.player1 = ParseGuid(query.Text(1)).value_or(Guid());
    stored.player2 = ParseGuid(query.Text(2)).value_or(Guid());
    stored.owner = query.Text(12);
    // finished_at decides whether there is a result. While it is NULL the result columns are NULL
    // too and would read as zeros, so they are left alone.
    if (!query.IsNull(3)) {
      auto at = [&](int column) { return static_cast<int32_t>(query.Integer(column)); };
      // Columns 4 to 11 run from winner to delta2 and must follow both the SELECT list and the
      // field order of MatchResult. A new column belongs at the end, after owner at 12.
      stored.result = MatchResult{at(4), at(5), at(6), at(7), at(8), at(9), at(10), at(11)};
    }
    return stored;
  }
  // An unknown match gives an empty list, just like one without moves.
  std::vector<StoredLine> Lines(const Guid& match) override {
    Statement query(_db,
                    "SELECT move_number, player, start_point, end_point FROM lines WHERE match_id "
                    "= ? ORDER BY move_number");
    query.Bind(1, GuidText(match));
    std::vector<StoredLine> lines;
    while (query.Step()) {
      auto at = [&](int column) { return static_cast<int32_t>(query.Integer(column)); };
      lines.push_back({at(0), at(1), at(2), at(3)});
    }
    return lines;
  }

 private:
  // Opens a transaction and rolls it back on any exit without a successful Commit, exceptions and
  // early returns included.
  class Transaction {
   public:
    Transaction(SqliteStorage& storage, const char* begin) : _storage(storage) {
      _storage.Exec(begin);
    }
    ~Transaction() {
      // Calls SQLite directly because Exec may throw, and an exception leaving a destructor would
      // end the process.
      if (!_done) sqlite3_exec(_storage._db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
      _storage.Exec("COMMIT");
      // Set only once COMMIT has worked; if it throws, the destructor still rolls back.
      _done = true;
    }

   private:
    SqliteStorage& _storage;
    bool _done = false;
  };

  // Runs all the statements in the string, which the migrations rely on as each holds several. It
  // takes no parameters, so values from outside belong in a Statement.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string why = error ? error : "unknown error";
      // SQLite allocated the message, so sqlite3_free releases it, after the copy above; freeing
      // null does nothing.
      sqlite3_free(error);
      throw StorageError("sqlite: " + why);
    }
  }

  void Migrate() {
    Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)");
    // Version n sits at index n - 1. A database at version 1 starts with version 2,
    // kMigrations[1]; one already at 2 skips the loop.
    for (int version = SchemaVersion() + 1; version <= static_cast<int>(kMigrations.size());
         ++version) {
      Transaction transaction(*this, "BEGIN IMMEDIATE");
      // Another process may have applied it meanwhile.
      if (SchemaVersion() >= version) continue;
      // SQLite's schema changes are transactional, so the new tables and the version row below
      // appear together or not at all.
      Exec(std::string(kMigrations[static_cast<std::size_t>(version - 1)]));
      Exec("INSERT INTO schema_migrations (version) VALUES (" + std::to_string(version) + ")");
      transaction.Commit();
    }
  }

  // Steps the query itself, so callers only bind. Both must select id, name, password_hash, rating
  // and matches in this order.
  static std::optional<UserRecord> ReadUser(Statement& query) {
    if (!query.Step()) return std::nullopt;
    UserRecord user;
    user.id = ParseGuid(query.Text(0)).value_or(Guid());
    user.name = query.Text(1);
    user.passwordHash = query.Text(2);
    user.rating = static_cast<int32_t>(query.Integer(3));
    user.matches = static_cast<int32_t>(query.Integer(4));
    return user;
  }

  // Body of the checkpoint thread. It opens its own connection because _db must not be used from
  // two threads at once.
  void Checkpoints(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
      sqlite3_busy_timeout(db, 1000);
      std::unique_lock lock(_mutex);
      while (!_stopping) {
        _wake.wait_for(lock, std::chrono::milliseconds(500));
        // Released during the checkpoint, which may sync to disk, so the destructor can set
        // _stopping meanwhile.
        lock.unlock();
        // PASSIVE copies what it can without waiting for readers or writers. Frames it has to
        // leave are tried again in the next round, so the result is not looked at.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
      }
    }
    sqlite3_close(db);
  }

  sqlite3* _db = nullptr;
  // Guards _stopping only; it does not protect _db.
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _stopping = false;
  std::thread _checkpointer;
};

}  // namespace

std::unique_ptr<Storage> OpenSqlite(const std::string& path) {
  return std::make_unique<SqliteStorage>(path);
}

// The prefix alone decides: text without one of these two schemes is taken as an SQLite path, and
// the file is created if it does not exist.
std::unique_ptr<Storage> OpenStorage(const std::string& where) {
  if (where.starts_with("postgresql://") || where.starts_with("postgres://")) {
    return OpenPostgres(where);
  }
  return OpenSqlite(where);
}

}  // namespace Tessellon::Server
