#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace kick {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;

// One transaction, so a file never has the table without its version. WITHOUT ROWID: the key is
// the only index the table needs. The CHECK keeps one kind of value per row.
std::string createSchema() {
  return "BEGIN;"
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, ival INTEGER, sval TEXT,"
         " CHECK ((ival IS NULL) <> (sval IS NULL))) WITHOUT ROWID;"
         "PRAGMA user_version = " +
         std::to_string(kSchemaVersion) +
         ";"
         "COMMIT;";
}

// A row the game can have written: a text key and exactly one value, an integer of 32 bits or
// a text. Anything else (a real, a blob, a number in the text column, both or neither) is a bad row.
constexpr const char* kSoundRow =
    "(typeof(key) = 'text' AND ((typeof(ival) = 'integer' AND ival BETWEEN -2147483648 AND 2147483647"
    " AND sval IS NULL) OR (ival IS NULL AND typeof(sval) = 'text')))";

// The sidecar files SQLite may keep next to the database; they travel with it when it is moved.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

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

std::string cannotWriteLine(const std::string& path, const std::string& reason) {
  return "save: cannot write " + path + " (" + reason + "); progress of this run is kept in memory only";
}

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

std::string rowsText(std::int64_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

bool anyExists(const std::string& base) {
  std::error_code ec;
  if (fs::exists(base, ec)) return true;
  for (const char* side : kSidecars)
    if (fs::exists(base + side, ec)) return true;
  return false;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, StoreLog log, Access access) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, log));
  const auto cannotWrite = [&](const std::string& reason) { log(cannotWriteLine(path, reason)); };

  // A named pipe, a device or a folder is no save: SQLite would block opening a pipe, or read and
  // write something that is not a file. The look does not open it, so it cannot block.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    if (const std::string kind = notAFile(path + suffix); !kind.empty()) {
      cannotWrite(path + suffix + " is " + kind + ", not a regular file");
      return store;
    }
  }

  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      cannotWrite("cannot create its folder: " + ec.message());
      return store;
    }
  }

  std::string reason;
  Outcome outcome = store->attach(access, reason);
  if (outcome == Outcome::Damaged) {
    const std::string damage = reason;
    std::string aside;
    if (!store->moveAside(aside, reason)) {
      cannotWrite("it is damaged and could not be moved aside: " + reason);
      return store;
    }
    log("save: " + path + " was damaged (" + damage + "); moved aside to " + aside +
        " and starting with an empty save");
    outcome = store->attach(access, reason);
    if (outcome != Outcome::Ready) outcome = Outcome::Unwritable;  // a fresh file that fails is the medium's fault
  }
  if (outcome == Outcome::Salvage) {
    // Sound rows are kept, the bad ones dropped; the original goes aside first, so nothing the
    // player had is gone for good.
    const std::int64_t bad = store->badRows_;
    std::string aside;
    if (!store->copyAside(aside, reason)) {
      cannotWrite("it has " + rowsText(bad) + " the game cannot have written and could not be copied aside: " + reason);
      store->readAsFound();
      return store;
    }
    store->dropBadRows_ = true;
    outcome = store->attach(access, reason);
    if (outcome == Outcome::Ready)
      log("save: " + path + " had " + rowsText(bad) + " the game cannot have written; dropped " +
          (bad == 1 ? "it" : "them") + ", kept the " + std::to_string(store->soundRows_) +
          " other values and copied the original aside to " + aside);
  }
  if (outcome == Outcome::Newer)
    log("save: " + path +
        " was written by a newer version of Kickabout; it is left untouched and "
        "progress of this run is kept in memory only");
  if (outcome == Outcome::Unwritable) cannotWrite(reason);
  return store;
}

SqliteStore::~SqliteStore() { close(); }

std::int64_t SqliteStore::totalChanges() const { return db_ ? sqlite3_total_changes64(db_) : changesAtClose_; }

SqliteStore::Outcome SqliteStore::attach(Access access, std::string& reason) {
  // A first, read-only look decides whether the file is damaged. A writing connection would
  // checkpoint a WAL into a damaged file and delete the WAL on close, so the copy moved aside
  // would no longer be what was found.
  bool checked = false;
  if (std::error_code ec; fs::exists(path_, ec)) {
    const Outcome first = connect(path_, SQLITE_OPEN_READONLY, Pass::Check, reason);
    close();
    if (first == Outcome::Damaged || first == Outcome::Newer || first == Outcome::Salvage) return first;
    checked = first == Outcome::Ready;  // any other failure is left to the writing connection to report
  }
  const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const Outcome outcome = connect(path_, flags, checked ? Pass::Load : Pass::CheckAndLoad, reason);
  if (outcome != Outcome::Ready) close();
  if (outcome == Outcome::Unwritable) readAsFound();
  return outcome;
}

void SqliteStore::readAsFound() {
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) return;
  // Show the saved progress anyway, sound rows only, changing nothing. In a read-only folder
  // SQLite cannot make the WAL index it needs even for reading, so the file is then read as
  // immutable; a leftover WAL, which a read-only folder can hardly have, would be missed.
  std::string ignored;
  if (connect(path_, SQLITE_OPEN_READONLY, Pass::Salvage, ignored) != Outcome::Ready) {
    close();
    connect(immutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, Pass::Salvage, ignored);
  }
  close();
}

SqliteStore::Outcome SqliteStore::connect(const std::string& name, int flags, Pass pass, std::string& reason) {
  // NOMUTEX: the store belongs to the game thread.
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    reason = describe(db_, rc);
    return meansDamaged(rc) ? Outcome::Damaged : Outcome::Unwritable;
  }
  sqlite3_extended_result_codes(db_, 1);
  // A second copy of the game writing the same file waits briefly instead of failing at once.
  sqlite3_busy_timeout(db_, 1000);
  // A save file may come from anywhere: its schema gets no power to run functions or rewrite itself.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  return checkAndLoad(pass, reason);
}

SqliteStore::Outcome SqliteStore::checkAndLoad(Pass pass, std::string& reason) {
  const auto failed = [&](int rc) {
    reason = describe(db_, rc);
    return meansDamaged(rc) ? Outcome::Damaged : Outcome::Unwritable;
  };
  const auto damaged = [&](const char* why) {
    reason = why;
    return Outcome::Damaged;
  };
  // Runs one statement, handing each row to onRow; returns the SQLite code of the run.
  const auto query = [&](const char* sql, auto&& onRow) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (!onRow(st)) break;  // the caller has seen enough; rc stays SQLITE_ROW
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(st);
    return rc;
  };

  if (pass != Pass::Load) {
    // Every page is read once, so a torn or overwritten file is found now and not in the middle of a match.
    bool intact = false;
    const int rc = query("PRAGMA quick_check", [&](sqlite3_stmt* st) {
      const auto* text = sqlite3_column_text(st, 0);
      intact = text && std::string_view(reinterpret_cast<const char*>(text)) == "ok";
      return false;
    });
    if (rc != SQLITE_OK && rc != SQLITE_ROW) return failed(rc);
    if (!intact) return damaged("SQLite's integrity check failed");
  }

  std::int64_t version = 0;
  if (int rc = query("PRAGMA user_version",
                     [&](sqlite3_stmt* st) {
                       version = sqlite3_column_int64(st, 0);
                       return true;
                     });
      rc != SQLITE_OK)
    return failed(rc);
  if (version > kSchemaVersion) return Outcome::Newer;
  if (version < 0) return damaged("unknown schema version");

  bool fresh = version == 0;
  if (fresh) {
    bool anyObject = false;
    if (int rc = query("SELECT 1 FROM sqlite_master LIMIT 1", [&](sqlite3_stmt*) { return anyObject = true; });
        rc != SQLITE_OK)
      return failed(rc);
    if (anyObject) return damaged("another program's database");
  }

  std::vector<std::pair<std::string, Value>> rows;
  badRows_ = soundRows_ = 0;
  if (!fresh) {
    // The table holds what SQL allows, not only what the game writes: every row is judged by the
    // one rule (kSoundRow) that the salvage's DELETE uses too.
    const std::string select = std::string("SELECT key, ival, sval, ") + kSoundRow + " FROM kv";
    int rc = query(select.c_str(), [&](sqlite3_stmt* st) {
      if (sqlite3_column_int(st, 3) == 0) {
        ++badRows_;
        return true;
      }
      // column_text before column_bytes: the length must be that of the text form.
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
      if (sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
        rows.emplace_back(std::move(key), Value{static_cast<std::int32_t>(sqlite3_column_int64(st, 1))});
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(st, 2));
        rows.emplace_back(std::move(key), Value{std::string(text ? text : "", size)});
      }
      return true;
    });
    // A missing table or column is a wrong schema, which is reported as a plain error.
    if ((rc & 0xff) == SQLITE_ERROR) return damaged("the table of values is missing or has other columns");
    if (rc != SQLITE_OK && rc != SQLITE_ROW) return failed(rc);
    soundRows_ = static_cast<std::int64_t>(rows.size());
    // Bad rows are only dropped once the original has been copied aside; until then they only
    // ask for that. A read that changes nothing keeps the sound rows and leaves the rest.
    if (badRows_ > 0 && !dropBadRows_ && pass != Pass::Salvage) return Outcome::Salvage;
  }

  if (pass == Pass::Salvage)
    for (auto& [key, value] : rows) loadValue(std::move(key), std::move(value));
  if (pass == Pass::Check || pass == Pass::Salvage) return Outcome::Ready;

#ifdef __EMSCRIPTEN__
  // In a browser page the file lives in memory and the page copies whole files to IndexedDB
  // between frames, never inside a statement: each copy is a finished state of save.db alone.
  // An on-disk journal would protect nothing there, and WAL would do harm: its -shm index is a
  // mapped copy, and a stale one restored beside a newer -wal hides the newest changes.
  // MEMORY keeps the rollback of a failed statement; there is nothing to sync (docs/web.md).
  sqlite3_exec(db_, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
  if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return failed(rc);
#else
  // WAL: a commit is one append, readers never block; NORMAL: no sync per commit (see docs/store.md).
  // A medium that cannot hold a WAL keeps the old journal; that costs speed, not correctness.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return failed(rc);
#endif
  if (fresh) {
    if (int rc = sqlite3_exec(db_, createSchema().c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      Outcome outcome = failed(rc);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return outcome;
    }
  }
  if (dropBadRows_ && badRows_ > 0) {
    const std::string drop = std::string("DELETE FROM kv WHERE NOT ") + kSoundRow;
    if (int rc = sqlite3_exec(db_, drop.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return failed(rc);
  }
  if (int rc = sqlite3_prepare_v3(db_,
                                  "INSERT INTO kv(key, ival, sval) VALUES(?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival, sval = excluded.sval",
                                  -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
      rc != SQLITE_OK)
    return failed(rc);
  if (int rc =
          sqlite3_prepare_v3(db_, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr);
      rc != SQLITE_OK)
    return failed(rc);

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
  // of the save. Nobody writes the file meanwhile: this store has no writing connection yet.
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

void SqliteStore::persistSet(const std::string& key, const Value& value) {
  if (!db_) return;
  int rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, *i);
    if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 3);
  } else {
    const auto& s = std::get<std::string>(value);
    if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 2);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text64(upsert_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  if (rc != SQLITE_OK) {
    log_(cannotWriteLine(path_, describe(db_, rc)));
    close();
    return;
  }
  finish(upsert_);
}

void SqliteStore::persistDelete(const std::string& key) {
  if (!db_) return;
  if (int rc = sqlite3_bind_text64(erase_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8); rc != SQLITE_OK) {
    log_(cannotWriteLine(path_, describe(db_, rc)));
    close();
    return;
  }
  finish(erase_);
}

void SqliteStore::persistBegin() { bracket("BEGIN IMMEDIATE"); }
void SqliteStore::persistCommit() { bracket("COMMIT"); }
void SqliteStore::persistRollback() { bracket("ROLLBACK"); }

void SqliteStore::bracket(const char* sql) {
  if (!db_) return;
  if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    log_(cannotWriteLine(path_, describe(db_, rc)));
    close();  // a COMMIT that failed is rolled back there
  }
}

void SqliteStore::finish(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) {
    sqlite3_reset(statement);
    return;
  }
  // The message is read before reset, which may replace it.
  const std::string reason = describe(db_, rc);
  sqlite3_reset(statement);
  log_(cannotWriteLine(path_, reason));
  close();  // one line per run: nothing is tried again, the map keeps every later change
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

std::unique_ptr<SaveStore> openSaveFile(const std::string& path, StoreLog log) {
  try {
    return SqliteStore::open(path, log);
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
