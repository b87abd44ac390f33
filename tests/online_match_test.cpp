// The online match as the host's screen shows it, against a peer whose inputs come late: a goal
// stepped before the peer's inputs confirm its frame is not yet on the score label.
#include "game_fixture.h"
#include "match/GameController.h"
#include "match/MatchInputs.h"
#include "net/lobby.h"
#include "net/memory_relay.h"
#include "net/room.h"
#include "online/OnlinePlay.h"
#include "state/names.h"
#include "toy_match.h"

namespace kick {
namespace {

struct Goal {
  int stepped = -1;  // the turn the host's match stepped it
  int shown = -1;    // the turn the score label showed it
};

TEST_F(GameFixture, AGoalIsOnTheScoreLabelOnlyOnceThePeerConfirmedItsFrame) {
  net::MemoryRelay relay;
  double now = 0;
  OnlinePlay::Options o;
  o.connect = [&relay]() -> std::unique_ptr<net::Transport> { return relay.connect(); };
  o.clock = [&now] { return now; };
  o.seed = 5;
  o.matchSeconds = 30;
  OnlinePlay& host = OnlinePlay::host(engine, o, 1);
  h.frames(2);
  ASSERT_NE(host.room(), nullptr);

  // The friend's device: its messages take 150 ms to the host (9 frames); its player stands
  // still. Its own world is a stand-in: only the host's screen is looked at.
  auto guestLink = net::shaped(relay.connect(), {150, 0, 0, 3});
  net::GuestLobby lobby(*guestLink, *net::parseInvite(host.invite()), {1, 2}, {}, now);
  ToyMatch stand(1 << 20);
  std::unique_ptr<net::RollbackSession> guest;

  std::vector<Goal> goals;
  int labelLeft = 0, labelRight = 0;
  for (int turn = 0; turn < 40 * 60 && OnlinePlay::current(); ++turn) {
    now += 1.0 / 60;
    relay.now = now;
    h.frames(1);
    if (!guest) {
      lobby.tick(now);
      if (lobby.state() == net::GuestLobby::State::Started) {
        net::SessionConfig c;
        c.local = net::Side::Left;
        guest = std::make_unique<net::RollbackSession>(stand, lobby.link(), c, lobby.startFrame(), now);
      }
    } else {
      guest->tick(now, net::Input{0});
    }
    // The host's player runs at the goal on his left and shoots now and then.
    if (MatchInputs* in = MatchInputs::instance.get()) {
      in->local(Side::Right).press(controls::kLeft);
      if (turn % 40 == 0) in->local(Side::Right).press(controls::kShoot);
      if (turn % 40 == 20) in->local(Side::Right).release(controls::kShoot);
    }
    if (engine.sceneName() != scene::kMatch) continue;
    const int stepped = GameController::number_GoalsLeft + GameController::number_GoalsRight;
    while (static_cast<int>(goals.size()) < stepped) goals.push_back({turn, -1});
    const int left = std::stoi(h.text("txt_GoalsLeft")), right = std::stoi(h.text("txt_GoalsRight"));
    if (left + right > labelLeft + labelRight && left + right <= static_cast<int>(goals.size()))
      goals[static_cast<std::size_t>(left + right - 1)].shown = turn;
    labelLeft = left;
    labelRight = right;
  }
  ASSERT_FALSE(goals.empty()) << "the fixture's run scores no goal";
  for (const Goal& g : goals) {
    if (g.shown < 0) continue;  // the final whistle came first
    // The peer's inputs of the goal's frame arrive some frames after the host stepped it (the
    // clocks, meeting on half the round trip, split the 150 ms): the label waits for them.
    EXPECT_GE(g.shown - g.stepped, 3) << "stepped at turn " << g.stepped;
    EXPECT_LE(g.shown - g.stepped, 20) << "stepped at turn " << g.stepped;
  }
  OnlinePlay::close();
}

}  // namespace
}  // namespace kick
