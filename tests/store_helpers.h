#pragma once
// What the store's tests share: a fresh folder per use, files crafted by hand, a disk that fills
// up on demand, and what a store or a file holds.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/store/sqlite_store.h"

namespace kick::store_test {

namespace fs = std::filesystem;
using Access = SqliteStore::Access;

// A fresh folder per use, removed afterwards (made writable first, in case a test locked it).
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ =
        fs::path(testing::TempDir()) / ("kick-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The file's bytes, or "" when there is no plain file at path.
inline std::string readBytes(const std::string& path) {
  if (!fs::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds a database file by hand, the way another program (or a hand edit) would.
inline void craft(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The table exactly as the game makes it: a file with anything else in its schema is salvaged.
constexpr const char* kGameTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, ival INTEGER, sval TEXT,"
    " CHECK ((ival IS NULL) <> (sval IS NULL))) WITHOUT ROWID;";

inline std::map<std::string, SaveStore::Value> contents(const SaveStore& store) {
  return {store.values().begin(), store.values().end()};
}

inline Log quietLog() {
  Log log;
  log.setQuiet(true);
  return log;
}

inline const std::string kTurkish = "Türkiye: çğıöşü ÇĞİÖŞÜ";

// A disk that fills up and is freed again, as SQLite sees it: a VFS over the default one whose
// writes answer SQLITE_FULL while `full` is set. Every file SQLite opens through it (the save,
// its WAL and journal) goes through the same switch.
class FullDisk {
 public:
  static constexpr const char* kName = "kick-full-disk";
  static inline bool full = false;
  static inline int refused = 0;  // writes refused so far

  static void install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = kName;
    vfs_.pNext = nullptr;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &FullDisk::open;
    sqlite3_vfs_register(&vfs_, 0);
  }

 private:
  struct File {
    sqlite3_file file;
    sqlite3_file* real;  // the default VFS's file, placed right after this one
  };
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->file.pMethods = nullptr;
    const int rc = base_->xOpen(base_, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || !file->real->pMethods) return rc;
    file->file.pMethods = &kMethods;
    return SQLITE_OK;
  }

  // Every method passes the real file on; a write fails while the disk is full.
  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
      [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), p, n, at); },
      [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (full) return ++refused, SQLITE_FULL;
        return real(f)->pMethods->xWrite(real(f), p, n, at);
      },
      [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
      [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
      [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
      [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
      [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
      [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
      [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
      [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
      [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
      },
      [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
      [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
      // No memory-mapped reads: every page goes through xRead.
      [](sqlite3_file*, sqlite3_int64, int, void** p) {
        *p = nullptr;
        return SQLITE_OK;
      },
      [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
  };

  static inline sqlite3_vfs* base_ = nullptr;
  static inline sqlite3_vfs vfs_{};
};

// "save.db.damaged-YYYYMMDD-HHMMSS"
inline bool isDamagedName(const std::string& name) {
  const std::string prefix = "save.db.damaged-";
  if (name.size() != prefix.size() + 15 || name.rfind(prefix, 0) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const bool dash = i == prefix.size() + 8;
    if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// What the next start finds in the file; it must find nothing to say about it.
inline std::map<std::string, SaveStore::Value> reopen(const std::string& path) {
  Log log = quietLog();
  auto store = SqliteStore::open(path, log.sink());
  EXPECT_TRUE(log.pending().empty()) << (log.pending().empty() ? "" : log.pending().front());
  return contents(*store);
}

// What a file holds, read by a second connection that writes nothing (another copy of the game
// may hold the save meanwhile).
inline std::map<std::string, SaveStore::Value> reopenReadOnly(const std::string& path) {
  Log log = quietLog();
  return contents(
      *SqliteStore::open(path, log.sink(), SqliteStore::Access::ReadOnly, {.lockWaitSeconds = 0, .vfs = {}}));
}

}  // namespace kick::store_test
