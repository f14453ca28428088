/*
 * Wraps SQLite in three layers. Database keeps a mutex-guarded pool of idle Connections and lends
 * one per read or write through Lease. Each Connection opens the file in WAL mode and caches
 * prepared statements by their SQL text. Each Statement either borrows a cached statement or owns
 * a one-off one, and when it is destroyed it resets the statement and gives it back. Every failure
 * becomes a StorageError through throwError, and a Statement must not outlive the Connection that
 * prepared it.
 */
#include "db/database.h"

#include <string>

namespace vask::db {

// With a handle, the message and the extended code come from the handle's last error; without one,
// only the result code rc is described.
void throwError(sqlite3* db, int rc, std::string_view context) {
  std::string message(context);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw StorageError(db ? sqlite3_extended_errcode(db) : rc, message);
}

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, bool* inUse, bool owned)
    : db_(db), stmt_(stmt), inUse_(inUse), owned_(owned) {}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), inUse_(other.inUse_), owned_(other.owned_) {
  other.stmt_ = nullptr;
  other.inUse_ = nullptr;
}

// A borrowed statement is reset and its bindings cleared before its cache slot is freed, so the
// next prepare of the same SQL finds no pending row and every parameter NULL. A moved-from
// Statement has a null stmt_ and does nothing here.
Statement::~Statement() {
  if (!stmt_) return;
  if (owned_) {
    sqlite3_finalize(stmt_);
    return;
  }
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  if (inUse_) *inUse_ = false;
}

Statement& Statement::bind(int index, std::int64_t value) {
  if (int rc = sqlite3_bind_int64(stmt_, index, value); rc != SQLITE_OK) throwError(db_, rc, "bind");
  return *this;
}

Statement& Statement::bind(int index, double value) {
  if (int rc = sqlite3_bind_double(stmt_, index, value); rc != SQLITE_OK) throwError(db_, rc, "bind");
  return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view may go away as soon as bind
// returns.
Statement& Statement::bind(int index, std::string_view value) {
  if (int rc = sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      rc != SQLITE_OK)
    throwError(db_, rc, "bind");
  return *this;
}

Statement& Statement::bind(int index, std::nullopt_t) {
  if (int rc = sqlite3_bind_null(stmt_, index); rc != SQLITE_OK) throwError(db_, rc, "bind");
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  if (int rc = sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT); rc != SQLITE_OK)
    throwError(db_, rc, "bind");
  return *this;
}

// Any result other than a row or done throws, for example a busy error once the busy timeout has
// run out.
bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throwError(db_, rc, "step");
}

void Statement::run() {
  while (step()) {
  }
}

bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
std::int64_t Statement::getInt(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::getDouble(int col) const { return sqlite3_column_double(stmt_, col); }

// sqlite3_column_text is called before sqlite3_column_bytes so that the count is the length of the
// UTF-8 text. A NULL column yields an empty string, and only getTextOrNull tells the two apart.
std::string Statement::getText(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  const int n = sqlite3_column_bytes(stmt_, col);
  return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

std::optional<std::string> Statement::getTextOrNull(int col) const {
  if (isNull(col)) return std::nullopt;
  return getText(col);
}

std::optional<std::int64_t> Statement::getIntOrNull(int col) const {
  if (isNull(col)) return std::nullopt;
  return getInt(col);
}

std::string Statement::getBlob(int col) const {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
  const int n = sqlite3_column_bytes(stmt_, col);
  return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

Connection::Connection(const std::filesystem::path& file) {
  // NOMUTEX drops SQLite's own per-connection locking; the pool hands each connection to only one
  // lease at a time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
    std::string message = "open " + file.string();
    // sqlite3_open_v2 may return a handle even when it fails. Its error text is read while the
    // handle is still open, the handle is then closed, and the exception continues.
    sqlite3* failed = db_;
    db_ = nullptr;
    try {
      throwError(failed, rc, message);
    } catch (...) {
      sqlite3_close(failed);
      throw;
    }
  }
  sqlite3_extended_result_codes(db_, 1);
  // A connection that meets a lock waits up to 5000 ms before the call fails. WAL lets readers run
  // while one writer commits. Foreign keys are enforced only on connections that turn them on, so
  // every connection does.
  sqlite3_busy_timeout(db_, 5000);
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=NORMAL");
  exec("PRAGMA foreign_keys=ON");
}

Connection::~Connection() {
  // Cached statements are finalized before the handle is closed, because SQLite will not close a
  // connection that still has statements open.
  for (auto& [sql, cached] : cache_) sqlite3_finalize(cached->stmt);
  sqlite3_close(db_);
}

Statement Connection::prepare(const std::string& sql) {
  auto it = cache_.find(sql);
  // The inUse flag lives in a heap-allocated Cached object, so its address stays valid while the
  // map grows; the Statement clears it through that pointer.
  if (it != cache_.end() && !it->second->inUse) {
    it->second->inUse = true;
    return Statement(db_, it->second->stmt, &it->second->inUse, false);
  }
  sqlite3_stmt* stmt = nullptr;
  if (int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                  nullptr);
      rc != SQLITE_OK)
    throwError(db_, rc, "prepare");
  // This second statement belongs to the Statement and is finalized with it; the cache keeps the
  // first one.
  if (it != cache_.end()) return Statement(db_, stmt, nullptr, true);  // the cached one is busy (nested use)
  auto cached = std::make_unique<Cached>();
  cached->stmt = stmt;
  cached->inUse = true;
  bool* flag = &cached->inUse;
  cache_.emplace(sql, std::move(cached));
  return Statement(db_, stmt, flag, false);
}

void Connection::exec(const std::string& sql) {
  char* err = nullptr;
  if (int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err); rc != SQLITE_OK) {
    std::string message = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw StorageError(sqlite3_extended_errcode(db_), "exec: " + message);
  }
}

std::int64_t Connection::changes() const { return sqlite3_changes64(db_); }
std::int64_t Connection::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

Database::Database(std::filesystem::path file) : file_(std::move(file)) {
  // Open one connection now so that a bad path fails at start, not at the first request.
  idle_.push_back(std::make_unique<Connection>(file_));
}

Database::~Database() = default;

Database::Lease::Lease(Database& d) : db(d) {
  {
    std::lock_guard lock(db.mutex_);
    if (!db.idle_.empty()) {
      conn = std::move(db.idle_.back());
      db.idle_.pop_back();
    }
  }
  // A new connection is opened outside the lock. The pool therefore grows to as many connections
  // as there are leases held at the same time.
  if (!conn) conn = std::make_unique<Connection>(db.file_);
}

Database::Lease::~Lease() {
  if (!conn) return;
  // A connection left inside a transaction (a failed ROLLBACK) is not returned to the pool.
  if (!sqlite3_get_autocommit(conn->handle())) return;
  std::lock_guard lock(db.mutex_);
  db.idle_.push_back(std::move(conn));
}

}  // namespace vask::db
