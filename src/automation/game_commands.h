#pragma once
// The script commands of the game's own layers, added to a runner by whoever makes one (the app,
// the tests): the game's process-wide state, the local clock, the bot, and the advert and review
// services.
#include "automation/script.h"

namespace kick {

// play, score, mode and the local clock (clock, clock set, clock add); then addAdCommands.
void addGameCommands(ScriptRunner& runner);
// Only those of them that read the game's state (inputs, digest, online, clock), in help's order:
// a page's queries, which never step or change the game, and so link none of the rest (the
// replay, the bots).
void addGameLooks(ScriptRunner& runner);
// ads ... and review ...: drive the scriptable advert and review services and print their record.
void addAdCommands(ScriptRunner& runner);

}  // namespace kick
