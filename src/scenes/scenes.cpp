#include "scenes/scenes.h"

#include "ads/AdManager.h"
#include "coins/coins.h"
#include "platform/physics/physics.h"
#include "state/names.h"

namespace kick {

void registerGame(Engine& engine) {
  // The advert manager's reward handler pays the coin offers through this.
  AdManager::payOffer = coins::payOffer;
  // A match is rigid bodies and contacts: the game runs in a physics world.
  if (!engine.hasPhysics()) PhysicsWorld::install(engine);
  // Position 0 is the app's first scene and the result screen's home.
  engine.registerScene(scene::kMenu, buildMenuScene);
  engine.registerScene(scene::kExhibition, buildExhibitionScene);
  engine.registerScene(scene::kSeason, buildWCScene);
  engine.registerScene(scene::kMatch, buildGameScene);
  engine.registerScene(scene::kResult, buildEndGameScene);
  engine.registerScene(scene::kShop, buildShopScene);
  registerMatchPrefabs(engine);
}

}  // namespace kick
