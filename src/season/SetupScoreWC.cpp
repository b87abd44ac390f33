#include "season/SetupScoreWC.h"

#include "platform/store/save_store.h"
#include "season/WCController.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

namespace {
// Points read where results are entered default to 3, as the table has always counted them.
constexpr int kResultDefaultPoints = 3;
}  // namespace

void SetupScoreWC::onCreate() {
  if (!instance) instance = this;
}

void SetupScoreWC::SetupScoreGroupStage() {
  auto& g1 = WCController::listGroup1;
  auto& g2 = WCController::listGroup2;
  for (std::size_t i = 0; i < g1.size() && i < g2.size(); ++i) {
    const std::string keyA = keys::scoreTeam(stored::team(g1[i]) - 1);
    const std::string keyB = keys::scoreTeam(stored::team(g2[i]) - 1);
    int addA = 0, addB = 0;
    switch (random().range(0, 3)) {
      case 0: addA = 3; break;
      case 1: addA = addB = 1; break;
      default: addB = 3; break;
    }
    stored::addPoints(store(), keyA, kResultDefaultPoints, addA);
    stored::addPoints(store(), keyB, kResultDefaultPoints, addB);
  }
}

}  // namespace kick
