#pragma once
// A headless game with every scene registered, on an in-memory store and a fixed seed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "automation/game_commands.h"
#include "automation/script.h"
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
    resetGameStatics();
    registerGame(engine);
  }
  SaveStore& store() { return engine.store(); }
  int whistles() const {
    return static_cast<int>(
        dynamic_cast<CountingSoundPlayer&>(*const_cast<Engine&>(engine).services().sound).count("whistle"));
  }
  // Runs an automation script on this game, as `--script` would (the game's commands too): its
  // output, one JSON object a line; scriptErrors counts the lines that failed.
  std::vector<nlohmann::json> script(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out;
    ScriptRunner runner(h, out);
    addGameCommands(runner);
    scriptErrors = runner.run(in);
    std::vector<nlohmann::json> lines;
    std::istringstream o(out.str());
    for (std::string l; std::getline(o, l);) lines.push_back(nlohmann::json::parse(l));
    return lines;
  }

  Engine engine{EngineConfig{.seed = 7, .quietLog = true}};
  Harness h{engine};
  int scriptErrors = 0;
};

}  // namespace kick
