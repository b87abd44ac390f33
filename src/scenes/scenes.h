#pragma once
// Registers every scene and prefab of the game, in scene-list order.
#include "platform/core/engine.h"

namespace kick {

void registerGame(Engine& engine);

// Puts the game's process-wide statics (the menu's mode, the last match's goals and clock, the
// matchday's pairings, the match's input feed and observer, the online match's side and
// ending, the match's effects) back as a fresh app starts with them: the app does it before
// its engine's first scene, a test before each test. The `instance` handles need nothing: a
// handle to a dead engine's object finds nothing. What the command line sets before a run
// (OnlineRoom's relay and seed) is the app's and is left alone.
void resetGameStatics();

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
