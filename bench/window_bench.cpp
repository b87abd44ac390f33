// A match frame as a player's window shows it: engine frame, drawing and the present, on SDL's
// software renderer in a real X11 window (scripts/bench-frames.sh runs it under a private Xvfb),
// at 1280 x 720 and at a 2400 x 1080 phone's size. Wall time per frame; with XVFB_PID set, the
// X server's CPU per frame too (what the present costs it to put our pixels on its screen).
// The human's footballer runs left and right as a player's would, so both footballers move.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/frontend.h"
#include "desktop/scene_renderer.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace kick {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 150;  // every texture painted, the backdrop composed
// For counting instructions: 25 s of play first, so the ball has shown its every angle, and a
// fixed number of frames counted (scripts/bench-frames.sh divides by it).
constexpr int kSteadyWarmFrames = 1500;
constexpr int kSteadyFrames = 120;
constexpr int kRunFrames = 70;  // how long the human runs one way before turning

// CPU seconds (user + system) the process pid has used, from /proc; -1 when unknown.
double cpuSeconds(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
  double user = 0, system = 0;
  if (!(fields >> user >> system)) return -1;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One measured frame; not inlined, so callgrind can count exactly this (--toggle-collect).
[[gnu::noinline]] void measuredFrame(Engine& engine) { engine.tick(kFrame); }

void windowMatchFrame(benchmark::State& state, int width, int height, int warmFrames = kWarmFrames) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run scripts/bench-frames.sh)");
    return;
  }
  Engine engine{EngineConfig{.seed = 3, .screenWidth = width, .screenHeight = height, .quietLog = true}};
  registerGame(engine);
  desktop::Frontend frontend(
      engine,
      {.width = width, .height = height, .offscreen = false, .software = true, .sound = false, .controllers = false});
  if (!frontend.ok()) {
    state.SkipWithError(frontend.error().c_str());
    return;
  }
  SDL_RenderSetVSync(frontend.renderer(), 0);  // measure the work, not the display's refresh
  engine.onDraw = [&frontend](Engine&) {
    frontend.pumpEvents();
    frontend.draw();
    frontend.present();
  };
  long frame = 0;
  ObjectId held{};
  auto run = [&] {
    if (frame++ % kRunFrames != 0) return;
    if (held != ObjectId{}) engine.pointerUp(held);
    const GameObject* b = engine.find((frame / kRunFrames) % 2 ? "btnMoveLeft" : "btnMoveRight");
    held = b ? b->id() : ObjectId{};
    if (b) engine.pointerDown(held);
  };
  auto start = [&] {
    engine.loadSceneNow("Game");
    held = ObjectId{};
    for (int i = 0; i < warmFrames; ++i) {
      run();
      engine.tick(kFrame);
    }
  };
  start();
  const char* xvfb = std::getenv("XVFB_PID");
  const long server = xvfb ? std::atol(xvfb) : 0;
  double serverCpu = 0;
  const auto& textures = frontend.scene().textures();
  const std::uint64_t made = textures.painted() + textures.loaded();
  for (auto _ : state) {
    if (engine.sceneName() != "Game") {  // the match ended: start another
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
    const double before = server > 0 ? cpuSeconds(server) : 0;
    run();
    measuredFrame(engine);
    if (server > 0) serverCpu += cpuSeconds(server) - before;
  }
  engine.onDraw = nullptr;
  // Pictures painted or read back per frame: none, once the match's pictures are all held.
  state.counters["pictures"] = benchmark::Counter(static_cast<double>(textures.painted() + textures.loaded() - made),
                                                  benchmark::Counter::kAvgIterations);
  if (server > 0)
    state.counters["xserver_ms"] =
        benchmark::Counter(serverCpu * 1000, benchmark::Counter::kAvgIterations);  // per frame
  state.SetLabel(frontend.rendererName());
}

void BM_WindowMatchFrame(benchmark::State& state) {
  windowMatchFrame(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_WindowMatchFrame)->Args({1280, 720})->Args({2400, 1080})->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WindowMatchFrameSteady(benchmark::State& state) { windowMatchFrame(state, 2400, 1080, kSteadyWarmFrames); }
BENCHMARK(BM_WindowMatchFrameSteady)->Iterations(kSteadyFrames)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace kick
