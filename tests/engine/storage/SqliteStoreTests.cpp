// What only the file-backed store must do: survive reopening and crashes, and refuse broken files clearly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/storage/OverlayStore.h"
#include "engine/storage/SqliteStore.h"
#include "engine/storage/StorageError.h"
#include "tests/support/ForeignLock.h"
#include "tests/support/ScratchDir.h"

using namespace engine;

namespace {

// Opens SqliteStore on real files and checks what remains after closing, after a process exit
// without cleanup, under another connection's lock and when the file is damaged. Scopes matter
// here: a store in an inner block is closed before the file is reopened, altered or handed to a
// child process. Failures must surface as StorageError or StoreUnavailable with the file's path in
// the message. Read-only access is checked both alone and beneath an OverlayStore that takes the
// writes.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST(SqliteStore, ValuesSurviveReopeningAndCreateTheFolder) {
  ScratchDir folder;
  auto file = folder.Path() / "data" / "inkderby" / "progress.db";
  {
    SqliteStore store(file);
    store.Set("SaveData_KEY", R"({"LevelIndex":1})");
    store.Set("gone", "x");
    store.Remove("gone");
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  SqliteStore reopened(file);
  EXPECT_EQ(reopened.Get("SaveData_KEY"), std::optional<std::string>(R"({"LevelIndex":1})"));
  EXPECT_FALSE(reopened.Has("gone"));
}

TEST(SqliteStore, AWriteSurvivesAProcessThatDiesWithoutClosing) {
  ScratchDir folder;
  // The first store is closed before the fork, because an SQLite connection must not be carried
  // into a child process.
  auto file = folder.Path() / "progress.db";
  {
    SqliteStore store(file);
    store.Set("SaveData_KEY", "before");
  }
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // _exit skips every destructor: the connection is never closed, the log never checkpointed.
    SqliteStore store(file);
    store.Set("SaveData_KEY", "after");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that ended in any other way may not have written at all, so the check below would
  // prove nothing.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  SqliteStore reopened(file);
  EXPECT_EQ(reopened.Get("SaveData_KEY"), std::optional<std::string>("after"));
}

TEST(SqliteStore, TwoHandlesOnOneFileSeeEachOthersWrites) {
  ScratchDir folder;
  SqliteStore writer(folder.Path() / "progress.db");
  SqliteStore reader(folder.Path() / "progress.db");
  writer.Set("k", "v1");
  // The reader was opened before the write, so it must go back to the file and not answer from an
  // older copy.
  EXPECT_EQ(reader.Get("k"), std::optional<std::string>("v1"));
  reader.Set("k", "v2");
  EXPECT_EQ(writer.Get("k"), std::optional<std::string>("v2"));
}

TEST(SqliteStore, BrokenFilesFailAtOpenNamingTheFile) {
  ScratchDir folder;
  const auto& dir = folder.Path();
  WriteBytes(dir / "notes.txt", "plain text");

  // A real store with its pages overwritten after the header.
  auto damaged = dir / "damaged.db";
  {
    SqliteStore store(damaged);
    // About 20,000 bytes of values, enough for the file to reach well past the range overwritten
    // below.
    for (int i = 0; i < 200; ++i) store.Set("key" + std::to_string(i), std::string(100, 'v'));
  }
  {
    std::fstream io(damaged, std::ios::binary | std::ios::in | std::ios::out);
    // Opened for both reading and writing, the stream keeps the rest of the file. Only the 3000
    // bytes from offset 4112 change, so the header still looks valid.
    io.seekp(4096 + 16);
    io << std::string(3000, '\x5a');
  }

  struct Case {
    const char* what;
    std::filesystem::path file;
    std::function<void()> prepare;
  };
  const std::vector<Case> cases = {
      {"random bytes", dir / "random.db", [&] { WriteBytes(dir / "random.db", std::string(5000, '\x07')); }},
      {"a header and nothing sane", dir / "header.db",
       [&] {
         // The length is given because the header ends in a zero byte; built from the bare
         // literal, the string would stop at 15 characters and lose it.
         WriteBytes(dir / "header.db", std::string("SQLite format 3\0", 16) + std::string(2000, '\xee'));
       }},
      {"a folder where the file should be", dir / "folder.db",
       [&] { std::filesystem::create_directory(dir / "folder.db"); }},
      {"a file where the folder should be", dir / "notes.txt" / "progress.db", [] {}},
      {"damaged pages", damaged, [] {}},
  };
  for (const auto& c : cases) {
    // Runs just before the open, so each bad file is in place when its store is constructed.
    c.prepare();
    try {
      SqliteStore store(c.file);
      ADD_FAILURE() << c.what << ": opened without an error";
    } catch (const StorageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.file.string()), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace

namespace {

TEST(SqliteStore, ALockHeldElsewhereIsWaitedForThenReportedAsUnavailable) {
  ScratchDir folder;
  const auto file = folder.Path() / "progress.db";
  // This temporary store closes at the end of the statement, so it holds no lock when the cases
  // begin.
  SqliteStore(file).Set("k", "kept");
  struct Case {
    const char* what;
    const char* journal;
    const char* begin;
  };
  // A writer in rollback mode makes changing the journal mode busy at once, without the timeout's wait.
  const Case cases[] = {{"a writer, rollback journal", "DELETE", "BEGIN IMMEDIATE"},
                        {"an exclusive lock, rollback journal", "DELETE", "BEGIN EXCLUSIVE"},
                        {"a writer, WAL", "WAL", "BEGIN IMMEDIATE"}};
  for (const Case& c : cases) {
    {
      // Released soon: the store waits and opens.
      ForeignLock lock(file, c.journal, c.begin);
      // The release has to come from another thread, since this one is blocked inside the store
      // while it waits.
      std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.Release();
      });
      SqliteStore store(file);
      store.Set("k", "kept");
      EXPECT_EQ(store.Get("k"), std::optional<std::string>("kept")) << c.what;
      // The thread uses the lock by reference, so it must finish before the block ends and
      // destroys it.
      release.join();
    }
    // This lock is held to the end of the iteration, so waiting cannot succeed and the reader
    // below works while it is still in place.
    ForeignLock lock(file, c.journal, c.begin);
    // Declared outside the try so it can be deleted whether the constructor or Set threw; if the
    // constructor did, it is still null and deleting it does nothing.
    SqliteStore* opened = nullptr;
    try {
      opened = new SqliteStore(file);
      opened->Set("k", "written under a foreign lock");  // a WAL writer lets the store open, not write
      ADD_FAILURE() << c.what << ": wrote under a foreign lock";
    } catch (const StoreUnavailable& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << c.what << ": " << e.what();
    }
    delete opened;
    // Reading alone needs no lock and writes nothing.
    SqliteStore reader(file, SqliteStore::Access::ReadOnly);
    EXPECT_EQ(reader.Get("k"), std::optional<std::string>("kept")) << c.what;
    EXPECT_THROW(reader.Set("k", "x"), StoreUnavailable) << c.what;
  }
}

TEST(SqliteStore, AnOverlayOnAReadOnlyStoreReadsItAndLeavesTheFileAlone) {
  ScratchDir folder;
  const auto file = folder.Path() / "progress.db";
  SqliteStore(file).Set("SaveData_KEY", "stored");
  {
    // The overlay owns the read-only store, so both are gone before the file is opened again
    // below.
    OverlayStore overlay(std::make_unique<SqliteStore>(file, SqliteStore::Access::ReadOnly));
    EXPECT_EQ(overlay.Get("SaveData_KEY"), std::optional<std::string>("stored"));
    overlay.Set("SaveData_KEY", "this run");
    overlay.Set("new", "value");
    EXPECT_EQ(overlay.Get("SaveData_KEY"), std::optional<std::string>("this run"));
    // The key exists only in the overlay, so removing it must work without a write to the store
    // beneath.
    overlay.Remove("new");
    EXPECT_FALSE(overlay.Has("new"));
  }
  SqliteStore again(file);
  EXPECT_EQ(again.Get("SaveData_KEY"), std::optional<std::string>("stored"));
  EXPECT_FALSE(again.Has("new"));
}

}  // namespace
