#pragma once
// The game's sound clips, synthesised by our own code at start-up: no recorded sound anywhere.
// Mono float samples in -1..1 at kSampleRate; the same clip comes out on every run.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kick::desktop {

inline constexpr int kSampleRate = 44100;

struct Clip {
  std::vector<float> samples;
  bool loops = false;  // written so that its end runs seamlessly into its start
  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// A referee's whistle: a trilled ~2.5 kHz tone whose pea rattles the pitch and loudness.
Clip synthWhistle();
// A boot on the ball: a short falling thump with a soft leather slap on top.
Clip synthKick();
// The crowd's roar at a goal: many voices and filtered noise swelling up, then dying away.
Clip synthGoal();
// The supporters' chant: a sung two-bar call with hand claps, looping seamlessly.
Clip synthChant();
// A soft UI tick for buttons.
Clip synthClick();

// The clips' names in the order a start needs them: the menu's click first, the match's clips
// after it, the goal's roar (the longest to make) last.
const std::vector<std::string>& clipNames();
// The clip of that name (empty for an unknown name).
Clip synthesise(const std::string& name);
// A clip made a piece at a time, for a front end with one thread (the page): each piece takes a
// few milliseconds, so the clips are made between frames without stalling one; the clip comes
// out exactly as synthesise() makes it.
class ClipMaker {
 public:
  explicit ClipMaker(const std::string& name);
  ClipMaker(ClipMaker&&) noexcept;
  ClipMaker& operator=(ClipMaker&&) noexcept;
  ~ClipMaker();
  // Makes pieces for about `ms` milliseconds (at least one); true once the clip is whole.
  bool work(double ms);
  // The whole clip, once work() said so.
  Clip take();

 private:
  struct Steps;
  std::unique_ptr<Steps> steps_;
};
// Every clip by the name the game plays it under: whistle, kick, goal, chant, click.
// stop, when given and set, ends the work between clips (the app quits before they are needed).
std::map<std::string, Clip> synthesiseClips(const std::atomic<bool>* stop = nullptr);

// Writes a clip as a 16-bit mono PCM WAV file; false when the file cannot be written.
bool writeWav(const std::string& path, const Clip& clip);

}  // namespace kick::desktop
