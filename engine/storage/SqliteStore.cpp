// SQLite behind KeyValueStore: statements are prepared once and only ever take bound parameters.
#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/storage/StorageError.h"

namespace engine {
namespace {

// WITHOUT ROWID: the key is the only index a store of this kind ever needs.
constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
constexpr const char* SelectValue = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* SelectKey = "SELECT 1 FROM entries WHERE key = ?1";
constexpr const char* Upsert =
    "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* Delete = "DELETE FROM entries WHERE key = ?1";

// sqlite3_bind_text treats a null pointer as SQL NULL; an empty view may carry one.
const char* TextData(std::string_view text) { return text.data() ? text.data() : ""; }

// Puts a statement back to its unbound state on every way out of a call, errors included.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

struct SqliteStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* selectValue = nullptr;
  sqlite3_stmt* selectKey = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;

  ~Connection() {
    for (sqlite3_stmt* s : {selectValue, selectKey, upsert, remove}) sqlite3_finalize(s);
    // close_v2 cannot fail for a busy handle: every statement is finalized above.
    sqlite3_close_v2(db);
  }
};

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, sqlite3* db) {
  std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
  std::string message = file.string() + ": " + what + ": " + reason;
  switch (db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    // A full disk: SQLite says so for the database and its log, but an I/O error when the shared-memory
    // file cannot grow, which is the first thing opening a store writes.
    case SQLITE_FULL:
    case SQLITE_IOERR:
      throw StoreUnavailable(message);
    default:
      throw StorageError(message);
  }
}

// The busy timeout waits for a lock held elsewhere, but SQLite answers some requests busy at once (one that
// would otherwise deadlock, such as changing the journal mode while another connection writes): those are
// tried again for as long as the timeout would have waited.
constexpr auto Patience = std::chrono::milliseconds(2000);

template <class Attempt>
int Patiently(Attempt attempt) {
  const auto until = std::chrono::steady_clock::now() + Patience;
  int rc = attempt();
  while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rc = attempt();
  }
  return rc;
}

int Step(sqlite3_stmt* statement) {
  return Patiently([statement] {
    sqlite3_reset(statement);
    return sqlite3_step(statement);
  });
}

void Execute(const std::filesystem::path& file, sqlite3* db, const char* sql, const std::string& what) {
  if (Patiently([&] { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }) != SQLITE_OK)
    Fail(file, what, db);
}

// A URI names the file with '?', '#' and '%' escaped, so any path can carry URI parameters.
std::string UriOf(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (char c : std::filesystem::absolute(file).string()) {
    if (c == '?')
      uri += "%3f";
    else if (c == '#')
      uri += "%23";
    else if (c == '%')
      uri += "%25";
    else
      uri += c;
  }
  return uri;
}

sqlite3_stmt* Prepare(const std::filesystem::path& file, sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    Fail(file, "cannot prepare the store's statements", db);
  }
  return statement;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

void Bind(const std::filesystem::path& file, sqlite3_stmt* statement, int index, std::string_view text,
          std::string_view key) {
  // SQLite takes lengths as int; a longer text would be cut at its first NUL instead.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw StorageError(file.string() + ": " + Quoted(key) + ": text too long for the store");
  }
  sqlite3_bind_text(statement, index, TextData(text), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, Access access)
    : file_(std::move(file)), access_(access), connection_(std::make_unique<Connection>()) {
  Connection& c = *connection_;
  if (access == Access::ReadOnly) {
    // Immutable: no lock and no side files; what is read is the file as the last writer left it.
    std::string uri = UriOf(file_) + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
      Fail(file_, "cannot open the store for reading", c.db);
    c.selectValue = Prepare(file_, c.db, SelectValue);
    c.selectKey = Prepare(file_, c.db, SelectKey);
    return;
  }
  if (file_.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (error) {
      throw StorageError(file_.string() + ": cannot create the folder " + file_.parent_path().string() +
                         ": " + error.message());
    }
  }
  int opened = sqlite3_open_v2(file_.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) Fail(file_, "cannot open the store", c.db);
  // A second process (or a stray checkpoint) may hold the lock for a moment; wait rather than fail.
  sqlite3_busy_timeout(c.db, 2000);
  // The first statement reads the header, so a file that is not a database fails here.
  // WAL keeps the last committed value intact through a crash in the middle of a write; FULL syncs
  // each commit, which costs nothing at one save per level.
  Execute(file_, c.db, "PRAGMA journal_mode = WAL", "cannot open the store");
  Execute(file_, c.db, "PRAGMA synchronous = FULL", "cannot open the store");
  // A damaged page would otherwise only show when the save it holds is read in the middle of play.
  sqlite3_stmt* check = Prepare(file_, c.db, "PRAGMA quick_check");
  std::string verdict;
  if (Step(check) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    verdict = sqlite3_errmsg(c.db);
  }
  sqlite3_finalize(check);
  if (verdict != "ok") {
    // The check lists every bad page on its own line; the first few say enough.
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    if (verdict.size() > 160) verdict = verdict.substr(0, 160) + "...";
    throw StorageError(file_.string() + ": the store is damaged: " + verdict);
  }
  Execute(file_, c.db, CreateTable, "cannot create the store's table");
  c.selectValue = Prepare(file_, c.db, SelectValue);
  c.selectKey = Prepare(file_, c.db, SelectKey);
  c.upsert = Prepare(file_, c.db, Upsert);
  c.remove = Prepare(file_, c.db, Delete);
}

void SqliteStore::CheckWritable(std::string_view key) const {
  if (access_ == Access::ReadOnly)
    throw StoreUnavailable(file_.string() + ": cannot store " + Quoted(key) +
                           ": the store is open for reading only");
}

SqliteStore::~SqliteStore() = default;

std::optional<std::string> SqliteStore::Get(std::string_view key) {
  sqlite3_stmt* s = connection_->selectValue;
  StatementUse use(s);
  Bind(file_, s, 1, key, key);
  int step = Step(s);
  if (step == SQLITE_DONE) return std::nullopt;
  if (step != SQLITE_ROW) Fail(file_, "cannot read " + Quoted(key), connection_->db);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  int size = sqlite3_column_bytes(s, 0);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void SqliteStore::Set(std::string_view key, std::string_view value) {
  CheckWritable(key);
  sqlite3_stmt* s = connection_->upsert;
  StatementUse use(s);
  Bind(file_, s, 1, key, key);
  Bind(file_, s, 2, value, key);
  if (Step(s) != SQLITE_DONE) Fail(file_, "cannot store " + Quoted(key), connection_->db);
}

void SqliteStore::Remove(std::string_view key) {
  CheckWritable(key);
  sqlite3_stmt* s = connection_->remove;
  StatementUse use(s);
  Bind(file_, s, 1, key, key);
  if (Step(s) != SQLITE_DONE) Fail(file_, "cannot remove " + Quoted(key), connection_->db);
}

bool SqliteStore::Has(std::string_view key) {
  sqlite3_stmt* s = connection_->selectKey;
  StatementUse use(s);
  Bind(file_, s, 1, key, key);
  int step = Step(s);
  if (step != SQLITE_ROW && step != SQLITE_DONE) Fail(file_, "cannot read " + Quoted(key), connection_->db);
  return step == SQLITE_ROW;
}

}  // namespace engine
