#include "net/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kick::net {

namespace {
constexpr double kFrame = 1.0 / 60;
// Frames ahead of the peer's clock at which a client waits a turn: the two clocks end within
// about half a frame of each other (whole frames are all a client can wait).
constexpr double kAheadToWait = 0.6;
constexpr double kVisibleStall = 0.1;  // seconds without a new frame that a player sees
constexpr Input kHeldBits = 0x0F;      // the controls held; the upper four bits are the frame's taps

std::string hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}
}  // namespace

RollbackSession::RollbackSession(RollbackGame& game, Link& link, SessionConfig config, int startFrame, double now)
    : game_(game), link_(link), cfg_(config), frame_(startFrame), lastHeard_(now), lastAdvance_(now), now_(now) {
  saved_.assign(static_cast<std::size_t>(slotsFor(cfg_)), -1);
  phase_ = frame_ < 0 ? Phase::Countdown : Phase::Playing;
  stats_.inputDelay = cfg_.fixedDelay >= 0 ? cfg_.fixedDelay : 0;
}

int RollbackSession::countdown() const {
  if (frame_ >= 0) return 0;
  return (-frame_ + 59) / 60;
}

int RollbackSession::confirmedFrame() const { return std::min(remoteKnown_ + 1, std::max(frame_, 0)); }

Input RollbackSession::remoteFor(int f) const {
  if (f <= remoteKnown_) return remote_[f];
  // Predicted: the controls last held. A tap (the record's upper bits) happened in its own
  // frame; repeating it would shoot again in every predicted frame.
  return remoteKnown_ >= 0 ? static_cast<Input>(remote_[remoteKnown_] & kHeldBits) : 0;
}

void RollbackSession::tick(double now, const std::function<Input()>& local) {
  now_ = now;
  link_.transport().update(now);
  receive(now);
  if (phase_ == Phase::Abandoned || phase_ == Phase::PeerLeft || phase_ == Phase::Left) return;

  if (rollbackFrom_ >= 0) {
    rollbackTo(rollbackFrom_);
    rollbackFrom_ = -1;
  }

  // The peer's silence: a message on screen after a while, the match abandoned after longer.
  const double quiet = silence(now);
  if (phase_ != Phase::Finished) {
    if (quiet > cfg_.giveUpSilence) {
      phase_ = Phase::Abandoned;
      say("online: no word from the peer for " + std::to_string(static_cast<int>(quiet)) +
          " s: the match is abandoned");
      // A peer that comes back later learns it at once instead of waiting out its own silence.
      sendBye(ByeReason::Abandoned, 3);
      return;
    }
    if (quiet > cfg_.warnSilence && phase_ != Phase::PeerSilent) {
      phase_ = Phase::PeerSilent;
      say("online: the peer is silent; waiting for it");
    } else if (quiet <= cfg_.warnSilence && phase_ == Phase::PeerSilent) {
      phase_ = frame_ < 0 ? Phase::Countdown : Phase::Playing;
      lastAdvance_ = now;  // the wait was announced on screen: not a stall of play
      say("online: the peer is back");
    }
  }

  const bool advance = mayAdvance();
  // Our input falls on the frame the input delay points at. It is fixed only in a turn that
  // steps, and sent before the frame is stepped and drawn, so it leaves the moment it is known.
  if (advance && frame_ >= 0) {
    const int target = frame_ + stats_.inputDelay;
    while (localKnown_ < target) {
      ++localKnown_;
      if (static_cast<int>(local_.size()) <= localKnown_) local_.resize(localKnown_ + 1, 0);
      // Frames before the first one the delay reaches carry no input.
      local_[localKnown_] =
          localKnown_ < target ? (localKnown_ > 0 ? local_[localKnown_ - 1] & kHeldBits : 0) : local();
    }
  }
  sendInputs(now);

  if (advance) {
    if (frame_ < 0) {
      ++frame_;
      if (frame_ == 0) {
        if (cfg_.fixedDelay < 0) {
          // Half the round trip is how late the peer sees us; the delay takes back what
          // exceeds four frames (three of the wire, one of waiting for each end's turn to
          // read it), so the peer's moves show about three frames late at most.
          const double oneWayFrames = stats_.rttMs / 2 / (kFrame * 1000);
          stats_.inputDelay = std::clamp(static_cast<int>(std::ceil(oneWayFrames - 4)), 0, cfg_.maxDelay);
        }
        phase_ = phase_ == Phase::PeerSilent ? phase_ : Phase::Playing;
        lastAdvance_ = now;
        say("online: kick-off; round trip " + std::to_string(static_cast<int>(stats_.rttMs)) + " ms, input delay " +
            std::to_string(stats_.inputDelay) + " frames");
      }
    } else {
      stats_.stallMax = std::max(stats_.stallMax, now - lastAdvance_);
      if (now - lastAdvance_ > kVisibleStall) {
        ++stats_.stalls;
        say("online: no frame of play for " + std::to_string(static_cast<int>((now - lastAdvance_) * 1000)) +
            " ms before frame " + std::to_string(frame_));
      }
      lastAdvance_ = now;
      stepFrame(false);
    }
  }
  countLate();
  checkFinished();
  sendDigests();
}

void RollbackSession::countLate() {
  // The world on screen after this turn is that of frame frame_ - 1: a peer's frame whose real
  // input is known by now shows that many frames after its own.
  const int upTo = confirmedFrame() - 1;
  for (int f = std::max(lateCounted_ + 1, 0); f <= upTo; ++f) {
    const int late = std::clamp(frame_ - 1 - f, 0, static_cast<int>(stats_.late.size()) - 1);
    ++stats_.late[static_cast<std::size_t>(late)];
  }
  lateCounted_ = std::max(lateCounted_, upTo);
}

double SessionStats::lateMean() const {
  double sum = 0, n = 0;
  for (std::size_t i = 0; i < late.size(); ++i) {
    sum += static_cast<double>(i) * late[i];
    n += late[i];
  }
  return n > 0 ? sum / n : 0;
}

int SessionStats::lateMax() const {
  for (std::size_t i = late.size(); i-- > 0;)
    if (late[i] > 0) return static_cast<int>(i);
  return 0;
}

double SessionStats::lateShare(int n) const {
  double within = 0, all = 0;
  for (std::size_t i = 0; i < late.size(); ++i) {
    all += late[i];
    if (static_cast<int>(i) <= n) within += late[i];
  }
  return all > 0 ? within / all : 1;
}

bool RollbackSession::mayAdvance() {
  if (phase_ != Phase::Playing && phase_ != Phase::Countdown) return false;
  if (frame_ >= 0 && game_.over()) return false;  // the final whistle waits for confirmation
  if (frame_ >= 0 && frame_ - remoteKnown_ - 1 >= cfg_.maxPrediction) {
    ++stats_.predictionWaits;
    return false;
  }
  // Ahead of the peer's clock: wait one turn now and then (never two close together, so a
  // steady link never shows a stall). Both stepping a frame at the same moment is what makes
  // each see the other equally soon.
  if (rttKnown_ && advantage_ > kAheadToWait && frame_ - lastWait_ >= cfg_.syncSpacing) {
    lastWait_ = frame_;
    advantage_ -= 1;
    ++stats_.syncWaits;
    return false;
  }
  return true;
}

void RollbackSession::stepFrame(bool replaying) {
  const int f = frame_;
  saved_[static_cast<std::size_t>(slotOf(f))] = f;
  game_.save(slotOf(f));
  if (f % cfg_.digestEvery == 0) mine_[f] = game_.digest();
  if (static_cast<int>(used_.size()) <= f) used_.resize(f + 1, 0);
  const Input remote = remoteFor(f);
  used_[f] = remote;
  const Input mine = localInput(f);
  const Input left = cfg_.local == Side::Left ? mine : remote;
  const Input right = cfg_.local == Side::Left ? remote : mine;
  game_.step(left, right, replaying);
  ++frame_;
}

void RollbackSession::rollbackTo(int from) {
  from = std::max(from, floor_);
  if (from >= frame_) return;
  if (saved_[static_cast<std::size_t>(slotOf(from))] != from || !game_.load(slotOf(from))) {
    say("online: no world kept for frame " + std::to_string(from) + "; cannot roll back");
    return;
  }
  const int until = frame_;
  const int n = until - from;
  frame_ = from;
  while (frame_ < until) stepFrame(true);
  ++stats_.rollbacks;
  stats_.rolledFrames += n;
  stats_.maxRollback = std::max(stats_.maxRollback, n);
}

void RollbackSession::checkFinished() {
  if (phase_ == Phase::Finished || frame_ < 0 || !game_.over()) return;
  if (remoteKnown_ + 1 < frame_) return;  // the whistle we see may still be taken back
  phase_ = Phase::Finished;
  finalDigest_ = game_.digest();
  mine_[frame_] = finalDigest_;
  say("online: final whistle at frame " + std::to_string(frame_) + ", digest " + hex(finalDigest_));
  sendBye(ByeReason::Finished, 1);
}

void RollbackSession::sendBye(ByeReason reason, int times) {
  Bytes body;
  Writer w(body);
  w.u8(static_cast<std::uint8_t>(reason));
  w.i32(frame_);
  w.u64(finalDigest_);
  for (int i = 0; i < times; ++i) link_.send(Kind::Bye, body);
}

void RollbackSession::leave() {
  // Said three times: one lost message must not leave the peer waiting 20 seconds.
  sendBye(ByeReason::Left, 3);
  phase_ = Phase::Left;
}

void RollbackSession::receive(double now) {
  for (Message& m : link_.receive()) {
    lastHeard_ = now;
    Reader r(m.body);
    switch (m.kind) {
      case Kind::Inputs: onInputs(r, now, m.at > 0 && m.at <= now ? m.at : now); break;
      case Kind::Digest: onDigest(r); break;
      case Kind::Snapshot: onSnapshot(r); break;
      case Kind::Bye: {
        const auto reason = static_cast<ByeReason>(r.u8());
        const int at = r.i32();
        if (!r.ok()) break;
        if (reason == ByeReason::Left && phase_ != Phase::Finished && phase_ != Phase::PeerLeft) {
          phase_ = Phase::PeerLeft;
          say("online: the peer left at frame " + std::to_string(at));
        } else if (reason == ByeReason::Abandoned && phase_ != Phase::Finished && phase_ != Phase::Abandoned) {
          phase_ = Phase::Abandoned;
          say("online: the peer gave the match up as abandoned at frame " + std::to_string(at));
        } else if (reason == ByeReason::Finished) {
          peerFinished_ = true;
        }
        break;
      }
      default: break;  // the lobby's messages, late
    }
  }
}

void RollbackSession::onInputs(Reader& r, double now, double arrived) {
  const int peerFrame = r.i32();
  const int ack = r.i32();
  const std::uint32_t sent = r.u32();
  const std::uint32_t echo = r.u32();
  const std::uint32_t hold = r.u16();
  const int first = r.i32();
  const int count = r.u8();
  const ByteView inputs = r.bytes(static_cast<std::size_t>(count));
  if (!r.ok() || count > 255 || first < 0 || first > (1 << 24)) return;
  peerStarted_ = true;

  peerAck_ = std::max(peerAck_, std::min(ack, localKnown_));
  // Only the newest of the peer's messages tells where its clock stands (an older one may
  // arrive last), and it is the one to echo.
  const bool newest = peerSentMs_ == 0 || static_cast<std::int32_t>(sent - peerSentMs_) > 0;
  if (newest) {
    peerSentMs_ = sent;
    peerSentAt_ = arrived;
  }
  if (echo != 0) {
    // From when the echo arrived, less the time the peer held our message before it answered.
    const double rtt = static_cast<double>(static_cast<std::int32_t>(ms(arrived) - echo - hold));
    if (rtt >= 0 && rtt < 10000) {
      stats_.rttMs = rttKnown_ ? stats_.rttMs * 0.9 + rtt * 0.1 : rtt;
      rttKnown_ = true;
    }
  }
  if (rttKnown_ && newest) {
    // The peer sent this as it was about to step peerFrame; it has run on for half a round
    // trip and the time the message waited here for this turn. Where its clock stands now:
    const double peerNow = peerFrame + (stats_.rttMs / 2 / 1000 + (now - arrived)) / kFrame;
    advantage_ = advantage_ * 0.9 + (frame_ - peerNow) * 0.1;
  }
  for (int i = 0; i < count; ++i) {
    const int f = first + i;
    if (f <= remoteKnown_) continue;
    if (f != remoteKnown_ + 1) break;  // a gap: the rest comes again in a later message
    const Input in = inputs[static_cast<std::size_t>(i)];
    if (static_cast<int>(remote_.size()) <= f) remote_.resize(f + 1, 0);
    remote_[f] = in;
    remoteKnown_ = f;
    if (f < frame_ && f >= floor_ && used_[f] != in && (rollbackFrom_ < 0 || f < rollbackFrom_)) rollbackFrom_ = f;
  }
}

void RollbackSession::sendInputs(double now) {
  if (phase_ == Phase::Abandoned || phase_ == Phase::PeerLeft || phase_ == Phase::Left) return;
  if (!cfg_.announce.empty() && !peerStarted_ && frame_ - announced_ >= 6) {
    announced_ = frame_;
    Bytes start;
    start.reserve(4 + cfg_.announce.size());  // (and GCC 12 sees no overflow in the insert)
    Writer w(start);
    w.i32(frame_);
    w.bytes(cfg_.announce);
    link_.send(Kind::Start, start);
  }
  const int first = peerAck_ + 1;
  const int count = std::clamp(localKnown_ - peerAck_, 0, std::min(cfg_.redundancy, 255));
  Bytes body;
  Writer w(body);
  w.i32(frame_);
  w.i32(remoteKnown_);
  w.u32(ms(now) == 0 ? 1 : ms(now));
  w.u32(peerSentMs_);
  w.u16(static_cast<std::uint16_t>(std::clamp((now - peerSentAt_) * 1000, 0.0, 65535.0)));
  w.i32(first);
  w.u8(static_cast<std::uint8_t>(count));
  for (int i = 0; i < count; ++i) w.u8(local_[static_cast<std::size_t>(first + i)]);
  link_.send(Kind::Inputs, body);
}

void RollbackSession::sendDigests() {
  const int confirmed = confirmedFrame();
  for (auto it = mine_.upper_bound(digestSent_); it != mine_.end() && it->first <= confirmed; ++it) {
    if (it->first > frame_) break;
    // A digest is final once its frame is confirmed (the frame's world was saved with known inputs).
    Bytes body;
    Writer w(body);
    w.i32(it->first);
    w.u64(it->second);
    link_.send(Kind::Digest, body);
    digestSent_ = it->first;
    compare(it->first);
  }
  // Old digests are of no more use.
  while (mine_.size() > 16) mine_.erase(mine_.begin());
  while (theirs_.size() > 16) theirs_.erase(theirs_.begin());
}

void RollbackSession::onDigest(Reader& r) {
  const int f = r.i32();
  const std::uint64_t d = r.u64();
  if (!r.ok() || f < 0) return;
  theirs_[f] = d;
  if (f <= digestSent_) compare(f);
}

void RollbackSession::compare(int f) {
  const auto a = mine_.find(f);
  const auto b = theirs_.find(f);
  if (a == mine_.end() || b == theirs_.end()) return;
  const std::uint64_t mine = a->second, theirs = b->second;
  theirs_.erase(b);
  if (mine == theirs || f <= repairFrame_) return;
  const bool host = cfg_.local == Side::Right;
  if (!host && repairPending_ >= 0 && now_ - repairPending_ < 3) return;  // one desync, already counted
  ++stats_.desyncs;
  say("online: desync at frame " + std::to_string(f) + ": ours " + hex(mine) + ", the peer's " + hex(theirs));
  if (host)
    sendRepair();
  else
    repairPending_ = now_;
}

void RollbackSession::sendRepair() {
  // The host's confirmed world: the one kept for the first frame not yet confirmed.
  const int c = confirmedFrame();
  Bytes world;
  if (c == frame_) {
    game_.exportWorld(world);
  } else {
    // Back to the confirmed frame for its world, then on again with the same inputs.
    if (saved_[static_cast<std::size_t>(slotOf(c))] != c || !game_.load(slotOf(c))) return;
    game_.exportWorld(world);
    const int until = frame_;
    frame_ = c;
    while (frame_ < until) stepFrame(true);
  }
  repairFrame_ = c;
  ++stats_.repairs;
  const auto chunk = static_cast<std::size_t>(cfg_.snapshotChunk);
  for (std::size_t at = 0; at < world.size() || at == 0; at += chunk) {
    Bytes body;
    Writer w(body);
    w.i32(c);
    w.u32(static_cast<std::uint32_t>(world.size()));
    w.u32(static_cast<std::uint32_t>(at));
    const std::size_t n = std::min(chunk, world.size() - at);
    w.bytes(ByteView(world).subspan(at, n));
    link_.send(Kind::Snapshot, body);
    if (world.empty()) break;
  }
}

void RollbackSession::onSnapshot(Reader& r) {
  if (cfg_.local == Side::Right) return;  // only the host's world is adopted
  const int f = r.i32();
  const std::uint32_t total = r.u32();
  const std::uint32_t at = r.u32();
  const ByteView piece = r.rest();
  if (!r.ok() || f < 0 || total > (1u << 22) || at + piece.size() > total || f <= repairFrame_) return;
  if (f != incomingFrame_) {
    incomingFrame_ = f;
    incoming_.assign(total, 0);
    incomingGot_ = 0;
  }
  std::copy(piece.begin(), piece.end(), incoming_.begin() + at);
  incomingGot_ += static_cast<std::uint32_t>(piece.size());
  if (incomingGot_ < total) return;
  incomingFrame_ = -1;
  if (!game_.importWorld(incoming_)) {
    say("online: the host's world for frame " + std::to_string(f) + " does not fit this match");
    return;
  }
  // Adopted: step on from the host's world with the inputs we hold.
  const int until = std::max(frame_, f);
  frame_ = f;
  floor_ = f;
  repairFrame_ = f;
  repairPending_ = -1;
  ++stats_.repairs;
  while (frame_ < until) stepFrame(true);
  say("online: adopted the host's world of frame " + std::to_string(f));
}

}  // namespace kick::net
