#pragma once
// Game frames at a fixed 60 a second whatever the display runs at. A front end tells the pacer
// how much real time passed since it last asked and runs that many game frames of exactly
// 1/60 s, drawing only the last; a display of 30 Hz gets two a drawn frame, one of 144 Hz
// mostly none. So the computer's run (speed x frame time) and every rule counted in frames are
// the same on every screen. After a stall it runs a few frames and lets the rest of the time go,
// rather than fast-forwarding the match.
namespace kick {

class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr int kMaxFramesPerDraw = 4;

  // The real seconds since the last call; returns how many game frames to run now.
  int framesFor(double elapsedSeconds) {
    if (elapsedSeconds > 0) owed_ += elapsedSeconds;
    int n = static_cast<int>((owed_ + kSlack) / kFrameSeconds);
    if (n > kMaxFramesPerDraw) {
      owed_ = 0;  // a stall: the time beyond a few frames is let go
      return kMaxFramesPerDraw;
    }
    owed_ -= n * kFrameSeconds;
    if (owed_ < 0) owed_ = 0;
    return n;
  }
  // Real seconds until the next game frame falls due.
  double untilNext() const { return owed_ >= kFrameSeconds ? 0 : kFrameSeconds - owed_; }

 private:
  // A display's refresh is never exactly 60 Hz: a frame a hair early still counts.
  static constexpr double kSlack = 1e-4;
  double owed_ = 0;
};

}  // namespace kick
