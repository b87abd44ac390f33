/*
 * Converts the difficulty between its enum, its name and its saved number, with the enum's value
 * serving as index into one name table.
 */
#include "state/difficulty.h"

#include <array>

#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

namespace {
// The order must match the enum's values, since both name lookups cast between position and level.
constexpr std::array<std::string_view, 3> kNames{"Kolay", "Normal", "Zor"};
}  // namespace

std::string_view difficultyName(Difficulty d) { return kNames[static_cast<std::size_t>(d)]; }

std::optional<Difficulty> difficultyNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Difficulty>(i);
  return std::nullopt;
}

Difficulty storedDifficulty(const SaveStore& store) {
  const int v = store.getInt(keys::zorluk, static_cast<int>(kDefaultDifficulty));
  if (v < 0 || v >= static_cast<int>(kNames.size())) return kDefaultDifficulty;
  return static_cast<Difficulty>(v);
}

void storeDifficulty(SaveStore& store, Difficulty d) { store.setInt(keys::zorluk, static_cast<int>(d)); }

Difficulty nextDifficulty(Difficulty d, int step) {
  const int n = static_cast<int>(kNames.size());
  // The added n keeps a step back positive: from 0 by -1 gives -1, then 2.
  return static_cast<Difficulty>(((static_cast<int>(d) + step) % n + n) % n);
}

}  // namespace kick
