#include "desktop/desktop.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "art/picture_cache.h"
#include "desktop/audio.h"
#include "desktop/frontend.h"
#include "desktop/synth.h"
#include "headless/harness.h"
#include "headless/script.h"
#include "platform/frontend/frame_pacer.h"

namespace kick {

namespace {

using desktop::Frontend;

// Script commands that only a front end with pictures and sound can answer.
void addDesktopCommands(ScriptRunner& runner, Frontend& frontend) {
  // shot FILE [replace]: "replace" lets a link at FILE be replaced by the picture.
  runner.addCommand("shot", [&frontend](const std::vector<std::string>& args, std::ostream& out) -> std::string {
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "replace"))
      return "shot: expected FILE [replace]";
    if (const std::string why = frontend.saveScreenshot(args[0], args.size() == 2); !why.empty()) return "shot: " + why;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(frontend.renderer(), &w, &h);
    out << jsonLine({{"shot", args[0]}, {"size", {w, h}}}) << '\n';
    return "";
  });
  // key down|up NAME: a key of the keyboard (SDL's name: Left, Right, Up, S, Escape...) goes
  // down or up, as the player's would, through the front end's own key mapping.
  runner.addCommand("key", [&frontend](const std::vector<std::string>& args, std::ostream&) -> std::string {
    if (args.size() != 2 || (args[0] != "down" && args[0] != "up")) return "key: expected down|up and a key name";
    // "Shift+Tab": the key with Shift held.
    constexpr std::string_view kShift = "Shift+";
    const bool shift = args[1].rfind(kShift, 0) == 0 && args[1].size() > kShift.size();
    const std::string name = shift ? args[1].substr(kShift.size()) : args[1];
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN) return "key: no key named " + args[1];
    SDL_Event e{};
    e.type = args[0] == "down" ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    frontend.handle(e);
    return "";
  });
  runner.addCommand("keyfocus", [&frontend](const std::vector<std::string>& args, std::ostream& out) -> std::string {
    if (!args.empty()) return "keyfocus: expected no argument";
    const auto id = frontend.input().focused();
    const GameObject* o = id ? frontend.engine().get(*id) : nullptr;
    out << jsonLine({{"keyfocus", o ? nlohmann::ordered_json(o->name) : nlohmann::ordered_json(nullptr)}}) << '\n';
    return "";
  });
  runner.addCommand("icon", [](const std::vector<std::string>& args, std::ostream& out) -> std::string {
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args[2] != "maskable"))
      return "icon: expected SIZE FILE [maskable]";
    const int size = std::atoi(args[0].c_str());
    if (size < 16 || size > 2048) return "icon: SIZE must be 16..2048";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    desktop::drawAppIcon(cr, size, args.size() == 3);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, args[1].c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) return "icon: cannot write " + args[1];
    out << jsonLine({{"icon", args[1]}, {"size", size}}) << '\n';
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

// The interactive loop: events, then as many game frames of 1/60 s as the time since the last
// pass is worth (at most a few), drawing and presenting only the last of them.
int runInteractive(Engine& engine, Frontend& frontend) {
  bool drawThisFrame = false, presented = false;
  engine.onDraw = [&frontend, &drawThisFrame, &presented](Engine&) {
    if (!drawThisFrame) return;
    frontend.draw();
    presented = frontend.present();
  };
  FramePacer pacer;
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (frontend.pumpEvents() && !engine.quitRequested()) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const int frames = pacer.framesFor(static_cast<double>(start - last) / ticksPerSecond);
    last = start;
    presented = false;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
      drawThisFrame = i == frames - 1;
      engine.turn(FramePacer::kFrameSeconds);
    }
    // Nothing due yet, no 60 Hz vsync to wait on, or a frame that showed nothing new: sleep
    // until the next game frame falls due.
    if (frames == 0 || !frontend.vsyncPaced() || !presented) {
      const double wait = pacer.untilNext() - static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
      if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000)));
    }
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
  config.reportFocus = o.script.empty();
  Frontend frontend(engine, config);
  if (!frontend.ok()) {
    std::cerr << "kickabout: " << frontend.error() << "\n";
    return 2;
  }
  engine.loadSceneNow(first);
  return o.script.empty() ? runInteractive(engine, frontend) : runScript(engine, frontend, o);
}

}  // namespace kick
