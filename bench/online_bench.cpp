// Online play's figures (docs/online.md):
// - what a rollback costs inside one drawn frame: the match world of N frames ago put back and
//   the N frames stepped again (each kept for a later rollback, no sound, no drawing), the way the
//   session does it, on a match played 30 s in;
// - the felt input delay: the input delay the session picks and how late the peer's moves show,
//   at round trips of 0, 50, 100 and 200 ms (two sessions on an in-memory relay on a virtual
//   clock; the counters are the figures, the time is only the simulation's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "match/MatchInputs.h"
#include "net/lobby.h"
#include "net/memory_relay.h"
#include "net/session.h"
#include "online/OnlineGame.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"
#include "state/names.h"

namespace kick {
namespace {

constexpr int kWarmFrames = 30 * 60;

void BM_RollbackInOneFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine(EngineConfig{.seed = 3, .quietLog = true});
  registerGame(engine);
  engine.loadSceneNow(scene::kMatch);
  OnlineGame game(engine, 16);
  for (int i = 0; i < kWarmFrames; ++i) game.step(i % 90 < 45 ? 2 : 1, i % 60 < 20 ? 4 : 0, false);
  game.save(0);
  for (auto _ : state) {
    game.load(0);
    for (int i = 0; i < n; ++i) {
      game.save(1 + i);
      game.step(2, 8, true);
    }
  }
  state.counters["frames"] = n;
}
BENCHMARK(BM_RollbackInOneFrame)->Arg(1)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

// A small world for the felt delay: only the session's timing matters here.
class Still final : public net::RollbackGame {
 public:
  void step(net::Input, net::Input, bool) override { ++frame_; }
  void save(int slot) override { kept_[static_cast<std::size_t>(slot) % 32] = frame_; }
  bool load(int slot) override {
    frame_ = kept_[static_cast<std::size_t>(slot) % 32];
    return true;
  }
  void exportWorld(net::Bytes&) override {}
  bool importWorld(net::ByteView) override { return false; }
  std::uint64_t digest() override { return static_cast<std::uint64_t>(frame_); }
  bool over() override { return frame_ >= 1200; }

 private:
  int frame_ = 0;
  int kept_[32] = {};
};

// Each side changes its input every 20 frames; how many frames after its own frame the peer
// first steps it with the real input (prediction then rollback shows it at that moment).
void BM_FeltInputDelay(benchmark::State& state) {
  const double rtt = static_cast<double>(state.range(0));
  double delay = 0, late = 0, lateMax = 0, within3 = 0;
  for (auto _ : state) {
    net::MemoryRelay relay;
    auto hostT = net::shaped(relay.connect(), {rtt / 2, 0, 0, 1});
    auto guestT = net::shaped(relay.connect(), {rtt / 2, 0, 0, 2});
    const net::Room room = *net::newRoom();
    double now = 0;
    net::HostLobby hostLobby(*hostT, room, {}, now);
    net::GuestLobby guestLobby(*guestT, *net::parseInvite(net::inviteOf(room)), {1}, {}, now);
    Still hostGame, guestGame;
    std::unique_ptr<net::RollbackSession> host, guest;
    double nextHost = 0, nextGuest = 0.008;
    long long lateSum = 0, lateCount = 0;
    int seenByHost = -1, seenByGuest = -1;
    // The peer's input of frame f is known from confirmedFrame() on: how far past f that is.
    auto count = [&](const net::RollbackSession& s, int& seen) {
      for (int f = seen + 1; f < s.confirmedFrame() && f >= 0; ++f) {
        lateSum += std::max(0, s.frame() - 1 - f);  // the world on screen is of frame() - 1
        ++lateCount;
        seen = f;
      }
    };
    while (now < 60 && !(host && guest && host->phase() == net::RollbackSession::Phase::Finished &&
                         guest->phase() == net::RollbackSession::Phase::Finished)) {
      now += 0.001;
      relay.now = now;
      hostT->update(now);
      guestT->update(now);
      if (nextHost <= now) {
        nextHost += 1.0 / 60;
        if (!host) {
          hostLobby.tick(now);
          if (hostLobby.state() == net::HostLobby::State::Joined) {
            net::SessionConfig c;
            c.local = net::Side::Right;
            c.announce = {1};
            host = std::make_unique<net::RollbackSession>(hostGame, hostLobby.link(), c, -c.countdownFrames, now);
          }
        } else {
          host->tick(now, static_cast<net::Input>((host->frame() / 20) % 2 ? 2 : 1));
          count(*host, seenByHost);
        }
      }
      if (nextGuest <= now) {
        nextGuest += 1.0 / 60;
        if (!guest) {
          guestLobby.tick(now);
          if (guestLobby.state() == net::GuestLobby::State::Started) {
            net::SessionConfig c;
            c.local = net::Side::Left;
            guest =
                std::make_unique<net::RollbackSession>(guestGame, guestLobby.link(), c, guestLobby.startFrame(), now);
          }
        } else {
          guest->tick(now, static_cast<net::Input>((guest->frame() / 20) % 2 ? 1 : 2));
          count(*guest, seenByGuest);
        }
      }
    }
    delay = host ? host->stats().inputDelay : -1;
    if (host && guest) {
      // The sessions' own count, of every confirmed frame of both sides.
      lateMax = std::max(host->stats().lateMax(), guest->stats().lateMax());
      within3 = (host->stats().lateShare(3) + guest->stats().lateShare(3)) / 2;
    }
    late = lateCount ? static_cast<double>(lateSum) / static_cast<double>(lateCount) : -1;
  }
  state.counters["ownDelayFrames"] = delay;
  state.counters["peerLateFrames"] = late;
  state.counters["peerLateMax"] = lateMax;
  state.counters["peerLateWithin3"] = within3;
}
BENCHMARK(BM_FeltInputDelay)
    ->Arg(0)
    ->Arg(50)
    ->Arg(90)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace kick
