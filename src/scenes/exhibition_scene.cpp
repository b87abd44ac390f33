// The exhibition set-up "Exhibition".
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace kick {

void buildExhibitionScene(Engine& e) {
  using namespace kit;
  addTeamCatalogue(e);
}

}  // namespace kick
