#include "scenes/scenes.h"

#include "ads/AdManager.h"
#include "coins/coins.h"
#include "match/GameController.h"
#include "match/MatchEffects.h"
#include "match/MatchInputs.h"
#include "match/OnlineMatch.h"
#include "menus/Menu.h"
#include "platform/physics/physics.h"
#include "scenes/scene_kit.h"
#include "season/WCController.h"
#include "state/names.h"
#include "state/rules.h"

namespace kick {

void resetGameStatics() {
  Menu::mode = Menu::EXHIBITION;
  Menu::isLoading = false;
  GameController::number_GoalsLeft = GameController::number_GoalsRight = 0;
  GameController::matchSeconds = kMatchSeconds;
  WCController::listGroup1.clear();
  WCController::listGroup2.clear();
  MatchInputs::feed = nullptr;
  MatchInputs::observer = nullptr;
  MatchInputs::finalDigest = 0;
  MatchInputs::finalFrame = -1;
  OnlineMatch::on = false;
  OnlineMatch::localLeft = false;
  OnlineMatch::ending = OnlineMatch::Ending::Played;
  MatchEffects::replaying = false;
  MatchEffects::goalCopiesAtOnce = true;
}

void registerGame(Engine& engine) {
  // The advert manager's reward handler pays the coin offers through this.
  AdManager::payOffer = coins::payOffer;
  // A match is rigid bodies and contacts: the game runs in a physics world.
  if (!PhysicsWorld::in(engine)) PhysicsWorld::install(engine);
  // Every screen ends with the save notice, so it stands over all the rest.
  const auto withNotice = [](void (*build)(Engine&)) {
    return [build](Engine& e) {
      build(e);
      kit::addSaveNotice(e);
    };
  };
  // Position 0 is the app's first scene and the result screen's home.
  engine.registerScene(scene::kMenu, withNotice(buildMenuScene));
  engine.registerScene(scene::kExhibition, withNotice(buildExhibitionScene));
  engine.registerScene(scene::kSeason, withNotice(buildWCScene));
  engine.registerScene(scene::kMatch, withNotice(buildGameScene));
  engine.registerScene(scene::kResult, withNotice(buildEndGameScene));
  engine.registerScene(scene::kShop, withNotice(buildShopScene));
  engine.registerScene(scene::kOnline, withNotice(buildOnlineScene));
  registerMatchPrefabs(engine);
}

}  // namespace kick
