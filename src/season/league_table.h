#pragma once
// The league table's bookkeeping after the human's match: points, coins and the re-sort.
#include <array>
#include <vector>

#include "state/rules.h"

namespace kick {

class Log;
class SaveStore;

// Team numbers in table order: entry r holds the team at position r (18 x 1).
using TableOrder = std::array<std::array<int, 1>, kTeamCount>;

// How a match ended, seen from its first side.
enum class Result { FirstWins, Draw, SecondWins };

// Enters a result into the points of both teams (numbers 1..18): a win is worth kWinPoints, a
// draw kDrawPoints to each. The first side's points are written first.
void enterResult(SaveStore& s, int firstTeam, int secondTeam, Result result);

// Enters the human's match (goals of the left and right side) into the points of both teams and
// pays the coins of a win or a draw; doubled while "double" is 1, which the payment uses up. Returns true while the
// season's matchdays are not over (the table is re-sorted only then).
bool enterPlayerResult(SaveStore& s, int goalsLeft, int goalsRight);

// Re-sorts the table by points, writes the order back and returns the team numbers in table
// order (entry 0 is the leader).
std::vector<int> resortTable(SaveStore& s, TableOrder& table, Log& log);

// The table order as stored (valueTeamWC:r,0), a bad team number read as 0.
TableOrder storedTable(const SaveStore& s, Log& log);

// At the kick-off of the human's season match of a matchday (1..34): the match counts as given up
// (a win for the opponent, "Pes Et"), the table is re-sorted and its leader written, so a game
// closed during the match skips no fixture and leaves no table out of order. The result screen
// takes it back (takeBackGivenUp) before it enters the real result.
void enterGivenUpAtKickOff(SaveStore& s, int matchday, Log& log);
// Takes back the given-up result entered at this matchday's kick-off; false when there is none
// (a save from before kick-offs counted, or a match begun on another matchday).
bool takeBackGivenUp(SaveStore& s, int matchday);

}  // namespace kick
