// A lock on a store file held the way another program holds it: its own SQLite connection, in
// rollback-journal or WAL mode, inside a transaction that stays open until released.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

class ForeignLock {
 public:
  /// `journal`: "DELETE" or "WAL"; `begin`: "BEGIN IMMEDIATE" (a writer) or "BEGIN EXCLUSIVE".
  ForeignLock(const std::filesystem::path& file, const std::string& journal, const std::string& begin) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    Exec("PRAGMA journal_mode = " + journal);
    Exec(begin);
    // A write inside the transaction, so even an exclusive lock taken in WAL mode is a real one.
    Exec("CREATE TABLE IF NOT EXISTS foreign_lock (x)");
  }
  ~ForeignLock() {
    Release();
    sqlite3_close(db_);
  }
  ForeignLock(const ForeignLock&) = delete;
  ForeignLock& operator=(const ForeignLock&) = delete;

  void Release() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
  }

 private:
  void Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* db_ = nullptr;
  bool held_ = true;
};
