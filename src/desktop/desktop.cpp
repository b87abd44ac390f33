#include "desktop/desktop.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "headless/harness.h"
#include "headless/script.h"
#include "desktop/audio.h"
#include "desktop/frontend.h"
#include "desktop/synth.h"
#include "art/picture_cache.h"

namespace kick {

namespace {

using desktop::Frontend;

constexpr double kFrameSeconds = 1.0 / 60;  // the desktop runs at most 60 frames a second

// Script commands that only a front end with pictures and sound can answer.
void addDesktopCommands(ScriptRunner& runner, Frontend& frontend) {
  runner.addCommand("shot", [&frontend](const std::vector<std::string>& args, std::ostream& out) -> std::string {
    if (args.size() != 1) return "shot: expected 1 argument(s)";
    if (!frontend.saveScreenshot(args[0])) return "shot: cannot write " + args[0];
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(frontend.renderer(), &w, &h);
    out << jsonLine({{"shot", args[0]}, {"size", {w, h}}}) << '\n';
    return "";
  });
  runner.addCommand("sounds", [](const std::vector<std::string>& args, std::ostream& out) -> std::string {
    if (args.size() != 1) return "sounds: expected 1 argument(s)";
    std::error_code ec;
    std::filesystem::create_directories(args[0], ec);
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const auto& [name, clip] : desktop::synthesiseClips()) {
      const std::string path = (std::filesystem::path(args[0]) / (name + ".wav")).string();
      if (!desktop::writeWav(path, clip)) return "sounds: cannot write " + path;
      names.push_back(name);
    }
    out << jsonLine({{"sounds", args[0]}, {"clips", names}}) << '\n';
    return "";
  });
}

int runScript(Engine& engine, Frontend& frontend, const DesktopOptions& o) {
  Harness harness(engine, o.fps);
  ScriptRunner runner(harness, std::cout);
  addDesktopCommands(runner, frontend);
  if (o.addCommands) o.addCommands(runner);
  // Every virtual frame is drawn; in a window it is shown too, and closing the window ends the run.
  engine.onDraw = [&frontend, &o](Engine& e) {
    if (o.window && !frontend.pumpEvents()) e.requestQuit();
    frontend.draw();
    frontend.present();
  };
  const int code = runner.runFile(o.script);
  engine.onDraw = nullptr;
  return code;
}

// The interactive loop: events, one engine frame of the measured length, draw and present.
int runInteractive(Engine& engine, Frontend& frontend) {
  bool presented = false;
  engine.onDraw = [&frontend, &presented](Engine&) {
    frontend.draw();
    presented = frontend.present();
  };
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (frontend.pumpEvents() && !engine.quitRequested()) {
    const Uint64 start = SDL_GetPerformanceCounter();
    engine.tick(static_cast<double>(start - last) / ticksPerSecond);
    last = start;
    // Without a 60 Hz vsync to wait on (or a frame that showed nothing new), sleep off the rest
    // of the frame.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
    if ((!frontend.vsyncPaced() || !presented) && spent < kFrameSeconds)
      SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
  }
  engine.onDraw = nullptr;
  return 0;
}

}  // namespace

int runDesktop(Engine& engine, const DesktopOptions& o) {
  const std::string first = o.scene.empty() ? engine.sceneList().front() : o.scene;
  if (engine.sceneIndex(first) < 0) {
    std::cerr << "kickabout: there is no scene named \"" << first << "\"\n";
    return 2;
  }
  if ((o.offscreen || o.window) && o.script.empty()) {
    std::cerr << "kickabout: --offscreen and --window need --script FILE\n";
    return 2;
  }
  desktop::FrontendConfig config;
  config.width = o.screenWidth;
  config.height = o.screenHeight;
  config.offscreen = o.offscreen;
  config.sound = !o.offscreen;  // offscreen runs keep the counting player: `log` shows the clips
  config.controllers = !o.offscreen;
  config.cacheFolder = art::PictureCache::defaultFolder().parent_path();
  Frontend frontend(engine, config);
  if (!frontend.ok()) {
    std::cerr << "kickabout: " << frontend.error() << "\n";
    return 2;
  }
  engine.loadSceneNow(first);
  return o.script.empty() ? runInteractive(engine, frontend) : runScript(engine, frontend, o);
}

}  // namespace kick
