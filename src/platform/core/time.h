#pragma once
// The engine's clocks: scaled game time, real time and the fixed physics step.

namespace kick {

class Time {
 public:
  static constexpr double kPhysicsStep = 0.02;
  static constexpr double kMaxFrame = 1.0 / 3.0;

  // Frame time on the scaled game clock; inside a physics step, the step length.
  float deltaTime() const { return static_cast<float>(inPhysics_ ? kPhysicsStep : delta_); }
  // Frame time that ignores the time scale (still capped).
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  // Physics step length.
  float fixedDeltaTime() const { return static_cast<float>(kPhysicsStep); }
  // Seconds of real time since start; ignores the time scale.
  double realtime() const { return realtime_; }
  // Seconds of scaled game time since start.
  double gameTime() const { return gameTime_; }
  // Global time scale: 0 stops the game clock, physics and scaled waits.
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  long long frameCount() const { return frameCount_; }

 private:
  friend class Engine;
  double delta_ = 0, unscaledDelta_ = 0, realtime_ = 0, gameTime_ = 0;
  float timeScale_ = 1;
  long long frameCount_ = 0;
  bool inPhysics_ = false;
};

}  // namespace kick
