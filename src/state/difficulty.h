#pragma once
// How hard the computer plays: three levels the player picks before a match, kept in "zorluk".
#include <optional>
#include <string_view>

namespace kick {

class SaveStore;

enum class Difficulty { Kolay = 0, Normal = 1, Zor = 2 };

inline constexpr Difficulty kDefaultDifficulty = Difficulty::Normal;

// "Kolay", "Normal", "Zor": the names on screen and on the command line.
std::string_view difficultyName(Difficulty d);
std::optional<Difficulty> difficultyNamed(std::string_view name);

// The stored level; an absent or unknown value reads as the default.
Difficulty storedDifficulty(const SaveStore& store);
void storeDifficulty(SaveStore& store, Difficulty d);
// The next level (wrapping), for the choosers' arrows.
Difficulty nextDifficulty(Difficulty d, int step);

}  // namespace kick
