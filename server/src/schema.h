#pragma once
// The schema, one migration a step, numbered from 1. Each is applied once, in order, in its
// own transaction; the versions applied are kept in schema_migrations. The SQL is the same for
// SQLite and PostgreSQL. Never edit a migration that has shipped: add the next one.
#include <array>
#include <string_view>

namespace Tessellon::Server {

inline constexpr std::array<std::string_view, 2> kMigrations{
    // 1: accounts, sessions, matches and their lines.
    R"sql(
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  rating INTEGER NOT NULL,
  matches INTEGER NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL
);
CREATE INDEX users_rating ON users (rating);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id),
  expires_at BIGINT NOT NULL
);
CREATE TABLE matches (
  id TEXT PRIMARY KEY,
  board_size INTEGER NOT NULL,
  player1 TEXT NOT NULL REFERENCES users (id),
  player2 TEXT NOT NULL REFERENCES users (id),
  started_at BIGINT NOT NULL,
  finished_at BIGINT,
  winner INTEGER,
  win_reason INTEGER,
  score1 INTEGER,
  score2 INTEGER,
  rating1 INTEGER,
  rating2 INTEGER,
  delta1 INTEGER,
  delta2 INTEGER
);
CREATE TABLE lines (
  match_id TEXT NOT NULL REFERENCES matches (id),
  move_number INTEGER NOT NULL,
  player INTEGER NOT NULL,
  start_point INTEGER NOT NULL,
  end_point INTEGER NOT NULL,
  PRIMARY KEY (match_id, move_number)
);
)sql",
    // 2: the server instance that runs a match in play (several may share the database).
    R"sql(
ALTER TABLE matches ADD COLUMN owner TEXT;
CREATE INDEX matches_open_owner ON matches (owner) WHERE finished_at IS NULL;
CREATE INDEX matches_player1 ON matches (player1);
CREATE INDEX matches_player2 ON matches (player2);
)sql",
};

}  // namespace Tessellon::Server
