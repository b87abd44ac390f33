#pragma once
// Registers every scene and prefab of the game, in scene-list order.
#include "platform/core/engine.h"

namespace kick {

void registerGame(Engine& engine);

// Scene builders, one per scene file.
void buildMenuScene(Engine& engine);
void buildExhibitionScene(Engine& engine);
void buildWCScene(Engine& engine);
void buildGameScene(Engine& engine);
void buildEndGameScene(Engine& engine);
void buildShopScene(Engine& engine);
void buildOnlineScene(Engine& engine);
void registerMatchPrefabs(Engine& engine);

}  // namespace kick
