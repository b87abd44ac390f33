#pragma once
// Saved values as the game uses them. The store may hold anything a hand edit or another program
// put there, so every value that is counted with or indexes a list is brought into its range
// here, where it is read, and every sum saturates instead of wrapping. Each screen and each
// lookup goes through these, so what a label shows is what the flag and the bookkeeping use.
#include <cstdint>
#include <limits>
#include <string_view>

#include "state/rules.h"

namespace kick {

class SaveStore;
class Log;

namespace stored {

inline constexpr int kFirstTeam = 1;
inline constexpr int kLastTeam = kTeamCount;
// What a team number outside 1..18 stands for, everywhere: team 1, as the catalogue shows it.
inline constexpr int kFallbackTeam = 1;
inline constexpr int kFirstHead = 1;
inline constexpr int kLastHead = 36;
// League points: a season can give a team at most 102; three digits fit the table's column.
inline constexpr int kMaxPoints = 999;

// a + b in 32 bits, held at the type's limits instead of wrapping.
constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

constexpr bool isTeam(int n) { return n >= kFirstTeam && n <= kLastTeam; }
// The team number every screen uses for n: n itself when it names a team, else team 1.
constexpr int team(int n) { return isTeam(n) ? n : kFallbackTeam; }
// The stored team number under key (def when absent), through team(). A stored value that
// names no team logs one line, once per key and value.
int team(const SaveStore& s, std::string_view key, Log& log, int def = kFirstTeam);

constexpr bool isHead(int h) { return h >= kFirstHead && h <= kLastHead; }
// The head number for h: h itself when it names a head, else head 1 (always owned).
constexpr int head(int h) { return isHead(h) ? h : kFirstHead; }

// League points under key (def when absent), held to 0..kMaxPoints.
constexpr int points(int raw) { return raw < 0 ? 0 : (raw > kMaxPoints ? kMaxPoints : raw); }
int points(const SaveStore& s, std::string_view key, int def);
// Adds to the points under key (def when absent); the sum stays in 0..kMaxPoints.
void addPoints(SaveStore& s, std::string_view key, int def, int add);

// The season number shown on the screens: from 1, whatever is stored.
int seasonNumber(const SaveStore& s);

// The coin balance: never below 0, whatever is stored.
int money(const SaveStore& s);
// Adds (or, when negative, takes) coins; the balance saturates at 0 and at the largest 32-bit
// value instead of wrapping, so a payout never takes coins away. Returns the new balance.
int addMoney(SaveStore& s, int amount);

}  // namespace stored
}  // namespace kick
