#pragma once
// The desktop front end around one engine: a window (or SDL's offscreen one), its renderer, the
// scene drawing, input and sound. It owns nothing of the game: it feeds input to the engine, and
// draws and presents from the engine's draw hook.
#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/frontend/seam.h"

namespace kick::desktop {

// The front end's own parts (this folder's business; its tests and benchmarks reach them).
class InputMapper;
class SceneRenderer;
class SdlSoundPlayer;
struct OverlayItem;
enum class OverlayAction;

// The smallest window: the reference canvas.
inline constexpr SDL_Point kMinimumWindow{800, 480};

struct FrontendConfig {
  int width = 1280, height = 720;
  // SDL's offscreen video driver and the software renderer: no display needed (scripts, tests).
  bool offscreen = false;
  // The software renderer even on a display (benchmarks compare both).
  bool software = false;
  // Sound through SDL audio; off, the engine keeps its silent counting player. A page build has
  // no SDL audio at all (it plays through its own player, web/page_sound.h).
  bool sound = true;
  // Game controllers (desktop play only).
  bool controllers = true;
  // Keep a GL renderer even when the GL driver rasterises on the CPU (Mesa's llvmpipe, as under
  // Xvfb); otherwise SDL's own software renderer takes over, at a tenth of the CPU cost.
  bool keepCpuGl = false;
  // Where this front end keeps what it learnt between runs (painted pictures, the GL driver's
  // answer); empty keeps nothing. The app passes the user's cache folder.
  std::filesystem::path cacheFolder = {};
  // The window is a web page's canvas: the page sizes it (setPixelSize), the page's main loop
  // paces the frames, and with no threads the sounds are made when prepareSound() is called.
  bool page = false;
  // The window's focus reaches the game (a match pauses when another window takes it). A script
  // drives the game whatever window has the focus, so its runs leave it out.
  bool reportFocus = true;
  // A page's pictures are written in the game's thread (it has no other); this is called after
  // each, so the page can copy them on (to IndexedDB).
  std::function<void()> picturesWritten = {};
  // A page's: true while the picture file `file` is still being copied into the cache folder,
  // and whether files came in since last asked (TextureCache::waitForArrivals).
  std::function<bool(const std::filesystem::path& file, bool canWait)> pictureArriving = {};
  std::function<bool()> picturesArrived = {};
  // Each frame makes pictures (paints them, or reads them back) for at most about this long,
  // the rest coming in the next frames, so no first showing holds the screen up (0: no limit;
  // a page, whose one thread also runs the browser's frames, sets one).
  double pictureBudgetMs = 0;
  // A page's canvas that keeps its pixels from one frame to the next (asked for by the page):
  // frames are drawn in part there too, as in a software window. Asked once the renderer is made.
  std::function<bool()> canvasKeepsPixels = {};
};

class Frontend {
 public:
  Frontend(Engine& engine, FrontendConfig config);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // False when the window or renderer could not be made; error() says why.
  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }

  // Handles every pending window and input event; false once the window has been closed.
  bool pumpEvents();
  // Handles one event (the tests feed made-up ones).
  void handle(const SDL_Event& event);
  // Draws the engine's current state into the back buffer and keeps the buttons' boxes. A frame
  // that would show exactly what the window shows is not drawn (false), unless `force`.
  bool draw(bool force = false);
  // Shows the back buffer when a frame was drawn since the last present; false when nothing new.
  bool present();
  // The next draw() draws in full even if nothing changed (the window lost its pixels).
  void invalidate() { redraw_ = true; }
  // Draws the current state and writes it as a PNG; false when it cannot.
  // Draws the scene and writes it as a PNG to a new file beside path, then renames it over
  // path: no reader sees half a picture and nothing is written through a link at path. Returns
  // "" when written, else why not. A link at path is refused unless replaceLink, which replaces
  // the link itself (never what it points at).
  std::string saveScreenshot(const std::string& path, bool replaceLink = false);
  // Reads the drawn frame as 0xAARRGGBB pixels (after draw(), before present()).
  std::vector<std::uint32_t> readPixels(int& w, int& h);
  // Frames drawn only where something changed, since the start.
  std::uint64_t framesInPart() const;
  // The page's canvas in device pixels (a page front end only; the window follows it).
  void setPixelSize(int w, int h);
  // Makes the next sound clip (a page front end calls it between frames once the first is on
  // screen); false once every clip is made. A window's front end starts its worker itself.
  bool prepareSound();
  // Switches between a window and the desktop's full screen (F11).
  void toggleFullscreen();
  // True when presenting waits for a display refresh of 60 Hz or less (no frame limiter needed).
  bool vsyncPaced() const { return vsyncPaced_; }

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  // The renderer's name ("software", "opengl", ...).
  std::string rendererName() const;
  SceneRenderer& scene() { return *scene_; }
  InputMapper& input() { return *input_; }
  // Lets go of every key, finger and button held (the page went away).
  void releaseAllInput();
  // Where the button of object `id` was last drawn, in output pixels; nothing when it was not.
  std::optional<SDL_FRect> drawnBox(ObjectId id) const;
  // How many pictures were painted and how many were read from the picture cache so far.
  std::uint64_t picturesPainted() const;
  std::uint64_t picturesLoaded() const;
  // How many pictures a frame's budget put off to a later frame so far.
  std::uint64_t picturesDeferred() const;
  // Whether large pictures are painted a few steps a frame within the frames' budget for making
  // pictures (FrontendConfig::pictureBudgetMs), or each whole at once.
  void setPicturesInSteps(bool on);
  // A page's pictures painted lately go to the picture cache: a piece at a time in what this
  // frame left of its budget for making pictures, or all of them now (the page is going away).
  void writePictures();
  void writeAllPictures();
  // What covers the scene as last drawn (an advert card, the rating dialog).
  const std::vector<OverlayItem>& overlay() const { return overlay_; }
  Engine& engine() { return engine_; }
  // The SDL sound player in use, or nullptr (sound off or no device).
  SdlSoundPlayer* sound() const { return sound_; }

 private:
  void syncScreenSize();
  void toggleSound();
  // Tells the input which pad came first (the first player's) and which second.
  void syncPads();
  void openController(int deviceIndex);
  void pointerToOutput(float& x, float& y) const;
  // handle()'s parts, one a kind of event.
  void handleWindow(const SDL_WindowEvent& w);
  void handleKey(const SDL_KeyboardEvent& k);
  void handleMouse(const SDL_Event& e);
  void handleFinger(const SDL_TouchFingerEvent& f);
  void handlePad(const SDL_Event& e);
  // The advert card or rating dialog takes the pointer and keys while it is up; true when it
  // took this event.
  bool overlayPointer(std::uint64_t source, float x, float y, bool down);
  bool overlayKey(SDL_Keycode key);
  // The window went away (minimised, hidden) or came back.
  void setBackground(bool away);

  Engine& engine_;
  FrontendSeam seam_;
  FrontendConfig config_;
  std::optional<ObjectId> ringDrawn_;  // the button the last drawn frame ringed
  int hoverStar_ = 0;                  // the rating dialog's star under the mouse, 0: none
  void hoverOverlay(float px, float py);
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<InputMapper> input_;
  std::vector<SDL_GameController*> pads_;
  SdlSoundPlayer* sound_ = nullptr;      // owned by the engine's services while we run
  std::unique_ptr<SoundPlayer> silent_;  // the player it replaced, given back at the end
  std::uint32_t subsystems_ = 0;
  bool vsyncPaced_ = false;
  bool closed_ = false;
  bool redraw_ = true;  // the window's pixels are not the last frame's
  bool drawn_ = false;  // a frame was drawn and not yet presented
  // Presenting only what changed (the software renderer): the rectangles drawn since the last
  // present, unless a frame since then was drawn whole.
  bool partialPresent_ = false, presentWhole_ = false;
  std::vector<SDL_Rect> presentRects_;
  std::uint64_t presents_ = 0;
  std::vector<OverlayItem> overlay_;  // as last drawn
  std::uint64_t overlaySource_ = 0;   // the pointer pressing an overlay button
  OverlayAction overlayPressed_{};    // None
  int overlayStar_ = 0;
  bool inBackground_ = false;
};

// A 64 x 64 window icon: the app's icon (art::drawAppIcon).
SDL_Surface* makeWindowIcon();

}  // namespace kick::desktop
