#pragma once
// The persistent key-value store of 32-bit integers and strings. Reads are answered from memory;
// every change is handed to the backing medium at once; writing an unchanged value costs nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace kick {

// Where the store reports a damaged or unwritable file: one line each (the engine's log).
using StoreLog = std::function<void(const std::string&)>;

class SaveStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  virtual ~SaveStore() = default;

  // Stored integer under key, or def when absent (or stored as text).
  std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
  // Stores an integer; a value equal to the stored one does no I/O.
  void setInt(std::string_view key, std::int32_t value);
  // Stored text under key, or "" when absent (or stored as an integer).
  std::string getString(std::string_view key) const;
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

 protected:
  // Called once per real change; a memory store keeps nothing beyond the map.
  virtual void persistSet(const std::string& key, const Value& value) = 0;
  virtual void persistDelete(const std::string& key) = 0;
  // Fills the map from the medium without writing back (used when a store opens).
  void loadValue(std::string key, Value value) { values_[std::move(key)] = std::move(value); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void set(std::string_view key, Value value);
  std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
  std::uint64_t writesIssued_ = 0;
};

// A store that lives in memory only: tests, scripts and the fallback when no file can be written.
class MemoryStore final : public SaveStore {
 protected:
  void persistSet(const std::string&, const Value&) override {}
  void persistDelete(const std::string&) override {}
};

// Opens the store file at path (created when missing). A file that is not a readable store is
// renamed aside to "<path>.damaged-<date-time>" with one log line and an empty store is used; a
// sound file with bad rows is copied aside there and loses only those rows; a path that is not a
// regular file is refused without being opened; a store that cannot be written logs one line and
// carries on in memory.
std::unique_ptr<SaveStore> openSaveFile(const std::string& path, StoreLog log);

// The default file: $XDG_DATA_HOME/kickabout/save.db, else ~/.local/share/kickabout/save.db.
std::string defaultSavePath();

}  // namespace kick
