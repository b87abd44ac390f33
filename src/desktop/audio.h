#pragma once
// The desktop's sound: the synthesised clips played through SDL audio with a small mixer.
#include <SDL.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "desktop/synth.h"
#include "platform/services/services.h"

namespace kick {
class Log;
}

namespace kick::desktop {

// Mixes voices of the clips into one stream; the audio thread calls mix() through SDL.
class Mixer {
 public:
  explicit Mixer(std::map<std::string, Clip> clips = {}) : clips_(std::move(clips)) {}
  // Hands over the clips (before any voice has started).
  void setClips(std::map<std::string, Clip> clips) { clips_ = std::move(clips); }
  // Starts a voice of clip (looping when asked); an unknown clip does nothing. False if unknown.
  bool start(const std::string& clip, bool loop);
  // Stops every looping voice of clip.
  void stop(const std::string& clip);
  // Adds the voices' next frames into out (mono) and drops voices that ended; silent while muted,
  // though loops keep their place so a chant comes back in step.
  void mix(float* out, int frames, bool muted);
  int voices() const { return static_cast<int>(voices_.size()); }
  const std::map<std::string, Clip>& clips() const { return clips_; }

 private:
  struct Voice {
    const Clip* clip;
    std::string name;
    std::size_t pos = 0;
    bool loop = false;
  };
  std::map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
};

// The SoundPlayer of the desktop: one SDL audio device fed by a Mixer. The clips are synthesised
// on a worker thread, so the window opens at once; a clip asked for before they are ready is
// skipped (a loop starts when they are). With no device it plays silently (one log line).
class SdlSoundPlayer final : public SoundPlayer {
 public:
  // background: the clips are made on a worker thread at once; otherwise (a browser page, which
  // has no threads and mixes on its main thread) prepare() makes them, and the buffer is longer.
  explicit SdlSoundPlayer(Log& log, bool background = true);
  ~SdlSoundPlayer() override;
  SdlSoundPlayer(const SdlSoundPlayer&) = delete;
  SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

  void play(const std::string& clip) override;
  void loop(const std::string& clip) override;
  void stopLoop(const std::string& clip) override;
  // Hands muted() to the audio thread; the front end calls it every frame.
  void syncMute() { mutedForMixer_.store(muted()); }
  bool hasDevice() const { return device_ != 0; }
  // Waits until the clips are synthesised (tests and tools).
  void waitUntilReady();
  // Makes the clips in the caller if no worker does and they are not made yet.
  void prepare();

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  void makeClips();
  Mixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 1;
  std::vector<float> mono_;
  std::atomic<bool> mutedForMixer_{false};
  bool initedAudio_ = false;
  bool ready_ = false;                     // guarded by the device lock
  bool prepared_ = false;                  // the clips are being or have been made (game thread)
  std::vector<std::string> pendingLoops_;  // guarded by the device lock
  std::thread worker_;
  std::atomic<bool> quitting_{false};  // the worker stops between clips
};

}  // namespace kick::desktop
