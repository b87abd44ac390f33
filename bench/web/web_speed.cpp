// What the browser build's libraries cost in CPU, in WebAssembly as the page runs them: every
// sprite painted at a phone's sizes (our art on Cairo, pixman and FreeType) and a headless
// match's frames (the game on Box2D). Built with the browser build's libraries for node (the
// same V8 as Chromium) by scripts/web/flags.sh, which links it against each variant of the
// libraries' optimisation and prints the figures side by side. Prints one JSON line:
//   {"paintMs": CPU ms for the sprites, "matchMs": CPU ms for the match's frames,
//    "pixels": a digest of every sprite's pixels, so two builds of the libraries can be seen
//    to paint the same}
// CPU time (node's process.cpuUsage), so a busy machine slows the figures less than wall time.
#include <emscripten.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "art/art.h"
#include "headless/harness.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace {
EM_JS(double, cpuMs, (), {
  var u = process.cpuUsage();
  return (u.user + u.system) / 1000;
});

constexpr int kPhoneHeight = 824;  // a 412-pixel-high phone at a pixel ratio of 2
constexpr int kMatchFrames = 60 * 30;
}  // namespace

int main() {
  // Each sprite at the height a phone shows it at: the backdrops a screen high, the rest a
  // fifth of it (flags, heads, buttons), in its own shape.
  double paint = 0;
  std::uint64_t digest = 14695981039346656037ull;  // FNV-1a over the pixels, sprite after sprite
  for (int round = 0; round < 2; ++round) {
    const double start = cpuMs();
    for (const std::string& name : art::spriteNames()) {
      const bool backdrop = name.rfind("stadiums", 0) == 0 || name.rfind("supporters", 0) == 0;
      const int h = backdrop ? kPhoneHeight : kPhoneHeight / 5;
      const int w = static_cast<int>(h * art::spriteAspect(name));
      const art::Pixmap p = art::renderSprite(name, w, h);
      if (round == 0)  // the untimed round
        for (const std::uint32_t px : p.pixels) digest = (digest ^ px) * 1099511628211ull;
    }
    if (round == 1) paint = cpuMs() - start;  // the first round warms the JIT up
  }
  kick::Engine engine{kick::EngineConfig{.seed = 3, .screenWidth = 1830, .screenHeight = 824, .quietLog = true}};
  kick::registerGame(engine);
  kick::Harness h(engine);
  engine.loadSceneNow("Game");
  h.frames(120);
  const double start = cpuMs();
  h.frames(kMatchFrames);
  const double match = cpuMs() - start;
  std::printf("{\"paintMs\":%.1f,\"matchMs\":%.1f,\"pixels\":\"%016" PRIx64 "\"}\n", paint, match, digest);
  return 0;
}
