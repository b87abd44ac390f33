#pragma once
// Drives an engine on the virtual clock: what scripts, tests and the autoplay bot share.
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/frontend/seam.h"

namespace kick {

class Harness {
 public:
  explicit Harness(Engine& engine, double fps = 60) : engine_(engine), seam_(engine), frame_(1.0 / fps) {}

  Engine& engine() { return engine_; }
  // What this front end hands the engine goes through the seam, as a window's would.
  FrontendSeam& seam() { return seam_; }
  double frameSeconds() const { return frame_; }
  void setFps(double fps) { frame_ = 1.0 / fps; }

  // Advances n frames of the virtual clock.
  void frames(int n);
  // Advances whole frames until s seconds of real time have passed.
  void seconds(double s);
  // Advances until the named scene is loaded (true) or maxSeconds have passed (false).
  bool untilScene(std::string_view scene, double maxSeconds = 600);
  // Presses and releases the button on the named object within one frame (a click). False when
  // there is no such object or it has no button.
  bool press(std::string_view name);
  bool down(std::string_view name);
  bool up(std::string_view name);

  // The object by name (hidden ones too), or nullptr.
  GameObject* object(std::string_view name) const;
  // Text of the label on the named object ("" when none).
  std::string text(std::string_view name) const;
  // True when the named object is shown (active in the hierarchy).
  bool shown(std::string_view name) const;

 private:
  Engine& engine_;
  FrontendSeam seam_;
  double frame_;
};

}  // namespace kick
