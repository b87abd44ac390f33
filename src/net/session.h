#pragma once
// Rollback play of one match between two clients. Both run the same match from the same seed;
// each sends its side's input for every frame (the unacknowledged ones again in every
// message), predicts the peer's (the last one held) and, when the real one differs, restores
// the world of that frame and steps it forward again within the same turn. Every second both
// compare the digest of a confirmed frame; on a mismatch the host's world wins.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/link.h"

namespace kick::net {

// One side's input record of a frame, in one byte (the match's packed record: the controls
// held, and those tapped within the frame).
using Input = std::uint8_t;

// What the session needs of the match: a pure function of its set-up and the inputs.
class RollbackGame {
 public:
  virtual ~RollbackGame() = default;
  // One game frame of 1/60 s with both sides' inputs. replaying: a frame stepped again after
  // a rollback, already seen once (no sound, no effect).
  virtual void step(Input left, Input right, bool replaying) = 0;
  // Keeps the whole world, exactly, in slot (0 .. slots-1, the game's own store: a rollback
  // never copies a world through bytes); load puts it back (false: nothing kept there).
  virtual void save(int slot) = 0;
  virtual bool load(int slot) = 0;
  // The world as bytes another machine loads exactly (a desync's repair), and loading them.
  virtual void exportWorld(Bytes& out) = 0;
  virtual bool importWorld(ByteView world) = 0;
  virtual std::uint64_t digest() = 0;
  // The final whistle has blown.
  virtual bool over() = 0;
};

struct SessionConfig {
  Side local = Side::Right;
  int countdownFrames = 180;  // 3-2-1 before the kick-off; the clocks are brought together meanwhile
  int maxPrediction = 12;     // frames past the peer's last input we run before waiting for it
  int fixedDelay = -1;        // input delay in frames; -1: from the round trip (0-3)
  int maxDelay = 3;
  int redundancy = 64;  // at most this many frames of input per message
  int digestEvery = 60;
  double warnSilence = 5;       // seconds without a word from the peer: "the peer's connection dropped"
  double giveUpSilence = 20;    // ... and after that long the match is abandoned
  int syncSpacing = 12;         // at most one waited frame in this many, to let the clocks meet
  double snapshotChunk = 3000;  // bytes of world per snapshot message
  // The host's match set-up: sent with its countdown frame until the guest's first word.
  Bytes announce;
};

struct SessionStats {
  int rollbacks = 0;     // rollbacks made
  int rolledFrames = 0;  // frames stepped again in all
  int maxRollback = 0;   // the longest, in frames
  int desyncs = 0;
  int repairs = 0;          // host's worlds sent (host) or adopted (guest)
  int syncWaits = 0;        // frames waited to let the peer's clock catch up
  int predictionWaits = 0;  // frames waited for the peer's input
  double stallMax = 0;      // the longest wall-clock time between two frames of play, seconds
  int stalls = 0;           // how many of those times were longer than a tenth of a second
  double rttMs = 0;
  int inputDelay = 0;
  // How late the peer's frames showed: late[n] counts the frames whose real input was first on
  // screen n frames after the peer's own (the last counts n and more).
  std::array<int, 16> late{};
  double lateMean() const;
  int lateMax() const;
  // The share of the peer's frames that showed at most n frames late.
  double lateShare(int n) const;
};

class RollbackSession {
 public:
  enum class Phase { Countdown, Playing, PeerSilent, Finished, Abandoned, PeerLeft, Left };

  // startFrame: the countdown's frame to begin at (a guest takes the host's, from its start).
  RollbackSession(RollbackGame& game, Link& link, SessionConfig config, int startFrame, double now);

  // One turn of 1/60 s: reads the peer's messages, rolls back when needed, takes the local
  // input for the frame it falls on, sends it and steps at most one new frame. local is asked
  // only in a turn that steps a new frame: a turn that waits leaves this device's presses to
  // the next one, so none is lost.
  void tick(double now, const std::function<Input()>& local);
  void tick(double now, Input local) {
    tick(now, [local] { return local; });
  }
  // We leave the match (given up or closed): the peer is told. Keep ticking a moment so the
  // message goes out.
  void leave();

  Phase phase() const { return phase_; }
  // The frame about to be stepped; negative during the countdown.
  int frame() const { return frame_; }
  // Whole seconds of the countdown left (3, 2, 1), 0 once play began.
  int countdown() const;
  // The frames up to which both sides' inputs are known.
  int confirmedFrame() const;
  const SessionStats& stats() const { return stats_; }
  int dropped() const { return link_.envelope().drops().total(); }
  std::uint64_t finalDigest() const { return finalDigest_; }
  // Seconds since the peer was last heard from.
  double silence(double now) const { return now - lastHeard_; }
  // How many worlds the game keeps for this configuration.
  static int slotsFor(const SessionConfig& c) { return c.maxPrediction + 4; }
  // The inputs known for a frame (tests and replays).
  Input localInput(int f) const { return f >= 0 && f < static_cast<int>(local_.size()) ? local_[f] : 0; }

  std::function<void(const std::string&)> log;

 private:
  enum class ByeReason : std::uint8_t { Finished = 0, Left = 1, Abandoned = 2 };
  void sendBye(ByeReason reason, int times);
  int slotOf(int frame) const { return frame % static_cast<int>(saved_.size()); }
  void receive(double now);
  void onInputs(Reader& r, double now, double arrived);
  void onDigest(Reader& r);
  void onSnapshot(Reader& r);
  void sendInputs(double now);
  void sendDigests();
  void compare(int frame);
  void sendRepair();
  void rollbackTo(int from);
  void stepFrame(bool replaying);
  bool mayAdvance();
  void checkFinished();
  void countLate();
  Input remoteFor(int f) const;
  std::uint32_t ms(double now) const { return static_cast<std::uint32_t>(static_cast<std::int64_t>(now * 1000)); }
  void say(const std::string& line) {
    if (log) log(line);
  }

  RollbackGame& game_;
  Link& link_;
  SessionConfig cfg_;
  Phase phase_ = Phase::Countdown;
  SessionStats stats_;

  int frame_ = 0;
  int floor_ = 0;  // no rollback reaches below this frame (a world adopted from the host)
  std::vector<Input> local_, remote_, used_;
  int localKnown_ = -1;   // our inputs are fixed for frames 0..localKnown_
  int remoteKnown_ = -1;  // the peer's inputs are known for frames 0..remoteKnown_
  int peerAck_ = -1;      // the peer holds our inputs up to this frame
  int rollbackFrom_ = -1;
  int lateCounted_ = -1;    // the peer's frames up to this one are in stats_.late
  std::vector<int> saved_;  // the frame each of the game's slots holds

  // Clocks.
  double lastHeard_;
  double lastAdvance_;
  std::uint32_t peerSentMs_ = 0;
  double peerSentAt_ = 0;  // when the message carrying peerSentMs_ arrived
  bool rttKnown_ = false;
  double advantage_ = 0;  // how many frames we run ahead of the peer, smoothed
  int lastWait_ = -1000;

  // Digests.
  std::map<int, std::uint64_t> mine_, theirs_;
  int digestSent_ = -1;
  int repairFrame_ = -1;       // host: the frame of the last world sent; guest: of the last adopted
  double repairPending_ = -1;  // guest: when a desync was counted and the host's world awaited
  Bytes incoming_;
  int incomingFrame_ = -1;
  std::uint32_t incomingGot_ = 0;
  double now_ = 0;

  std::uint64_t finalDigest_ = 0;
  bool peerFinished_ = false;
  bool peerStarted_ = false;
  int announced_ = -1000;
};

}  // namespace kick::net
