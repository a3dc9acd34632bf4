// The key-value store on disk: one SQLite file in the data folder, crash-safe, one table of texts.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/storage/KeyValueStore.h"

namespace engine {

/// A KeyValueStore kept in an SQLite file. Every Set or Remove is its own committed transaction, so a
/// crash or a kill after the call returns loses nothing, and a crash during it leaves the previous value.
/// Main thread only. Every failure throws StorageError with the file's path in the message.
class SqliteStore : public KeyValueStore {
 public:
  enum class Access { ReadWrite, ReadOnly };

  /// Opens `file`, creating it (and its folder) when missing. Checks the file at once, so a broken or
  /// foreign file fails here rather than at the first save. Throws StorageError naming the file;
  /// StoreUnavailable when it is locked past the wait or cannot be written (a full disk included).
  ///
  /// ReadOnly opens an existing file for reading alone, taking no lock and writing no side file, so it works
  /// in a folder that cannot be written and while another process holds the lock; Set and Remove throw.
  explicit SqliteStore(std::filesystem::path file, Access access = Access::ReadWrite);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<std::string> Get(std::string_view key) override;
  void Set(std::string_view key, std::string_view value) override;
  void Remove(std::string_view key) override;
  bool Has(std::string_view key) override;

  /// The file this store was opened on.
  const std::filesystem::path& File() const { return file_; }

 private:
  void CheckWritable(std::string_view key) const;
  struct Connection;  // the SQLite handle and its prepared statements, kept out of this header
  std::filesystem::path file_;
  Access access_;
  std::unique_ptr<Connection> connection_;
};

}  // namespace engine
