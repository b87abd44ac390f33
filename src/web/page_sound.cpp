/*
 * Plays clips through a mixer while still making them: `pump` advances one clip a little, then
 * mixes the frames the page asks for. Loops requested too early wait in `pendingLoops_`.
 */
#include "web/page_sound.h"

#include <emscripten.h>

#include <algorithm>

namespace kick {

namespace {
EM_JS(int, webAudioWanted, (), { return Module.kickaboutAudio ? Module.kickaboutAudio.wanted() : 0; });
EM_JS(void, webAudioPush, (const float* block, int frames), { Module.kickaboutAudio.push(block, frames); });
}  // namespace

void PageSoundPlayer::play(const std::string& clip) {
  if (!muted()) mixer_.start(clip, false);  // a clip not made yet is skipped
}

void PageSoundPlayer::loop(const std::string& clip) {
  // Erasing first keeps a repeated request from queueing the name twice.
  std::erase(pendingLoops_, clip);
  mixer_.stop(clip);  // one chant at a time
  if (!mixer_.start(clip, true)) pendingLoops_.push_back(clip);
}

void PageSoundPlayer::stopLoop(const std::string& clip) {
  std::erase(pendingLoops_, clip);
  mixer_.stop(clip);
}

void PageSoundPlayer::pump(bool makeClip) {
  if (makeClip && !ready()) {
    const std::string& name = desktop::clipNames()[next_];
    // The maker survives between calls, so a long clip resumes where its last slice ended.
    if (!maker_) maker_.emplace(name);
    if (maker_->work(kClipMsPerFrame)) {
      mixer_.addClip(name, maker_->take());
      maker_.reset();
      ++next_;
      // Starts only if still wanted, since `stopLoop` removes the name.
      if (std::erase(pendingLoops_, name) > 0) mixer_.start(name, true);
    }
  }
  const int frames = webAudioWanted();
  if (frames <= 0) return;
  block_.resize(static_cast<std::size_t>(frames));
  mixer_.mix(block_.data(), frames, muted());
  webAudioPush(block_.data(), frames);
}

}  // namespace kick
