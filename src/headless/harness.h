#pragma once
// Drives an engine on the virtual clock: what scripts, tests and the autoplay bot share.
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/frontend/frame_pacer.h"
#include "platform/frontend/seam.h"

namespace kick {

// The game runs in frames of exactly 1/60 s here too, as in a window and in the browser. A
// frame of the harness is a frame of a virtual display of `fps` frames a second (at most 60):
// each runs the game frames its time is worth (two at 30, one at 60, one or two at 45) and only
// the last of them is drawn. So the display rate sets how often a frame is drawn and how far a
// script's `frames` goes, never how the game plays.
class Harness {
 public:
  static constexpr double kMaxFps = 1 / FramePacer::kFrameSeconds;

  explicit Harness(Engine& engine, double fps = kMaxFps) : engine_(engine), seam_(engine) { setFps(fps); }

  Engine& engine() { return engine_; }
  // What this front end hands the engine goes through the seam, as a window's would.
  FrontendSeam& seam() { return seam_; }
  // The real time one frame of the harness stands for.
  double frameSeconds() const { return frame_; }
  // The virtual display's rate, 1 to kMaxFps frames a second.
  void setFps(double fps);
  // Test only: frames of this length handed to the engine as they are, without the 1/60 s
  // pacing, to pin down the game's rules at frame lengths a front end could give.
  void setRawFrameSeconds(double seconds);

  // Advances n frames of the virtual display.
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
  // One frame of the virtual display: the game frames it is worth, drawing only the last.
  void frame();

  Engine& engine_;
  FrontendSeam seam_;
  double frame_ = FramePacer::kFrameSeconds;
  bool raw_ = false;
  double owed_ = 0;  // display time not yet run as game frames
};

}  // namespace kick
