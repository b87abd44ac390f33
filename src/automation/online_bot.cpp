// --autoplay --online URL --room new|INVITE: a bot plays a friend's match through the relay, in
// real time (the relay and the peer do not wait for a virtual clock).
#include <chrono>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "automation/bots.h"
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

const char* stageName(OnlinePlay::Stage s) {
  switch (s) {
    case OnlinePlay::Stage::Connecting: return "connecting";
    case OnlinePlay::Stage::NoServer: return "no-server";
    case OnlinePlay::Stage::Waiting: return "waiting";
    case OnlinePlay::Stage::Knocked: return "knocked";
    case OnlinePlay::Stage::Knocking: return "knocking";
    case OnlinePlay::Stage::Joining: return "joining";
    case OnlinePlay::Stage::NotFound: return "not-found";
    case OnlinePlay::Stage::Declined: return "declined";
    case OnlinePlay::Stage::Countdown: return "countdown";
    case OnlinePlay::Stage::Playing: return "playing";
    case OnlinePlay::Stage::PeerSilent: return "peer-silent";
    case OnlinePlay::Stage::Finished: return "finished";
    case OnlinePlay::Stage::Abandoned: return "abandoned";
    case OnlinePlay::Stage::PeerLeft: return "peer-left";
    case OnlinePlay::Stage::Left: return "left";
  }
  return "unknown";
}

bool inLobby(OnlinePlay::Stage s) {
  using S = OnlinePlay::Stage;
  return s == S::Connecting || s == S::Waiting || s == S::Knocked || s == S::Knocking || s == S::Joining;
}

void forward(Engine& e) {
  for (const std::string& l : e.log().take())
    if (l.rfind("sound: ", 0) != 0) std::cerr << l << "\n";
}
nlohmann::json onlineFigures(const OnlinePlay& play) {
  nlohmann::json j;
  j["stage"] = stageName(play.stage());
  j["side"] = play.isHost() ? "host" : "guest";
  if (play.room()) j["room"] = play.room()->code;
  j["dropped"] = play.dropped();
  if (const net::RollbackSession* s = play.session()) {
    const net::SessionStats& st = s->stats();
    j["frame"] = s->frame();
    j["confirmed"] = s->confirmedFrame();
    j["rollbacks"] = st.rollbacks;
    j["maxRollback"] = st.maxRollback;
    j["rolledFrames"] = st.rolledFrames;
    j["desyncs"] = st.desyncs;
    j["repairs"] = st.repairs;
    j["stallMax"] = std::round(st.stallMax * 1000) / 1000;
    j["stalls"] = st.stalls;
    j["rttMs"] = std::round(st.rttMs * 10) / 10;
    j["inputDelay"] = st.inputDelay;
    j["syncWaits"] = st.syncWaits;
    j["finalDigest"] = digestHex(s->finalDigest());
  }
  return j;
}

}  // namespace

std::string onlineQuery(const std::string& line) {
  if (line != "online") return {};
  const OnlinePlay* p = OnlinePlay::current();
  return nlohmann::json{{"online", p ? onlineFigures(*p) : nlohmann::json()}}.dump() + "\n";
}

int runOnlineBot(Harness& h, const BotOptions& o, std::ostream& out) {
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
  while (OnlinePlay::current() && inLobby(play->stage()) && !play->inMatch() && !e.quitRequested()) {
    if (play->stage() == OnlinePlay::Stage::Knocked) play->accept();
    if (play->isHost() && Clock::now() - opened > std::chrono::duration<double>(kWaitForGuest)) break;
    turn();
  }
  if (!play->inMatch()) {
    out << "{\"summary\":{\"online\":true,\"ending\":\"" << stageName(play->stage()) << "\"}}" << std::endl;
    OnlinePlay::close();
    return 1;
  }

  // The bot's own dice: the match's random source is the same on both devices only while no
  // one but the match draws from it.
  Random dice(o.seed * 2 + (play->isHost() ? 1 : 0));
  MatchResult r = playPacedSide(h, *policy, dice, turn, play->isHost() ? Side::Right : Side::Left);
  if (e.quitRequested()) {  // stopped by a signal: a cut match has no result to print
    OnlinePlay::close();
    return 1;
  }
  // The result screen: a few turns more, so the peer gets what it may still lack.
  for (int i = 0; i < 60 && OnlinePlay::current(); ++i) turn();
  r.digest = MatchInputs::finalDigest;
  out << matchLine(0, o.seed, r) << "\n";
  nlohmann::json summary = onlineFigures(*play);
  summary["online"] = true;
  summary["ending"] = summary["stage"];
  summary["left"] = r.left;
  summary["right"] = r.right;
  summary["digest"] = digestHex(r.digest);
  out << nlohmann::json{{"summary", summary}}.dump() << std::endl;
  OnlinePlay::close();
  return 0;
}

}  // namespace kick
