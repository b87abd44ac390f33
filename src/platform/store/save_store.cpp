#include "platform/store/save_store.h"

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

bool SaveStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SaveStore::setInt(std::string_view key, std::int32_t value) { set(key, Value{value}); }

void SaveStore::setString(std::string_view key, std::string_view value) { set(key, Value{std::string(value)}); }

void SaveStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;  // unchanged: no I/O at all
  if (it == values_.end()) it = values_.emplace(std::string(key), std::move(value)).first;
  else it->second = std::move(value);
  ++writesIssued_;
  persistSet(it->first, it->second);
}

void SaveStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  std::string k = it->first;
  values_.erase(it);
  ++writesIssued_;
  persistDelete(k);
}

}  // namespace kick
