// One drawn match frame at 1280 x 720 (engine frame, drawing, present) on the software renderer
// (SDL's offscreen driver) and on an accelerated renderer where a display offers one. The
// budget is 2 ms of CPU a frame; CPU time counts every thread of the process (a GL driver's too).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "desktop/frontend.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace kick {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 120;  // every texture of the match is painted before timing starts

void matchFrames(benchmark::State& state, desktop::FrontendConfig config, bool tickEngine) {
  Engine engine{EngineConfig{.seed = 3, .screenWidth = 1280, .screenHeight = 720, .quietLog = true}};
  registerGame(engine);
  config.width = 1280;
  config.height = 720;
  config.sound = false;
  config.controllers = false;
  desktop::Frontend frontend(engine, config);
  if (!frontend.ok()) {
    state.SkipWithError(frontend.error().c_str());
    return;
  }
  SDL_RenderSetVSync(frontend.renderer(), 0);  // measure the work, not the display's refresh
  engine.onDraw = [&frontend](Engine&) {
    frontend.draw();
    frontend.present();
  };
  engine.loadSceneNow("Game");
  for (int i = 0; i < kWarmFrames; ++i) engine.tick(kFrame);
  for (auto _ : state) {
    if (engine.sceneName() != "Game") {  // the match ended: start another
      state.PauseTiming();
      engine.loadSceneNow("Game");
      for (int i = 0; i < kWarmFrames; ++i) engine.tick(kFrame);
      state.ResumeTiming();
    }
    if (tickEngine) {
      engine.tick(kFrame);
    } else {
      frontend.invalidate();  // the same state again would not be drawn at all
      frontend.draw();
      frontend.present();
    }
  }
  engine.onDraw = nullptr;
  state.SetLabel(frontend.rendererName());
}

void BM_MatchFrameSoftware(benchmark::State& state) { matchFrames(state, {.offscreen = true}, true); }
BENCHMARK(BM_MatchFrameSoftware)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_MatchDrawOnlySoftware(benchmark::State& state) { matchFrames(state, {.offscreen = true}, false); }
BENCHMARK(BM_MatchDrawOnlySoftware)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_MatchFrameAccelerated(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display for an accelerated renderer (run under xvfb-run)");
    return;
  }
  matchFrames(state, {.offscreen = false, .keepCpuGl = true}, true);
}
BENCHMARK(BM_MatchFrameAccelerated)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace kick
