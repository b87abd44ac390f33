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
  // Adds one clip (voices of the others play on: a map keeps its elements in place).
  void addClip(const std::string& name, Clip clip) { clips_[name] = std::move(clip); }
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

// The SoundPlayer of the desktop: one SDL audio device fed by a Mixer. No clip is made before
// the first frame is on screen: prepare() (the front end calls it after its first present)
// starts making them one by one, each playable as soon as it is made; a clip asked for before
// it is ready is skipped (a loop starts when it is). With no device it plays silently (one log
// line).
class SdlSoundPlayer final : public SoundPlayer {
 public:
  // background: prepare() makes the clips on a worker thread; otherwise (a browser page, which
  // has no threads and mixes on its main thread) each prepare() makes the next clip in the
  // caller, and the buffer is longer.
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
  // Makes every clip and waits until they are playable (tests and tools).
  void waitUntilReady();
  // Starts making the clips (the worker), or makes the next one (a page); false once there is
  // nothing left to make.
  bool prepare();

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  // Makes clip number i of clipNames() and hands it to the mixer.
  void makeClip(std::size_t i);
  Mixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 1;
  std::vector<float> mono_;
  std::atomic<bool> mutedForMixer_{false};
  bool initedAudio_ = false;
  bool background_ = true;
  std::size_t nextClip_ = 0;               // the next clip prepare() makes (a page's)
  std::vector<std::string> pendingLoops_;  // guarded by the device lock
  std::thread worker_;
  std::atomic<bool> quitting_{false};  // the worker stops between clips
};

}  // namespace kick::desktop
