// --autoplay --online URL --room new|INVITE: a bot plays a friend's match through the relay, in
// real time (the relay and the peer do not wait for a virtual clock).
#include <chrono>
#include <iostream>
#include <thread>

#include "app/bots.h"
#include "match/GameController.h"
#include "match/MatchInputs.h"
#include "match/MatchState.h"
#include "net/room.h"
#include "online/OnlinePlay.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/names.h"

namespace kick {

namespace {
constexpr double kTurn = 1.0 / 60;
constexpr double kWaitForGuest = 60;  // seconds a hosting bot waits for its friend

using Clock = std::chrono::steady_clock;

// Turns at 60 a second of the wall clock.
class Pacer {
 public:
  void wait() {
    next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kTurn));
    const auto now = Clock::now();
    if (next_ < now - std::chrono::milliseconds(100)) next_ = now;  // a stall: do not race to catch up
    std::this_thread::sleep_until(next_);
  }

 private:
  Clock::time_point next_ = Clock::now();
};

const char* endingName(OnlinePlay::Stage s) {
  switch (s) {
    case OnlinePlay::Stage::Finished: return "finished";
    case OnlinePlay::Stage::Abandoned: return "abandoned";
    case OnlinePlay::Stage::PeerLeft: return "peer-left";
    case OnlinePlay::Stage::Left: return "left";
    case OnlinePlay::Stage::NoServer: return "no-server";
    case OnlinePlay::Stage::NotFound: return "not-found";
    default: return "unfinished";
  }
}

bool inLobby(OnlinePlay::Stage s) {
  using S = OnlinePlay::Stage;
  return s == S::Connecting || s == S::Waiting || s == S::Knocked || s == S::Knocking || s == S::Joining;
}

void forward(Engine& e) {
  for (const std::string& l : e.log().take())
    if (l.rfind("sound: ", 0) != 0) std::cerr << l << "\n";
}
}  // namespace

int runOnlineBot(Harness& h, const AppOptions& o, std::ostream& out) {
  Engine& e = h.engine();
  const auto policy = botPolicyNamed(o.policy);
  if (!policy) {
    std::cerr << "kickabout: unknown policy " << o.policy << "\n";
    return 2;
  }
  OnlinePlay::Options options;
  options.relay = o.online;
  options.shaping = {o.netDelayMs, o.netJitterMs, o.netLossPercent, o.seed};
  options.matchSeconds = static_cast<float>(o.matchSeconds);
  options.seed = o.seed;
  e.log().setQuiet(true);  // its lines reach standard error through forward(), without the sounds
  e.loadSceneNow(scene::kExhibition);
  const int team = e.store().getInt(keys::valuePlayer, 1);
  OnlinePlay* play = nullptr;
  if (o.room == "new") {
    play = &OnlinePlay::host(e, options, team);
    if (!play->room()) return 1;
    out << "{\"room\":\"" << play->room()->code << "\",\"invite\":\"" << play->invite() << "\"}" << std::endl;
  } else {
    auto invite = net::parseInvite(o.room);
    if (!invite) {
      std::cerr << "kickabout: --room takes new or an invite (CODE#SECRET, or a link with ?oda=)\n";
      return 2;
    }
    play = &OnlinePlay::join(e, options, *invite, team);
  }

  Pacer pacer;
  const auto opened = Clock::now();
  auto turn = [&] {
    pacer.wait();
    h.frames(1);
    forward(e);
  };
  while (OnlinePlay::current() && inLobby(play->stage()) && !play->inMatch()) {
    if (play->stage() == OnlinePlay::Stage::Knocked) play->accept();
    if (play->isHost() && Clock::now() - opened > std::chrono::duration<double>(kWaitForGuest)) break;
    turn();
  }
  if (!play->inMatch()) {
    out << "{\"summary\":{\"online\":true,\"ending\":\"" << endingName(play->stage()) << "\"}}" << std::endl;
    OnlinePlay::close();
    return 1;
  }

  // The bot's own dice: the match's random source is the same on both devices only while no
  // one but the match draws from it.
  Random dice(o.seed * 2 + (play->isHost() ? 1 : 0));
  MatchResult r = playPacedSide(h, *policy, dice, turn, play->isHost() ? Side::Right : Side::Left);
  // The result screen: a few turns more, so the peer gets what it may still lack.
  for (int i = 0; i < 60 && OnlinePlay::current(); ++i) turn();
  r.digest = MatchInputs::finalDigest;
  out << matchLine(0, o.seed, r) << "\n";
  const net::RollbackSession* s = play->session();
  const net::SessionStats st = s ? s->stats() : net::SessionStats{};
  char figures[512];
  std::snprintf(figures, sizeof figures,
                "{\"summary\":{\"online\":true,\"side\":\"%s\",\"ending\":\"%s\",\"left\":%d,\"right\":%d,"
                "\"digest\":\"%s\",\"rollbacks\":%d,\"maxRollback\":%d,\"rolledFrames\":%d,\"desyncs\":%d,"
                "\"dropped\":%d,\"stallMax\":%.3f,\"rttMs\":%.1f,\"inputDelay\":%d,\"syncWaits\":%d}}",
                play->isHost() ? "host" : "guest", endingName(play->stage()), r.left, r.right,
                digestHex(r.digest).c_str(), st.rollbacks, st.maxRollback, st.rolledFrames, st.desyncs, play->dropped(),
                st.stallMax, st.rttMs, st.inputDelay, st.syncWaits);
  out << figures << std::endl;
  OnlinePlay::close();
  return 0;
}

}  // namespace kick
