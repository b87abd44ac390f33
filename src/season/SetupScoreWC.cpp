#include "season/SetupScoreWC.h"

#include "platform/store/save_store.h"
#include "season/WCController.h"
#include "state/keys.h"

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
    const int teamA = g1[i];
    const int teamB = g2[i];
    const std::string keyA = keys::scoreTeam(teamA - 1);
    const std::string keyB = keys::scoreTeam(teamB - 1);
    const int a = store().getInt(keyA, kResultDefaultPoints);
    const int b = store().getInt(keyB, kResultDefaultPoints);
    switch (random().range(0, 3)) {
      case 0:
        store().setInt(keyA, a + 3);
        store().setInt(keyB, b);
        break;
      case 1:
        store().setInt(keyA, a + 1);
        store().setInt(keyB, b + 1);
        break;
      default:
        store().setInt(keyA, a);
        store().setInt(keyB, b + 3);
        break;
    }
  }
}

}  // namespace kick
