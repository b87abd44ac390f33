#pragma once
// Every saved key of the game, defined once. Families are a fixed prefix followed by numbers in
// decimal without leading zeros.
#include <string>

namespace kick::keys {

inline constexpr const char* money = "money";
inline constexpr const char* valuePlayer = "valuePlayer";
inline constexpr const char* valueAI = "valueAI";
inline constexpr const char* selectTeamWC = "selectTeamWC";
inline constexpr const char* matchStageWC = "matchStageWC";
inline constexpr const char* lider = "lider";
inline constexpr const char* sezon = "sezon";
inline constexpr const char* doubleFlag = "double";
inline constexpr const char* coin = "coin";
inline constexpr const char* coin2 = "coin2";
inline constexpr const char* maincoin = "maincoin";
inline constexpr const char* ikikati = "ikikati";
inline constexpr const char* hangireklam = "hangireklam";
inline constexpr const char* playerhead = "playerhead";
inline constexpr const char* oyuncukafasi = "oyuncukafasi";
inline constexpr const char* start1 = "Start1";
inline constexpr const char* hasGetTimeGift = "hasGetTimeGift";
inline constexpr const char* timeGiftStart = "timeGiftStart";
// Difficulty of the computer: 0 "Kolay", 1 "Normal" (the default), 2 "Zor".
inline constexpr const char* zorluk = "zorluk";
// The team the season is played with, kept apart from the exhibition's "valuePlayer".
inline constexpr const char* valuePlayerWC = "valuePlayerWC";
// The exhibition's opponent: 0 the computer ("Bilgisayar", the default), 1 a second person on the
// same device ("2. Oyuncu").
inline constexpr const char* rakip = "rakip";
// The matchday whose human match counts as given up until its real result replaces it: written
// at the kick-off of a season match, deleted by its result screen.
inline constexpr const char* givenUpMatchday = "pesEtSayilan";
// 1 once the hint about shooting and dribbling has been shown before a first kick-off.
inline constexpr const char* shotHint = "ipucuSut";
// Sound on (1, the default) or off (0): the desktop's speaker button.
inline constexpr const char* sound = "sound";

// League points of the team with index t (0..17): scoreTeam0 .. scoreTeam17.
inline std::string scoreTeam(int teamIndex) { return "scoreTeam" + std::to_string(teamIndex); }
// Team number at table position p: valueTeamWC:p,c (c is always 0).
inline std::string valueTeamWC(int position, int column = 0) {
  return "valueTeamWC:" + std::to_string(position) + "," + std::to_string(column);
}
// Team number drawn into fixture slot s: Lists,c (c is always 0).
inline std::string list(int slot, int column = 0) {
  return "List" + std::to_string(slot) + "," + std::to_string(column);
}
// Ownership of head h (2..36): player2 .. player36.
inline std::string player(int head) { return "player" + std::to_string(head); }

}  // namespace kick::keys
