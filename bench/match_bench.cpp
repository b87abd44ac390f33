// A headless 92-second match against Box2D alone stepping the same world for the same steps.
// Both footballers play: the computer as always, the human's side as the "human" bot of
// src/app/bot.cpp plays it (recorded once, then replayed press for press, so the bot's own
// thinking is not counted: only what the engine and the game do with its presses).
//
// "The same world" is taken literally: the match is played once to record, before every
// step, each moving body's position and velocity; Box2D alone then steps a fresh copy of the
// scene's world, putting a body back on the record only where it drifted from it (a restart,
// a one-step push). Stepping an idle world instead would flatter Box2D: a live match has the
// ball in contact and both footballers running.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "automation/bots.h"
#include "headless/harness.h"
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

// A press or release of one of the human's buttons, before the frame it was made in.
struct Press {
  long long frame;
  ObjectId button;
  bool down;
};

// Records what the bot's thumbs do, and does it.
class RecordingPresser final : public ButtonPresser {
 public:
  RecordingPresser(Engine& e, std::vector<Press>& out) : e_(e), out_(out) {}
  void down(ObjectId b, std::string_view) override {
    out_.push_back({e_.time().frameCount(), b, true});
    e_.pointerDown(b);
  }
  void up(ObjectId b, std::string_view) override {
    out_.push_back({e_.time().frameCount(), b, false});
    e_.pointerUp(b);
  }

 private:
  Engine& e_;
  std::vector<Press>& out_;
};

// The human's side of the seeded match, as the human-like bot plays it.
const std::vector<Press>& humanPresses() {
  static const std::vector<Press> presses = [] {
    std::vector<Press> out;
    auto engine = matchEngine();
    Harness harness(*engine, 1 / kFrame);
    RecordingPresser presser(*engine, out);
    playHumanSide(harness, BotPolicy::Human, &presser);
    return out;
  }();
  return presses;
}

// Not inlined, so that scripts/bench-match-ratio.sh can count the instructions of exactly this.
[[gnu::noinline]] void playMatch(Engine& engine, const std::vector<Press>& presses) {
  std::size_t next = 0;
  for (int i = 0; i < kMatchFrames && engine.sceneName() == "Game"; ++i) {
    for (; next < presses.size() && presses[next].frame <= engine.time().frameCount(); ++next)
      presses[next].down ? engine.pointerDown(presses[next].button) : engine.pointerUp(presses[next].button);
    engine.tick(kFrame);
  }
}

const std::vector<StepRecord>& recordedMatch() {
  static const std::vector<StepRecord> record = [] {
    std::vector<StepRecord> steps;
    const auto& presses = humanPresses();  // one engine at a time: the game's statics are process-wide
    auto engine = matchEngine();
    PhysicsWorld::of(*engine).beforeStep = [&](b2World& w) {
      StepRecord r;
      for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody)
          r.push_back({b->GetPosition(), b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity()});
      steps.push_back(std::move(r));
    };
    playMatch(*engine, presses);
    PhysicsWorld::of(*engine).beforeStep = nullptr;
    return steps;
  }();
  return record;
}

void BM_HeadlessMatch(benchmark::State& state) {
  const auto& presses = humanPresses();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = matchEngine();
    state.ResumeTiming();
    playMatch(*engine, presses);
    benchmark::DoNotOptimize(PhysicsWorld::of(*engine).stepsTaken());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["presses"] = static_cast<double>(presses.size());
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond);

// Box2D alone through the recorded match; returns how many bodies were put back on the record.
[[gnu::noinline]] long long replayBox2DAlone(b2World& world, const std::vector<StepRecord>& record) {
  long long corrections = 0;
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
  return corrections;
}

void BM_Box2DAloneSameWorld(benchmark::State& state) {
  const auto& record = recordedMatch();
  long long corrections = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = matchEngine();
    b2World& world = PhysicsWorld::of(*engine).world();
    state.ResumeTiming();
    corrections += replayBox2DAlone(world, record);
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

// The two above paired: each iteration plays the match and then Box2D alone through it, so a
// busier moment of the machine weighs on both; `ratio` is the match's time over Box2D's.
void BM_MatchOverBox2D(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto& record = recordedMatch();
  const auto& presses = humanPresses();
  Clock::duration match{}, alone{};
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = matchEngine();
    const auto t0 = Clock::now();
    playMatch(*engine, presses);
    const auto t1 = Clock::now();
    engine = matchEngine();
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(replayBox2DAlone(PhysicsWorld::of(*engine).world(), record));
    const auto t3 = Clock::now();
    match += t1 - t0;
    alone += t3 - t2;
    engine.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  const auto ms = [n](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  state.counters["match_ms"] = ms(match);
  state.counters["box2d_ms"] = ms(alone);
  state.counters["ratio"] = ms(alone) > 0 ? ms(match) / ms(alone) : 0;
}
BENCHMARK(BM_MatchOverBox2D)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace kick
