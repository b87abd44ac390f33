// The season screen "WC".
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace kick {

void buildWCScene(Engine& e) {
  using namespace kit;
  addTeamCatalogue(e);
}

}  // namespace kick
