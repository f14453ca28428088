// SQLite access: a pool of connections to one database file in WAL mode, each with its own cache
// of prepared statements. All SQL goes through prepared statements with bound parameters.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vask::db {

// Any failure of the storage engine. Handlers let it travel up; the HTTP layer answers 503.
class StorageError : public std::runtime_error {
public:
  StorageError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }
  bool isConstraint() const { return (code_ & 0xFF) == SQLITE_CONSTRAINT; }

private:
  int code_;
};

class Statement {
public:
  Statement(sqlite3* db, sqlite3_stmt* stmt, bool* inUse, bool owned);
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;
  ~Statement();

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, std::nullopt_t);
  template <class T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, std::nullopt);
  }
  Statement& bindBlob(int index, std::string_view bytes);

  // Binds the arguments to parameters 1..N in order.
  template <class... Args>
  Statement& bindAll(const Args&... args) {
    int i = 0;
    (bind(++i, args), ...);
    return *this;
  }

  // Advances to the next row; false when the statement is done.
  bool step();
  // Runs the statement to completion, ignoring rows.
  void run();

  bool isNull(int col) const;
  std::int64_t getInt(int col) const;
  double getDouble(int col) const;
  std::string getText(int col) const;
  std::optional<std::string> getTextOrNull(int col) const;
  std::optional<std::int64_t> getIntOrNull(int col) const;
  std::string getBlob(int col) const;

private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  bool* inUse_;
  bool owned_;
};

class Connection {
public:
  explicit Connection(const std::filesystem::path& file);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // A prepared statement, reused across calls with the same SQL text.
  Statement prepare(const std::string& sql);
  // Runs SQL without parameters (schema scripts, pragmas, transaction control).
  void exec(const std::string& sql);
  std::int64_t changes() const;
  std::int64_t lastInsertRowId() const;
  sqlite3* handle() const { return db_; }

private:
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
  };
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Cached>> cache_;
};

[[noreturn]] void throwError(sqlite3* db, int rc, std::string_view context);

class Database {
public:
  explicit Database(std::filesystem::path file);
  ~Database();

  // Runs `fn(Connection&)` on a pooled connection (autocommit: every statement commits alone).
  template <class F>
  auto read(F&& fn) {
    Lease lease(*this);
    return fn(*lease.conn);
  }

  // Runs `fn(Connection&)` inside BEGIN IMMEDIATE … COMMIT; rolls back when it throws.
  template <class F>
  auto write(F&& fn) {
    Lease lease(*this);
    Connection& c = *lease.conn;
    c.exec("BEGIN IMMEDIATE");
    try {
      if constexpr (std::is_void_v<decltype(fn(c))>) {
        fn(c);
        c.exec("COMMIT");
      } else {
        auto result = fn(c);
        c.exec("COMMIT");
        return result;
      }
    } catch (...) {
      try {
        c.exec("ROLLBACK");
      } catch (...) {
      }
      throw;
    }
  }

  const std::filesystem::path& file() const { return file_; }

private:
  struct Lease {
    explicit Lease(Database& db);
    ~Lease();
    Database& db;
    std::unique_ptr<Connection> conn;
  };

  std::filesystem::path file_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace vask::db
