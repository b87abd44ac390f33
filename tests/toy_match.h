#pragma once
// A small deterministic match for the rollback session's tests: two runners and a ball on a
// line, in whole numbers, so every mistaken prediction changes the world and every wrong
// restore shows in the digest.
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "net/lobby.h"
#include "net/session.h"

namespace kick {

class ToyMatch final : public net::RollbackGame {
 public:
  struct World {
    std::int32_t frame = 0;
    std::int32_t x[2] = {-500, 500};
    std::int32_t vx[2] = {0, 0};
    std::int32_t ball = 0, ballV = 0;
    std::int32_t score[2] = {0, 0};
  };
  explicit ToyMatch(int frames) : frames_(frames) {}

  void step(net::Input left, net::Input right, bool replaying) override {
    const net::Input in[2] = {left, right};
    for (int s = 0; s < 2; ++s) {
      const int dir = (in[s] & 2 ? 1 : 0) - (in[s] & 1 ? 1 : 0);
      w_.vx[s] = (w_.vx[s] * 7 + dir * 40) / 8;
      w_.x[s] = std::clamp(w_.x[s] + w_.vx[s], -1000, 1000);
      if ((in[s] & 8) && std::abs(w_.x[s] - w_.ball) < 60) w_.ballV += s == 0 ? 25 : -25;
    }
    w_.ball += w_.ballV;
    w_.ballV = w_.ballV * 31 / 32;
    if (w_.ball > 1000 || w_.ball < -1000) {
      ++w_.score[w_.ball > 0 ? 0 : 1];
      if (!replaying) ++goalsShown;
      w_.ball = 0;
      w_.ballV = 0;
    }
    if (faultAt == w_.frame) w_.vx[0] += 1000;  // this machine rounds one step differently
    if (!replaying) ++fresh[w_.frame];
    ++w_.frame;
  }
  void save(int slot) override { kept_[slot] = w_; }
  bool load(int slot) override {
    auto it = kept_.find(slot);
    if (it == kept_.end()) return false;
    w_ = it->second;
    return true;
  }
  void exportWorld(net::Bytes& out) override {
    out.resize(sizeof w_);
    std::memcpy(out.data(), &w_, sizeof w_);
  }
  bool importWorld(net::ByteView in) override {
    if (in.size() != sizeof w_) return false;
    std::memcpy(&w_, in.data(), sizeof w_);
    return true;
  }
  std::uint64_t digest() override {
    std::uint64_t h = 1469598103934665603ull;
    const auto* p = reinterpret_cast<const std::uint8_t*>(&w_);
    for (std::size_t i = 0; i < sizeof w_; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
  }
  bool over() override { return w_.frame >= frames_; }

  const World& world() const { return w_; }
  int faultAt = -1;          // the frame at which this copy steps differently
  std::map<int, int> fresh;  // how often each frame was stepped for the first time
  int goalsShown = 0;

 private:
  World w_;
  std::map<int, World> kept_;
  int frames_;
};

struct ToyLink {  // what each client's own traffic goes through
  double delayMs = 0, jitterMs = 0, lossPercent = 0;
};

// One toy client: its shaped connection, its lobby, then its session over a toy match.
struct ToyClient {
  ToyClient(net::Side s, unsigned seed) : side(s), rng(seed) {}
  net::Side side;
  std::unique_ptr<net::Transport> transport;
  std::optional<net::HostLobby> host;
  std::optional<net::GuestLobby> guest;
  std::unique_ptr<ToyMatch> match;
  std::unique_ptr<net::RollbackSession> session;
  std::mt19937 rng;
  net::Input held = 0;
  bool paused = false;  // the process stopped: it neither reads nor sends
  std::vector<net::RollbackSession::Phase> phases;

  // A bot of the toy: runs at the ball, shoots near it, and now and then changes its mind.
  net::Input decide() {
    if (!match) return 0;
    const auto& w = match->world();
    const int me = side == net::Side::Left ? 0 : 1;
    if (rng() % 20 == 0) {
      const int dir = w.ball > w.x[me] ? 2 : 1;
      held = static_cast<net::Input>(rng() % 3 == 0 ? 0 : dir);
    }
    net::Input in = held;
    if (std::abs(w.x[me] - w.ball) < 60 && rng() % 2) in |= 8;
    return in;
  }
};

// Two toy clients through a relay: the host opens a room, the guest joins with the invite,
// both play their sessions; a test moves the clock (virtual, or real with a sleep).
struct ToyPair {
  ToyClient host{net::Side::Right, 11};
  ToyClient guest{net::Side::Left, 12};
  net::SessionConfig config;
  int frames = 1200;  // a 20-second match
  double now = 0;
  double guestRate = 1.0;                  // the guest's clock runs this much faster than the host's
  double nextHost = 0, nextGuest = 0.007;  // the two clocks' turns do not line up

  void setUp(const std::function<std::unique_ptr<net::Transport>()>& connect, ToyLink link, std::uint64_t seed) {
    auto shape = [&](std::uint64_t s) {
      return net::shaped(
          connect(),
          net::Shaping{.delayMs = link.delayMs, .jitterMs = link.jitterMs, .lossPercent = link.lossPercent, .seed = s});
    };
    host.transport = shape(seed * 2);
    guest.transport = shape(seed * 2 + 1);
    auto room = net::newRoom();
    host.host.emplace(*host.transport, *room, net::LobbyTimes{}, now);
    guest.guest.emplace(*guest.transport, *net::parseInvite(net::inviteOf(*room)), net::Bytes{7}, net::LobbyTimes{},
                        now);
  }

  void tick(ToyClient& c) {
    if (c.paused) return;
    if (c.session) {
      c.session->tick(now, c.decide());
      if (c.phases.empty() || c.phases.back() != c.session->phase()) c.phases.push_back(c.session->phase());
      return;
    }
    if (c.host) {
      c.host->tick(now);
      if (c.host->state() == net::HostLobby::State::Joined) {
        c.match = std::make_unique<ToyMatch>(frames);
        auto cfg = config;
        cfg.local = c.side;
        cfg.announce = {1, 2, 3};
        c.session = std::make_unique<net::RollbackSession>(*c.match, c.host->link(), cfg, -cfg.countdownFrames, now);
      }
    } else if (c.guest) {
      c.guest->tick(now);
      if (c.guest->state() == net::GuestLobby::State::Started) {
        c.match = std::make_unique<ToyMatch>(frames);
        auto cfg = config;
        cfg.local = c.side;
        c.session = std::make_unique<net::RollbackSession>(*c.match, c.guest->link(), cfg, c.guest->startFrame(), now);
      }
    }
  }

  bool done(const ToyClient& c) const {
    if (!c.session) return false;
    const auto p = c.session->phase();
    return p == net::RollbackSession::Phase::Finished || p == net::RollbackSession::Phase::Abandoned ||
           p == net::RollbackSession::Phase::PeerLeft || p == net::RollbackSession::Phase::Left;
  }

  // Runs both clients, each at 60 turns a second of its own clock, until both are done or
  // the time is up; advance moves the clock a millisecond, so a shaped delay is exact.
  void runFor(double seconds, const std::function<void(double)>& advance) {
    const double end = now + seconds;
    while (now < end && !(done(host) && done(guest))) {
      advance(0.001);
      for (ToyClient* c : {&host, &guest})
        if (!c->paused) c->transport->update(now);
      if (nextHost <= now) {
        tick(host);
        nextHost += 1.0 / 60;
      }
      if (nextGuest <= now) {
        tick(guest);
        nextGuest += 1.0 / 60 / guestRate;
      }
    }
  }
};

}  // namespace kick
