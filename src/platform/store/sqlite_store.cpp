#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kick {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;

// The one table the game makes, as SQLite keeps its text: a file whose schema holds anything
// else (a trigger, a view, an index, another table, this table with other clauses) was changed
// by something other than the game. WITHOUT ROWID: the key is the only index the table needs.
// The CHECK keeps one kind of value per row.
constexpr const char* kTableSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, ival INTEGER, sval TEXT,"
    " CHECK ((ival IS NULL) <> (sval IS NULL))) WITHOUT ROWID";

// One transaction, so a file never has the table without its version; IMMEDIATE takes the
// write lock before anything is looked at.
std::string createSchema() {
  return std::string("BEGIN IMMEDIATE;") + kTableSql + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
         ";COMMIT;";
}

// A row the game can have written: a text key and exactly one value, an integer of 32 bits or
// a text. Anything else (a real, a blob, a number in the text column, both or neither) is a bad row.
constexpr const char* kSoundRow =
    "(typeof(key) = 'text' AND ((typeof(ival) = 'integer' AND ival BETWEEN -2147483648 AND 2147483647"
    " AND sval IS NULL) OR (ival IS NULL AND typeof(sval) = 'text')))";

// The sidecar files SQLite may keep next to the database; they travel with it when it is moved.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
// The longest of them: SQLite must be able to name it beside the save.
constexpr std::size_t kLongestSidecar = 8;  // "-journal"
constexpr const char* kLockSuffix = ".lock";

// SQLite's message for the last failure, with the operating system's reason when it has one.
std::string describe(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  if (int os = db ? sqlite3_system_errno(db) : 0; os != 0)
    text += ": " + std::error_code(os, std::generic_category()).message();
  return text;
}

// Codes that say the file's contents are not a store; anything else is a medium problem that
// says nothing about the contents, so the file is left alone.
bool meansDamaged(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string localStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

// A store that will not write for this whole run.
std::string cannotWriteLine(const std::string& path, const std::string& reason) {
  return "save: cannot write " + path + " (" + reason + "); progress of this run is kept in memory only";
}

// A store whose writes are tried again.
std::string retryLine(const std::string& path, const std::string& reason) {
  return "save: cannot write " + path + " (" + reason + "); the changes are kept and written as soon as it works again";
}

std::string changesText(std::size_t n) { return std::to_string(n) + (n == 1 ? " change" : " changes"); }

// The path as an SQLite URI that reads the file as immutable: no locks, no WAL, no index file.
std::string immutableUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// What the path is when it is there and not a regular file ("a named pipe", ...); "" otherwise.
// status() follows links and never opens the file.
std::string notAFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  switch (st.type()) {
    case fs::file_type::regular:
    case fs::file_type::not_found:
    case fs::file_type::none: return {};
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a named pipe";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "something else";
  }
}

// When the save belongs to another user and this one may not write it: SQLite would still make
// its -shm index beside it, owned by this user, and the owner could write the save no more.
bool anotherUsersSave(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return st.st_uid != ::geteuid() && ::geteuid() != 0 && ::access(path.c_str(), W_OK) != 0;
}

// A -wal or -shm this user cannot write (another user's, left behind): SQLite would answer every
// write with "attempt to write a readonly database"; this says whose it is.
std::string foreignSidecar(const std::string& path) {
  for (const char* side : {"-wal", "-shm"}) {
    const std::string name = path + side;
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || ::access(name.c_str(), W_OK) == 0) continue;
    const std::string whose = st.st_uid == ::geteuid()
                                  ? "it is read-only"
                                  : "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    return fs::path(name).filename().string() + " cannot be written: " + whose +
           "; that user, or one allowed to, can remove it while no copy of the game runs";
  }
  return {};
}

std::string rowsText(std::int64_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

bool anyExists(const std::string& base) {
  std::error_code ec;
  if (fs::exists(base, ec)) return true;
  for (const char* side : kSidecars)
    if (fs::exists(base + side, ec)) return true;
  return false;
}

enum class Lock { Taken, HeldElsewhere, Unavailable };

// The advisory lock on the file beside the save: taken, held by another copy (after waiting up
// to waitSeconds for it to let go), or unavailable here (a read-only folder, a file system without
// locks), where the save is opened as before. flock, not a pid in a file: the kernel lets go of
// it when the process ends, crashed or killed, and a lock file is never removed.
Lock takeLock(const std::string& path, double waitSeconds, bool wait, int& fd) {
  fd = -1;
#ifdef __EMSCRIPTEN__
  // A page is one process; the browser front end decides between tabs itself.
  (void)path, (void)waitSeconds, (void)wait;
  return Lock::Unavailable;
#else
  const std::string name = path + kLockSuffix;
  // O_NONBLOCK and the regular-file check: nothing at the name can block the start.
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int f = ::open(name.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  if (f < 0 && errno == EACCES) f = ::open(name.c_str(), O_RDONLY | kFlags);  // another user's: flock needs no write
  if (f < 0) return Lock::Unavailable;
  struct stat st {};
  if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(f);
    return Lock::Unavailable;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait ? waitSeconds : 0);
  while (::flock(f, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      ::close(f);
      return Lock::Unavailable;
    }
    if (std::chrono::steady_clock::now() >= until) {
      ::close(f);
      return Lock::HeldElsewhere;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  fd = f;
  return Lock::Taken;
#endif
}

}  // namespace

std::size_t SqliteStore::maxPathBytes() {
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const std::size_t longest = vfs ? static_cast<std::size_t>(vfs->mxPathname) : 512;
  return longest - kLongestSidecar;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, StoreLog log, Access access,
                                               const SqliteOptions& options) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, log, access, options));
  // Said of a file this run will not write at all: nothing is tried again.
  const auto cannotWrite = [&](const std::string& reason) {
    store->retryable_ = false;
    log(cannotWriteLine(path, reason));
  };

  // A named pipe, a device or a folder is no save: SQLite would block opening a pipe, or read and
  // write something that is not a file. The look does not open it, so it cannot block.
  for (const char* suffix : {"", "-wal", "-shm", "-journal", kLockSuffix}) {
    if (const std::string kind = notAFile(path + suffix); !kind.empty()) {
      cannotWrite(path + suffix + " is " + kind + ", not a regular file");
      return store;
    }
  }
  // SQLite names its journal beside the save, as an absolute path of limited length: a longer
  // one is refused here, before any folder is made for it.
  std::error_code ec;
  const std::size_t length = fs::absolute(path, ec).string().size();
  if (length > maxPathBytes()) {
    cannotWrite("the path is " + std::to_string(length) + " bytes long; a save path may have at most " +
                std::to_string(maxPathBytes()));
    return store;
  }

  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      log(retryLine(path, "cannot create its folder: " + ec.message()));
      store->failing_ = true;
      return store;
    }
  }

  // One copy of the game at a time: a second one shows the save as it is and writes nothing.
  if (takeLock(path, options.lockWaitSeconds, true, store->lockFd_) == Lock::HeldElsewhere) {
    store->lockedOut_ = true;
    store->retryable_ = false;
    store->readAsFound();
    store->holdElsewhere();
    log("save: " + path +
        " is open in another copy of the game; this one shows it as it is and writes nothing to it "
        "(progress of this run is kept in memory only)");
    return store;
  }
  if (anotherUsersSave(path)) {
    // Read as immutable: not even SQLite's index file is made beside another user's save.
    store->readAsFound(true);
    cannotWrite("it belongs to another user and this one may not write it");
    return store;
  }
  if (const std::string why = foreignSidecar(path); !why.empty()) {
    store->readAsFound(true);
    store->failing_ = true;
    log(retryLine(path, why));
    return store;
  }

  std::string reason;
  Outcome outcome = store->attach(reason);
  if (outcome == Outcome::Damaged) {
    const std::string damage = reason;
    std::string aside;
    if (!store->moveAside(aside, reason)) {
      cannotWrite("it is damaged and could not be moved aside: " + reason);
      return store;
    }
    log("save: " + path + " was damaged (" + damage + "); moved aside to " + aside +
        " and starting with an empty save");
    outcome = store->attach(reason);
    if (outcome != Outcome::Ready) outcome = Outcome::Unwritable;  // a fresh file that fails is the medium's fault
  }
  if (outcome == Outcome::Foreign) {
    // The values are data and are kept; what else the file holds never runs: it goes aside whole,
    // and a fresh file made by the game takes the values.
    const std::string found = store->foreign_;
    store->readAsFound();
    std::string aside;
    if (!store->moveAside(aside, reason)) {
      cannotWrite("it holds " + found + " the game never makes and could not be moved aside: " + reason);
      return store;
    }
    outcome = store->attach(reason);
    if (outcome == Outcome::Ready) {
      for (const auto& [key, value] : store->values()) store->pending_.insert(key);
      if (!store->writePending()) store->writeFailed(describe(store->db_, sqlite3_errcode(store->db_)));
      const std::size_t n = store->values().size();
      log("save: " + path + " held " + found + " the game never makes; its " + std::to_string(n) +
          (n == 1 ? " value was" : " values were") + " copied into a fresh save and the original moved aside to " +
          aside);
    } else {
      outcome = Outcome::Unwritable;
      for (const auto& [key, value] : store->values()) store->pending_.insert(key);
    }
  }
  if (outcome == Outcome::Salvage) {
    // Sound rows are kept, the bad ones dropped; the original goes aside first, so nothing the
    // player had is gone for good.
    const std::int64_t bad = store->badRows_;
    std::string aside;
    // A file this user may not write keeps its bad rows: no copy is made for rows not dropped.
    reason.clear();
    if (::access(path.c_str(), W_OK) != 0) reason = std::strerror(errno);
    if (!reason.empty() || !store->copyAside(aside, reason)) {
      cannotWrite("it has " + rowsText(bad) + " the game cannot have written and could not be copied aside: " + reason);
      store->readAsFound();
      return store;
    }
    store->dropBadRows_ = true;
    outcome = store->attach(reason);
    if (outcome == Outcome::Ready) {
      log("save: " + path + " had " + rowsText(bad) + " the game cannot have written; dropped " +
          (bad == 1 ? "it" : "them") + ", kept the " + std::to_string(store->soundRows_) +
          " other values and copied the original aside to " + aside);
    } else {
      // Nothing was dropped, so the copy keeps nothing the file does not: it goes, and the next
      // start that can write makes the one copy.
      const std::string base = (fs::path(path).parent_path() / aside).string();
      for (const std::string suffix : {"", "-wal", "-journal"}) fs::remove(base + suffix, ec);
      if (outcome != Outcome::Unwritable) outcome = Outcome::Unwritable;
    }
  }
  if (outcome == Outcome::Newer) {
    store->retryable_ = false;
    log("save: " + path +
        " was written by a newer version of Kickabout; it is left untouched and "
        "progress of this run is kept in memory only");
  }
  if (outcome == Outcome::Unwritable) {
    // The medium's fault (a read-only or full disk, an I/O error): tried again later, unless
    // bad rows wait to be dropped, which only a start does.
    if (store->dropBadRows_) {
      cannotWrite(reason);
    } else {
      store->failing_ = true;
      log(retryLine(path, reason));
    }
  }
  return store;
}

SqliteStore::~SqliteStore() {
  if (retryable_ && !pending_.empty()) writePending();
  close();
  if (lockFd_ >= 0) ::close(lockFd_);  // after the file is closed and its WAL folded back
}

std::int64_t SqliteStore::totalChanges() const { return db_ ? sqlite3_total_changes64(db_) : changesAtClose_; }

SqliteStore::Outcome SqliteStore::attach(std::string& reason) {
  // A first, read-only look decides whether the file is damaged. A writing connection would
  // checkpoint a WAL into a damaged file and delete the WAL on close, so the copy moved aside
  // would no longer be what was found.
  bool checked = false;
  if (std::error_code ec; fs::exists(path_, ec)) {
    const Outcome first = connect(path_, SQLITE_OPEN_READONLY, Pass::Check, reason);
    close();
    if (first != Outcome::Ready && first != Outcome::Unwritable) return first;
    checked = first == Outcome::Ready;  // any other failure is left to the writing connection to report
  }
  const int flags = access_ == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const Outcome outcome = connect(path_, flags, checked ? Pass::Load : Pass::CheckAndLoad, reason);
  if (outcome != Outcome::Ready) close();
  if (outcome == Outcome::Unwritable) readAsFound();
  return outcome;
}

void SqliteStore::readAsFound(bool immutable) {
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) return;
  // Show the saved progress anyway, sound rows only, changing nothing. In a read-only folder
  // SQLite cannot make the WAL index it needs even for reading, so the file is then read as
  // immutable; a leftover WAL, which a read-only folder can hardly have, would be missed.
  std::string ignored;
  if (immutable || connect(path_, SQLITE_OPEN_READONLY, Pass::Salvage, ignored) != Outcome::Ready) {
    close();
    connect(immutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, Pass::Salvage, ignored);
  }
  close();
}

SqliteStore::Outcome SqliteStore::connect(const std::string& name, int flags, Pass pass, std::string& reason) {
  // NOMUTEX: the store belongs to the game thread.
  const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, vfs);
  if (rc != SQLITE_OK) {
    reason = describe(db_, rc);
    return meansDamaged(rc) ? Outcome::Damaged : Outcome::Unwritable;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Only one copy of the game writes (the lock); a reader may still wait a moment on a checkpoint.
  sqlite3_busy_timeout(db_, 1000);
  // A save file may come from anywhere, and it is data: its schema gets no power to run
  // functions, fire triggers, expand views or rewrite itself.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_exec(db_, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr);
  return checkAndLoad(pass, reason);
}

namespace {
// Runs one statement, handing each row to onRow (false: it has seen enough, and the code stays
// SQLITE_ROW); returns the SQLite code of the run.
template <class OnRow>
int query(sqlite3* db, const char* sql, OnRow&& onRow) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      if (!onRow(st)) break;
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  sqlite3_finalize(st);
  return rc;
}

std::string columnText(sqlite3_stmt* st, int column) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
}
}  // namespace

SqliteStore::Outcome SqliteStore::failure(int rc, std::string& reason) const {
  reason = describe(db_, rc);
  return meansDamaged(rc) ? Outcome::Damaged : Outcome::Unwritable;
}

std::optional<SqliteStore::Outcome> SqliteStore::checkIntegrity(std::string& reason) {
  // Every page is read once, so a torn or overwritten file is found now and not in the middle of a match.
  bool intact = false;
  const int rc = query(db_, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
    intact = columnText(st, 0) == "ok";
    return false;
  });
  if (rc != SQLITE_OK && rc != SQLITE_ROW) return failure(rc, reason);
  if (!intact) {
    reason = "SQLite's integrity check failed";
    return Outcome::Damaged;
  }
  return std::nullopt;
}

std::optional<SqliteStore::Outcome> SqliteStore::readSchema(SchemaFound& found, std::string& reason) {
  // The version and the schema in one statement, so in one snapshot: a file another connection
  // is creating is seen before its one transaction or after it, never with the table and not
  // yet its version (which would read as another program's database).
  std::int64_t version = 0;
  bool anyObject = false;
  std::vector<std::string> others;
  if (int rc = query(db_,
                     "SELECT v.user_version, m.type, m.name, m.sql FROM pragma_user_version AS v"
                     " LEFT JOIN sqlite_master AS m",
                     [&](sqlite3_stmt* st) {
                       version = sqlite3_column_int64(st, 0);
                       if (sqlite3_column_type(st, 1) == SQLITE_NULL) return true;
                       anyObject = true;
                       const std::string type = columnText(st, 1);
                       if (type == "table" && columnText(st, 2) == "kv" && columnText(st, 3) == kTableSql) return true;
                       found.onlyOurTable = false;
                       const std::string what = type == "table" && columnText(st, 2) == "kv"
                                                    ? "a table of values of its own"
                                                : type == "index"   ? "an index"
                                                : type == "trigger" ? "a trigger"
                                                : type == "view"    ? "a view"
                                                                    : "another table";
                       if (std::find(others.begin(), others.end(), what) == others.end()) others.push_back(what);
                       return true;
                     });
      rc != SQLITE_OK)
    return failure(rc, reason);
  if (version > kSchemaVersion) return Outcome::Newer;
  if (version < 0) {
    reason = "unknown schema version";
    return Outcome::Damaged;
  }
  found.fresh = version == 0;
  if (found.fresh && anyObject) {
    reason = "another program's database";
    return Outcome::Damaged;
  }
  foreign_.clear();
  for (std::size_t i = 0; i < others.size(); ++i)
    foreign_ += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + others[i];
  return std::nullopt;
}

std::optional<SqliteStore::Outcome> SqliteStore::readRows(std::vector<std::pair<std::string, Value>>& rows,
                                                          std::string& reason) {
  // The table holds what SQL allows, not only what the game writes: every row is judged by the
  // one rule (kSoundRow) that the salvage's DELETE uses too.
  const std::string select = std::string("SELECT key, ival, sval, ") + kSoundRow + " FROM kv";
  int rc = query(db_, select.c_str(), [&](sqlite3_stmt* st) {
    if (sqlite3_column_int(st, 3) == 0) {
      ++badRows_;
      return true;
    }
    // column_text before column_bytes: the length must be that of the text form.
    std::string key = columnText(st, 0);
    rows.emplace_back(std::move(key), sqlite3_column_type(st, 1) == SQLITE_INTEGER
                                          ? Value{static_cast<std::int32_t>(sqlite3_column_int64(st, 1))}
                                          : Value{columnText(st, 2)});
    return true;
  });
  // A missing table or column is a wrong schema, which is reported as a plain error.
  if ((rc & 0xff) == SQLITE_ERROR) {
    reason = "the table of values is missing or has other columns";
    return Outcome::Damaged;
  }
  if (rc != SQLITE_OK && rc != SQLITE_ROW) return failure(rc, reason);
  soundRows_ = static_cast<std::int64_t>(rows.size());
  return std::nullopt;
}

std::optional<SqliteStore::Outcome> SqliteStore::prepareForWriting(bool fresh, std::string& reason) {
#ifdef __EMSCRIPTEN__
  // In a browser page the file lives in memory and the page copies whole files to IndexedDB
  // between frames, never inside a statement: each copy is a finished state of save.db alone.
  // An on-disk journal would protect nothing there, and WAL would do harm: its -shm index is a
  // mapped copy, and a stale one restored beside a newer -wal hides the newest changes.
  // MEMORY keeps the rollback of a failed statement; there is nothing to sync (docs/web.md).
  sqlite3_exec(db_, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
  if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return failure(rc, reason);
#else
  // WAL: a commit is one append, readers never block; NORMAL: no sync per commit (see docs/store.md).
  // A medium that cannot hold a WAL keeps the old journal; that costs speed, not correctness.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return failure(rc, reason);
#endif
  if (fresh) {
    if (int rc = sqlite3_exec(db_, createSchema().c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      const Outcome outcome = failure(rc, reason);
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return outcome;
    }
  }
  if (dropBadRows_ && badRows_ > 0) {
    const std::string drop = std::string("DELETE FROM kv WHERE NOT ") + kSoundRow;
    if (int rc = sqlite3_exec(db_, drop.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
      return failure(rc, reason);
  }
  if (int rc = sqlite3_prepare_v3(db_,
                                  "INSERT INTO kv(key, ival, sval) VALUES(?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival, sval = excluded.sval",
                                  -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
      rc != SQLITE_OK)
    return failure(rc, reason);
  if (int rc =
          sqlite3_prepare_v3(db_, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr);
      rc != SQLITE_OK)
    return failure(rc, reason);
  return std::nullopt;
}

SqliteStore::Outcome SqliteStore::checkAndLoad(Pass pass, std::string& reason) {
  if (pass != Pass::Load)
    if (const auto stop = checkIntegrity(reason)) return *stop;
  SchemaFound schema;
  if (const auto stop = readSchema(schema, reason)) return *stop;
  std::vector<std::pair<std::string, Value>> rows;
  badRows_ = soundRows_ = 0;
  if (!schema.fresh) {
    if (const auto stop = readRows(rows, reason)) return *stop;
    // What the game never makes is found before the rows are judged: the values go to a fresh file.
    if (!schema.onlyOurTable && pass != Pass::Salvage) return Outcome::Foreign;
    // Bad rows are only dropped once the original has been copied aside; until then they only
    // ask for that. A read that changes nothing keeps the sound rows and leaves the rest.
    if (badRows_ > 0 && !dropBadRows_ && pass != Pass::Salvage) return Outcome::Salvage;
  }

  if (pass == Pass::Salvage)
    for (auto& [key, value] : rows) loadValue(std::move(key), std::move(value));
  if (pass == Pass::Check || pass == Pass::Salvage) return Outcome::Ready;
  if (const auto stop = prepareForWriting(schema.fresh, reason)) return *stop;
  if (pass != Pass::Reopen)
    for (auto& [key, value] : rows) loadValue(std::move(key), std::move(value));
  return Outcome::Ready;
}

std::string SqliteStore::asideBase(std::string& reason) const {
  const std::string stamp = localStamp();
  std::string base = path_ + ".damaged-" + stamp;
  // Two copies within one second must not overwrite each other.
  for (int n = 2; anyExists(base); ++n) {
    if (n > 100) {
      reason = "too many damaged copies named " + path_ + ".damaged-" + stamp;
      return {};
    }
    base = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
  }
  return base;
}

bool SqliteStore::moveAside(std::string& asideName, std::string& reason) {
  const std::string base = asideBase(reason);
  if (base.empty()) return false;
  std::error_code ec;
  // Sidecars first: a stale WAL left at the old name would be replayed into the fresh store.
  for (const char* side : kSidecars) {
    const std::string from = path_ + side;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, base + side, ec);
    if (ec) {
      reason = ec.message();
      return false;
    }
  }
  fs::rename(path_, base, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  asideName = fs::path(base).filename().string();
  return true;
}

bool SqliteStore::copyAside(std::string& asideName, std::string& reason) {
  const std::string base = asideBase(reason);
  if (base.empty()) return false;
  // The file and its WAL (its last commits) or rollback journal; the -shm index holds nothing
  // of the save. Nobody writes the file meanwhile: this store holds the lock and has no writing
  // connection yet.
  std::vector<std::string> made;
  std::error_code ec;
  for (const std::string suffix : {"", "-wal", "-journal"}) {
    const std::string from = path_ + suffix;
    if (!suffix.empty() && !fs::exists(from, ec)) continue;
    fs::copy_file(from, base + suffix, fs::copy_options::none, ec);
    if (ec) {
      reason = ec.message();
      for (const std::string& name : made) fs::remove(name, ec);
      return false;
    }
    made.push_back(base + suffix);
  }
  asideName = fs::path(base).filename().string();
  return true;
}

int SqliteStore::writeRow(const std::string& key, const Value* value) {
  sqlite3_stmt* st = value ? upsert_ : erase_;
  int rc = sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (value) {
    if (const auto* i = std::get_if<std::int32_t>(value)) {
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, *i);
      if (rc == SQLITE_OK) rc = sqlite3_bind_null(st, 3);
    } else {
      const auto& s = std::get<std::string>(*value);
      if (rc == SQLITE_OK) rc = sqlite3_bind_null(st, 2);
      if (rc == SQLITE_OK) rc = sqlite3_bind_text64(st, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc;
}

void SqliteStore::writeFailed(const std::string& reason) {
  if (failing_) return;
  failing_ = true;
  backoff_ = kFirstRetrySeconds;
  nextTry_ = now_ + backoff_;
  log_(retryable_ ? retryLine(path_, reason) : cannotWriteLine(path_, reason));
}

void SqliteStore::persistSet(const std::string& key, const Value& value) { change(key, &value); }

void SqliteStore::persistDelete(const std::string& key) { change(key, nullptr); }

void SqliteStore::change(const std::string& key, const Value* value) {
  // While anything waits, a change joins it: the file never holds a newer change without the
  // older ones. Outside a group, the change is the next try.
  if (!db_ || !pending_.empty() || (inBatch() && !groupOnFile_)) {
    pending_.insert(key);
    if (!inBatch() && retryable_) writePending();
    return;
  }
  if (const int rc = writeRow(key, value); rc != SQLITE_OK) {
    // The message is read before anything else runs, which may replace it.
    const std::string reason = describe(db_, rc);
    pending_.insert(key);
    if (inBatch()) {
      // The group is all or nothing: its earlier writes leave the file with it and wait too.
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      pending_.insert(groupKeys_.begin(), groupKeys_.end());
      groupKeys_.clear();
      groupOnFile_ = false;
    }
    writeFailed(reason);
    return;
  }
  if (inBatch()) groupKeys_.push_back(key);
}

void SqliteStore::persistBegin() {
  groupKeys_.clear();
  groupOnFile_ = false;
  if (!db_ || !pending_.empty()) return;  // the group's changes wait with the others
  if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    writeFailed(describe(db_, rc));
    return;
  }
  groupOnFile_ = true;
}

void SqliteStore::persistCommit() {
  if (groupOnFile_) {
    groupOnFile_ = false;
    if (const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      const std::string reason = describe(db_, rc);
      // A COMMIT that failed may leave its transaction open: the file keeps none of the group.
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      pending_.insert(groupKeys_.begin(), groupKeys_.end());
      writeFailed(reason);
    }
    groupKeys_.clear();
    return;
  }
  // The group waited with the rest: its end is the next try, all of it in one transaction.
  if (!pending_.empty() && retryable_) writePending();
}

void SqliteStore::persistRollback() {
  // Memory is back as before the group; keys of it that wait are written with those values.
  if (groupOnFile_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  groupOnFile_ = false;
  groupKeys_.clear();
}

bool SqliteStore::writePending() {
  if (pending_.empty()) return true;
  if (!retryable_ || heldElsewhere() || inBatch()) return false;
  if (!db_ && !reopen()) return false;
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    const auto found = values().find(*it);
    rc = writeRow(*it, found == values().end() ? nullptr : &found->second);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  const std::size_t written = pending_.size();
  pending_.clear();
  if (failing_) log_("save: " + path_ + " can be written again; " + changesText(written) + " kept in memory are saved");
  failing_ = false;
  backoff_ = kFirstRetrySeconds;
  return true;
}

bool SqliteStore::reopen() {
  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec) && !fs::create_directories(parent, ec)) return false;
  if (lockFd_ < 0) {
    // The folder may only now hold the lock file; if another copy took the save meanwhile, this
    // one's changes stay in memory for good.
    if (takeLock(path_, 0, false, lockFd_) == Lock::HeldElsewhere) {
      retryable_ = false;
      holdElsewhere();
      return false;
    }
  }
  if (!foreignSidecar(path_).empty()) return false;
  std::string reason;
  const int flags = access_ == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const Outcome outcome = connect(path_, flags, Pass::Reopen, reason);
  if (outcome == Outcome::Ready) return true;
  close();
  // A file found damaged, newer or changed by another program is not written over mid-run.
  if (outcome != Outcome::Unwritable) retryable_ = false;
  return false;
}

void SqliteStore::update(double now) {
  now_ = now;
  if (lockedOut_ && now >= nextLockTry_) {
    nextLockTry_ = now + kLockPollSeconds;
    tryTakeOver();
  }
  if (pending_.empty() || !retryable_ || now < nextTry_) return;
  if (writePending()) return;
  backoff_ = std::min(backoff_ * 2, kMaxRetrySeconds);
  nextTry_ = now + backoff_;
}

void SqliteStore::tryTakeOver() {
  // Only a copy that changed nothing takes the save over: its screens showed the save as it was,
  // and now show it as the other copy left it. One that played on keeps its run in memory.
  if (unsavedChanges() > 0) {
    lockedOut_ = false;  // for good: it never writes
    return;
  }
  if (takeLock(path_, 0, false, lockFd_) != Lock::Taken) return;
  lockedOut_ = false;
  clearValues();
  std::string reason;
  const Outcome outcome = attach(reason);
  takeOverFromElsewhere();
  if (outcome == Outcome::Ready) {
    log_("save: the other copy of the game has let go of " + path_ + "; this one writes it from now on");
    return;
  }
  // Anything else that needs a decision (damage, salvage) waits for the next start.
  retryable_ = outcome == Outcome::Unwritable;
  readAsFound();
  log_(retryable_ ? retryLine(path_, reason) : cannotWriteLine(path_, reason));
  failing_ = true;
}

bool SqliteStore::flush() {
  if (!pending_.empty()) writePending();
  const std::size_t lost = unsavedChanges();
  if (lost == 0) return true;
  log_("save: " + changesText(lost) + " of this run could not be written to " + path_ +
       (lost == 1 ? " and is lost" : " and are lost"));
  return false;
}

void SqliteStore::close() {
  if (!db_) return;
  // SQLite may already have rolled back after the failure that brought us here.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  changesAtClose_ = sqlite3_total_changes64(db_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::unique_ptr<SaveStore> openSaveFile(const std::string& path, StoreLog log, double lockWaitSeconds) {
  try {
    return SqliteStore::open(path, log, SqliteStore::Access::ReadWrite,
                             {.lockWaitSeconds = lockWaitSeconds, .vfs = {}});
  } catch (const std::exception& e) {
    log(cannotWriteLine(path, e.what()));
    return std::make_unique<MemoryStore>();
  }
}

std::string defaultSavePath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/kickabout/save.db";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/kickabout/save.db";
  return "./kickabout-save.db";
}

}  // namespace kick
