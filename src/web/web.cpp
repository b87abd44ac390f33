#include "web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "desktop/frontend.h"
#include "platform/frontend/seam.h"
#include "platform/store/save_store.h"
#include "web/page_sound.h"

namespace kick {

namespace {

constexpr double kStep = 1.0 / 60;    // the game's frame: 60 a second whatever the display's rate
constexpr int kMaxStepsPerFrame = 4;  // after a stall the game slows down rather than racing
constexpr double kMaxPixelRatio = 2;  // a phone's 2.6 would fill 2400 x 1080 pixels for little gain
constexpr int kSoundAfterFrames = 2;  // the clips are made once the first frames are on screen
constexpr const char* kCanvas = "#canvas";
// A frame paints pictures for about this long at most: on a phone a screen's first showing
// fills in over a few frames instead of freezing for all of its pictures.
constexpr double kPictureBudgetMs = 8;
// The frames wait this long at most for the picture cache's folder to be read: past it they
// paint what they need.
constexpr double kPicturesWaitMs = 3000;

// The page's side (src/web/shell/boot.js).
EM_JS(double, webPixelRatio, (), { return window.devicePixelRatio || 1; });
// Whether the game's WebGL context keeps the canvas's pixels between frames (pre.js asks for it).
EM_JS(int, webCanvasKeepsPixels, (), {
  var gl = Module['canvasGl'];
  var a = gl ? gl.getContextAttributes() : null;
  return a && a.preserveDrawingBuffer ? 1 : 0;
});
EM_JS(void, webPicturesWritten, (), {
  if (Module.kickaboutPictures) Module.kickaboutPictures.soon();
});
// The page hides (perhaps to close): the pictures the game has just written go to IndexedDB now,
// not between later frames. (The page's own hiding handler ran before the game wrote them.)
EM_JS(void, webPicturesNow, (), {
  var pictures = Module.kickaboutPictures;
  if (pictures && pictures.hidden) pictures.hidden();
});
// The picture cache's folder holds what IndexedDB kept (src/web/js/pictures.js).
EM_JS(int, webPicturesReady, (), { return !Module.kickaboutPictures || Module.kickaboutPictures.ready ? 1 : 0; });
// Whether a picture file is still being read from IndexedDB into the folder; asking also tells
// the page which pictures a start uses (and which cannot wait), and reads an asked-for one next.
EM_JS(int, webPictureArriving, (const char* file, int canWait),
      { return Module.kickaboutPictures && Module.kickaboutPictures.arriving(UTF8ToString(file), !!canWait) ? 1 : 0; });
// Whether the page put pictures into the folder since last asked.
EM_JS(int, webPicturesArrived, (), { return Module.kickaboutPictures && Module.kickaboutPictures.arrived() ? 1 : 0; });
EM_JS(void, webFirstFrame, (), {
  if (Module.kickaboutPictures) Module.kickaboutPictures.firstFrame();
  if (Module.onFirstFrame) Module.onFirstFrame();
});
// One new tab. 'noopener' would make window.open answer null even when the tab opened, so the
// new tab is cut from this page by hand; a pop-up blocked outside the tap's allowance waits
// for the next tap.
EM_JS(int, webOpenLink, (const char* url), {
  var link = UTF8ToString(url);
  var open = function() {
    var w = window.open(link, '_blank');
    if (w) w.opener = null;
    return !!w;
  };
  if (open()) return 1;
  var later = function() {
    document.removeEventListener('touchend', later, true);
    document.removeEventListener('click', later, true);
    open();
  };
  document.addEventListener('touchend', later, true);
  document.addEventListener('click', later, true);
  return 0;
});
EM_JS(char*, webStorePage, (), {
  var meta = document.querySelector('meta[name="kickabout-store-page"]');
  var link = new URL(meta && meta.content ? meta.content : 'store.html', location.href).href;
  var size = lengthBytesUTF8(link) + 1;
  var out = _malloc(size);
  stringToUTF8(link, out, size);
  return out;
});
// A phone held upright: the turn-me screen covers the game (src/web/shell/index.html).
EM_JS(int, webCovered, (),
      { return window.matchMedia('(orientation: portrait) and (max-width: 900px)').matches ? 1 : 0; });
// "Çıkış": the page shows its "see you" screen (src/web/shell/boot.js) until the player comes back.
EM_JS(void, webQuit, (), {
  Module.kickaboutAway = true;
  if (Module.onQuit) Module.onQuit(function() { Module.kickaboutAway = false; });
});
EM_JS(int, webAway, (), { return Module.kickaboutAway ? 1 : 0; });

class WebApp {
 public:
  WebApp(std::unique_ptr<Engine> engine, const WebOptions& o)
      : engine_(std::move(engine)), seam_(*engine_), look_(o.look) {
    int w = 0, h = 0;
    canvasPixels(w, h);
    desktop::FrontendConfig config;
    config.width = w;
    config.height = h;
    config.page = true;
    config.controllers = true;
    config.sound = false;  // the page's own player below: an AudioWorklet, not SDL's audio
    config.pictureBudgetMs = kPictureBudgetMs;
    config.canvasKeepsPixels = [] { return webCanvasKeepsPixels() != 0; };
    // The picture cache as on the desktop, in a folder src/web/js/pictures.js keeps on IndexedDB.
    config.cacheFolder = "/cache";
    config.picturesWritten = [] { webPicturesWritten(); };
    config.pictureArriving = [](const std::filesystem::path& file, bool canWait) {
      return webPictureArriving(file.filename().c_str(), canWait ? 1 : 0) != 0;
    };
    config.picturesArrived = [] { return webPicturesArrived() != 0; };
    frontend_ = std::make_unique<desktop::Frontend>(*engine_, config);
    if (!frontend_->ok()) {
      std::cerr << "kickabout: " << frontend_->error() << "\n";
      return;
    }
    auto sound = std::make_unique<PageSoundPlayer>();
    sound_ = sound.get();
    silent_ = seam_.setSound(std::move(sound));
    first_ = o.scene.empty() ? engine_->sceneList().front() : o.scene;
    if (engine_->sceneIndex(first_) < 0) first_ = engine_->sceneList().front();
    engine_->onDraw = [this](Engine&) {
      if (!drawThisStep_) return;
      frontend_->draw();
      frontend_->present();
      ++draws_;
    };
    engine_->loadSceneNow(first_);
    emscripten_set_visibilitychange_callback(this, false, &WebApp::onVisibility);
    last_ = emscripten_get_now();
  }

  bool ok() const { return frontend_ && frontend_->ok(); }

  // One animation frame of the browser: as many whole game frames as the time owes, drawn once.
  void animationFrame() {
    const double now = emscripten_get_now();
    if (!picturesIn_) {  // the page's loading screen stays meanwhile
      picturesIn_ = webPicturesReady() || now - last_ > kPicturesWaitMs;
      if (!picturesIn_) return;
      last_ = now - kStep * 1000;  // one game frame owed: this animation frame draws
    }
    // Until the first frame shows, the loading screen covers the canvas: its pictures are made
    // whole, one or more a frame, not a few steps a frame (which would only put it off).
    frontend_->setPicturesInSteps(firstFrameTold_);
    const std::uint64_t deferred = frontend_->picturesDeferred();
    owed_ += (now - last_) / 1000.0;
    last_ = now;
    int w = 0, h = 0;
    canvasPixels(w, h);
    frontend_->setPixelSize(w, h);
    frontend_->pumpEvents();
    if (engine_->quitRequested()) {
      engine_->clearQuitRequest();  // a page stays open: it says goodbye and waits
      seam_.appPaused(true);
      engine_->store().flush();
      webQuit();
      bye_ = true;
    }
    if (bye_ && !webAway()) {
      bye_ = false;
      seam_.appPaused(false);  // back from the "see you" screen, as from the background
    }
    // Under the "see you" or the turn-me screen the game stands still: its frames pass no time
    // (it still draws, so its first frame comes and the page shows), and no finger holds on. The
    // turn-me screen is the player looking away: a match waits under its pause panel after it.
    const bool turned = webCovered(), covered = bye_ || turned;
    if (covered != covered_) {
      covered_ = covered;
      frontend_->releaseAllInput();
    }
    if (turned != turned_) {
      turned_ = turned;
      seam_.appFocused(!turned);
    }
    int steps = 0;
    if (covered) {
      owed_ = 0;
      drawThisStep_ = true;
      seam_.frame(0);
      ++frames_;
      ++steps;
    }
    while (owed_ >= kStep && steps < kMaxStepsPerFrame) {
      owed_ -= kStep;
      ++steps;
      drawThisStep_ = owed_ < kStep || steps == kMaxStepsPerFrame;
      seam_.frame(kStep);
      ++frames_;
    }
    if (owed_ >= kStep) owed_ = 0;  // what could not be run is dropped, not run later in a burst
    // The first frame is the first one drawn whole (its pictures may take a few frames): until
    // then the page's loading screen stays over the canvas.
    if (steps > 0 && draws_ > 0 && !firstFrameTold_ && frontend_->picturesDeferred() == deferred) {
      firstFrameTold_ = true;
      firstFrameMs_ = emscripten_get_now();  // since the navigation began
      webFirstFrame();
    }
    // Pictures painted lately go to the picture cache in what the frame left of its budget.
    if (steps > 0) frontend_->writePictures();
    // The clips one a frame once the first frames are on screen; the sound mixed for the speaker.
    sound_->pump(firstFrameTold_ && frames_ >= kSoundAfterFrames);
    // What this frame's game frames changed goes to IndexedDB now, in one transaction.
    engine_->store().flush();
    if (steps > 0) {  // what the frames cost, for scripts/web/measure.mjs
      work_[workNext_++ % work_.size()] = emscripten_get_now() - now;
      workCount_ = std::min(workCount_ + 1, work_.size());
    }
  }

  // Answers a read-only automation command (the page's tests); one JSON object a line.
  std::string query(const std::string& line) {
    std::istringstream words(line);
    std::string command, name;
    words >> command;
    std::ostringstream out;
    if (command == "frame") {
      double sum = 0, most = 0;
      for (std::size_t i = 0; i < workCount_; ++i) {
        sum += work_[i];
        most = std::max(most, work_[i]);
      }
      out << "{\"frames\":" << frames_ << ",\"draws\":" << draws_ << ",\"firstFrameMs\":" << firstFrameMs_
          << ",\"width\":" << engine_->screenWidth() << ",\"height\":" << engine_->screenHeight()
          << ",\"workMeanMs\":" << (workCount_ ? sum / workCount_ : 0) << ",\"workMaxMs\":" << most
          << ",\"painted\":" << frontend_->picturesPainted() << ",\"deferred\":" << frontend_->picturesDeferred()
          << ",\"loaded\":" << frontend_->picturesLoaded() << "}\n";
      return out.str();
    }
    if (command == "drawcheck") {
      // What the canvas shows against a full drawing of the same moment (the tests' check that
      // frames drawn in part leave it exactly as whole ones would); the game does not move.
      int w = 0, h = 0, fw = 0, fh = 0;
      const std::vector<std::uint32_t> shown = frontend_->readPixels(w, h);
      frontend_->draw(true);
      const std::vector<std::uint32_t> full = frontend_->readPixels(fw, fh);
      std::size_t differ = shown.size() == full.size() ? 0 : full.size(), first = full.size();
      for (std::size_t i = 0; i < shown.size() && i < full.size(); ++i)
        if (shown[i] != full[i] && differ++ == 0) first = i;
      out << "{\"inPart\":" << frontend_->framesInPart() << ",\"pixels\":" << full.size() << ",\"differ\":" << differ;
      // Where it went wrong first, so a failure says what to look at.
      if (first < full.size() && w > 0)
        out << ",\"first\":[" << first % w << "," << first / w << "],\"shown\":" << shown[first]
            << ",\"whole\":" << full[first] << ",\"size\":[" << w << "," << h << "]";
      out << "}\n";
      return out.str();
    }
    if (command == "covered") {  // an advert card or the rating dialog is over the game
      out << "{\"covered\":" << (engine_->services().covering() ? "true" : "false") << "}\n";
      return out.str();
    }
    if (command == "box") {
      words >> name;
      return box(name);
    }
    if (!look_ || !look_(line, out)) return "{\"error\":\"not a read-only command: " + command + "\"}\n";
    return out.str();
  }

 private:
  // The canvas's size in device pixels, at a pixel ratio of at most kMaxPixelRatio. A phone
  // held upright draws the game turned to landscape under the turn-me screen: the game only
  // ever meets the shape it is played in, and its screens fit it from the first frame.
  static void canvasPixels(int& w, int& h) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = std::min(kMaxPixelRatio, std::max(1.0, webPixelRatio()));
    w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    if (webCovered() && h > w) std::swap(w, h);
  }

  // Where a button was drawn, in the canvas's CSS pixels: {"box":NAME,"x":..,"y":..,"w":..,"h":..}.
  std::string box(const std::string& name) const {
    const GameObject* o = engine_->find(name);
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double scale = engine_->screenWidth() > 0 ? cssW / engine_->screenWidth() : 1;
    if (const auto hit = o ? frontend_->drawnBox(o->id()) : std::nullopt) {
      std::ostringstream out;
      out << "{\"box\":\"" << name << "\",\"x\":" << hit->x * scale << ",\"y\":" << hit->y * scale
          << ",\"w\":" << hit->w * scale << ",\"h\":" << hit->h * scale << "}\n";
      return out.str();
    }
    return "{\"box\":\"" + name + "\",\"error\":\"not drawn\"}\n";
  }

  static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* app = static_cast<WebApp*>(self);
    if (e->hidden) {
      // No finger or key stays held while the page is away; the game hears it went away.
      app->frontend_->releaseAllInput();
      app->seam_.appPaused(true);
      app->engine_->store().flush();  // after the game's own background hooks have written what they keep
      app->frontend_->writeAllPictures();
      webPicturesNow();
    } else {
      app->seam_.appPaused(false);
      app->last_ = emscripten_get_now();  // the hidden time is not owed
      app->owed_ = 0;
    }
    return EM_FALSE;
  }

  std::unique_ptr<Engine> engine_;
  FrontendSeam seam_;
  std::unique_ptr<desktop::Frontend> frontend_;
  std::function<bool(const std::string&, std::ostream&)> look_;
  std::string first_;
  double last_ = 0, owed_ = 0;
  bool drawThisStep_ = true;
  long long frames_ = 0, draws_ = 0;
  bool firstFrameTold_ = false;
  // The frames have begun: the picture cache's folder was read.
  bool picturesIn_ = false;
  PageSoundPlayer* sound_ = nullptr;     // owned by the engine's services while the page runs
  std::unique_ptr<SoundPlayer> silent_;  // the player it replaced
  bool bye_ = false, covered_ = false, turned_ = false;
  double firstFrameMs_ = -1;
  std::array<double, 120> work_{};  // milliseconds of the last animation frames that ran the game
  std::size_t workNext_ = 0, workCount_ = 0;
};

// The page's one app. It lives on the heap for the page's life: main() returns once the loop
// is set, and what lay on its stack is gone.
WebApp* theApp = nullptr;

void animationFrame(void* app) { static_cast<WebApp*>(app)->animationFrame(); }

}  // namespace

std::string pageStorePage() {
  char* link = webStorePage();
  std::string out = link;
  std::free(link);
  return out;
}

bool WebLinkOpener::open(const std::string& url) {
  if (!isOpenableLink(url)) return false;
  webOpenLink(url.c_str());
  return true;
}

int runWeb(std::unique_ptr<Engine> engine, const WebOptions& options) {
  theApp = new WebApp(std::move(engine), options);
  if (!theApp->ok()) return 2;
  // 0 frames a second: the browser's animation frames drive the loop; no infinite loop is
  // simulated, so main() returns and the page stays responsive.
  emscripten_set_main_loop_arg(&animationFrame, theApp, 0, false);
  return 0;
}

}  // namespace kick

// The page's tests ask the game what it shows: Module.ccall('kickabout_query', 'string', ['string'], [line]).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kickabout_query(const char* line) {
  static std::string answer;
  answer = kick::theApp ? kick::theApp->query(line ? line : "") : "{\"error\":\"not started\"}\n";
  return answer.c_str();
}
