// A headless 92-second match against Box2D alone stepping the same world for the same steps.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "scenes/scenes.h"

namespace kick {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMatchFrames = 92 * 60 + 2;  // kickoff to the result scene
constexpr int kMatchSteps = 92 * 50;

void BM_HeadlessMatch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Engine engine{EngineConfig{.seed = 3, .quietLog = true}};
    registerGame(engine);
    engine.loadSceneNow("Game");
    state.ResumeTiming();
    for (int i = 0; i < kMatchFrames && engine.sceneName() == "Game"; ++i) engine.tick(kFrame);
    benchmark::DoNotOptimize(engine.physics().stepsTaken());
  }
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond);

void BM_Box2DAloneSameWorld(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Engine engine{EngineConfig{.seed = 3, .quietLog = true}};
    registerGame(engine);
    engine.loadSceneNow("Game");
    b2World& world = engine.physics().world();
    state.ResumeTiming();
    for (int i = 0; i < kMatchSteps; ++i) world.Step(0.02f, 8, 3);
    benchmark::DoNotOptimize(world.GetBodyCount());
  }
}
BENCHMARK(BM_Box2DAloneSameWorld)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kick
