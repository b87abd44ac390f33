// The real relay: nats-server with the project's configuration on free ports of 127.0.0.1,
// the NATS C client, and toy matches played through them in real time (a few seconds each).
#include <gtest/gtest.h>
#include <nats/nats.h>

#include <chrono>
#include <thread>

#include "relay_process.h"
#include "toy_match.h"

namespace kick {
namespace {

using Phase = net::RollbackSession::Phase;

// A toy pair through the real relay, on the real clock.
struct RealPair : ToyPair {
  explicit RealPair(const std::string& url, ToyLink link) {
    config.countdownFrames = 60;
    frames = 300;  // a five-second match
    setUp([&] { return net::connectRelay(url); }, link, 3);
  }
  void run(double seconds) {
    const auto t0 = std::chrono::steady_clock::now() - std::chrono::duration<double>(now);
    runFor(seconds, [&](double dt) {
      now += dt;
      std::this_thread::sleep_until(t0 + std::chrono::duration<double>(now));
    });
  }
};

void expectSameMatch(RealPair& p) {
  ASSERT_TRUE(p.host.session && p.guest.session);
  EXPECT_EQ(p.host.session->phase(), Phase::Finished);
  EXPECT_EQ(p.guest.session->phase(), Phase::Finished);
  EXPECT_EQ(p.host.session->finalDigest(), p.guest.session->finalDigest());
  EXPECT_EQ(p.host.session->stats().desyncs, 0);
  EXPECT_EQ(p.guest.session->stats().desyncs, 0);
}

struct Received {
  std::mutex m;
  std::vector<std::string> subjects;
  static void on(natsConnection*, natsSubscription*, natsMsg* msg, void* self) {
    auto* r = static_cast<Received*>(self);
    std::lock_guard lock(r->m);
    r->subjects.emplace_back(natsMsg_GetSubject(msg));
    natsMsg_Destroy(msg);
  }
};

// Anyone may connect, but only to the rooms' subjects, and only with small messages.
TEST(Relay, CarriesOnlyTheRoomsSubjectsAndSmallMessages) {
  testing::RelayProcess relay;
  ASSERT_TRUE(relay.start());
  natsConnection* nc = nullptr;
  ASSERT_EQ(natsConnection_ConnectTo(&nc, relay.url().c_str()), NATS_OK);
  Received got;
  natsSubscription *room = nullptr, *chat = nullptr, *all = nullptr;
  ASSERT_EQ(natsConnection_Subscribe(&room, nc, "kick.r.K7M2QX.L", Received::on, &got), NATS_OK);
  natsConnection_Subscribe(&chat, nc, "chat.lobby", Received::on, &got);
  natsConnection_Subscribe(&all, nc, ">", Received::on, &got);
  natsConnection_Flush(nc);
  natsConnection_PublishString(nc, "kick.r.K7M2QX.L", "hi");
  natsConnection_PublishString(nc, "chat.lobby", "hi");
  natsConnection_PublishString(nc, "$SYS.REQ.SERVER.PING", "hi");
  const std::string big(5000, 'x');
  EXPECT_NE(natsConnection_Publish(nc, "kick.r.K7M2QX.L", big.data(), static_cast<int>(big.size())), NATS_OK);
  natsConnection_Flush(nc);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  {
    std::lock_guard lock(got.m);
    EXPECT_EQ(got.subjects, std::vector<std::string>{"kick.r.K7M2QX.L"});
  }
  const char* why = nullptr;
  natsConnection_GetLastError(nc, &why);
  EXPECT_NE(std::string(why ? why : "").find("Permissions Violation"), std::string::npos) << (why ? why : "");
  natsSubscription_Destroy(room);
  natsSubscription_Destroy(chat);
  natsSubscription_Destroy(all);
  natsConnection_Destroy(nc);
}

// Two clients play through the relay over a link of 100 ± 30 ms with 5 % loss, and through a
// relay that crashes and comes back two seconds into the match. The room's secret never
// reaches the server.
TEST(Relay, MatchesThroughTheRelayAndThroughItsRestart) {
  for (bool restart : {false, true}) {
    testing::RelayProcess relay;
    ASSERT_TRUE(relay.start());
    RealPair p(relay.url(), {50, 15, 5});
    p.run(60.0 / 60 + 2 + 1);  // the lobby and the countdown, then two seconds of play
    ASSERT_TRUE(p.host.session && p.guest.session) << restart;
    if (restart) {
      relay.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      ASSERT_TRUE(relay.restart());
    }
    p.run(30);
    expectSameMatch(p);
    EXPECT_GT(p.host.session->stats().rollbacks, 0) << restart;
    const std::string secret = net::encodeSecret(p.host.host->room().secret);
    EXPECT_EQ(relay.logText().find(secret), std::string::npos);
  }
}

}  // namespace
}  // namespace kick
