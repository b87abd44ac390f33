// What rollback costs: one snapshot and one restore of the match world against one game frame,
// and rolling back 8 frames and playing them again (the online match's worst usual case).
// The match is played 30 s in first, so the ball, both footballers and their contacts are live.
#include <benchmark/benchmark.h>

#include "match/MatchState.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace kick {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 30 * 60;

std::unique_ptr<Engine> liveMatch() {
  auto engine = std::make_unique<Engine>(EngineConfig{.seed = 3, .quietLog = true});
  registerGame(*engine);
  engine->loadSceneNow("Game");
  for (int i = 0; i < kWarmFrames; ++i) engine->tick(kFrame);
  return engine;
}

void BM_GameFrame(benchmark::State& state) {
  auto engine = liveMatch();
  MatchSnapshot start;
  saveMatch(*engine, start);
  int n = 0;
  for (auto _ : state) {
    engine->tick(kFrame);
    if (++n == 600) {  // stay in the same stretch of play
      state.PauseTiming();
      restoreMatch(*engine, start);
      n = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_MatchSnapshot(benchmark::State& state) {
  auto engine = liveMatch();
  MatchSnapshot s;
  saveMatch(*engine, s);
  for (auto _ : state) {
    saveMatch(*engine, s);
    benchmark::DoNotOptimize(s);
  }
  state.counters["bytes"] = static_cast<double>(s.physics.bytes());
}
BENCHMARK(BM_MatchSnapshot)->Unit(benchmark::kMicrosecond);

void BM_MatchRestore(benchmark::State& state) {
  auto engine = liveMatch();
  MatchSnapshot s;
  saveMatch(*engine, s);
  for (auto _ : state) benchmark::DoNotOptimize(restoreMatch(*engine, s));
}
BENCHMARK(BM_MatchRestore)->Unit(benchmark::kMicrosecond);

// Restore the frame 8 frames back and step the 8 again, taking a snapshot of each as rollback does.
void BM_RollBack8Frames(benchmark::State& state) {
  auto engine = liveMatch();
  MatchSnapshot back, each;
  saveMatch(*engine, back);
  for (auto _ : state) {
    restoreMatch(*engine, back);
    for (int i = 0; i < 8; ++i) {
      engine->tick(kFrame);
      saveMatch(*engine, each);
    }
  }
}
BENCHMARK(BM_RollBack8Frames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kick
