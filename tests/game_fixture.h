#pragma once
// A headless game with every scene registered, on an in-memory store and a fixed seed.
#include <gtest/gtest.h>

#include "headless/harness.h"
#include "match/GameController.h"
#include "match/MatchInputs.h"
#include "menus/Menu.h"
#include "platform/services/services.h"
#include "platform/store/save_store.h"
#include "scenes/scenes.h"
#include "season/WCController.h"

namespace kick {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    // Process-wide statics outlive a test's engine: start every test from a fresh app.
    Menu::mode = Menu::EXHIBITION;
    Menu::isLoading = false;
    GameController::number_GoalsLeft = GameController::number_GoalsRight = 0;
    WCController::listGroup1.clear();
    WCController::listGroup2.clear();
    MatchInputs::feed = nullptr;
    MatchInputs::observer = nullptr;
    registerGame(engine);
  }
  SaveStore& store() { return engine.store(); }
  int whistles() const {
    return static_cast<int>(
        dynamic_cast<CountingSoundPlayer&>(*const_cast<Engine&>(engine).services().sound).count("whistle"));
  }

  Engine engine{EngineConfig{.seed = 7, .quietLog = true}};
  Harness h{engine};
};

}  // namespace kick
