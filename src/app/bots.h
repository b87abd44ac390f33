#pragma once
// Bots that play the human's side through the same buttons a player presses.
#include <iosfwd>

#include "app/app.h"
#include "headless/harness.h"

namespace kick {

// How one match of the bot went.
struct MatchResult {
  int left = 0, right = 0;  // the computer's and the human's goals
  double idleMax = 0;       // longest stretch (s) with the ball still and out of reach
  bool finished = false;    // the result screen came
};

// Plays the human's side of the match on screen, through its four buttons, until the scene
// leaves "Game" (the result screen) or the match is plainly stuck.
MatchResult playHumanSide(Harness& harness);

// Plays options.matches seeded matches from the "Game" scene; prints each score and a summary
// as JSON lines. Returns the exit code.
int runMatchBot(Harness& harness, const AppOptions& options, std::ostream& out);
// Plays a whole season from the main menu through the season screens. Returns the exit code.
int runSeasonBot(Harness& harness, const AppOptions& options, std::ostream& out);

}  // namespace kick
