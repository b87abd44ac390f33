/*
 * Moves an engine through virtual time and finds, clicks and reads its objects by name. Calls that
 * advance time end in frame(), which turns display time into fixed game frames or passes one raw
 * length through. Pointer calls go through the seam and then run one frame. The loops stop once
 * the engine asks to quit.
 */
#include "headless/harness.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/widgets.h"

namespace kick {

void Harness::setFps(double fps) {
  frame_ = 1.0 / std::clamp(fps, 1.0, kMaxFps);
  raw_ = false;
  owed_ = 0;
}

void Harness::setRawFrameSeconds(double seconds) {
  frame_ = seconds;
  raw_ = true;
}

void Harness::frame() {
  if (raw_) {
    seam_.frame(frame_);
    return;
  }
  // The virtual clock never stalls, so unlike a window's pacer it lets no time go.
  constexpr double kSlack = 1e-9;
  owed_ += frame_;
  // At 45 fps each call adds 1.33 game frames, so successive calls run 1, 1 and 2. The slack keeps
  // a sum a hair under a whole frame from losing it, and the max below absorbs the tiny negative
  // rest.
  const int n = static_cast<int>((owed_ + kSlack) / FramePacer::kFrameSeconds);
  owed_ = std::max(0.0, owed_ - n * FramePacer::kFrameSeconds);
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) {
    if (i == n - 1) {
      seam_.frame(FramePacer::kFrameSeconds);
    } else {
      // A game frame before the display frame's last is not drawn.
      auto draw = std::exchange(engine_.onDraw, nullptr);
      seam_.frame(FramePacer::kFrameSeconds);
      engine_.onDraw = std::move(draw);
    }
  }
}

void Harness::frames(int n) {
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) frame();
}

void Harness::seconds(double s) {
  // Rounds to the nearest frame: 0.04 s at 30 fps is 1.2 frames and runs one.
  const int n = static_cast<int>(std::llround(s / frame_));
  frames(n);
}

bool Harness::untilScene(std::string_view scene, double maxSeconds) {
  const double end = engine_.time().realtime() + maxSeconds;
  // Tested before any frame runs, so a scene already loaded costs no time.
  while (engine_.sceneName() != scene) {
    if (engine_.time().realtime() >= end - 1e-9 || engine_.quitRequested()) return false;
    frame();
  }
  return true;
}

GameObject* Harness::object(std::string_view name) const {
  if (GameObject* o = engine_.find(name)) return o;
  return engine_.findAnyNamed(name);
}

bool Harness::press(std::string_view name) {
  GameObject* o = object(name);
  if (!o || !o->get<Button>()) return false;
  seam_.pointerDown(o->id());
  seam_.pointerUp(o->id());
  frames(1);
  return true;
}

bool Harness::down(std::string_view name) {
  GameObject* o = object(name);
  if (!o || !o->get<Button>()) return false;
  seam_.pointerDown(o->id());
  frames(1);
  return true;
}

bool Harness::up(std::string_view name) {
  GameObject* o = object(name);
  if (!o || !o->get<Button>()) return false;
  seam_.pointerUp(o->id());
  frames(1);
  return true;
}

std::string Harness::text(std::string_view name) const {
  GameObject* o = object(name);
  if (!o) return {};
  if (auto* t = o->get<Text>()) return t->text;
  return {};
}

bool Harness::shown(std::string_view name) const {
  GameObject* o = object(name);
  return o && o->activeInHierarchy();
}

}  // namespace kick
