#pragma once
// The page's sound: the desktop's mixer and clips, mixed on the page's main thread at the end of
// each animation frame and handed to the browser's audio thread (an AudioWorklet, see
// src/web/js/audio.js). The clips are made once the first frames are on screen, a few
// milliseconds of each frame (the crowd's roar alone would take half a second of a phone's
// frame), so neither the first frame nor any other waits for them.
#include <optional>
#include <string>
#include <vector>

#include "desktop/audio.h"
#include "platform/services/services.h"

namespace kick {

class PageSoundPlayer final : public SoundPlayer {
 public:
  void play(const std::string& clip) override;
  void loop(const std::string& clip) override;
  void stopLoop(const std::string& clip) override;
  // Once an animation frame: works on the next clip if asked (`makeClip`), and mixes what the
  // page's audio wants to stay ahead of the speaker.
  void pump(bool makeClip);
  // True once every clip is made.
  bool ready() const { return next_ >= desktop::clipNames().size(); }

 private:
  static constexpr double kClipMsPerFrame = 3;  // of a frame's 16.7 ms

  desktop::Mixer mixer_;
  std::size_t next_ = 0;                     // the next clip to make
  std::optional<desktop::ClipMaker> maker_;  // making it
  std::vector<std::string> pendingLoops_;    // loops asked for before their clip was made
  std::vector<float> block_;
};

}  // namespace kick
