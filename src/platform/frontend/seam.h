#pragma once
// The seam between the engine and a front end (the desktop window, the headless harness, later
// a browser page). What a front end gives the engine: frame time, pointer events on buttons,
// the screen size, the app going to or returning from the background, a sound player. What it
// gets back: the scene to draw, as data (UI widgets, sprites, the camera, footballer looks) and
// the game's settings for the front end's own shortcuts. Nothing here knows the game.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/services.h"

namespace kick {

// Settings the game lets a front end flip or read by its own shortcuts (the desktop's M key).
// The game puts one on its kept-across-loads object; a scene without one offers nothing.
class FrontendSettings : public Component {
 public:
  // Whether the game's sound is on.
  std::function<bool()> soundOn;
  // Flips the game's sound choice.
  std::function<void()> toggleSound;
};

class FrontendSeam {
 public:
  explicit FrontendSeam(Engine& engine) : engine_(engine) {}

  // --- what a front end gives --------------------------------------------------------------
  // One frame's turn of the given length (measured, or the virtual clock's): one frame, or what
  // online play steps in it (Engine::turn).
  void frame(double seconds) { engine_.turn(seconds); }
  // Pointer events on the object under the pointer (a button); delivered in the next frame.
  void pointerDown(ObjectId target) { engine_.pointerDown(target); }
  void pointerUp(ObjectId target) { engine_.pointerUp(target); }
  void pointerCancel(ObjectId target) { engine_.pointerCancel(target); }
  // The drawable size in pixels; only a change reaches the engine.
  void screenSize(int w, int h) {
    if (w != engine_.screenWidth() || h != engine_.screenHeight()) engine_.setScreenSize(w, h);
  }
  // The app goes to (true) or returns from (false) the background.
  void appPaused(bool paused) { engine_.setAppPaused(paused); }
  // The window loses (false) or gets back (true) the focus while it stays open.
  void appFocused(bool focused) { engine_.setAppFocused(focused); }
  // What to do when play goes on after a stop that ignored presses (a goal pause): press again
  // what keys and sticks hold. Empty: nothing.
  void setPressHeldKeysAgain(std::function<void()> pressAgain) { engine_.onPressHeldKeysAgain = std::move(pressAgain); }
  // The front end's sound player takes over; the one it replaces is handed back.
  std::unique_ptr<SoundPlayer> setSound(std::unique_ptr<SoundPlayer> player) {
    std::swap(engine_.services().sound, player);
    return player;
  }
  SoundPlayer* sound() const { return engine_.services().sound.get(); }
  // The outside services: the advert cards and the rating dialog a front end draws over the
  // game come from the advert and review services, and the player's presses go back to them.
  Services& services() const { return engine_.services(); }

  // --- what it gets back -------------------------------------------------------------------
  // The scene to draw: every live object in creation order (hidden ones included: the front
  // end skips what is not shown), and the game clock the poses are timed on.
  std::vector<GameObject*> sceneToDraw() const { return engine_.liveObjects(); }
  double gameTime() const { return engine_.time().gameTime(); }
  GameObject* object(ObjectId id) const { return engine_.get(id); }
  // The game's settings, or nullptr when the loaded scene offers none. Looked up once a scene
  // load (a front end asks every frame).
  FrontendSettings* settings() {
    if (loadsSeen_ != engine_.scenesLoaded() || !settings_) {
      loadsSeen_ = engine_.scenesLoaded();
      settings_ = engine_.findObjectOfType<FrontendSettings>();
    }
    return settings_.get();
  }

 private:
  Engine& engine_;
  Ref<FrontendSettings> settings_;
  int loadsSeen_ = -1;
};

}  // namespace kick
