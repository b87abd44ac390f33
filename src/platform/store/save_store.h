#pragma once
// The persistent key-value store of 32-bit integers and strings. Reads are answered from memory;
// every change is handed to the backing medium at once; writing an unchanged value costs nothing.
// Changes that only make sense together are grouped (SaveStore::Batch): all of them reach the
// medium or none does.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace kick {

// Where the store reports a damaged or unwritable file: one line each (the engine's log).
using StoreLog = std::function<void(const std::string&)>;

class SaveStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  // Groups the changes made while it lives, so that they reach the medium together or not at
  // all: a kill or a failed write in the middle leaves the file as it was before the group.
  // Reads see every change at once. Guards nest: an inner one joins the outermost, which
  // commits the group when it ends. A guard left by an exception undoes the whole group, in
  // memory and on the medium, even when the exception is caught inside an outer guard.
  class Batch {
   public:
    explicit Batch(SaveStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SaveStore& store_;
    int exceptions_;  // in flight when the guard began: more at its end means it is being unwound
  };

  // What the player may be told about the file behind the store (the save notice).
  enum class Status {
    Saved,      // every change reached the medium (a memory store keeps nothing by design)
    Failing,    // changes wait in memory: writing fails, and is tried again
    Elsewhere,  // another copy of the game has the save: this one writes nothing to it
  };

  virtual ~SaveStore() = default;

  // Stored integer under key, or def when absent (or stored as text).
  std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
  // Stores an integer; a value equal to the stored one does no I/O.
  void setInt(std::string_view key, std::int32_t value);
  // Stored text under key, or "" when absent (or stored as an integer).
  std::string getString(std::string_view key) const;
  // The same without a copy: valid until the next change of the store (a long stored text is
  // measured before anything copies it).
  std::string_view getStringView(std::string_view key) const;
  // Stores text; a value equal to the stored one does no I/O.
  void setString(std::string_view key, std::string_view value);
  // Removes a key; removing an absent key does nothing.
  void deleteKey(std::string_view key);
  // True when the key holds a value of either kind.
  bool hasKey(std::string_view key) const;
  // Number of changes handed to the backing medium (tests use it to see that nothing was written).
  std::uint64_t writesIssued() const { return writesIssued_; }
  // Every key and value, for tools and tests.
  const auto& values() const { return values_; }
  // True while a Batch is open.
  bool inBatch() const { return batchDepth_ > 0; }

  Status status() const;
  // Changes the medium does not hold: the exit status says so when any are left at the end.
  std::size_t unsavedChanges() const { return changedElsewhere_.size() + pendingOnMedium(); }
  // Another copy of the game holds the save (the file's lock, or a front end's own, such as a
  // browser tab's): from now on no change reaches the medium; each stays in memory, unsaved.
  void holdElsewhere() { heldElsewhere_ = true; }
  bool heldElsewhere() const { return heldElsewhere_; }
  // Once a frame, with the real time in seconds: a store whose writes failed tries again here.
  virtual void update(double /*now*/) {}
  // Writes what is still pending (at exit); true when nothing is left unsaved.
  virtual bool flush() { return unsavedChanges() == 0; }

 protected:
  // Called once per real change; a memory store keeps nothing beyond the map.
  virtual void persistSet(const std::string& key, const Value& value) = 0;
  virtual void persistDelete(const std::string& key) = 0;
  // A group on the medium: begin comes just before the group's first real change (a group
  // that changes nothing costs nothing), then commit, or rollback when the group is undone.
  virtual void persistBegin() {}
  virtual void persistCommit() {}
  virtual void persistRollback() {}
  // Fills the map from the medium without writing back (used when a store opens).
  void loadValue(std::string key, Value value) { values_[std::move(key)] = std::move(value); }
  // Empties the map before the medium's values are read again.
  void clearValues() { values_.clear(); }
  // Changes the medium was handed but could not take yet (a store that retries them).
  virtual std::size_t pendingOnMedium() const { return 0; }
  // The other copy let go of the save and this one changed nothing meanwhile: it writes again.
  void takeOverFromElsewhere() {
    heldElsewhere_ = false;
    changedElsewhere_.clear();
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void set(std::string_view key, Value value);
  // Before a real change: inside a group, keeps the old value and opens the medium's group.
  void beforeChange(const std::string& key, std::optional<Value> old);
  void endBatch(bool unwinding);

  std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
  // Every change made while another copy holds the save, by key.
  void changedWhileElsewhere(const std::string& key) { changedElsewhere_.insert(key); }

  std::uint64_t writesIssued_ = 0;
  bool heldElsewhere_ = false;
  std::set<std::string, std::less<>> changedElsewhere_;
  int batchDepth_ = 0;
  bool groupBegun_ = false;   // persistBegin was called for the open group
  bool groupFailed_ = false;  // a guard of the open group was unwound: it is undone at its end
  // The value each change of the open group replaced (nullopt: the key was absent), in order.
  std::vector<std::pair<std::string, std::optional<Value>>> undo_;
};

// A store that lives in memory only: tests, scripts and the fallback when no file can be written.
class MemoryStore final : public SaveStore {
 protected:
  void persistSet(const std::string&, const Value&) override {}
  void persistDelete(const std::string&) override {}
};

// Opens the store file at path (created when missing). One copy of the game writes a save at a
// time: a second finds it locked, loads it as it is and writes nothing (status Elsewhere). A
// file that is not a readable store is renamed aside to "<path>.damaged-<date-time>" with one
// log line and an empty store is used; a sound file with bad rows is copied aside there and loses
// only those rows; one holding anything the game never makes (a trigger, a view) has its values
// copied into a fresh file; a path that is not a regular file is refused without being opened; a
// write that fails logs one line, keeps every change in memory and is tried again.
// lockWaitSeconds: how long a start waits for another copy to let go of the save (one quitting
// as this one starts) before it runs without writing.
inline constexpr double kSaveLockWaitSeconds = 2;
std::unique_ptr<SaveStore> openSaveFile(const std::string& path, StoreLog log,
                                        double lockWaitSeconds = kSaveLockWaitSeconds);

// The default file: $XDG_DATA_HOME/kickabout/save.db, else ~/.local/share/kickabout/save.db.
std::string defaultSavePath();

}  // namespace kick
