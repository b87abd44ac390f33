#include "desktop/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace kick::desktop {

namespace {
constexpr std::size_t kMaxVoices = 16;
// Loudness of each clip in the mix: the chant sits behind the play.
// The whistle sits where the ear is keenest (2-5 kHz), so it needs the least gain to carry.
float clipGain(const std::string& name) {
  if (name == "chant") return 0.45f;
  if (name == "click") return 0.6f;
  if (name == "whistle") return 0.55f;
  if (name == "goal") return 0.9f;
  return 0.8f;
}
// Linear up to the knee, then bends smoothly towards 1: several loud clips never clip harshly.
float softLimit(float x) {
  constexpr float kKnee = 0.7f;
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float over = (a - kKnee) / (1 - kKnee);
  const float bent = kKnee + (1 - kKnee) * std::tanh(over);
  return x < 0 ? -bent : bent;
}
}  // namespace

bool Mixer::start(const std::string& clip, bool loop) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || it->second.samples.empty()) return false;
  if (voices_.size() >= kMaxVoices) {
    // Drop the oldest one-shot voice; a looping chant keeps going.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (oldest == voices_.end()) return true;
    voices_.erase(oldest);
  }
  voices_.push_back({&it->second, clip, 0, loop});
  return true;
}

void Mixer::stop(const std::string& clip) {
  std::erase_if(voices_, [&](const Voice& v) { return v.loop && v.name == clip; });
}

void Mixer::mix(float* out, int frames, bool muted) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    const auto& s = v.clip->samples;
    const float g = muted ? 0.0f : clipGain(v.name);
    for (int i = 0; i < frames; ++i) {
      if (v.pos >= s.size()) {
        if (!v.loop) break;
        v.pos = 0;
      }
      out[i] += g * s[v.pos++];
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= v.clip->samples.size(); });
  for (int i = 0; i < frames; ++i) out[i] = softLimit(out[i]);
}

SdlSoundPlayer::SdlSoundPlayer(Log& log, bool background) : background_(background) {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log.line(std::string("sound: no audio device, the game plays silently (") + SDL_GetError() + ")");
      return;
    }
    initedAudio_ = true;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // About 12 ms: a kick sounds with the touch. A page mixes on its main thread, between frames,
  // so it takes 46 ms to ride out a slow frame without a crackle.
  want.samples = background ? 512 : 2048;
  want.callback = &SdlSoundPlayer::callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    log.line(std::string("sound: no audio device, the game plays silently (") + SDL_GetError() + ")");
    return;
  }
  channels_ = std::max<int>(1, have.channels);
  mono_.resize(static_cast<std::size_t>(have.samples) * 2 + 64);
  SDL_PauseAudioDevice(device_, 0);
}

bool SdlSoundPlayer::prepare() {
  const std::size_t count = clipNames().size();
  if (!device_ || nextClip_ >= count) return false;
  if (background_) {
    nextClip_ = count;
    worker_ = std::thread([this, count] {
      for (std::size_t i = 0; i < count && !quitting_; ++i) makeClip(i);
    });
    return false;
  }
  makeClip(nextClip_++);
  return nextClip_ < count;
}

void SdlSoundPlayer::makeClip(std::size_t i) {
  const std::string& name = clipNames()[i];
  Clip clip = synthesise(name);
  SDL_LockAudioDevice(device_);
  mixer_.addClip(name, std::move(clip));
  // A loop asked for before its clip was made starts now.
  if (std::erase(pendingLoops_, name) > 0) mixer_.start(name, true);
  SDL_UnlockAudioDevice(device_);
}

SdlSoundPlayer::~SdlSoundPlayer() {
  quitting_ = true;  // quitting early waits for one clip at most, not all five
  if (worker_.joinable()) worker_.join();
  if (device_) SDL_CloseAudioDevice(device_);
  if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundPlayer::callback(void* self, Uint8* stream, int bytes) {
  auto* p = static_cast<SdlSoundPlayer*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / static_cast<int>(sizeof(float)) / p->channels_;
  if (p->mono_.size() < static_cast<std::size_t>(frames)) {
    std::fill(out, out + frames * p->channels_, 0.0f);  // never allocate on the audio thread
    return;
  }
  p->mixer_.mix(p->mono_.data(), frames, p->mutedForMixer_.load());
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < p->channels_; ++c) out[i * p->channels_ + c] = p->mono_[static_cast<std::size_t>(i)];
}

void SdlSoundPlayer::waitUntilReady() {
  while (prepare()) {
  }
  if (worker_.joinable()) worker_.join();
}

void SdlSoundPlayer::play(const std::string& clip) {
  if (!device_ || muted()) return;
  SDL_LockAudioDevice(device_);
  mixer_.start(clip, false);  // not made yet: skipped
  SDL_UnlockAudioDevice(device_);
}

void SdlSoundPlayer::loop(const std::string& clip) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  std::erase(pendingLoops_, clip);
  mixer_.stop(clip);  // one chant at a time
  if (!mixer_.start(clip, true)) pendingLoops_.push_back(clip);
  SDL_UnlockAudioDevice(device_);
}

void SdlSoundPlayer::stopLoop(const std::string& clip) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  std::erase(pendingLoops_, clip);
  mixer_.stop(clip);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace kick::desktop
