// Whole online matches: a nats-server on free ports of 127.0.0.1 and two headless bots of this
// build playing each other through it in real time (a 10-second clock), their own traffic
// shaped to 100 ± 30 ms of round trip with 5 % loss each way. Every process is stopped by its pid.
#include <gtest/gtest.h>
#include <nats/nats.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "child_process.h"
#include "relay_process.h"

namespace kick {
namespace {

using nlohmann::json;
using testing::ChildProcess;
using testing::RelayProcess;

constexpr int kMatchSeconds = 10;
constexpr double kWholeMatch = 3 + kMatchSeconds + 1 + 2 + 10;  // countdown, clock, whistle, result, slack

std::vector<std::string> bot(const RelayProcess& relay, const std::string& room, int seed) {
  return {KICKABOUT_BINARY,
          "--headless",
          "--autoplay",
          "--online",
          relay.url(),
          "--room",
          room,
          "--seed",
          std::to_string(seed),
          "--policy",
          "human",
          "--match-seconds",
          std::to_string(kMatchSeconds),
          "--net-delay",
          "50",
          "--net-jitter",
          "15",
          "--net-loss",
          "5"};
}

json summaryOf(ChildProcess& p, double seconds) {
  const std::string line = p.waitLine("\"summary\"", seconds);
  if (line.empty()) return json::object();
  return json::parse(line)["summary"];
}

// A host and a guest through the relay; the guest joins with the host's invite.
struct Match {
  RelayProcess relay;
  ChildProcess host, guest;
  std::string code, invite;
  // Each test's own logs: ctest runs the tests side by side.
  const std::string logs = ::testing::TempDir() + "online-" + std::to_string(getpid());
  bool start() {
    if (!relay.start()) return false;
    if (!host.start(bot(relay, "new", 11), logs + "-host.err")) return false;
    const std::string first = host.waitLine("\"invite\"", 10);
    if (first.empty()) return false;
    const json room = json::parse(first);
    code = room["room"];
    invite = room["invite"];
    return guest.start(bot(relay, invite, 12), logs + "-guest.err");
  }
  // Waits for a line of the host's log.
  bool waitFor(const std::string& text, double seconds) {
    const std::string path = logs + "-host.err";
    for (double t = 0; t < seconds; t += 0.05) {
      std::ifstream in(path);
      const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (all.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

void expectSameFinishedMatch(const json& h, const json& g) {
  ASSERT_FALSE(h.empty());
  ASSERT_FALSE(g.empty());
  EXPECT_EQ(h["ending"], "finished");
  EXPECT_EQ(g["ending"], "finished");
  EXPECT_EQ(h["digest"], g["digest"]);
  EXPECT_EQ(h["left"], g["left"]);
  EXPECT_EQ(h["right"], g["right"]);
  EXPECT_NE(h["digest"], "0000000000000000");
  for (const json* s : {&h, &g}) {
    EXPECT_EQ((*s)["desyncs"], 0) << s->dump();
    EXPECT_LE((*s)["maxRollback"].get<int>(), 12) << s->dump();
    // Stepping again costs at most one frame more a frame on this link.
    EXPECT_LE((*s)["rolledFrames"].get<int>(), 60 * kMatchSeconds) << s->dump();
    EXPECT_EQ((*s)["online"], true);
  }
}

// A stranger on the relay sends each inbox a copy of a real message (a replay) and the same
// message with a byte changed (a forgery): both are dropped and counted, and the match goes on.
TEST(Online, TwoBotsPlayTheSameMatchAndDropForgedAndReplayedMessages) {
  Match m;
  ASSERT_TRUE(m.start());
  natsConnection* spy = nullptr;
  ASSERT_EQ(natsConnection_ConnectTo(&spy, m.relay.url().c_str()), NATS_OK);
  for (const char* side : {"L", "R"}) {
    const std::string subject = "kick.r." + m.code + "." + side;
    natsSubscription* sub = nullptr;
    ASSERT_EQ(natsConnection_SubscribeSync(&sub, spy, subject.c_str()), NATS_OK);
    natsMsg* msg = nullptr;
    // The countdown's first messages pass by; the fifth is taken.
    for (int i = 0; i < 5; ++i) {
      if (msg) natsMsg_Destroy(msg);
      ASSERT_EQ(natsSubscription_NextMsg(&msg, sub, 10000), NATS_OK) << subject;
    }
    std::string bytes(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
    natsConnection_Publish(spy, subject.c_str(), bytes.data(), static_cast<int>(bytes.size()));  // replayed
    bytes[16] = static_cast<char>(bytes[16] ^ 0x40);
    natsConnection_Publish(spy, subject.c_str(), bytes.data(), static_cast<int>(bytes.size()));  // forged
    natsConnection_Flush(spy);
    natsMsg_Destroy(msg);
    natsSubscription_Destroy(sub);
  }
  natsConnection_Destroy(spy);
  const json h = summaryOf(m.host, kWholeMatch), g = summaryOf(m.guest, kWholeMatch);
  expectSameFinishedMatch(h, g);
  EXPECT_EQ(h["dropped"], 2) << h.dump();
  EXPECT_EQ(g["dropped"], 2) << g.dump();
  EXPECT_EQ(m.host.wait(10), 0);
  EXPECT_EQ(m.guest.wait(10), 0);
}

struct FaultCase {
  const char* name;
  enum What { KillGuest, StopGuest, KillRelay } what;
  double after, length;  // seconds into play, seconds long
  const char* hostEnding;
};

class OnlineFaults : public ::testing::TestWithParam<FaultCase> {};

// A guest killed for good (the host waits, then ends the match as abandoned), a guest whose
// process stands still for 7 s and comes back (both end the same match), and the relay killed
// and started again (both reconnect and end the same match).
TEST_P(OnlineFaults, EndCleanly) {
  const FaultCase& c = GetParam();
  Match m;
  ASSERT_TRUE(m.start());
  ASSERT_TRUE(m.waitFor("online: kick-off", 20));
  std::this_thread::sleep_for(std::chrono::duration<double>(c.after));
  switch (c.what) {
    case FaultCase::KillGuest: m.guest.signal(SIGKILL); break;
    case FaultCase::StopGuest:
      m.guest.signal(SIGSTOP);
      std::this_thread::sleep_for(std::chrono::duration<double>(c.length));
      m.guest.signal(SIGCONT);
      break;
    case FaultCase::KillRelay:
      m.relay.stop();
      std::this_thread::sleep_for(std::chrono::duration<double>(c.length));
      ASSERT_TRUE(m.relay.restart());
      break;
  }
  const json h = summaryOf(m.host, kWholeMatch + 25);
  ASSERT_FALSE(h.empty());
  EXPECT_EQ(h["ending"], c.hostEnding) << h.dump();
  if (c.what != FaultCase::KillGuest) {
    const json g = summaryOf(m.guest, kWholeMatch);
    expectSameFinishedMatch(h, g);
  }
  if (c.what == FaultCase::StopGuest) {
    EXPECT_TRUE(m.waitFor("the peer is silent", 1));
  }
  EXPECT_EQ(m.host.wait(10), 0);
  m.guest.wait(10);
}

INSTANTIATE_TEST_SUITE_P(Faults, OnlineFaults,
                         ::testing::Values(FaultCase{"guest_killed", FaultCase::KillGuest, 2, 0, "abandoned"},
                                           FaultCase{"guest_stopped_7s", FaultCase::StopGuest, 2, 7, "finished"},
                                           FaultCase{"relay_killed", FaultCase::KillRelay, 3, 1, "finished"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kick
