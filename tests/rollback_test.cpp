// The rollback session between two clients on an in-memory relay, on a virtual clock: the
// links' delay, jitter and loss are drawn from fixed seeds, so every run is the same run.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>

#include "net/memory_relay.h"
#include "toy_match.h"

namespace kick {
namespace {

using net::RollbackSession;
using Phase = RollbackSession::Phase;

// Two clients on an in-memory relay whose clock moves in milliseconds.
struct InMemory {
  net::MemoryRelay relay;  // outlives the clients' connections to it
};
struct Pair : InMemory, ToyPair {
  explicit Pair(ToyLink link, std::uint64_t seed = 1) {
    setUp([&] { return relay.connect(); }, link, seed);
  }
  void run(double seconds) {
    runFor(seconds, [this](double dt) {
      now += dt;
      relay.now = now;
    });
  }
};

void expectSameMatch(Pair& p) {
  ASSERT_TRUE(p.host.session && p.guest.session);
  EXPECT_EQ(p.host.session->phase(), Phase::Finished);
  EXPECT_EQ(p.guest.session->phase(), Phase::Finished);
  EXPECT_EQ(p.host.session->finalDigest(), p.guest.session->finalDigest());
  EXPECT_EQ(p.host.match->world().score[0], p.guest.match->world().score[0]);
  EXPECT_EQ(p.host.match->world().score[1], p.guest.match->world().score[1]);
}

struct LinkCase {
  const char* name;
  ToyLink link;
  int delayAtLeast, delayAtMost;  // the input delay the round trip leads to
};

class RollbackLinks : public ::testing::TestWithParam<LinkCase> {};

// Over every kind of link both clients end with the same match, never desynchronised, every
// frame stepped for the first time once (so its sounds play once), rollbacks within the
// prediction window, and the input delay following the round trip.
TEST_P(RollbackLinks, BothEndWithTheSameMatch) {
  const LinkCase& c = GetParam();
  Pair p(c.link);
  p.run(60);
  expectSameMatch(p);
  for (ToyClient* cl : {&p.host, &p.guest}) {
    const net::SessionStats& s = cl->session->stats();
    EXPECT_EQ(s.desyncs, 0) << c.name;
    EXPECT_LE(s.maxRollback, p.config.maxPrediction) << c.name;
    EXPECT_GE(s.inputDelay, c.delayAtLeast) << c.name;
    EXPECT_LE(s.inputDelay, c.delayAtMost) << c.name << " rtt " << s.rttMs;
    for (int f = 0; f < p.frames; ++f) ASSERT_EQ(cl->match->fresh[f], 1) << c.name << " frame " << f;
    EXPECT_EQ(cl->session->dropped(), 0) << c.name;
  }
  if (c.link.delayMs > 0) {
    EXPECT_GT(p.host.session->stats().rollbacks, 0) << c.name << ": a late input must have been rolled back";
  }
}

INSTANTIATE_TEST_SUITE_P(Links, RollbackLinks,
                         ::testing::Values(LinkCase{"instant", {0, 0, 0}, 0, 0}, LinkCase{"lan", {5, 2, 0}, 0, 0},
                                           LinkCase{"100ms-jitter-loss", {50, 15, 5}, 0, 0},
                                           LinkCase{"200ms", {100, 10, 2}, 2, 3},
                                           LinkCase{"300ms-lossy", {150, 30, 10}, 3, 3}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// On a steady link the two clocks meet without a visible stall: the one that starts ahead
// waits single frames, and a guest whose clock runs 1 % fast is held back the same way.
TEST(Rollback, ClocksMeetWithoutStalls) {
  for (double rate : {1.0, 1.01}) {
    Pair p({50, 0, 0});
    p.guestRate = rate;
    p.run(60);
    expectSameMatch(p);
    EXPECT_LT(p.host.session->stats().stallMax, 0.1) << rate;
    EXPECT_LT(p.guest.session->stats().stallMax, 0.1) << rate;
    EXPECT_GT(p.host.session->stats().syncWaits + p.guest.session->stats().syncWaits, 0) << rate;
  }
}

// A desync (one machine rounds differently once) is found by the next digest, counted on both
// sides, and repaired: the guest adopts the host's world and both end alike.
TEST(Rollback, ADesyncIsRepairedByTheHostsWorld) {
  Pair p({20, 5, 0});
  p.run(0.5);  // the lobby
  ASSERT_TRUE(p.guest.match);
  p.guest.match->faultAt = 400;
  p.run(60);
  expectSameMatch(p);
  EXPECT_EQ(p.host.session->stats().desyncs, 1);
  EXPECT_EQ(p.guest.session->stats().desyncs, 1);
  EXPECT_EQ(p.guest.session->stats().repairs, 1);
}

struct FaultCase {
  const char* name;
  double from, length;  // seconds of the match
  bool relayDown;       // the relay is down (else the guest's process stands still)
  Phase hostEnds, guestEnds;
  bool silentShown;  // "the peer's connection dropped" was on screen
};

class RollbackFaults : public ::testing::TestWithParam<FaultCase> {};

// A peer that stops for a while, or the relay going down: short faults are caught up, longer
// ones show the peer as silent and then go on where they were, and a peer gone for good ends
// the match as abandoned. Nothing hangs.
TEST_P(RollbackFaults, FaultsEndCleanly) {
  const FaultCase& c = GetParam();
  Pair p({30, 5, 1});
  p.run(4 + c.from);  // lobby and countdown, then into the match
  if (getenv("ROLLBACK_LOG")) {
    p.host.session->log = [&](const std::string& l) { printf("%.2f host %s\n", p.now, l.c_str()); };
    p.guest.session->log = [&](const std::string& l) { printf("%.2f guest %s\n", p.now, l.c_str()); };
  }
  if (c.relayDown)
    p.relay.up = false;
  else
    p.guest.paused = true;
  p.run(c.length);
  p.relay.up = true;
  p.guest.paused = false;
  p.run(120);
  ASSERT_TRUE(p.host.session && p.guest.session);
  EXPECT_EQ(p.host.session->phase(), c.hostEnds) << c.name;
  if (c.guestEnds == Phase::Finished) {
    expectSameMatch(p);
  } else {
    EXPECT_EQ(p.guest.session->phase(), c.guestEnds) << c.name;
  }
  auto saw = [](const ToyClient& cl, Phase ph) {
    return std::find(cl.phases.begin(), cl.phases.end(), ph) != cl.phases.end();
  };
  EXPECT_EQ(saw(p.host, Phase::PeerSilent), c.silentShown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RollbackFaults,
    ::testing::Values(FaultCase{"guest_stops_2s", 3, 2, false, Phase::Finished, Phase::Finished, false},
                      FaultCase{"guest_stops_8s", 3, 8, false, Phase::Finished, Phase::Finished, true},
                      FaultCase{"guest_gone", 3, 40, false, Phase::Abandoned, Phase::Abandoned, true},
                      FaultCase{"relay_restarts_3s", 5, 3, true, Phase::Finished, Phase::Finished, false},
                      FaultCase{"relay_down_30s", 5, 30, true, Phase::Abandoned, Phase::Abandoned, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A player who leaves tells the other, whose match ends at once as left by the peer.
TEST(Rollback, LeavingEndsThePeersMatch) {
  Pair p({30, 5, 5});
  p.run(8);
  ASSERT_TRUE(p.guest.session);
  p.guest.session->leave();
  p.run(2);
  EXPECT_EQ(p.guest.session->phase(), Phase::Left);
  EXPECT_EQ(p.host.session->phase(), Phase::PeerLeft);
}

}  // namespace
}  // namespace kick
