/*
 * Enters random results for the pairings WCController leaves in its static lists; every further
 * call adds points again.
 */
#include "season/SetupScoreWC.h"

#include "platform/store/save_store.h"
#include "season/WCController.h"
#include "season/league_table.h"

namespace kick {

void SetupScoreWC::onCreate() {
  if (!instance) instance = this;
}

void SetupScoreWC::SetupScoreGroupStage() {
  auto& g1 = WCController::listGroup1;
  auto& g2 = WCController::listGroup2;
  for (std::size_t i = 0; i < g1.size() && i < g2.size(); ++i) {
    static constexpr Result kDraws[] = {Result::FirstWins, Result::Draw, Result::SecondWins};
    // The upper bound is exclusive, so the index stays within 0..2.
    enterResult(store(), g1[i], g2[i], kDraws[random().range(0, 3)]);
  }
}

}  // namespace kick
