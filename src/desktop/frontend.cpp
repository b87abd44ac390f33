#include "desktop/frontend.h"

#include <cairo.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "art/art.h"
#include "desktop/audio.h"
#include "desktop/input.h"
#include "desktop/overlay.h"
#include "desktop/overlay_layout.h"
#include "desktop/scene_renderer.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

namespace kick::desktop {

namespace {
// A display refreshing faster than this gets the frame limiter instead of vsync (60 fps at most).
constexpr int kMaxPacedRefresh = 61;
// What a page's picture cache may hold (IndexedDB; every picture of every screen at a phone's
// size is about 20 MB).
constexpr std::uintmax_t kPagePictureBudget = 32u << 20;

// True when the renderer is GL drawn by the CPU (no graphics card behind it).
bool glOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  const std::string n = name;
  return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
         n.find("Software Rasterizer") != std::string::npos;
}

// True when the machine has a device a GL driver could draw on: without one, GL can only be a
// CPU rasteriser, so there is no point in making a GL renderer to find out.
bool hasGpuDevice() {
  std::error_code ec;
  for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
    if (std::filesystem::exists(node, ec)) return true;
  return false;
}

// What an earlier run learnt of the GL driver on this display: the file names the video
// driver, the display and the GPU devices, so another display or a new device asks again.
std::filesystem::path glAnswerFile(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  std::string key = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    key += '|';
    if (const char* d = std::getenv(v)) key += d;
  }
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) key += '|' + e.path().filename().string();
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : key) h = (h ^ c) * 0x100000001b3ULL;
  char name[48];
  std::snprintf(name, sizeof name, "gl-%016llx", static_cast<unsigned long long>(h));
  return folder / name;
}

bool rememberedGlOnCpu(const std::filesystem::path& file) {
  if (file.empty()) return false;
  std::ifstream in(file);
  std::string answer;
  return in >> answer && answer == "cpu";
}

void rememberGl(const std::filesystem::path& file, bool onCpu) {
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream(file) << (onCpu ? "cpu\n" : "gpu\n");
}
}  // namespace

SDL_Surface* makeWindowIcon() {
  constexpr int kSize = 64;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  cairo_t* cr = cairo_create(surface);
  art::drawAppIcon(cr, kSize, false);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon) {
    const auto* src = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSize; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(icon->pixels) + y * icon->pitch);
      std::memcpy(row, src + y * stride, kSize * 4);
      unpremultiply(row, kSize);
    }
  }
  cairo_surface_destroy(surface);
  return icon;
}

namespace {
// Pictures come and go in screenfuls of megabytes: glibc would otherwise raise its threshold
// for mapping big blocks after the first is freed and keep later ones in a heap it never
// gives back, so a tour of the screens would leave the process as large as all of them.
void returnBigBlocksToTheSystem() {
  static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1; }();
  (void)once;
}
}  // namespace

Frontend::Frontend(Engine& engine, FrontendConfig config)
    : engine_(engine), seam_(engine), config_(config), input_(std::make_unique<InputMapper>(engine)) {
  returnBigBlocksToTheSystem();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Fingers arrive as touch events only: every finger is its own pointer.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (config_.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  std::uint32_t want = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  const int initResult = SDL_InitSubSystem(want);
  if (config_.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initResult != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return;
  }
  subsystems_ = want;
  if (config_.offscreen && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0) {
    error_ = std::string("offscreen drawing wanted, but SDL video already runs on ") + SDL_GetCurrentVideoDriver();
    return;
  }
  const bool software = config_.software || config_.offscreen;
  // The software renderer draws into the window's own pixels; without this SDL would show them
  // through a GL texture (on the offscreen driver: Mesa's CPU rasteriser, costing several ms).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : "1");
  // A page's canvas keeps the size the page gives it: SDL's own resizing would undo it. Its
  // window is a GL one from the start: SDL would otherwise make it again for the GL renderer,
  // registering every event handler and resizing the canvas (and its WebGL context) once more.
  const Uint32 flags = config_.page ? (software ? 0 : SDL_WINDOW_OPENGL)
                                    : SDL_WINDOW_RESIZABLE | (config_.offscreen ? 0 : SDL_WINDOW_ALLOW_HIGHDPI);
  window_ = SDL_CreateWindow("Kickabout", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width, config_.height,
                             flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  // No smaller than the reference canvas, where every screen is laid out whole. An offscreen
  // window asked smaller keeps its size: scripts and tests draw odd sizes on purpose.
  if (!config_.page &&
      (!config_.offscreen || (config_.width >= kMinimumWindow.x && config_.height >= kMinimumWindow.y)))
    SDL_SetWindowMinimumSize(window_, kMinimumWindow.x, kMinimumWindow.y);
  // Making a GL renderer only to find Mesa's CPU rasteriser behind it costs a tenth of a second
  // and tens of megabytes: decide without one where the machine has no GPU device or an earlier
  // run on this display found the CPU behind GL.
  const std::filesystem::path glAnswer = config_.page ? std::filesystem::path() : glAnswerFile(config_.cacheFolder);
  bool accelerated = !software;
  // A page's WebGL is the browser's business: it says itself when it has no GPU.
  if (accelerated && !config_.page && !config_.keepCpuGl && (!hasGpuDevice() || rememberedGlOnCpu(glAnswer))) {
    engine_.log().line("desktop: no GPU behind GL here; using the software renderer");
    accelerated = false;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // A page is paced by the browser's animation frames, not by a swap interval.
  const Uint32 vsync = config_.page ? 0 : SDL_RENDERER_PRESENTVSYNC;
  if (accelerated) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (renderer_ && !config_.keepCpuGl && !config_.page) {
    const bool onCpu = glOnCpu(renderer_);
    rememberGl(glAnswer, onCpu);
    if (onCpu) {
      engine_.log().line("desktop: the GL driver draws on the CPU; using the software renderer");
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error_ = std::string("cannot make a renderer: ") + SDL_GetError();
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int refresh = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
  if ((info.flags & SDL_RENDERER_PRESENTVSYNC) && refresh > kMaxPacedRefresh) SDL_RenderSetVSync(renderer_, 0);
  vsyncPaced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && refresh > 0 && refresh <= kMaxPacedRefresh;

  scene_ = std::make_unique<SceneRenderer>(
      renderer_, engine_.log(), SDL_GetWindowPixelFormat(window_),
      config_.cacheFolder.empty() ? config_.cacheFolder : config_.cacheFolder / "pictures");
  scene_->textures().setFrameBudget(config_.pictureBudgetMs);
  // SDL's software renderer draws straight into the window's own pixels, which stay from one
  // frame to the next: a frame need only draw, and the window only show, what changed. (A GL
  // renderer's back buffer is undefined after a swap, unless a page's canvas keeps it; the
  // browser then shows the whole canvas, so only the drawing is in part.)
  partialPresent_ = rendererName() == "software" && !config_.page;
  scene_->setPartialFrames(partialPresent_ ||
                           (config_.page && config_.canvasKeepsPixels && config_.canvasKeepsPixels()));
  scene_->textures().setDirectPixels(rendererName() == "software");
  scene_->setPaintedTurns(rendererName() == "software");
  scene_->setSurfacePictures(partialPresent_);
  if (config_.page) {
    // A browser's storage for a site is a share of its disk: the page keeps fewer pictures.
    scene_->textures().setDiskBudget(kPagePictureBudget);
    scene_->textures().writeInCaller(config_.picturesWritten ? config_.picturesWritten : [] {});
    if (config_.pictureArriving) scene_->textures().waitForArrivals(config_.pictureArriving, config_.picturesArrived);
  }
  syncScreenSize();
#if !defined(__EMSCRIPTEN__)  // a page plays through its own player (web/page_sound.h): no SDL audio in its module
  if (config_.sound) {
    auto player = std::make_unique<SdlSoundPlayer>(engine_.log(), !config_.page);
    sound_ = player.get();
    silent_ = seam_.setSound(std::move(player));
  }
#endif
  input_->onClick = [this] {
    if (SoundPlayer* s = seam_.sound()) s->play("click");
  };
  seam_.setPressHeldKeysAgain([this] { input_->pressHeldKeysAgain(); });
}

Frontend::~Frontend() {
  seam_.setPressHeldKeysAgain(nullptr);
  if (sound_) seam_.setSound(silent_ ? std::move(silent_) : std::make_unique<CountingSoundPlayer>());
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
  scene_.reset();  // textures go before their renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

std::string Frontend::rendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  return info.name;
}

void Frontend::openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SDL_GameController* p = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(p);
  syncPads();
}

void Frontend::syncPads() {
  std::vector<SDL_JoystickID> ids;
  for (SDL_GameController* p : pads_) ids.push_back(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)));
  input_->setPads(ids);
}

void Frontend::syncScreenSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  seam_.screenSize(w, h);
}

void Frontend::toggleSound() {
  if (FrontendSettings* settings = seam_.settings(); settings && settings->toggleSound) settings->toggleSound();
}

void Frontend::setPixelSize(int w, int h) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (w > 0 && h > 0 && (w != ww || h != wh)) SDL_SetWindowSize(window_, w, h);
  syncScreenSize();
}

bool Frontend::prepareSound() { return sound_ && sound_->prepare(); }

void Frontend::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Frontend::pointerToOutput(float& x, float& y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (ww > 0 && wh > 0) {
    x *= static_cast<float>(ow) / ww;
    y *= static_cast<float>(oh) / wh;
  }
}

bool Frontend::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  return !closed_;
}

void Frontend::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT: handleWindow(e.window); break;
    case SDL_APP_WILLENTERBACKGROUND: setBackground(true); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
    case SDL_APP_DIDENTERFOREGROUND: setBackground(false); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(e.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: handleMouse(e); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: handleFinger(e.tfinger); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: handlePad(e); break;
    default: break;
  }
}

void Frontend::handleWindow(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      syncScreenSize();
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      redraw_ = true;  // the window system lost what we showed
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: setBackground(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      setBackground(false);
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_->releaseAll();  // no key stays held while another window has the keyboard
      if (config_.reportFocus) seam_.appFocused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (config_.reportFocus) seam_.appFocused(true);
      break;
    default: break;
  }
}

void Frontend::handleKey(const SDL_KeyboardEvent& k) {
  if (k.type == SDL_KEYUP) {
    input_->keyUp(k.keysym.sym);  // a key let go under the card still lets go
    return;
  }
  if (k.repeat) return;
  if (k.keysym.sym == SDLK_F11)
    toggleFullscreen();
  else if (k.keysym.sym == SDLK_m)
    toggleSound();
  else if (!overlayKey(k.keysym.sym))
    input_->keyDown(k.keysym.sym, (k.keysym.mod & KMOD_SHIFT) != 0);
}

void Frontend::handleMouse(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID : e.button.which == SDL_TOUCH_MOUSEID) return;
  float x = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
  float y = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
  pointerToOutput(x, y);
  if (e.type != SDL_MOUSEMOTION && e.button.button == SDL_BUTTON_LEFT &&
      overlayPointer(InputMapper::mouseSource(), x, y, e.type == SDL_MOUSEBUTTONDOWN))
    return;
  if (e.type == SDL_MOUSEMOTION) hoverOverlay(x, y);
  if (e.type == SDL_MOUSEMOTION)
    input_->pointerMove(InputMapper::mouseSource(), x, y);
  else if (e.button.button == SDL_BUTTON_LEFT && e.type == SDL_MOUSEBUTTONDOWN)
    input_->pointerDown(InputMapper::mouseSource(), x, y);
  else if (e.button.button == SDL_BUTTON_LEFT)
    input_->pointerUp(InputMapper::mouseSource(), x, y);
}

void Frontend::handleFinger(const SDL_TouchFingerEvent& f) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const SourceId s = InputMapper::fingerSource(f.touchId, f.fingerId);
  const float x = f.x * ow, y = f.y * oh;
  if (f.type != SDL_FINGERMOTION && overlayPointer(s, x, y, f.type == SDL_FINGERDOWN)) return;
  if (f.type == SDL_FINGERDOWN) input_->pointerDown(s, x, y);
  if (f.type == SDL_FINGERMOTION) input_->pointerMove(s, x, y);
  if (f.type == SDL_FINGERUP) input_->pointerUp(s, x, y);
}

void Frontend::handlePad(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      input_->releaseAll();
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          syncPads();
          break;
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input_->padButton(e.cbutton.which, static_cast<SDL_GameControllerButton>(e.cbutton.button),
                        e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      input_->padAxis(e.caxis.which, static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
      break;
    default: break;
  }
}

namespace {
// The keys' focus: a gold ring with rounded corners just outside the button's box, with a dark
// edge so it reads over any backdrop. Drawn as one-pixel rows, what lies between a rounded
// rectangle and the same one inset. Returns the pixels it covers.
void fillRoundedRing(SDL_Renderer* r, SDL_Rect o, int radius, int width) {
  // The x span of a rounded rectangle at row y (none when y lies outside it).
  auto span = [](const SDL_Rect& rect, int rad, int y, int& from, int& to) {
    if (y < rect.y || y >= rect.y + rect.h) return false;
    const int top = rect.y + rad, bottom = rect.y + rect.h - 1 - rad;
    int inset = 0;
    if (y < top || y > bottom) {
      const double dy = y < top ? top - y : y - bottom;
      inset = rad - static_cast<int>(std::lround(std::sqrt(std::max(0.0, double(rad) * rad - dy * dy))));
    }
    from = rect.x + inset;
    to = rect.x + rect.w - inset;
    return to > from;
  };
  const SDL_Rect inner{o.x + width, o.y + width, o.w - 2 * width, o.h - 2 * width};
  const int innerRadius = std::max(0, radius - width);
  std::vector<SDL_Rect> rows;
  rows.reserve(static_cast<std::size_t>(o.h) * 2);
  for (int y = o.y; y < o.y + o.h; ++y) {
    int a = 0, b = 0, c = 0, d = 0;
    if (!span(o, radius, y, a, b)) continue;
    if (!span(inner, innerRadius, y, c, d)) {
      rows.push_back({a, y, b - a, 1});
      continue;
    }
    if (c > a) rows.push_back({a, y, c - a, 1});
    if (b > d) rows.push_back({d, y, b - d, 1});
  }
  SDL_RenderFillRects(r, rows.data(), static_cast<int>(rows.size()));
}

SDL_Rect drawFocusRing(SDL_Renderer* r, const PixelRect& box) {
  const int gap = std::max(2, static_cast<int>(std::lround(box.h * 0.04f)));
  const int width = std::max(3, static_cast<int>(std::lround(box.h * 0.06f)));
  auto around = [&](int outward) {
    return SDL_Rect{static_cast<int>(std::lround(box.x)) - outward, static_cast<int>(std::lround(box.y)) - outward,
                    static_cast<int>(std::lround(box.w)) + 2 * outward,
                    static_cast<int>(std::lround(box.h)) + 2 * outward};
  };
  const int radius = static_cast<int>(std::lround(box.h * 0.26f)) + gap + width;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  const SDL_Rect outer = around(gap + width + 1);
  SDL_SetRenderDrawColor(r, 20, 16, 4, 255);
  fillRoundedRing(r, outer, radius + 1, width + 2);
  SDL_SetRenderDrawColor(r, 255, 214, 64, 255);
  fillRoundedRing(r, around(gap + width), radius, width);
  return outer;
}
}  // namespace

bool Frontend::draw(bool force) {
  if (!renderer_) return false;
  syncScreenSize();
  // The game's choice is the truth: the M key and the speaker button both only flip it.
  if (FrontendSettings* settings = seam_.settings(); settings && settings->soundOn)
    if (SoundPlayer* s = seam_.sound()) s->setMuted(!settings->soundOn());
  if (sound_) sound_->syncMute();
  const bool wasCovered = !overlay_.empty();
  // A card is drawn over the scene every frame while up, and the frame after it goes.
  const bool covered = seam_.services().covering();
  // The keys' focus ring is drawn over the scene: a frame whose ring came, went or moved is drawn
  // anew in full, so no old ring stays behind.
  const bool ringMoved = input_->focused() != ringDrawn_;
  const bool drew = scene_->draw(engine_, force || redraw_ || covered || wasCovered || ringMoved);
  redraw_ = false;
  input_->setHitBoxes(scene_->hitBoxes());
  input_->endFrame();
  overlay_ = overlayItems(seam_.services(), scene_->canvas().screen(), hoverStar_);
  // A card coming up lets go of every held button, so no run goes on once it closes.
  if (!wasCovered && !overlay_.empty()) input_->releaseAll();
  if (overlay_.empty()) overlayPressed_ = OverlayAction::None;
  std::optional<SDL_Rect> ring;
  if (drew) {
    if (const PixelRect* box = input_->focusBox(); box && overlay_.empty()) ring = drawFocusRing(renderer_, *box);
    ringDrawn_ = ring ? input_->focused() : std::nullopt;
  }
  if (drew) drawOverlay(renderer_, *scene_, overlay_);
  if (drew) {
    // What the next present shows: the rectangles of every frame drawn in part since the
    // last present, or all of it.
    const std::vector<SDL_Rect>* part = overlay_.empty() ? scene_->partRects() : nullptr;
    if (!part) presentWhole_ = true;
    if (part && !presentWhole_) presentRects_.insert(presentRects_.end(), part->begin(), part->end());
    if (part && !presentWhole_ && ring) presentRects_.push_back(*ring);
  }
  drawn_ = drawn_ || drew;
  return drew;
}

void Frontend::releaseAllInput() { input_->releaseAll(); }

std::optional<SDL_FRect> Frontend::drawnBox(ObjectId id) const {
  for (const HitBox& hit : scene_->hitBoxes())
    if (hit.id == id) return SDL_FRect{hit.rect.x, hit.rect.y, hit.rect.w, hit.rect.h};
  return std::nullopt;
}

std::uint64_t Frontend::framesInPart() const { return scene_->framesInPart(); }
std::uint64_t Frontend::picturesPainted() const { return scene_->textures().painted(); }
std::uint64_t Frontend::picturesLoaded() const { return scene_->textures().loaded(); }
std::uint64_t Frontend::picturesDeferred() const { return scene_->textures().deferred(); }
void Frontend::setPicturesInSteps(bool on) { scene_->textures().setPaintInSteps(on); }
void Frontend::writePictures() { scene_->textures().writeWithinBudget(); }
void Frontend::writeAllPictures() { scene_->textures().flushDisk(); }

void Frontend::setBackground(bool away) {
  // Minimising and hiding both arrive; the game hears of each change once.
  if (away == inBackground_) return;
  inBackground_ = away;
  if (away) input_->releaseAll();
  seam_.appPaused(away);
}

void Frontend::hoverOverlay(float px, float py) {
  int star = 0;
  if (!overlay_.empty()) {
    float x = 0, y = 0;
    pixelsToCanvas(scene_->canvas(), px, py, x, y);
    if (const OverlayItem* hit = overlayButtonAt(overlay_, x, y); hit && hit->action == OverlayAction::Star)
      star = hit->star;
  }
  hoverStar_ = star;  // the overlay is drawn anew every frame while it is up
}

bool Frontend::overlayPointer(SourceId source, float px, float py, bool down) {
  if (overlay_.empty()) {
    if (!down && source == overlaySource_) overlaySource_ = 0;
    return false;
  }
  float x = 0, y = 0;
  pixelsToCanvas(scene_->canvas(), px, py, x, y);
  const OverlayItem* hit = overlayButtonAt(overlay_, x, y);
  if (down) {
    overlaySource_ = source;
    overlayPressed_ = hit ? hit->action : OverlayAction::None;
    overlayStar_ = hit ? hit->star : 0;
    return true;
  }
  // A click: let go over the button it went down on.
  if (source == overlaySource_ && hit && hit->action == overlayPressed_ && hit->star == overlayStar_ &&
      pressOverlay(seam_.services(), hit->action, hit->star))
    seam_.sound()->play("click");
  overlaySource_ = 0;
  overlayPressed_ = OverlayAction::None;
  return true;
}

bool Frontend::overlayKey(SDL_Keycode key) {
  if (overlay_.empty()) return false;
  const int digit = key >= SDLK_1 && key <= SDLK_5 ? static_cast<int>(key - SDLK_0) : 0;
  const bool escape = key == SDLK_ESCAPE, enter = key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE;
  if (desktop::overlayKey(seam_.services(), digit, escape, enter)) seam_.sound()->play("click");
  return true;  // every other key waits under the card
}

bool Frontend::present() {
  if (!renderer_ || !drawn_) return false;
  if (partialPresent_ && !presentWhole_) {
    // Only the pixels that changed go to the window system (on X11, to the X server).
    SDL_RenderFlush(renderer_);
    if (!presentRects_.empty())
      SDL_UpdateWindowSurfaceRects(window_, presentRects_.data(), static_cast<int>(presentRects_.size()));
  } else {
    SDL_RenderPresent(renderer_);
  }
  presentRects_.clear();
  presentWhole_ = false;
  drawn_ = false;
  // The sound clips are made once the first frame is on screen, never before it.
  if (++presents_ == 1 && sound_ && !config_.page) sound_->prepare();
  // Neither the window icon nor the game controllers are part of any frame: they come once the
  // first frame is on screen (scanning for pads can take tens of milliseconds).
  if (presents_ == 2 && !config_.offscreen) {
    if (SDL_Surface* icon = config_.page ? nullptr : makeWindowIcon()) {  // a page has the manifest's icons
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
    if (config_.controllers && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      subsystems_ |= SDL_INIT_GAMECONTROLLER;
      for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
    }
  }
  return true;
}

std::vector<std::uint32_t> Frontend::readPixels(int& w, int& h) {
  w = h = 0;
  std::vector<std::uint32_t> pixels;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return pixels;
  pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
    pixels.clear();
    w = h = 0;
  }
  return pixels;
}

std::string Frontend::saveScreenshot(const std::string& path, bool replaceLink) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode) && !replaceLink)
      return path + " is a symbolic link; `shot " + path + " replace` replaces the link itself";
    // Writing to a named pipe or a device would wait or go nowhere: only a plain file is a picture.
    if (!S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode)) return path + " is not a regular file";
  }
  draw(true);
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels = readPixels(w, h);
  if (pixels.empty()) return "cannot read the frame back";
  // A name of its own in the same folder (so the rename is atomic), made here and nowhere else.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                 CAIRO_FORMAT_RGB24, w, h, w * 4);
  const auto toFile = [](void* closure, const unsigned char* data, unsigned int length) {
    const int out = *static_cast<int*>(closure);
    for (unsigned int done = 0; done < length;) {
      const ssize_t n = ::write(out, data + done, length - done);
      if (n <= 0 && errno != EINTR) return CAIRO_STATUS_WRITE_ERROR;
      if (n > 0) done += static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
  };
  int out = fd;
  bool ok = cairo_surface_write_to_png_stream(surface, toFile, &out) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // mkstemp's file is 0600; a picture is for anyone who may read the folder.
  ok = ::fchmod(fd, 0644) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return {};
  const std::string why = std::strerror(errno);
  ::unlink(temp.c_str());
  return "cannot write " + path + ": " + why;
}

}  // namespace kick::desktop
