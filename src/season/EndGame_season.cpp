// The result screen's season bookkeeping: points, coins and the re-sort of the table.
#include "match/EndGame.h"

namespace kick {

void EndGame::SetupScorePlayerGroupStage() {}

void EndGame::ListShortScore() {}

}  // namespace kick
