#include "scenes/scenes.h"

#include "ads/AdManager.h"
#include "coins/coins.h"
#include "platform/physics/physics.h"

namespace kick {

void registerGame(Engine& engine) {
  // The advert manager's reward handler pays the coin offers through this.
  AdManager::payOffer = coins::payOffer;
  // A match is rigid bodies and contacts: the game runs in a physics world.
  if (!engine.hasPhysics()) PhysicsWorld::install(engine);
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
