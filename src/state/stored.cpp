/*
 * Reads saved numbers through a range check or clamp, and writes sums back through the same
 * limits, so bad stored values never enter the arithmetic.
 */
#include "state/stored.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick::stored {

int team(const SaveStore& s, std::string_view key, Log& log, int def) {
  const int n = s.getInt(key, def);
  if (isTeam(n)) return n;
  // An absent key stays silent, as does a stored value equal to the default.
  if (s.hasKey(key) && n != def)
    log.lineOnce("save: " + std::string(key) + " holds " + std::to_string(n) + ", which is no team number (" +
                 std::to_string(kFirstTeam) + ".." + std::to_string(kLastTeam) + "); team " +
                 std::to_string(kFallbackTeam) + " stands in");
  return kFallbackTeam;
}

int points(const SaveStore& s, std::string_view key, int def) { return points(s.getInt(key, def)); }

void addPoints(SaveStore& s, std::string_view key, int def, int add) {
  // Clamped before and after adding: 998 plus 3 is stored as 999.
  s.setInt(key, points(saturatingAdd(points(s, key, def), add)));
}

int seasonNumber(const SaveStore& s) { return std::max(1, s.getInt(keys::sezon, 1)); }

int money(const SaveStore& s) { return std::max(0, s.getInt(keys::money, 0)); }

int addMoney(SaveStore& s, int amount) {
  // Taking 50 from a balance of 30 leaves 0.
  const int balance = std::max(0, saturatingAdd(money(s), amount));
  s.setInt(keys::money, balance);
  return balance;
}

}  // namespace kick::stored
