// A headless 92-second match against Box2D alone stepping the same world for the same steps.
//
// "The same world" is taken literally: the match is played once to record, before every
// step, each moving body's position and velocity; Box2D alone then steps a fresh copy of the
// scene's world, putting a body back on the record only where it drifted from it (a restart,
// a one-step push). Stepping an idle world instead would flatter Box2D: a live match has the
// ball in contact and both footballers running.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "scenes/scenes.h"

namespace kick {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMatchFrames = 92 * 60 + 2;  // kickoff to the result scene
constexpr std::uint64_t kSeed = 3;

struct BodyState {
  b2Vec2 position;
  float angle;
  b2Vec2 velocity;
  float spin;
};
using StepRecord = std::vector<BodyState>;

std::unique_ptr<Engine> matchEngine() {
  auto engine = std::make_unique<Engine>(EngineConfig{.seed = kSeed, .quietLog = true});
  registerGame(*engine);
  engine->loadSceneNow("Game");
  return engine;
}

void playMatch(Engine& engine) {
  for (int i = 0; i < kMatchFrames && engine.sceneName() == "Game"; ++i) engine.tick(kFrame);
}

const std::vector<StepRecord>& recordedMatch() {
  static const std::vector<StepRecord> record = [] {
    std::vector<StepRecord> steps;
    auto engine = matchEngine();
    engine->physics().beforeStep = [&](b2World& w) {
      StepRecord r;
      for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody)
          r.push_back({b->GetPosition(), b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity()});
      steps.push_back(std::move(r));
    };
    playMatch(*engine);
    engine->physics().beforeStep = nullptr;
    return steps;
  }();
  return record;
}

void BM_HeadlessMatch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = matchEngine();
    state.ResumeTiming();
    playMatch(*engine);
    benchmark::DoNotOptimize(engine->physics().stepsTaken());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond);

void BM_Box2DAloneSameWorld(benchmark::State& state) {
  const auto& record = recordedMatch();
  long long corrections = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = matchEngine();
    b2World& world = engine->physics().world();
    state.ResumeTiming();
    for (const StepRecord& r : record) {
      std::size_t k = 0;
      for (b2Body* b = world.GetBodyList(); b && k < r.size(); b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody) continue;
        const BodyState& s = r[k++];
        if (b->GetPosition() != s.position || b->GetAngle() != s.angle) {
          b->SetTransform(s.position, s.angle);
          ++corrections;
        }
        if (b->GetLinearVelocity() != s.velocity) b->SetLinearVelocity(s.velocity);
        if (b->GetAngularVelocity() != s.spin) b->SetAngularVelocity(s.spin);
      }
      world.Step(0.02f, 8, 3);
    }
    benchmark::DoNotOptimize(world.GetBodyCount());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = static_cast<double>(record.size());
  state.counters["teleports"] =
      benchmark::Counter(static_cast<double>(corrections), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Box2DAloneSameWorld)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kick
