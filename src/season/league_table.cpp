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
// Entering a result reads points with a default of 3, the sort with 0: the table's old habit,
// harmless because every points key is written when a season's chooser opens.
constexpr int kResultDefaultPoints = 3;
}  // namespace

void enterResult(SaveStore& s, int firstTeam, int secondTeam, Result result) {
  const int gainA = result == Result::FirstWins ? kWinPoints : result == Result::Draw ? kDrawPoints : 0;
  const int gainB = result == Result::SecondWins ? kWinPoints : result == Result::Draw ? kDrawPoints : 0;
  // Both sides' points are written, as the table has always done, held in range as they go;
  // together, so a kill never leaves a result entered for one side only.
  SaveStore::Batch bothSides(s);
  stored::addPoints(s, keys::scoreTeam(stored::team(firstTeam) - 1), kResultDefaultPoints, gainA);
  stored::addPoints(s, keys::scoreTeam(stored::team(secondTeam) - 1), kResultDefaultPoints, gainB);
}

bool enterPlayerResult(SaveStore& s, int goalsLeft, int goalsRight) {
  // The human plays on the right. A bad stored team number is logged by the screens that show
  // it; here it only has to count alike.
  const Result result = goalsRight > goalsLeft    ? Result::FirstWins
                        : goalsRight == goalsLeft ? Result::Draw
                                                  : Result::SecondWins;
  SaveStore::Batch pointsAndCoins(s);
  enterResult(s, s.getInt(keys::valuePlayer, 1), s.getInt(keys::valueAI, 1), result);
  const bool doubled = s.getInt(keys::doubleFlag, 0) == 1;
  int coins = 0;
  if (result == Result::FirstWins) coins = doubled ? kDoubledWinCoins : kWinCoins;
  if (result == Result::Draw) coins = doubled ? kDoubledDrawCoins : kDrawCoins;
  if (coins > 0) stored::addMoney(s, coins);
  // A doubling is used up by the one match it paid; a loss pays nothing and leaves it earned.
  if (coins > 0 && doubled) s.deleteKey(keys::doubleFlag);

  return matchesBegunOf(s.getInt(keys::matchStageWC, 0)) <= kSeasonMatchdays;
}

std::vector<int> resortTable(SaveStore& s, TableOrder& valueTeamWC, Log& log) {
  auto pointsAt = [&](int position) {
    return stored::points(s, keys::scoreTeam(stored::team(valueTeamWC[static_cast<std::size_t>(position)][0]) - 1), 0);
  };
  // An exchange sort with a strict less-than, points read afresh at every comparison: level
  // teams end wherever the exchanges leave them, and that order decides a level title race.
  for (int a = 0; a < kTeamCount - 1; ++a)
    for (int b = a + 1; b < kTeamCount; ++b)
      if (pointsAt(a) < pointsAt(b))
        std::swap(valueTeamWC[static_cast<std::size_t>(a)][0], valueTeamWC[static_cast<std::size_t>(b)][0]);

  std::vector<int> scores;
  for (int p = 0; p < kTeamCount; ++p) {
    s.setInt(keys::valueTeamWC(p), stored::team(valueTeamWC[static_cast<std::size_t>(p)][0]));
    scores.push_back(stored::team(s, keys::valueTeamWC(p), log, 0));
  }
  log.line("season: lider " + std::to_string(scores[0]));
  return scores;
}

TableOrder storedTable(const SaveStore& s, Log& log) {
  TableOrder table{};
  for (std::size_t r = 0; r < table.size(); ++r)
    table[r][0] = stored::team(s, keys::valueTeamWC(static_cast<int>(r)), log, 0);
  return table;
}

void enterGivenUpAtKickOff(SaveStore& s, int matchday, Log& log) {
  SaveStore::Batch givenUp(s);
  enterResult(s, s.getInt(keys::valuePlayer, 1), s.getInt(keys::valueAI, 1), Result::SecondWins);
  s.setInt(keys::givenUpMatchday, matchday);
  TableOrder table = storedTable(s, log);
  const std::vector<int> order = resortTable(s, table, log);
  s.setInt(keys::lider, order[0]);
}

bool takeBackGivenUp(SaveStore& s, int matchday) {
  if (s.getInt(keys::givenUpMatchday, 0) != matchday) return false;
  SaveStore::Batch takeBack(s);
  stored::addPoints(s, keys::scoreTeam(stored::team(s.getInt(keys::valueAI, 1)) - 1), kResultDefaultPoints,
                    -kWinPoints);
  s.deleteKey(keys::givenUpMatchday);
  return true;
}

}  // namespace kick
