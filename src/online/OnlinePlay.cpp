#include "online/OnlinePlay.h"

#include "match/Ball.h"
#include "match/GameController.h"
#include "match/MatchEffects.h"
#include "match/MatchInputs.h"
#include "match/OnlineMatch.h"
#include "menus/Menu.h"
#include "online/OnlineGame.h"
#include "platform/services/services.h"
#include "platform/store/save_store.h"
#include "platform/ui/widgets.h"
#include "state/difficulty.h"
#include "state/keys.h"
#include "state/names.h"
#include "state/rules.h"

namespace kick {

namespace {
constexpr std::uint8_t kSetupVersion = 1;
// After the final whistle the session still answers for a while, so a peer that missed our
// last inputs gets them again, while the result screen comes.
constexpr double kAnswerAfterWhistle = 5;

constexpr const char* kPeerSilentText = "Rakip bağlantısı koptu";

// The host's match: the seed, both teams, the clock's length, the level.
struct Setup {
  std::uint64_t seed = 1;
  int hostTeam = 1, guestTeam = 1;
  int matchSeconds = kMatchSeconds;
  int level = 1;
};

net::Bytes writeSetup(const Setup& s) {
  net::Bytes out;
  net::Writer w(out);
  w.u8(kSetupVersion);
  w.u64(s.seed);
  w.u8(static_cast<std::uint8_t>(s.hostTeam));
  w.u8(static_cast<std::uint8_t>(s.guestTeam));
  w.u16(static_cast<std::uint16_t>(s.matchSeconds));
  w.u8(static_cast<std::uint8_t>(s.level));
  return out;
}

std::optional<Setup> readSetup(net::ByteView in) {
  net::Reader r(in);
  Setup s;
  if (r.u8() != kSetupVersion) return std::nullopt;
  s.seed = r.u64();
  s.hostTeam = r.u8();
  s.guestTeam = r.u8();
  s.matchSeconds = r.u16();
  s.level = r.u8();
  if (!r.ok() || s.hostTeam < 1 || s.hostTeam > kTeamCount || s.guestTeam < 1 || s.guestTeam > kTeamCount ||
      s.matchSeconds < 1 || s.matchSeconds > kMatchSeconds || s.level > 2)
    return std::nullopt;
  return s;
}

net::Bytes joinBody(int team) { return {kSetupVersion, static_cast<std::uint8_t>(team)}; }

void drive(double frameSeconds) {
  if (OnlinePlay* p = OnlinePlay::current()) {
    p->turn(frameSeconds);
    // A play whose match and result are behind it closes between turns, never inside one.
  }
}
}  // namespace

OnlinePlay::OnlinePlay(Engine& engine, Options options, net::Side side, int myTeam)
    : engine_(engine), options_(std::move(options)), side_(side), myTeam_(myTeam) {
  if (!options_.clock) options_.clock = net::monotonicSeconds;
  transport_ = net::shaped(options_.connect ? options_.connect() : net::connectRelay(options_.relay), options_.shaping);
}

OnlinePlay::~OnlinePlay() {
  if (session_ && (stage_ == Stage::Countdown || stage_ == Stage::Playing || stage_ == Stage::PeerSilent))
    session_->leave();
  session_.reset();
  game_.reset();
  restoreKeys();
}

OnlinePlay& OnlinePlay::host(Engine& engine, Options options, int myTeam) {
  close();
  current_.reset(new OnlinePlay(engine, std::move(options), net::Side::Right, myTeam));
  OnlinePlay& p = *current_;
  auto room = net::newRoom();
  if (!room) {
    engine.log().line("online: no room: the system's random source failed");
    p.stage_ = Stage::NoServer;
  } else {
    p.hostLobby_.emplace(*p.transport_, *room, p.options_.times, p.now());
    engine.log().line("online: room " + room->code + " open");  // the code only: it is no secret
  }
  engine.turnDriver = [](double dt) {
    drive(dt);
    if (current_ && current_->closing_) close();
  };
  return p;
}

OnlinePlay& OnlinePlay::join(Engine& engine, Options options, net::Invite invite, int myTeam) {
  close();
  current_.reset(new OnlinePlay(engine, std::move(options), net::Side::Left, myTeam));
  OnlinePlay& p = *current_;
  p.guestLobby_.emplace(*p.transport_, std::move(invite), joinBody(myTeam), p.options_.times, p.now());
  engine.turnDriver = [](double dt) {
    drive(dt);
    if (current_ && current_->closing_) close();
  };
  return p;
}

void OnlinePlay::close() {
  if (!current_) return;
  Engine& e = current_->engine_;
  current_.reset();
  e.turnDriver = nullptr;
  OnlineMatch::on = false;
  GameController::matchSeconds = kMatchSeconds;
}

std::string OnlinePlay::invite() const { return hostLobby_ ? net::inviteOf(hostLobby_->room()) : std::string(); }

int OnlinePlay::countdown() const { return session_ ? session_->countdown() : 0; }

int OnlinePlay::dropped() const {
  if (hostLobby_) return hostLobby_->envelope().drops().total();
  if (guestLobby_) return guestLobby_->envelope().drops().total();
  return 0;
}

void OnlinePlay::accept() {
  if (hostLobby_) hostLobby_->accept();
}

void OnlinePlay::decline() {
  if (hostLobby_) hostLobby_->decline();
}

void OnlinePlay::leave() {
  if (!session_) {
    closing_ = true;
    return;
  }
  if (stage_ == Stage::Countdown || stage_ == Stage::Playing || stage_ == Stage::PeerSilent) {
    session_->leave();
    endMatch(Stage::Left);
  }
}

void OnlinePlay::restoreKeys() {
  SaveStore& s = engine_.store();
  for (const auto& [key, value] : borrowed_) {
    if (value)
      s.setInt(key, *value);
    else
      s.deleteKey(key);
  }
  borrowed_.clear();
}

void OnlinePlay::turn(double frameSeconds) {
  const double now = this->now();
  if (!session_) {
    if (hostLobby_) {
      hostLobby_->tick(now);
      switch (hostLobby_->state()) {
        case net::HostLobby::State::Connecting: stage_ = Stage::Connecting; break;
        case net::HostLobby::State::NoServer: stage_ = Stage::NoServer; break;
        case net::HostLobby::State::Waiting: stage_ = Stage::Waiting; break;
        case net::HostLobby::State::Knocked: stage_ = Stage::Knocked; break;
        case net::HostLobby::State::Joined: {
          net::Reader r(hostLobby_->guestSetup());
          const int version = r.u8();
          const int guestTeam = r.u8();
          if (!r.ok() || version != kSetupVersion || guestTeam < 1 || guestTeam > kTeamCount) {
            engine_.log().line("online: the guest's set-up is not one this game reads");
            stage_ = Stage::Abandoned;
            break;
          }
          Setup setup;
          setup.seed = options_.seed;
          setup.hostTeam = myTeam_;
          setup.guestTeam = guestTeam;
          setup.matchSeconds = static_cast<int>(options_.matchSeconds);
          setup.level = static_cast<int>(storedDifficulty(engine_.store()));
          const net::Bytes bytes = writeSetup(setup);
          startMatch(bytes, -options_.session.countdownFrames, bytes);
          break;
        }
      }
    } else if (guestLobby_) {
      guestLobby_->tick(now);
      switch (guestLobby_->state()) {
        case net::GuestLobby::State::Connecting: stage_ = Stage::Connecting; break;
        case net::GuestLobby::State::NoServer: stage_ = Stage::NoServer; break;
        case net::GuestLobby::State::Knocking: stage_ = Stage::Knocking; break;
        case net::GuestLobby::State::Joining: stage_ = Stage::Joining; break;
        case net::GuestLobby::State::NotFound: stage_ = Stage::NotFound; break;
        case net::GuestLobby::State::Declined: stage_ = Stage::Declined; break;
        case net::GuestLobby::State::Started:
          startMatch(guestLobby_->hostSetup(), guestLobby_->startFrame(), {});
          break;
      }
    }
    if (!session_) {
      engine_.tick(frameSeconds);  // the room's screen runs as any screen
      return;
    }
  }
  matchTurn(frameSeconds, now);
}

void OnlinePlay::startMatch(const net::Bytes& hostSetup, int startFrame, const net::Bytes& announce) {
  const auto setup = readSetup(hostSetup);
  if (!setup) {
    engine_.log().line("online: the host's set-up is not one this game reads");
    stage_ = Stage::Abandoned;
    return;
  }
  // The match reads its set-up from the stored choices: borrowed for the match, put back after.
  SaveStore& s = engine_.store();
  const std::pair<const char*, int> staged[] = {{keys::valuePlayer, setup->hostTeam},
                                                {keys::valueAI, setup->guestTeam},
                                                {keys::zorluk, setup->level},
                                                {keys::rakip, 1}};
  for (const auto& [key, value] : staged) {
    borrowed_.emplace_back(key, s.hasKey(key) ? std::optional<int>(s.getInt(key, 0)) : std::nullopt);
    s.setInt(key, value);
  }
  Menu::mode = Menu::EXHIBITION;
  GameController::matchSeconds = static_cast<float>(setup->matchSeconds);
  // The scene built next is this online match: one set of buttons, this device's side marked.
  OnlineMatch::on = true;
  OnlineMatch::localLeft = side_ == net::Side::Left;
  OnlineMatch::ending = OnlineMatch::Ending::Played;
  engine_.random().seed(setup->seed);
  // The kick-off whistle sounds when the countdown ends, not when the pitch appears.
  SoundPlayer* sound = engine_.services().sound.get();
  if (sound) sound->setHeld(true);
  engine_.loadSceneNow(scene::kMatch);
  if (sound) sound->setHeld(false);
  net::SessionConfig cfg = options_.session;
  cfg.local = side_;
  cfg.announce = announce;
  game_ = std::make_unique<OnlineGame>(engine_, net::RollbackSession::slotsFor(cfg));
  net::Link& link = hostLobby_ ? hostLobby_->link() : guestLobby_->link();
  session_ = std::make_unique<net::RollbackSession>(*game_, link, cfg, startFrame, now());
  session_->log = [this](const std::string& line) { engine_.log().line(line); };
  // Pausing would stop one side's clock alone: an online match has no pause.
  if (GameObject* pause = engine_.find(buttons::kPause)) pause->setActive(false);
  // The countdown runs no frame of the match: its clock label is shown now.
  if (GameObject* clock = engine_.find("txt_MatchTime"))
    if (Text* t = clock->get<Text>()) t->text = std::to_string(setup->matchSeconds);
  stage_ = Stage::Countdown;
  shownGoals_ = {0, 0};
}

void OnlinePlay::matchTurn(double frameSeconds, double now) {
  if (!game_->live()) {
    // The match scene is gone: the result screen, or the player went elsewhere.
    if (engine_.sceneName() != scene::kResult) closing_ = true;
    if (session_->phase() == net::RollbackSession::Phase::Finished) session_->tick(now, 0);
    engine_.tick(frameSeconds);
    return;
  }
  if (stage_ == Stage::Finished || stage_ == Stage::Abandoned || stage_ == Stage::PeerLeft || stage_ == Stage::Left) {
    // After the whistle: the session keeps answering, the match runs on to its result screen.
    if (now - finishedAt_ < kAnswerAfterWhistle) session_->tick(now, 0);
    game_->stepPlain();
    return;
  }
  engine_.deliverInput();
  MatchInputs* inputs = MatchInputs::instance.get();
  // Whichever keys or buttons this person uses (either side's set), they drive his side. Taken
  // only when the session fixes a frame of his: presses in a turn that waits go to the next.
  auto mine = [inputs] {
    const SideInput a = inputs->local(Side::Left).take(), b = inputs->local(Side::Right).take();
    return SideInput{static_cast<std::uint8_t>(a.held | b.held), static_cast<std::uint8_t>(a.again | b.again)}.packed();
  };
  const int before = session_->frame();
  if (before < 0) mine();  // taps during the countdown are no kick-off shot
  session_->tick(now, mine);
  switch (session_->phase()) {
    case net::RollbackSession::Phase::Countdown: stage_ = Stage::Countdown; break;
    case net::RollbackSession::Phase::Playing: stage_ = Stage::Playing; break;
    case net::RollbackSession::Phase::PeerSilent: stage_ = Stage::PeerSilent; break;
    case net::RollbackSession::Phase::Finished:
      stage_ = Stage::Finished;
      finishedAt_ = now;
      break;
    case net::RollbackSession::Phase::Abandoned: endMatch(Stage::Abandoned); return;
    case net::RollbackSession::Phase::PeerLeft: endMatch(Stage::PeerLeft); return;
    case net::RollbackSession::Phase::Left: endMatch(Stage::Left); return;
  }
  if (before == 0 && session_->frame() > 0 && engine_.services().sound) engine_.services().sound->play("whistle");
  showConfirmedGoals();
  showOverlay();
  // The turn is drawn once, after every frame it stepped, with the score it confirmed (the
  // steps themselves draw nothing); a turn that stepped none (the countdown, a wait) too.
  if (game_->live() && engine_.onDraw) engine_.onDraw(engine_);
}

void OnlinePlay::showConfirmedGoals() {
  const int confirmed = session_->confirmedFrame();
  if (confirmed <= 0) return;
  const auto score = game_->scoreAfter(confirmed - 1);
  if (score.first < 0) return;
  GameObject* ballObject = engine_.findWithTag(tags::kBall);
  Ball* ball = ballObject ? ballObject->get<Ball>() : nullptr;
  if (ball) {
    if (score.first > shownGoals_.first) ball->showGoalCopies(true);
    if (score.second > shownGoals_.second) ball->showGoalCopies(false);
  }
  shownGoals_ = score;
  // The score labels too show only what no rollback can take back.
  MatchEffects::labelLeft = score.first;
  MatchEffects::labelRight = score.second;
  if (GameController* gc = GameController::instance.get()) gc->showLabels();
}

void OnlinePlay::showOverlay() {
  GameObject* o = engine_.findAnyNamed("txt_Online");
  Text* t = o ? o->get<Text>() : nullptr;
  if (!t) return;
  std::string text;
  if (stage_ == Stage::Countdown && countdown() > 0)
    text = std::to_string(countdown());
  else if (stage_ == Stage::PeerSilent)
    text = kPeerSilentText;
  if (t->text != text) t->text = text;
  o->setActive(!text.empty());
}

void OnlinePlay::endMatch(Stage how) {
  stage_ = how;
  finishedAt_ = now();
  OnlineMatch::ending = how == Stage::PeerLeft ? OnlineMatch::Ending::PeerLeft
                        : how == Stage::Left   ? OnlineMatch::Ending::Left
                                               : OnlineMatch::Ending::Abandoned;
  // The score both sides had confirmed, never a goal one of them only predicted.
  const auto score = game_->scoreAfter(session_->confirmedFrame() - 1);
  GameController::number_GoalsLeft = std::max(score.first, 0);
  GameController::number_GoalsRight = std::max(score.second, 0);
  engine_.loadScene(scene::kResult);
  engine_.tick(1.0 / 60);
}

}  // namespace kick
