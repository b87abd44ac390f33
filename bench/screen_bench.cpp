// One drawn frame of every screen (engine frame, drawing, present) on SDL's software renderer,
// offscreen, at 1280 x 720 and at a 2400 x 1080 phone's size. Each screen is staged with the
// automation commands a player's taps would give, then every texture it shows is painted
// before timing starts. CPU time of the whole process per frame; the budget per screen is in
// docs/performance.md.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "automation/game_commands.h"
#include "automation/script.h"
#include "desktop/frontend.h"
#include "desktop/scene_renderer.h"
#include "headless/harness.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace kick {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Screen {
  const char* name;
  const char* scene;  // the scene the staged screen shows
  const char* stage;  // automation commands that bring it up
};

// After the menu's opening (about 6 s) every screen is still: what a player looks at.
constexpr Screen kScreens[] = {
    {"menu", "Menu", "wait 7\n"},
    {"exhibition", "Exhibition", "wait 7\npress ButtonExhibition\nuntil Exhibition 5\nframes 150\n"},
    {"match", "Game", "load Game\nframes 150\n"},
    {"result", "EndGame", "setint valueAI 10\nsetint valuePlayer 1\nscore 1 3\nload EndGame\nframes 150\n"},
    {"season_table", "WC", "mode 1\nload WC\nframes 2\npress ButtonNextPanelSelectTeam\nuntil WC 5\nframes 150\n"},
    {"shop", "Shop", "load Shop\nframes 150\n"},
};

// Whole frames where the renderer can also draw in part (the same file builds against the game
// as it was before that could, for the before-and-after figures).
template <class Scene>
void drawWhole(Scene& scene) {
  if constexpr (requires { scene.setPartialFrames(false); }) scene.setPartialFrames(false);
}

void screenFrame(benchmark::State& state, const Screen& screen, int width, int height, bool still) {
  Engine engine{EngineConfig{.seed = 5, .screenWidth = width, .screenHeight = height, .quietLog = true}};
  registerGame(engine);
  if (engine.sceneIndex(screen.scene) < 0) {
    state.SkipWithError("this build has no such screen");
    return;
  }
  desktop::Frontend frontend(
      engine, {.width = width, .height = height, .offscreen = true, .sound = false, .controllers = false});
  if (!frontend.ok()) {
    state.SkipWithError(frontend.error().c_str());
    return;
  }
  // Every frame drawn as if something had changed: the cost of a frame that shows (a frame
  // that would show what is already on screen is not drawn at all; BM_StillScreen measures it).
  // Drawn whole through the composed backdrop, as a GL renderer and the page's canvas draw it;
  // a window of the software renderer draws only what changed (bench/window_bench.cpp).
  drawWhole(frontend.scene());
  engine.onDraw = [&frontend, still](Engine&) {
    if (!still) frontend.invalidate();
    frontend.draw();
    frontend.present();
  };
  Harness harness(engine);
  std::ostringstream out;
  ScriptRunner runner(harness, out);
  addGameCommands(runner);
  auto stage = [&] {
    engine.loadSceneNow("Menu");
    std::istringstream script("mode 0\n" + std::string(screen.stage));
    if (runner.run(script) != 0 || engine.sceneName() != screen.scene) return false;
    return true;
  };
  if (!stage()) {
    state.SkipWithError(("cannot stage the screen: " + out.str()).c_str());
    return;
  }
  for (auto _ : state) {
    if (engine.sceneName() != screen.scene) {  // the match ended: start another
      state.PauseTiming();
      stage();
      state.ResumeTiming();
    }
    engine.tick(kFrame);
  }
  engine.onDraw = nullptr;
  state.SetLabel(frontend.rendererName());
}

const bool kRegistered = [] {
  for (bool still : {false, true})
    for (const Screen& s : kScreens)
      for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        if (still && std::string(s.name) == "match") continue;  // a match never stands still
        const std::string name = std::string(still ? "BM_StillScreen/" : "BM_ScreenFrame/") + s.name + "/" +
                                 std::to_string(w) + "x" + std::to_string(h);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&s, w, h, still](benchmark::State& st) { screenFrame(st, s, w, h, still); })
            ->Unit(benchmark::kMicrosecond)
            ->MeasureProcessCPUTime();
      }
  return true;
}();

}  // namespace
}  // namespace kick
