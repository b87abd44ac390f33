#include "desktop/synth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <fstream>
#include <numbers>
#include <utility>

namespace kick::desktop {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = kSampleRate;

// A small deterministic noise source: every run synthesises the same clips.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed | 1u) {}
  // Uniform in -1..1.
  double next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_ / 2147483648.0 - 1.0;
  }
  double range(double lo, double hi) { return lo + (hi - lo) * (next() * 0.5 + 0.5); }

 private:
  std::uint32_t s_;
};

// A second-order filter (RBJ cookbook): band-pass with 0 dB peak, low-pass or high-pass.
class Biquad {
 public:
  static Biquad bandPass(double f, double q) { return make(f, q, 0); }
  static Biquad lowPass(double f, double q = 0.707) { return make(f, q, 1); }
  static Biquad highPass(double f, double q = 0.707) { return make(f, q, 2); }
  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  static Biquad make(double f, double q, int kind) {
    const double w = 2 * kPi * f / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double b0, b1, b2;
    if (kind == 0) {
      b0 = alpha, b1 = 0, b2 = -alpha;
    } else if (kind == 1) {
      b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
    } else {
      b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
    }
    const double a0 = 1 + alpha;
    Biquad bq;
    bq.b0_ = b0 / a0, bq.b1_ = b1 / a0, bq.b2_ = b2 / a0, bq.a1_ = -2 * c / a0, bq.a2_ = (1 - alpha) / a0;
    return bq;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A sawtooth with its step smoothed (PolyBLEP), so sung notes do not alias into a hiss.
double softSaw(double phase, double inc) {
  double v = 2 * phase - 1;
  if (phase < inc) {
    const double t = phase / inc;
    v -= t + t - t * t - 1;
  } else if (phase > 1 - inc) {
    const double t = (phase - 1) / inc;
    v -= t * t + t + t + 1;
  }
  return v;
}

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Scales to a peak and fades the ends, so a clip never starts or stops with a click.
void finish(std::vector<double>& s, double peak, double fadeIn, double fadeOut) {
  double top = 1e-9;
  for (double v : s) top = std::max(top, std::fabs(v));
  const double g = peak / top;
  const std::size_t in = samplesFor(fadeIn), out = samplesFor(fadeOut);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double f = 1;
    if (i < in) f = static_cast<double>(i) / in;
    if (i + out >= s.size()) f = std::min(f, static_cast<double>(s.size() - 1 - i) / out);
    s[i] *= g * f;
  }
}

Clip toClip(const std::vector<double>& s, bool loops = false) {
  Clip c;
  c.loops = loops;
  c.samples.reserve(s.size());
  for (double v : s) c.samples.push_back(static_cast<float>(v));
  return c;
}

// A clip made in pieces: a coroutine that pauses between pieces of its work (co_yield kPiece)
// and hands the clip over at its end. synthesise() runs one straight through, ClipMaker a piece
// at a time; the arithmetic is the same either way, so is the clip.
class ClipSteps {
 public:
  struct promise_type {
    Clip clip;
    std::exception_ptr error;
    ClipSteps get_return_object() { return ClipSteps{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(int) noexcept { return {}; }
    void return_value(Clip c) { clip = std::move(c); }
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit ClipSteps(Handle h) : h_(h) {}
  ClipSteps(ClipSteps&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  ClipSteps& operator=(ClipSteps&&) = delete;
  ~ClipSteps() {
    if (h_) h_.destroy();
  }

  // Runs the next piece; true once the clip is whole.
  bool step() {
    if (!h_.done()) h_.resume();
    if (h_.promise().error) std::rethrow_exception(h_.promise().error);
    return h_.done();
  }
  Clip take() { return std::move(h_.promise().clip); }

 private:
  Handle h_;
};

constexpr int kPiece = 0;
// Samples a loop over the whole clip makes between two pauses (a few milliseconds on a phone).
constexpr std::size_t kPieceSamples = 8192;
bool pieceEnds(std::size_t i) { return (i + 1) % kPieceSamples == 0; }

}  // namespace

Clip synthWhistle() {
  const double seconds = 0.62, f0 = 2480;
  std::vector<double> s(samplesFor(seconds));
  Noise noise(0x5eed01);
  Biquad breath = Biquad::bandPass(f0, 5), soften = Biquad::lowPass(6500);
  double tone = 0, pea = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    // The pea spins at ~28 Hz, a little unevenly, and chops the air stream as it passes.
    const double rate = 27 + 3.5 * std::sin(2 * kPi * 1.7 * t) + 1.5 * noise.next();
    pea += 2 * kPi * rate / kRate;
    const double rattle = 0.65 * std::sin(pea) + 0.35 * std::sin(2 * pea + 0.7);
    const double blowIn = 1 - 0.035 * std::exp(-t / 0.03);  // the pitch settles as the breath builds
    const double f = f0 * blowIn * (1 + 0.016 * rattle);
    tone += 2 * kPi * f / kRate;
    const double loud = 0.6 + 0.4 * (0.5 + 0.5 * std::sin(pea));  // the warble a pea gives
    const double env = smoothstep(0, 0.025, t) * (1 - smoothstep(seconds - 0.09, seconds, t)) * (1 - 0.15 * t);
    const double voice = std::sin(tone) + 0.1 * std::sin(2 * tone + 0.3);
    s[i] = soften(env * (loud * voice + 0.9 * breath(noise.next())));
  }
  finish(s, 0.5, 0.004, 0.01);
  return toClip(s);
}

Clip synthKick() {
  const double seconds = 0.26;
  std::vector<double> s(samplesFor(seconds));
  Noise noise(0x5eed02);
  Biquad slapTone = Biquad::lowPass(2800), slapLow = Biquad::highPass(250);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double f = 52 + 115 * std::exp(-t / 0.024);  // the thump falls in pitch as it dies
    phase += 2 * kPi * f / kRate;
    const double thump = std::sin(phase) * std::exp(-t / 0.07) * smoothstep(0, 0.002, t);
    const double thock = 0.22 * std::sin(2 * kPi * 330 * t) * std::exp(-t / 0.018);
    const double slap = 0.45 * slapLow(slapTone(noise.next())) * std::exp(-t / 0.007);
    s[i] = thump + thock + slap;
  }
  finish(s, 0.85, 0.0005, 0.02);
  return toClip(s);
}

namespace {

ClipSteps goalSteps() {
  const double seconds = 3.6;
  const std::size_t n = samplesFor(seconds);
  Noise noise(0x5eed03);
  // The swell: a murmur that rises to a roar within a second, holds, then dies away.
  auto swell = [&](double t) {
    return (0.2 + 0.8 * smoothstep(0.0, 0.9, t)) * (1 - smoothstep(2.1, seconds, t)) * smoothstep(0, 0.06, t);
  };
  std::vector<double> bed(n), voices(n, 0.0);
  Biquad low = Biquad::bandPass(480, 0.9), mid = Biquad::bandPass(1150, 1.2), high = Biquad::bandPass(2600, 1.6),
         rumble = Biquad::lowPass(160);
  for (std::size_t i = 0; i < n; ++i) {
    const double w = noise.next();
    bed[i] = low(w) + 0.6 * mid(w) + 0.22 * high(w) + 0.5 * rumble(w);
    if (pieceEnds(i)) co_yield kPiece;
  }
  // Many voices shouting "aah": their own pitch, vibrato, onset and slow wobble of loudness.
  // Pitch and loudness move slowly, so they are worked out once per block of kBlock samples.
  constexpr std::size_t kBlock = 64;
  for (int v = 0; v < 40; ++v) {
    const double pitch = noise.range(170, 430), vibRate = noise.range(4.5, 7), vibDepth = noise.range(0.008, 0.02);
    const double onset = noise.range(0.0, 0.55), level = noise.range(0.35, 1.0), wob = noise.range(1.5, 4);
    const double wobPhase = noise.range(0, 2 * kPi), lift = noise.range(0.04, 0.12);
    double phase = noise.range(0, 1);
    for (std::size_t block = samplesFor(onset); block < n; block += kBlock) {
      const double t = block / kRate, tv = t - onset;
      const double f = pitch * (1 + lift * smoothstep(0, 0.6, tv)) * (1 + vibDepth * std::sin(2 * kPi * vibRate * t));
      const double inc = f / kRate;
      auto loudness = [&](double at) {
        return level * smoothstep(0, 0.25, at - onset) * (0.75 + 0.25 * std::sin(2 * kPi * wob * at + wobPhase));
      };
      const double env0 = loudness(t), env1 = loudness(t + kBlock / kRate);
      for (std::size_t i = block; i < std::min(n, block + kBlock); ++i) {
        phase += inc;
        if (phase >= 1) phase -= 1;
        voices[i] += (env0 + (env1 - env0) * static_cast<double>(i - block) / kBlock) * softSaw(phase, inc);
      }
    }
    co_yield kPiece;
  }
  Biquad f1 = Biquad::bandPass(760, 4), f2 = Biquad::bandPass(1180, 5), f3 = Biquad::bandPass(2550, 7),
         body = Biquad::lowPass(900);
  double bedRms = 1e-9, voiceRms = 1e-9;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = voices[i];
    voices[i] = f1(x) + 0.7 * f2(x) + 0.3 * f3(x) + 0.15 * body(x);
    bedRms += bed[i] * bed[i];
    voiceRms += voices[i] * voices[i];
    if (pieceEnds(i)) co_yield kPiece;
  }
  const double balance = std::sqrt(bedRms / voiceRms);
  std::vector<double> s(n);
  Biquad soften = Biquad::lowPass(4500);  // a crowd far off: no hiss
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    s[i] = soften(swell(t) * (0.55 * bed[i] + 0.75 * balance * voices[i]));
    if (pieceEnds(i)) co_yield kPiece;
  }
  finish(s, 0.8, 0.01, 0.05);
  co_return toClip(s);
}

ClipSteps chantSteps() {
  // Two bars at 120 beats a minute; slots are eighth notes of 0.25 s.
  constexpr double kSlot = 0.25, kSeconds = 16 * kSlot;
  const std::size_t n = samplesFor(kSeconds);
  struct Note {
    int slot;
    double freq, length;
  };
  constexpr double D4 = 293.66, B3 = 246.94, A3 = 220.0, G3 = 196.0;
  const Note tune[] = {{0, D4, 0.32}, {2, D4, 0.32},  {4, B3, 0.17},  {5, B3, 0.17},  {6, A3, 0.38},
                       {8, G3, 0.32}, {10, A3, 0.32}, {12, B3, 0.17}, {13, A3, 0.17}, {14, G3, 0.38}};
  constexpr double kRelease = 0.07;
  // Each sung note is accented at its start and eases off, so the syllables stand apart.
  auto shape = [kRelease](double tn, double len) {
    return smoothstep(0, 0.03, tn) * (0.7 + 0.3 * std::exp(-tn / 0.08)) * (1 - smoothstep(len, len + kRelease, tn));
  };
  Noise noise(0x5eed04);
  std::vector<double> sung(n, 0.0), beat(n, 0.0), bed(n);
  auto at = [n](std::size_t i) { return i % n; };  // events past the end wrap to the start
  for (const Note& note : tune) {
    for (int v = 0; v < 14; ++v) {
      const double detune = std::pow(2.0, noise.range(-25, 25) / 1200.0), late = noise.range(-0.025, 0.03);
      const double level = noise.range(0.5, 1.0), vib = noise.range(4.5, 6.5);
      const double start = note.slot * kSlot + late, len = note.length + noise.range(-0.03, 0.03);
      double phase = noise.range(0, 1);
      const std::size_t first = samplesFor(std::max(0.0, start)), count = samplesFor(len + kRelease);
      constexpr std::size_t kBlock = 32;  // pitch and loudness are worked out per block
      for (std::size_t block = 0; block < count; block += kBlock) {
        const double tn = block / kRate;
        const double f =
            note.freq * detune * (1 + 0.006 * std::sin(2 * kPi * vib * tn)) * (1 - 0.02 * std::exp(-tn / 0.04));
        const double inc = f / kRate;
        const double env0 = shape(tn, len), env1 = shape((block + kBlock) / kRate, len);
        for (std::size_t k = block; k < std::min(count, block + kBlock); ++k) {
          phase += inc;
          if (phase >= 1) phase -= 1;
          const double env = env0 + (env1 - env0) * static_cast<double>(k - block) / kBlock;  // no steps
          sung[at(first + k)] += level * env * softSaw(phase, inc);
        }
      }
      co_yield kPiece;
    }
  }
  // A big drum on the beats and a crowd of hand claps on the off-beats.
  for (int slot = 0; slot < 16; slot += 4) {
    double phase = 0;
    const std::size_t first = samplesFor(slot * kSlot);
    for (std::size_t k = 0; k < samplesFor(0.35); ++k) {
      const double t = k / kRate;
      phase += 2 * kPi * (62 + 60 * std::exp(-t / 0.03)) / kRate;
      beat[at(first + k)] += 0.9 * std::sin(phase) * std::exp(-t / 0.09) * smoothstep(0, 0.003, t);
    }
  }
  for (int slot = 2; slot < 16; slot += 4) {
    for (int hand = 0; hand < 10; ++hand) {
      const std::size_t first = samplesFor(slot * kSlot + noise.range(0, 0.03));
      const double level = noise.range(0.6, 1.0);
      for (std::size_t k = 0; k < samplesFor(0.06); ++k)
        beat[at(first + k)] += level * noise.next() * std::exp(-(k / kRate) / 0.011);
    }
  }
  for (std::size_t i = 0; i < n; ++i) bed[i] = noise.next();
  co_yield kPiece;

  Biquad f1 = Biquad::bandPass(620, 4), f2 = Biquad::bandPass(1020, 5), f3 = Biquad::bandPass(2450, 7),
         body = Biquad::lowPass(1100);
  Biquad clapTone = Biquad::bandPass(1600, 1.1);
  Biquad drumLow = Biquad::lowPass(400);
  Biquad murmur = Biquad::bandPass(520, 0.8);
  // Each filter chain runs over its periodic signal twice and keeps the second pass: the
  // filters' memory at the seam then matches, so the filtered loop is as seamless as the dry one.
  std::vector<double> voices(n), drums(n), crowd(n);
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < n; ++i) {
      voices[i] = f1(sung[i]) + 0.6 * f2(sung[i]) + 0.2 * f3(sung[i]) + 0.25 * body(sung[i]);
      drums[i] = drumLow(beat[i]) + 0.9 * clapTone(beat[i]);
      crowd[i] = murmur(bed[i]);
      if (pieceEnds(i)) co_yield kPiece;
    }
  std::vector<double> s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = voices[i] + 0.55 * drums[i] + 0.25 * crowd[i];
  finish(s, 0.55, 0, 0);  // no fades: the loop runs on through its seam
  co_return toClip(s, true);
}

}  // namespace

Clip synthGoal() { return synthesise("goal"); }

Clip synthChant() { return synthesise("chant"); }

Clip synthClick() {
  const double seconds = 0.05;
  std::vector<double> s(samplesFor(seconds));
  Biquad soften = Biquad::lowPass(5000);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double tick = 0.8 * std::sin(2 * kPi * 1650 * t) * std::exp(-t / 0.004);
    const double knock = 0.5 * std::sin(2 * kPi * 520 * t) * std::exp(-t / 0.009);
    s[i] = soften((tick + knock) * smoothstep(0, 0.0006, t));
  }
  finish(s, 0.4, 0, 0.01);
  return toClip(s);
}

namespace {

ClipSteps whole(Clip (*make)()) { co_return make(); }

// In the order a start needs them (clipNames).
const std::pair<const char*, ClipSteps (*)()> kMakers[] = {{"click", [] { return whole(synthClick); }},
                                                           {"whistle", [] { return whole(synthWhistle); }},
                                                           {"kick", [] { return whole(synthKick); }},
                                                           {"chant", chantSteps},
                                                           {"goal", goalSteps}};

ClipSteps stepsFor(const std::string& name) {
  for (const auto& [n, make] : kMakers)
    if (name == n) return make();
  return whole([] { return Clip{}; });
}

}  // namespace

const std::vector<std::string>& clipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, make] : kMakers) out.emplace_back(name);
    return out;
  }();
  return names;
}

Clip synthesise(const std::string& name) {
  ClipSteps steps = stepsFor(name);
  while (!steps.step()) {
  }
  return steps.take();
}

struct ClipMaker::Steps {
  ClipSteps steps;
};

ClipMaker::ClipMaker(const std::string& name) : steps_(std::make_unique<Steps>(Steps{stepsFor(name)})) {}
ClipMaker::ClipMaker(ClipMaker&&) noexcept = default;
ClipMaker& ClipMaker::operator=(ClipMaker&&) noexcept = default;
ClipMaker::~ClipMaker() = default;

bool ClipMaker::work(double ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
  for (;;) {
    if (steps_->steps.step()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
  }
}

Clip ClipMaker::take() { return steps_->steps.take(); }

std::map<std::string, Clip> synthesiseClips(const std::atomic<bool>* stop) {
  std::map<std::string, Clip> clips;
  for (const std::string& name : clipNames()) {
    if (stop && stop->load()) break;
    clips[name] = synthesise(name);
  }
  return clips;
}

bool writeWav(const std::string& path, const Clip& clip) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
  };
  auto u16 = [&](std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
  };
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float v : clip.samples)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
  return static_cast<bool>(out);
}

}  // namespace kick::desktop
