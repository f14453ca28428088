// Numbered schema migrations, applied in order at start, and the registry of tables that hold
// rows belonging to one user.
//
// Adding a table: append a Migration with the next version number to the list in migrations.cpp.
// If the table has a `user_id` column, name it in `userOwned`, so that account deletion removes
// its rows (a unit test fails for any table with a user_id column that is missing from the list).
// Never edit a migration that has shipped; add a new one instead.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "db/database.h"

namespace vask::db {

struct OwnedTable {
  std::string table;
  std::string column = "user_id";
};

struct Migration {
  int version;
  std::string name;
  std::string sql;
  std::vector<OwnedTable> userOwned;
};

const std::vector<Migration>& migrations();

// Every user-owned table declared by the migrations, in declaration order. The `users` table
// itself is not listed; it is removed last.
std::vector<OwnedTable> userOwnedTables();

// Applies the migrations not yet recorded in `schema_migrations`, each in its own transaction.
// Returns the schema version afterwards. Refuses a database newer than this program.
int applyMigrations(Database& db);

// Deletes every row owned by the user in every registered table, then the user row. Runs inside
// the caller's transaction. Returns false when no such user existed.
bool deleteUserRows(Connection& conn, const std::string& userId);

// How many rows carry the user id in `users` and in every registered table, by table name.
std::map<std::string, std::int64_t> countUserRows(Connection& conn, const std::string& userId);

}  // namespace vask::db
