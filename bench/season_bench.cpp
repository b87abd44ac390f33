// One frame of the season screen with a season under way: the table's 18 rows are read from
// the store and set again every frame.
#include <benchmark/benchmark.h>

#include "headless/harness.h"
#include "menus/Menu.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace kick {
namespace {

void BM_SeasonScreenFrame(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 5, .quietLog = true}};
  registerGame(engine);
  Harness h(engine);
  Menu::mode = Menu::WORLDCUP;
  engine.loadSceneNow("WC");
  h.press("ButtonNextPanelSelectTeam");  // the draw: the screen reopens with the table
  h.frames(3);
  for (auto _ : state) engine.tick(1.0 / 60);
  Menu::mode = Menu::EXHIBITION;
}
BENCHMARK(BM_SeasonScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kick
