// The main menu "Menu".
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace kick {

void buildMenuScene(Engine& e) {
  using namespace kit;
  addTeamCatalogue(e);
  uiText(e, "title", nullptr, kCenter, {0, 0}, {400, 80}, "Kickabout", 48);
}

}  // namespace kick
