// The result scene "EndGame".
#include "match/EndGame.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace kick {

void buildEndGameScene(Engine& e) {
  using namespace kit;
  addTeamCatalogue(e);
  auto& eg = e.createObject("EndGame").add<EndGame>();
  eg.goals = &uiText(e, "goals", nullptr, kCenter, {0, 40}, {300, 80}, "", 64);
}

}  // namespace kick
