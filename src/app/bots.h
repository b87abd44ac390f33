#pragma once
// Bots that play the human's side through the same buttons a player presses.
#include <iosfwd>

#include "app/app.h"
#include "platform/headless/harness.h"

namespace kick {

// Plays options.matches seeded matches from the "Game" scene; prints each score and a summary
// as JSON lines. Returns the exit code.
int runMatchBot(Harness& harness, const AppOptions& options, std::ostream& out);
// Plays a whole season from the main menu through the season screens. Returns the exit code.
int runSeasonBot(Harness& harness, const AppOptions& options, std::ostream& out);

}  // namespace kick
