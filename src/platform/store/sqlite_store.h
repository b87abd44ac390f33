#pragma once
// The save file: a SaveStore written through to one SQLite table, one autocommit statement per
// change, or one transaction per group (SaveStore::Batch). One copy of the game writes a save at
// a time: an advisory lock on "<path>.lock", held while the store lives and let go by the kernel
// when the process dies. A write that fails keeps every change in memory, is logged once and is
// tried again at the next change and on a bounded back-off, until it goes through.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/store/save_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kick {

struct SqliteOptions {
  // How long a start waits for another copy to let go of the save (one quitting as this one
  // starts) before it runs without writing.
  double lockWaitSeconds = kSaveLockWaitSeconds;
  // The SQLite VFS the file is opened through (a test's failing disk); empty: SQLite's default.
  std::string vfs;
};

class SqliteStore final : public SaveStore {
 public:
  // How the file is opened; ReadOnly makes every change fail as on a write-protected medium (tests).
  enum class Access { ReadWrite, ReadOnly };

  // Failed writes are tried again after 2 s, then after twice as long each time, at most 30 s.
  static constexpr double kFirstRetrySeconds = 2;
  static constexpr double kMaxRetrySeconds = 30;
  // A copy that found the save held looks again this often whether the other has let go.
  static constexpr double kLockPollSeconds = 1;

  // Opens (or creates) the store at path and loads every row; always returns a store and throws
  // nothing but std::bad_alloc. Damaged, newer, locked and unwritable files are handled as
  // openSaveFile says.
  static std::unique_ptr<SqliteStore> open(const std::string& path, StoreLog log, Access access = Access::ReadWrite,
                                           const SqliteOptions& options = {});

  // Tries a last time to write what is pending, closes the file (SQLite folds the WAL back
  // into it), then lets go of the lock.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // True while every change reaches the file as it is made.
  bool persisting() const { return db_ != nullptr && pending_.empty() && !heldElsewhere(); }
  // Rows SQLite changed through this connection since it opened (kept when the file is closed).
  std::int64_t totalChanges() const;
  // The file this store was opened on.
  const std::string& path() const { return path_; }
  // The longest save path (made absolute) SQLite opens with a journal beside it: 504 bytes.
  static std::size_t maxPathBytes();

  // Tries the pending writes again when their back-off is over; a copy that found the save held
  // takes it over once the other has let go, when it changed nothing meanwhile.
  void update(double now) override;
  // Writes what is pending now; false (and one line saying how much is lost) when it cannot.
  bool flush() override;

 protected:
  void persistSet(const std::string& key, const Value& value) override;
  void persistDelete(const std::string& key) override;
  // A group is one transaction: BEGIN IMMEDIATE before its first change, COMMIT at its end.
  void persistBegin() override;
  void persistCommit() override;
  void persistRollback() override;
  std::size_t pendingOnMedium() const override { return pending_.size(); }

 private:
  // Salvage: a sound file with rows the game cannot have written (badRows_ of them); Foreign: a
  // sound file whose schema holds something the game never makes (foreign_ says what).
  enum class Outcome { Ready, Damaged, Newer, Unwritable, Salvage, Foreign };
  // Check: look and change nothing; Salvage: check and load the values, set nothing up for writing;
  // Load: values and statements of a file already checked; CheckAndLoad: all of it; Reopen:
  // check and set up for writing, keeping the values in memory as they are.
  enum class Pass { Check, Salvage, Load, CheckAndLoad, Reopen };

  SqliteStore(std::string path, StoreLog log, Access access, SqliteOptions options)
      : path_(std::move(path)), log_(std::move(log)), access_(access), options_(std::move(options)) {}
  Outcome attach(std::string& reason);
  Outcome connect(const std::string& name, int flags, Pass pass, std::string& reason);
  Outcome checkAndLoad(Pass pass, std::string& reason);
  // checkAndLoad's steps; each answers how the open ends, or nothing when it goes on.
  struct SchemaFound {
    bool fresh = false;        // a new file: no schema yet
    bool onlyOurTable = true;  // nothing the game never makes
  };
  Outcome failure(int rc, std::string& reason) const;
  std::optional<Outcome> checkIntegrity(std::string& reason);
  std::optional<Outcome> readSchema(SchemaFound& found, std::string& reason);
  std::optional<Outcome> readRows(std::vector<std::pair<std::string, Value>>& rows, std::string& reason);
  std::optional<Outcome> prepareForWriting(bool fresh, std::string& reason);
  bool moveAside(std::string& asideName, std::string& reason);
  // Loads the sound rows of the file as it is, changing nothing (a store that cannot write).
  void readAsFound(bool immutable = false);
  bool copyAside(std::string& asideName, std::string& reason);
  std::string asideBase(std::string& reason) const;
  // One row's write (value) or delete (nullptr); returns SQLite's code.
  int writeRow(const std::string& key, const Value* value);
  // A change handed over by the store: written now, or waiting with the others.
  void change(const std::string& key, const Value* value);
  // A write failed: the change waits in memory; the first failure of a run of them logs a line.
  void writeFailed(const std::string& reason);
  // Writes every pending key as memory holds it, in one transaction; true when all went through.
  bool writePending();
  // Opens the file for writing again after a failure at open.
  bool reopen();
  // The lock: taken, or another copy holds it; polled while held elsewhere.
  void tryTakeOver();
  // Closes the file, rolling back a transaction left open: the file keeps none of it.
  void close();

  std::string path_;
  StoreLog log_;
  Access access_;
  SqliteOptions options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::int64_t changesAtClose_ = 0;
  std::int64_t badRows_ = 0;    // bad rows the last look found
  std::int64_t soundRows_ = 0;  // and the rows kept beside them
  bool dropBadRows_ = false;    // set once the original is copied aside: the writing pass deletes them
  std::string foreign_;         // what the last look found that the game never makes ("a trigger")

  // Keys whose value in memory the file does not hold yet: their writes failed.
  std::set<std::string, std::less<>> pending_;
  std::vector<std::string> groupKeys_;  // what the open group wrote inside its transaction
  bool groupOnFile_ = false;            // the open group's BEGIN went through
  bool retryable_ = true;               // failed writes are tried again (not for a newer or damaged file)
  bool failing_ = false;                // a run of failures was logged; the next success says so
  double now_ = 0;                      // the real time update() last saw
  double nextTry_ = 0;
  double backoff_ = kFirstRetrySeconds;
  int lockFd_ = -1;         // the lock file, held; -1 when another copy holds it or locks do not work here
  bool lockedOut_ = false;  // another copy held the lock at open
  double nextLockTry_ = 0;
};

}  // namespace kick
