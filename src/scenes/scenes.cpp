#include "scenes/scenes.h"

namespace kick {

void registerGame(Engine& engine) {
  // Position 0 is the app's first scene and the result screen's home.
  engine.registerScene("Menu", buildMenuScene);
  engine.registerScene("Exhibition", buildExhibitionScene);
  engine.registerScene("WC", buildWCScene);
  engine.registerScene("Game", buildGameScene);
  engine.registerScene("EndGame", buildEndGameScene);
  engine.registerScene("Shop", buildShopScene);
  registerMatchPrefabs(engine);
}

}  // namespace kick
