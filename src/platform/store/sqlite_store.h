#pragma once
// The save file: a SaveStore written through to one SQLite table, one autocommit statement per
// change, or one transaction per group (SaveStore::Batch). Any failure to write turns the store
// into a memory-only one for the rest of the run.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/store/save_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kick {

class SqliteStore final : public SaveStore {
 public:
  // How the file is opened; ReadOnly makes every change fail as on a write-protected medium (tests).
  enum class Access { ReadWrite, ReadOnly };

  // Opens (or creates) the store at path and loads every row; always returns a store and throws
  // nothing but std::bad_alloc. Damaged, newer and unwritable files are handled as openSaveFile says.
  static std::unique_ptr<SqliteStore> open(const std::string& path, StoreLog log, Access access = Access::ReadWrite);

  // Closes the file; SQLite folds the WAL back into it.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // True while changes still reach the file; false once the store runs in memory only.
  bool persisting() const { return db_ != nullptr; }
  // Rows SQLite changed through this connection since it opened (kept when the store falls back to memory).
  std::int64_t totalChanges() const;
  // The file this store was opened on.
  const std::string& path() const { return path_; }

 protected:
  // One autocommit statement per change; the first failure logs one line and closes the file.
  void persistSet(const std::string& key, const Value& value) override;
  void persistDelete(const std::string& key) override;
  // A group is one transaction: BEGIN IMMEDIATE before its first change, COMMIT at its end.
  void persistBegin() override;
  void persistCommit() override;
  void persistRollback() override;

 private:
  // Salvage: a sound file with rows the game cannot have written (badRows_ of them).
  enum class Outcome { Ready, Damaged, Newer, Unwritable, Salvage };
  // Check: look and change nothing; Salvage: check and load the values, set nothing up for writing;
  // Load: values and statements of a file already checked; CheckAndLoad: all of it.
  enum class Pass { Check, Salvage, Load, CheckAndLoad };

  SqliteStore(std::string path, StoreLog log) : path_(std::move(path)), log_(std::move(log)) {}
  Outcome attach(Access access, std::string& reason);
  Outcome connect(const std::string& name, int flags, Pass pass, std::string& reason);
  Outcome checkAndLoad(Pass pass, std::string& reason);
  bool moveAside(std::string& asideName, std::string& reason);
  // Loads the sound rows of the file as it is, changing nothing (a store that cannot write).
  void readAsFound();
  bool copyAside(std::string& asideName, std::string& reason);
  std::string asideBase(std::string& reason) const;
  void finish(sqlite3_stmt* statement);
  // Runs a statement of the group's bracket; a failure logs one line and closes the file.
  void bracket(const char* sql);
  // Closes the file, rolling back a group left open: the file keeps none of it.
  void close();

  std::string path_;
  StoreLog log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::int64_t changesAtClose_ = 0;
  std::int64_t badRows_ = 0;    // bad rows the last look found
  std::int64_t soundRows_ = 0;  // and the rows kept beside them
  bool dropBadRows_ = false;    // set once the original is copied aside: the writing pass deletes them
};

}  // namespace kick
