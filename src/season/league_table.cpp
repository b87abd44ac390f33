#include "season/league_table.h"

#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "state/keys.h"

namespace kick {

namespace {
constexpr int kTableSize = 18;
constexpr int kLastMatchday = 34;
// The result step reads points with a default of 3, the sort with 0: the table's old habit,
// harmless because every points key is written when a season's chooser opens.
constexpr int kResultDefaultPoints = 3;
constexpr int kWinCoins = 100, kDrawCoins = 50;
constexpr int kDoubledWinCoins = 200, kDoubledDrawCoins = 100;
}  // namespace

bool enterPlayerResult(SaveStore& s, int goalsLeft, int goalsRight) {
  const int P = s.getInt(keys::valuePlayer, 1);
  const int O = s.getInt(keys::valueAI, 1);
  const std::string keyP = keys::scoreTeam(P - 1);
  const std::string keyO = keys::scoreTeam(O - 1);
  const int p = s.getInt(keyP, kResultDefaultPoints);
  const int o = s.getInt(keyO, kResultDefaultPoints);
  const int L = goalsLeft;
  const int R = goalsRight;

  int coins = 0;
  if (R > L) {
    s.setInt(keyP, p + 3);
    s.setInt(keyO, o);
    coins = s.getInt(keys::doubleFlag, 0) == 1 ? kDoubledWinCoins : kWinCoins;
  } else if (R == L) {
    s.setInt(keyP, p + 1);
    s.setInt(keyO, o + 1);
    coins = s.getInt(keys::doubleFlag, 0) == 1 ? kDoubledDrawCoins : kDrawCoins;
  } else {
    s.setInt(keyP, p);
    s.setInt(keyO, o + 3);
  }
  if (coins > 0) s.setInt(keys::money, s.getInt(keys::money, 0) + coins);

  return s.getInt(keys::matchStageWC, 0) <= kLastMatchday;
}

std::vector<int> resortTable(SaveStore& s, TableOrder& valueTeamWC, Log& log) {
  auto pointsAt = [&](int position) {
    return s.getInt(keys::scoreTeam(valueTeamWC[static_cast<std::size_t>(position)][0] - 1), 0);
  };
  // An exchange sort with a strict less-than, points read afresh at every comparison: level
  // teams end wherever the exchanges leave them, and that order decides a level title race.
  for (int a = 0; a < kTableSize - 1; ++a)
    for (int b = a + 1; b < kTableSize; ++b)
      if (pointsAt(a) < pointsAt(b))
        std::swap(valueTeamWC[static_cast<std::size_t>(a)][0], valueTeamWC[static_cast<std::size_t>(b)][0]);

  std::vector<int> scores;
  for (int p = 0; p < kTableSize; ++p) {
    s.setInt(keys::valueTeamWC(p), valueTeamWC[static_cast<std::size_t>(p)][0]);
    scores.push_back(s.getInt(keys::valueTeamWC(p), 0));
  }
  log.line("season: lider " + std::to_string(scores[0]));
  return scores;
}

}  // namespace kick
