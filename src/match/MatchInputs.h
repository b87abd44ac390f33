#pragma once
// The match's inputs as data. Each side is driven by a controller that yields, every game frame
// (1/60 s), that side's input record: the four controls as bits. A person's side reaches his
// footballer only through that record; the computer's rules read the world themselves.
#include <array>
#include <cstdint>

#include "platform/core/engine.h"

namespace kick {

class Player;

// Two people play the match on one device: the exhibition's opponent is "2. Oyuncu" (stored
// "rakip" 1). A season match is always one person against the computer.
bool secondPersonPlays(Engine& engine);

// The four controls, as bits of a side's input record.
namespace controls {
inline constexpr std::uint8_t kLeft = 1;   // run toward -x
inline constexpr std::uint8_t kRight = 2;  // run toward +x
inline constexpr std::uint8_t kJump = 4;
inline constexpr std::uint8_t kShoot = 8;
inline constexpr std::uint8_t kAll = 15;
}  // namespace controls

enum class Side { Left, Right };

// One side's input for one game frame. `held`: the controls held once the frame's presses are
// in. `again`: controls that changed twice within the frame and ended as they began: a tap
// (pressed and let go) or a press afresh (let go and pressed), so no press is lost between two
// frames.
struct SideInput {
  std::uint8_t held = 0;
  std::uint8_t again = 0;
  bool operator==(const SideInput&) const = default;
  // Both in one byte (held in the low four bits), as the record file and the online packets
  // carry it.
  std::uint8_t packed() const {
    return static_cast<std::uint8_t>((held & controls::kAll) | (again & controls::kAll) << 4);
  }
  static SideInput unpacked(std::uint8_t b) {
    return {static_cast<std::uint8_t>(b & controls::kAll), static_cast<std::uint8_t>(b >> 4 & controls::kAll)};
  }
};

// Both sides' records of one game frame (frame 0 is the first frame the match runs).
struct FrameInputs {
  long long frame = 0;
  SideInput left, right;
};

// Collects one person's presses and releases between two game frames: what his keys, fingers,
// mouse and pad (through the match buttons) or a bot's thumbs do.
class LocalController {
 public:
  void press(std::uint8_t control) { toggle(control, true); }
  void release(std::uint8_t control) { toggle(control, false); }
  // The record for this frame; the count of changes starts again.
  SideInput take();
  std::uint8_t held() const { return held_; }

 private:
  void toggle(std::uint8_t control, bool down);
  std::uint8_t held_ = 0, frameStart_ = 0;
  std::array<std::uint8_t, 4> changes_{};
};

// Where a side's records come from instead of its local person: a replay file, a remote player.
// Asked once per side and frame, in frame order; it may answer nothing (the local person plays).
class InputFeed {
 public:
  virtual ~InputFeed() = default;
  virtual bool covers(Side side) const = 0;
  virtual SideInput input(Side side, long long frame) = 0;
};

// Sees every frame's records once they are applied (the recorder of --record).
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  // A match scene was built; nothing of it has drawn from the random source yet.
  virtual void started(Engine& /*engine*/) {}
  virtual void applied(const FrameInputs& inputs) = 0;
  // The final whistle has blown; the match's digest at that moment.
  virtual void finalWhistle(std::uint64_t /*digest*/, long long /*frame*/) {}
  // The match scene is going (the result screen, or any other scene).
  virtual void ended(Engine& /*engine*/) {}
};

// On the match scene's "MatchInputs" object: takes each side's record every frame, right after
// the frame's pointer events, and turns its changes into the footballer's press and release
// handlers, as a button would.
class MatchInputs : public Behaviour {
 public:
  // Process-wide, as the goal counters are: a feed and an observer that every match started
  // from now on uses (null: none).
  static inline InputFeed* feed = nullptr;
  static inline InputObserver* observer = nullptr;
  static inline Ref<MatchInputs> instance;
  // The digest at the final whistle of the current or last match (0 before it blows), and the
  // frame it blew in.
  static inline std::uint64_t finalDigest = 0;
  static inline long long finalFrame = -1;

  Player* right = nullptr;  // the person on the right
  Player* left = nullptr;   // the second person, on the left (none against the computer)

  void onCreate() override;
  void onInput() override;
  void onDisable() override;

  LocalController& local(Side side) { return side == Side::Left ? localLeft_ : localRight_; }
  // The records of the frame last applied, and the number of the next frame.
  const FrameInputs& last() const { return last_; }
  long long nextFrame() const { return next_; }
  bool finalWhistleSeen() const { return whistleSeen_; }

  // Restores the input state a snapshot took (match/MatchState.h).
  struct State {
    FrameInputs last;
    long long next = 0;
    bool whistleSeen = false;
  };
  State state() const { return {last_, next_, whistleSeen_}; }
  void setState(const State& s) {
    last_ = s.last;
    next_ = s.next;
    whistleSeen_ = s.whistleSeen;
  }

  // Turns the change from `before` to `now` into the player's handlers: releases first, then
  // presses, then taps.
  static void apply(Player& p, SideInput before, SideInput now);

 private:
  SideInput take(Side side);
  LocalController localLeft_, localRight_;
  FrameInputs last_;
  long long next_ = 0;
  bool whistleSeen_ = false;
};

}  // namespace kick
