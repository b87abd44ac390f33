#include "desktop/desktop.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "art/art.h"
#include "art/picture_cache.h"
#include "desktop/audio.h"
#include "desktop/frontend.h"
#include "desktop/input.h"
#include "desktop/scene_renderer.h"
#include "desktop/synth.h"
#include "platform/frontend/frame_pacer.h"

namespace kick {

namespace {

using desktop::Frontend;

// Script commands that only a front end with pictures and sound can answer.
std::vector<ScriptCommand> desktopCommands(Frontend& frontend) {
  std::vector<ScriptCommand> commands;
  commands.push_back({.name = "shot",
                      .args = "FILE [replace]",
                      .effect = "(desktop front end) write the current frame as a PNG; prints "
                                "`{\"shot\":FILE,\"size\":[w,h]}`; with `replace` a link at FILE is replaced by "
                                "the picture",
                      .run = [&frontend](const CommandCall& c) -> std::string {
                        if (const std::string why = frontend.saveScreenshot(c.args[0], c.args.size() == 2);
                            !why.empty())
                          return c.name + ": " + why;
                        int w = 0, h = 0;
                        SDL_GetRendererOutputSize(frontend.renderer(), &w, &h);
                        c.answer({{"shot", c.args[0]}, {"size", {w, h}}});
                        return "";
                      }});
  // A key of the keyboard (SDL's name: Left, Right, Up, S, Escape...) goes down or up, as the
  // player's would, through the front end's own key mapping; "Shift+Tab": the key with Shift held.
  commands.push_back({.name = "key",
                      .args = "down|up NAME",
                      .effect = "(desktop front end) a keyboard key goes down or up (SDL's key names: `Left`, "
                                "`Right`, `Up`, `S`, `Escape`, ...; `Shift+Tab`: with Shift held; docs/desktop.md)",
                      .run = [&frontend](const CommandCall& c) -> std::string {
                        constexpr std::string_view kShift = "Shift+";
                        const bool shift = c.args[1].rfind(kShift, 0) == 0 && c.args[1].size() > kShift.size();
                        const std::string name = shift ? c.args[1].substr(kShift.size()) : c.args[1];
                        const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
                        if (code == SDLK_UNKNOWN) return c.name + ": no key named " + c.args[1];
                        SDL_Event e{};
                        e.type = c.args[0] == "down" ? SDL_KEYDOWN : SDL_KEYUP;
                        e.key.keysym.sym = code;
                        e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
                        frontend.handle(e);
                        return "";
                      }});
  // Where a button was drawn in the window's pixels: what a tool clicking a real window needs.
  commands.push_back(
      {.name = "box",
       .args = "NAME",
       .effect = "(desktop front end) `{\"box\":NAME,\"x\":..,\"y\":..,\"w\":..,\"h\":..}`: where "
                 "the object was last drawn as a pointer target, in the drawable's pixels",
       .looksOnly = true,
       .run = [&frontend](const CommandCall& c) -> std::string {
         const GameObject* o = frontend.engine().find(c.args[0]);
         if (o)
           for (const auto& hit : frontend.scene().hitBoxes())
             if (hit.id == o->id()) {
               c.answer(nlohmann::ordered_json{
                   {"box", c.args[0]}, {"x", hit.rect.x}, {"y", hit.rect.y}, {"w", hit.rect.w}, {"h", hit.rect.h}});
               return "";
             }
         return c.name + ": " + c.args[0] + " was not drawn as a pointer target";
       }});
  commands.push_back({.name = "keyfocus",
                      .effect = "(desktop front end) `{\"keyfocus\":NAME}`: the button the keys' focus is on "
                                "(`null` while no focus is shown)",
                      .looksOnly = true,
                      .run = [&frontend](const CommandCall& c) {
                        const auto id = frontend.input().focused();
                        const GameObject* o = id ? frontend.engine().get(*id) : nullptr;
                        c.answer({{"keyfocus", o ? nlohmann::ordered_json(o->name) : nlohmann::ordered_json(nullptr)}});
                        return std::string();
                      }});
  commands.push_back({.name = "icon",
                      .args = "SIZE FILE [maskable]",
                      .effect = "(desktop front end) write the app's icon as a PNG of SIZE x SIZE pixels (16 to "
                                "2048), maskable: on a full square",
                      .run = [](const CommandCall& c) -> std::string {
                        std::int64_t size;
                        if (auto err = readInteger(c, 0, 16, 2048, size); !err.empty()) return err;
                        const int px = static_cast<int>(size);
                        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
                        cairo_t* cr = cairo_create(surface);
                        art::drawAppIcon(cr, px, c.args.size() == 3);
                        cairo_destroy(cr);
                        const bool ok = cairo_surface_write_to_png(surface, c.args[1].c_str()) == CAIRO_STATUS_SUCCESS;
                        cairo_surface_destroy(surface);
                        if (!ok) return c.name + ": cannot write " + c.args[1];
                        c.answer({{"icon", c.args[1]}, {"size", px}});
                        return "";
                      }});
  commands.push_back({.name = "sounds",
                      .args = "DIR",
                      .effect = "(desktop front end) write every sound clip as a WAV file into DIR; prints "
                                "`{\"sounds\":DIR,\"clips\":[...]}`",
                      .run = [](const CommandCall& c) -> std::string {
                        std::error_code ec;
                        std::filesystem::create_directories(c.args[0], ec);
                        nlohmann::ordered_json names = nlohmann::ordered_json::array();
                        for (const auto& [name, clip] : desktop::synthesiseClips()) {
                          const std::string path = (std::filesystem::path(c.args[0]) / (name + ".wav")).string();
                          if (!desktop::writeWav(path, clip)) return c.name + ": cannot write " + path;
                          names.push_back(name);
                        }
                        c.answer({{"sounds", c.args[0]}, {"clips", names}});
                        return "";
                      }});
  return commands;
}

// The window's clipboard (SDL's, which answers at once).
class SdlClipboard final : public Clipboard {
 public:
  Result copy(const std::string& text) override {
    last_ = SDL_SetClipboardText(text.c_str()) == 0 ? Result::Copied : Result::Failed;
    return last_;
  }
  Result last() const override { return last_; }

 private:
  Result last_ = Result::Copied;
};

int runScript(Engine& engine, Frontend& frontend, const DesktopOptions& o) {
  // Every virtual frame is drawn; in a window it is shown too, and closing the window ends the run.
  engine.onDraw = [&frontend, &o](Engine& e) {
    if (o.window && !frontend.pumpEvents()) e.requestQuit();
    frontend.draw();
    frontend.present();
  };
  const int code = o.runScript(desktopCommands(frontend));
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
  if ((o.offscreen || o.window) && !o.runScript) {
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
  config.reportFocus = !o.runScript;
  Frontend frontend(engine, config);
  if (!frontend.ok()) {
    std::cerr << "kickabout: " << frontend.error() << "\n";
    return 2;
  }
  engine.loadSceneNow(first);
  // A window copies to the desktop's clipboard; offscreen runs keep the recording one.
  std::unique_ptr<Clipboard> recording;
  if (!o.offscreen) {
    recording = std::move(engine.services().clipboard);
    engine.services().clipboard = std::make_unique<SdlClipboard>();
  }
  const int code = o.runScript ? runScript(engine, frontend, o) : runInteractive(engine, frontend);
  if (recording) engine.services().clipboard = std::move(recording);  // no SDL once the window is gone
  return code;
}

}  // namespace kick
