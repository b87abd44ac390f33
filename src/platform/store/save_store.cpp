/*
 * Answers reads from a map in memory and hands each real change to the medium through the persist
 * hooks. Setting and deleting follow the same order: record the old value if a batch is open,
 * change the map, then call the hook. While another copy holds the save, the key is noted as
 * unsaved in place of that last step. When the outermost batch ends, the group is committed or its
 * recorded values are put back.
 */
#include "platform/store/save_store.h"

#include <exception>

namespace kick {

std::int32_t SaveStore::getInt(std::string_view key, std::int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
  return def;
}

std::string SaveStore::getString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return {};
}

std::string_view SaveStore::getStringView(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return {};
}

bool SaveStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SaveStore::setInt(std::string_view key, std::int32_t value) { set(key, Value{value}); }

void SaveStore::setString(std::string_view key, std::string_view value) { set(key, Value{std::string(value)}); }

SaveStore::Status SaveStore::status() const {
  if (heldElsewhere_) return Status::Elsewhere;
  return pendingOnMedium() > 0 ? Status::Failing : Status::Saved;
}

void SaveStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  // The variant compares kind as well as value, so replacing the integer 1 with the text "1" is a
  // change.
  if (it != values_.end() && it->second == value) return;  // unchanged: no I/O at all
  if (batchDepth_ > 0)
    beforeChange(std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
  if (it == values_.end())
    it = values_.emplace(std::string(key), std::move(value)).first;
  else
    it->second = std::move(value);
  if (heldElsewhere_) return changedWhileElsewhere(it->first);
  ++writesIssued_;
  persistSet(it->first, it->second);
}

void SaveStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  // Copied because erase destroys the node that holds the key, and the key is still needed
  // afterwards.
  std::string k = it->first;
  if (batchDepth_ > 0) beforeChange(k, it->second);
  values_.erase(it);
  if (heldElsewhere_) return changedWhileElsewhere(k);
  ++writesIssued_;
  persistDelete(k);
}

void SaveStore::beforeChange(const std::string& key, std::optional<Value> old) {
  undo_.emplace_back(key, std::move(old));
  if (!groupBegun_ && !heldElsewhere_) {
    groupBegun_ = true;
    persistBegin();
  }
}

SaveStore::Batch::Batch(SaveStore& store) : store_(store), exceptions_(std::uncaught_exceptions()) {
  ++store_.batchDepth_;
}

// Compares counts rather than testing for any exception: a guard made during unwinding starts at 1
// and still commits if it ends at 1.
SaveStore::Batch::~Batch() { store_.endBatch(std::uncaught_exceptions() > exceptions_); }

void SaveStore::endBatch(bool unwinding) {
  // Stays set until the outermost guard ends, so a failed inner guard undoes the outer one's
  // changes too.
  if (unwinding) groupFailed_ = true;
  if (--batchDepth_ > 0) return;
  const bool begun = std::exchange(groupBegun_, false);
  const bool failed = std::exchange(groupFailed_, false);
  auto undo = std::move(undo_);
  undo_.clear();
  if (!failed) {
    if (begun) persistCommit();
    return;
  }
  // Newest first, so a key changed twice ends with the value it had before the group.
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
    if (it->second)
      values_.insert_or_assign(it->first, std::move(*it->second));
    else
      values_.erase(it->first);
  }
  if (begun) persistRollback();
}

}  // namespace kick
