#include "season/league_table.h"

#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "season/fixture_table.h"
#include "state/keys.h"
#include "state/stored.h"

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
  // A bad stored number is logged by the screens that show it; here it only has to count alike.
  const int P = stored::team(s.getInt(keys::valuePlayer, 1));
  const int O = stored::team(s.getInt(keys::valueAI, 1));
  const std::string keyP = keys::scoreTeam(P - 1);
  const std::string keyO = keys::scoreTeam(O - 1);
  const int L = goalsLeft;
  const int R = goalsRight;

  // Both sides' points are written, as the table has always done, held in range as they go.
  int coins = 0;
  if (R > L) {
    stored::addPoints(s, keyP, kResultDefaultPoints, 3);
    stored::addPoints(s, keyO, kResultDefaultPoints, 0);
    coins = s.getInt(keys::doubleFlag, 0) == 1 ? kDoubledWinCoins : kWinCoins;
  } else if (R == L) {
    stored::addPoints(s, keyP, kResultDefaultPoints, 1);
    stored::addPoints(s, keyO, kResultDefaultPoints, 1);
    coins = s.getInt(keys::doubleFlag, 0) == 1 ? kDoubledDrawCoins : kDrawCoins;
  } else {
    stored::addPoints(s, keyP, kResultDefaultPoints, 0);
    stored::addPoints(s, keyO, kResultDefaultPoints, 3);
  }
  if (coins > 0) stored::addMoney(s, coins);

  return matchesBegunOf(s.getInt(keys::matchStageWC, 0)) <= kLastMatchday;
}

std::vector<int> resortTable(SaveStore& s, TableOrder& valueTeamWC, Log& log) {
  auto pointsAt = [&](int position) {
    return stored::points(s, keys::scoreTeam(stored::team(valueTeamWC[static_cast<std::size_t>(position)][0]) - 1), 0);
  };
  // An exchange sort with a strict less-than, points read afresh at every comparison: level
  // teams end wherever the exchanges leave them, and that order decides a level title race.
  for (int a = 0; a < kTableSize - 1; ++a)
    for (int b = a + 1; b < kTableSize; ++b)
      if (pointsAt(a) < pointsAt(b))
        std::swap(valueTeamWC[static_cast<std::size_t>(a)][0], valueTeamWC[static_cast<std::size_t>(b)][0]);

  std::vector<int> scores;
  for (int p = 0; p < kTableSize; ++p) {
    s.setInt(keys::valueTeamWC(p), stored::team(valueTeamWC[static_cast<std::size_t>(p)][0]));
    scores.push_back(stored::team(s, keys::valueTeamWC(p), log, 0));
  }
  log.line("season: lider " + std::to_string(scores[0]));
  return scores;
}

}  // namespace kick
