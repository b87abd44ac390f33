// The match bot: plays the human's side of seeded matches through the four match buttons, the
// same way a thumb on the screen does, and reports each score, how long the ball lay idle and
// how long it stayed jammed. Several policies: an exact player, a human-like one, and the
// stubborn ones a tester tries (park in the goal, stand still, hold one way, jump or shoot
// non-stop).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "automation/bots.h"
#include "automation/replay.h"
#include "match/GameController.h"
#include "match/MatchInputs.h"
#include "match/MatchState.h"
#include "match/Player.h"
#include "menus/Menu.h"
#include "platform/physics/physics.h"
#include "platform/store/save_store.h"
#include "platform/ui/widgets.h"
#include "state/difficulty.h"
#include "state/keys.h"
#include "state/names.h"

namespace kick {

namespace {

// How the exact bot plays.
constexpr float kBehindBall = 0.55f;      // where it wants to stand: this far on the +x side of the ball
constexpr float kBehindJitter = 0.35f;    // give or take this much
constexpr float kRedrawEvery = 0.6f;      // seconds, on average
constexpr float kShootChance = 0.5f;      // per frame in which the ball is at his feet
constexpr float kJumpChance = 0.6f;       // per frame in which a jump would fit
constexpr float kDeadband = 0.15f;        // close enough: stop running
constexpr float kHeadTop = 1.45f;         // about the top of his head, above his centre
constexpr float kHeaderFrom = 0.3f;       // a falling ball this far above the head, or up to
constexpr float kHeaderTo = 2.0f;         // this far, and
constexpr float kJumpReach = 0.9f;        // this near horizontally: jump to head it
constexpr float kClearFrom = 2.0f;        // in his own half beyond this, any header clears the ball
constexpr float kHeaderForce = 400;       // what his head gives the ball, for one physics step
constexpr float kTheirGoalX = -7.0f;      // about the back of the computer's goal mouth
constexpr float kTheirCrossbarY = -1.0f;  // about the crossbar's height
constexpr float kJumpBallAbove = 1.1f;    // higher than this above his centre: not a ball to hop over
constexpr float kHopOverReach = 1.0f;     // on the wrong side of a low ball this near: hop over it

// How the human-like bot differs: it sees the world as it was a reaction time ago, a little
// off, and decides at most 8 times a second.
constexpr double kReactionMin = 0.15, kReactionMax = 0.25;         // seconds, drawn per decision
constexpr double kDecideEveryMin = 0.125, kDecideEveryMax = 0.25;  // seconds between decisions
constexpr float kSeeBallError = 0.25f;                             // metres, either way, on where the ball is
constexpr float kStandError = 0.45f;                               // metres, either way, on where he means to stand
constexpr float kLookAhead = 0.15f;                                // seconds: he leads a moving ball by about this much
constexpr float kHumanShootChance = 0.8f;  // the ball at his feet: he lets fly (else he dribbles on)
constexpr float kHumanJumpChance = 0.5f;   // a header on: he goes up for it
constexpr double kHistorySeconds = 0.4;
constexpr float kSeenGravity = 15.0f;                                    // how fast he expects a ball to drop
constexpr float kBallLowest = -2.98f;                                    // a ball on the ground
constexpr float kKickFront = 1.65f, kKickBack = 0.2f, kKickTop = 0.35f;  // his reach about his centre

// Whether a ball there is one his foot reaches.
bool inKickReach(Vec3 ball, Vec3 me) {
  const float dx = ball.x - me.x;
  return dx > -kKickFront && dx < kKickBack && ball.y < me.y + kKickTop;
}

// The stubborn policies.
constexpr double kParkRunSeconds = 0.6;  // run right this long after each kick-off

// What counts as the ball lying idle out of both footballers' reach.
constexpr float kIdleSpeed = 0.3f;
constexpr float kReach = 1.5f;
// What counts as a jam: the ball staying inside a square this wide while it touches (or all but
// touches) a footballer or a goal frame.
constexpr float kJamSquare = 1.0f;
constexpr float kTouching = 0.15f;
constexpr float kGoalFrameX = 6.3f;  // the goal mouths and their frames lie beyond this

constexpr double kMaxMatchSeconds = 200;  // a match takes 92 s; more means it is stuck

// Presses through the engine's pointer events, as a thumb on the screen does.
class PointerPresser final : public ButtonPresser {
 public:
  explicit PointerPresser(Engine& e) : e_(e) {}
  void down(ObjectId button, std::string_view) override { e_.pointerDown(button); }
  void up(ObjectId button, std::string_view) override { e_.pointerUp(button); }

 private:
  Engine& e_;
};

// Holds and lets go of one person's buttons. A mirrored hand (the second person, on the left)
// decides as if he played on the right: his "run left" (toward the goal he attacks) is the
// button that runs him right.
class Thumbs {
 public:
  Thumbs(Engine& e, ButtonPresser& presser, bool mirrored) : e_(e), presser_(presser), mirrored_(mirrored) {}
  void bind() {
    const std::string suffix = mirrored_ ? controlNames::kSecondPerson : "";
    names_ = {std::string(mirrored_ ? kRight : kLeft) + suffix, std::string(mirrored_ ? kLeft : kRight) + suffix,
              std::string(kJump) + suffix, std::string(kShoot) + suffix};
    left_ = id(names_[0]);
    right_ = id(names_[1]);
    jump_ = id(names_[2]);
    shoot_ = id(names_[3]);
    run_ = 0;
  }
  // Runs one way (-1, 1) or stands (0); a held button is pressed afresh when the footballer
  // is not running its way (a press during a goal pause does not start him).
  void run(int dir, const Player& p) {
    const int running = static_cast<int>(mirrored_ ? -p.HAxis : p.HAxis);
    if (dir == run_ && (dir == 0 || running == dir)) return;
    if (run_ != 0) presser_.up(run_ < 0 ? left_ : right_, run_ < 0 ? names_[0] : names_[1]);
    if (dir != 0) presser_.down(dir < 0 ? left_ : right_, dir < 0 ? names_[0] : names_[1]);
    run_ = dir;
  }
  // A tap: down now, up in the next frame.
  void tapJump() { tap(jump_, names_[2]); }
  void tapShoot() { tap(shoot_, names_[3]); }
  void releaseTaps() {
    for (const auto& [b, name] : held_) presser_.up(b, name);
    held_.clear();
  }
  void releaseAll() {
    releaseTaps();
    if (run_ != 0) presser_.up(run_ < 0 ? left_ : right_, run_ < 0 ? names_[0] : names_[1]);
    run_ = 0;
  }

 private:
  static constexpr std::string_view kLeft = controlNames::kMoveLeft, kRight = controlNames::kMoveRight,
                                    kJump = controlNames::kJump, kShoot = controlNames::kShoot;
  void tap(ObjectId button, std::string_view name) {
    presser_.down(button, name);
    held_.emplace_back(button, name);
  }
  ObjectId id(std::string_view name) {
    GameObject* o = e_.findAnyNamed(std::string(name));
    return o ? o->id() : ObjectId{};
  }
  Engine& e_;
  ButtonPresser& presser_;
  bool mirrored_;
  std::array<std::string, 4> names_;
  ObjectId left_, right_, jump_, shoot_;
  std::vector<std::pair<ObjectId, std::string_view>> held_;
  int run_ = 0;
};

// Whether a header from about here would pass under the computer's crossbar: the head stops
// the ball and pushes it up and toward -x (the ball's reach, roughly, from its own gravity).
bool headerScores(const GameObject& ball, Vec3 at) {
  const Rigidbody2D* rb = ball.body();
  if (!rb) return false;
  const float m = rb->simulatedMass();
  const float g = -PhysicsWorld::of(ball.engine()).gravity().y * rb->gravityScale;
  const float v = kHeaderForce * static_cast<float>(Time::kPhysicsStep) / m;
  const float t = (at.x - kTheirGoalX) / v;
  if (t <= 0) return false;
  const float y = at.y + v * t - g * t * t / 2;
  return y < kTheirCrossbarY;
}

// A thumb is not a machine: where the bot stands, when it lets fly and whether it goes up for
// a header vary a little, drawn from the match's seeded random source.
struct Style {
  float behind = kBehindBall;
  double nextDraw = 0;
  void redraw(Random& r, double now) {
    behind = kBehindBall + r.rangeFloat(-kBehindJitter, kBehindJitter);
    nextDraw = now + r.rangeFloat(kRedrawEvery * 0.5f, kRedrawEvery * 1.5f);
  }
};

// What the human sees in one frame.
struct Seen {
  double t = 0;
  Vec3 ball, me;
  Vec2 ballVel;
  bool atFeet = false, grounded = false;
};

// What the exact bot would do with a view of the match.
struct Intent {
  int dir = 0;
  bool shoot = false, jump = false;
};

Intent exactIntent(const Seen& s, float behind, const GameObject& ball) {
  Intent in;
  const float target = s.ball.x + behind;
  if (target - s.me.x > kDeadband) in.dir = 1;
  if (target - s.me.x < -kDeadband) in.dir = -1;
  const float dx = std::fabs(s.ball.x - s.me.x);
  const float aboveHead = s.ball.y - (s.me.y + kHeadTop);
  const bool header = aboveHead > kHeaderFrom && aboveHead < kHeaderTo && dx < kJumpReach && s.ballVel.y < 0 &&
                      (s.ball.x > kClearFrom || headerScores(ball, s.ball));
  const bool hopOver = s.ball.x > s.me.x && dx < kHopOverReach && s.ball.y - s.me.y < kJumpBallAbove;
  in.shoot = s.atFeet;
  in.jump = !s.atFeet && s.grounded && (header || hopOver);
  return in;
}

// Distance from a point to a box of the given half sizes around a centre.
float toBox(Vec2 p, Vec2 c, Vec2 half) {
  const float dx = std::max(std::fabs(p.x - c.x) - half.x, 0.0f);
  const float dy = std::max(std::fabs(p.y - c.y) - half.y, 0.0f);
  return std::hypot(dx, dy);
}

// Measures how long the ball stays jammed: inside a 1 m square, touching a footballer's body or
// head, or in a goal's frame, while play is live.
class JamWatch {
 public:
  JamWatch(const GameObject& ball, const GameObject& human, const GameObject& ai) : ball_(ball) {
    for (const GameObject* f : {&human, &ai}) {
      Footballer fb{f, {0.45f, 0.75f}, {0, 0.9f}, 0.45f, {}};
      if (const auto* box = f->get<BoxCollider2D>()) {
        fb.half = {box->size.x / 2, box->size.y / 2};
        fb.body = box->offset;
      }
      for (ObjectId id : f->children())
        if (const GameObject* child = f->engine().get(id); child)
          if (const auto* head = child->get<CircleCollider2D>()) {
            fb.head = {child->localPosition.x, child->localPosition.y};
            fb.headRadius = head->radius;
          }
      feet_.push_back(fb);
    }
    if (const auto* c = ball.get<CircleCollider2D>()) radius_ = c->radius;
  }

  void frame(bool live, double dt) {
    const Vec2 p = ball_.position().xy();
    if (!live || !touching(p)) {
      stretch_ = 0;
      anchored_ = false;
      return;
    }
    if (!anchored_ || std::fabs(p.x - anchor_.x) > kJamSquare / 2 || std::fabs(p.y - anchor_.y) > kJamSquare / 2) {
      anchor_ = p;
      anchored_ = true;
      stretch_ = 0;
      return;
    }
    stretch_ += dt;
    longest_ = std::max(longest_, stretch_);
  }
  double longest() const { return longest_; }

 private:
  struct Footballer {
    const GameObject* o;
    Vec2 half, head;
    float headRadius;
    Vec2 body{};
  };
  bool touching(Vec2 p) const {
    if (std::fabs(p.x) > kGoalFrameX) return true;
    for (const Footballer& f : feet_) {
      const Vec2 c = f.o->position().xy();
      if (toBox(p, {c.x + f.body.x, c.y + f.body.y}, f.half) <= radius_ + kTouching) return true;
      const Vec2 h{c.x + f.head.x, c.y + f.head.y};
      if (std::hypot(p.x - h.x, p.y - h.y) <= radius_ + f.headRadius + kTouching) return true;
    }
    return false;
  }
  const GameObject& ball_;
  std::vector<Footballer> feet_;
  float radius_ = 0.32f;
  Vec2 anchor_{};
  bool anchored_ = false;
  double stretch_ = 0, longest_ = 0;
};

}  // namespace

std::optional<BotPolicy> botPolicyNamed(std::string_view name) {
  for (BotPolicy p : {BotPolicy::Exact, BotPolicy::Human, BotPolicy::Park, BotPolicy::Still, BotPolicy::HoldLeft,
                      BotPolicy::HoldRight, BotPolicy::Jump, BotPolicy::Shoot})
    if (botPolicyName(p) == name) return p;
  return std::nullopt;
}

std::string_view botPolicyName(BotPolicy policy) {
  switch (policy) {
    case BotPolicy::Exact: return "exact";
    case BotPolicy::Human: return "human";
    case BotPolicy::Park: return "park";
    case BotPolicy::Still: return "still";
    case BotPolicy::HoldLeft: return "hold-left";
    case BotPolicy::HoldRight: return "hold-right";
    case BotPolicy::Jump: return "jump";
    case BotPolicy::Shoot: return "shoot";
  }
  return "exact";
}

namespace {

// One side's bot: what it saw, its plans and its thumbs.
class SideBot {
 public:
  SideBot(Engine& e, Random& dice, ButtonPresser& presser, BotPolicy policy, GameObject& me, Player& player,
          bool mirrored)
      : dice_(dice), thumbs_(e, presser, mirrored), policy_(policy), me_(me), player_(player), mirrored_(mirrored) {
    thumbs_.bind();
  }
  void releaseTaps() { thumbs_.releaseTaps(); }
  void releaseAll() { thumbs_.releaseAll(); }
  GameObject& me() const { return me_; }

  // Looks and presses for this frame; `now` the real time, `frame` the frames played.
  void act(const GameObject& ball, bool live, double now, long long frame) {
    Random& dice = dice_;
    Seen s{now,
           ball.position(),
           me_.position(),
           ball.body() ? ball.body()->velocity() : Vec2{},
           player_.canShoot,
           player_.grounded};
    if (mirrored_) {  // he sees the pitch as the right side does
      s.ball.x = -s.ball.x;
      s.me.x = -s.me.x;
      s.ballVel.x = -s.ballVel.x;
    }
    switch (policy_) {
      case BotPolicy::Exact: {
        if (now >= style_.nextDraw) style_.redraw(dice, now);
        Intent in = exactIntent(s, style_.behind, ball);
        thumbs_.run(in.dir, player_);
        if (in.shoot) {
          if (dice.rangeFloat(0, 1) < kShootChance) thumbs_.tapShoot();
        } else if (in.jump && dice.rangeFloat(0, 1) < kJumpChance) {
          thumbs_.tapJump();
        }
        break;
      }
      case BotPolicy::Human: {
        history_.push_back(s);
        while (history_.size() > 1 && history_.front().t < now - kHistorySeconds) history_.pop_front();
        if (now >= nextDecision_) {
          nextDecision_ =
              now + dice.rangeFloat(static_cast<float>(kDecideEveryMin), static_cast<float>(kDecideEveryMax));
          const double seenAt =
              now - dice.rangeFloat(static_cast<float>(kReactionMin), static_cast<float>(kReactionMax));
          Seen v = history_.front();
          for (const Seen& old : history_)
            if (old.t <= seenAt) v = old;
          // He judges where the ball is by now from what he saw (a flight under gravity), a
          // little off, and where he means to stand, give or take.
          const float ahead = static_cast<float>(now - v.t) + kLookAhead;
          v.ball.x += v.ballVel.x * ahead + dice.rangeFloat(-kSeeBallError, kSeeBallError);
          v.ball.y = std::max(v.ball.y + v.ballVel.y * ahead - kSeenGravity * ahead * ahead / 2, kBallLowest) +
                     dice.rangeFloat(-kSeeBallError, kSeeBallError);
          v.ballVel.y -= kSeenGravity * ahead;
          v.me = s.me;  // he knows where his own thumbs have taken him
          v.atFeet = inKickReach(v.ball, v.me);
          behind_ = kBehindBall + dice.rangeFloat(-kStandError, kStandError);
          plan_ = exactIntent(v, behind_, ball);
          plan_.shoot = plan_.shoot && dice.rangeFloat(0, 1) < kHumanShootChance;
          plan_.jump = plan_.jump && dice.rangeFloat(0, 1) < kHumanJumpChance;
          thumbs_.run(plan_.dir, player_);
          if (plan_.shoot)
            thumbs_.tapShoot();
          else if (plan_.jump)
            thumbs_.tapJump();
        }
        break;
      }
      case BotPolicy::Park:
        if (live && !wasLive_) runUntil_ = now + kParkRunSeconds;
        thumbs_.run(now < runUntil_ ? 1 : 0, player_);
        break;
      case BotPolicy::Still: break;
      case BotPolicy::HoldLeft:
      case BotPolicy::HoldRight:
        // A held key: pressed afresh when play restarts, as the keyboard does.
        thumbs_.run(policy_ == BotPolicy::HoldLeft ? -1 : 1, player_);
        break;
      case BotPolicy::Jump:
        if (player_.grounded) thumbs_.tapJump();
        break;
      case BotPolicy::Shoot:
        if (frame % 2 == 0) thumbs_.tapShoot();
        break;
    }
    wasLive_ = live;
  }

 private:
  Random& dice_;
  Thumbs thumbs_;
  BotPolicy policy_;
  GameObject& me_;
  Player& player_;
  bool mirrored_;
  Style style_;
  std::deque<Seen> history_;
  Intent plan_;  // the human-like bot's current plan
  double nextDecision_ = 0;
  float behind_ = kBehindBall;
  double runUntil_ = -1;  // the parker's run after a kick-off
  bool wasLive_ = false;
};

// Plays the match on screen: the right side's person by `policy`, and the left side's (two
// players) by `leftPolicy`; both through their buttons.
// The bots draw from `dice`; advance() runs one frame (by default the harness's next frame).
MatchResult playSides(Harness& h, BotPolicy policy, BotPolicy leftPolicy, ButtonPresser* presser, long long maxFrames,
                      Random& dice, const std::function<void()>& advance) {
  Engine& e = h.engine();
  PointerPresser pointer(e);
  ButtonPresser& press = presser ? *presser : pointer;
  GameObject* ball = e.findWithTag(tags::kBall);
  GameObject* human = e.findWithTag(tags::kPlayer);
  GameObject* second = e.findWithTag(tags::kPlayer2);
  GameObject* ai = second ? second : e.findWithTag(tags::kAI);
  Player* player = human ? human->get<Player>() : nullptr;
  Player* secondPlayer = second ? second->get<Player>() : nullptr;
  MatchResult r;
  if (!ball || !human || !ai || !player) return r;

  std::vector<std::unique_ptr<SideBot>> bots;
  bots.push_back(std::make_unique<SideBot>(e, dice, press, policy, *human, *player, false));
  if (secondPlayer) bots.push_back(std::make_unique<SideBot>(e, dice, press, leftPolicy, *second, *secondPlayer, true));
  JamWatch jam(*ball, *human, *ai);
  double idle = 0;
  long long frame = 0;
  const double end = e.time().realtime() + kMaxMatchSeconds;
  // A stop signal stops the frames (the clock with them): the loop must end on it, not spin.
  while (e.sceneName() == scene::kMatch && e.time().realtime() < end && frame < maxFrames && !e.quitRequested()) {
    for (auto& b : bots) b->releaseTaps();
    const GameController* gc = GameController::instance.get();
    const bool live = gc && !gc->isScore && !gc->EndMatch;
    const double now = e.time().realtime();
    const Vec3 ballAt = ball->position(), humanAt = human->position();
    const Vec2 ballVel = ball->body() ? ball->body()->velocity() : Vec2{};
    const float aiX = ai->position().x;
    for (auto& b : bots) b->act(*ball, live, now, frame);

    if (advance)
      advance();
    else
      h.frames(1);
    ++frame;
    if (e.sceneName() != scene::kMatch) break;  // the result screen: the match's objects are gone

    // Idle: the ball (nearly) still and out of both footballers' reach while play is on.
    const float reach = std::min(std::fabs(ballAt.x - humanAt.x), std::fabs(ballAt.x - aiX));
    const float speed = std::hypot(ballVel.x, ballVel.y);
    if (live && speed < kIdleSpeed && reach > kReach)
      idle += h.frameSeconds();
    else
      idle = 0;
    r.idleMax = std::max(r.idleMax, idle);
    const GameController* after = GameController::instance.get();
    jam.frame(after && !after->isScore && !after->EndMatch, h.frameSeconds());
  }
  for (auto& b : bots) b->releaseAll();
  r.jamMax = jam.longest();
  r.left = GameController::number_GoalsLeft;
  r.right = GameController::number_GoalsRight;
  r.finished = e.sceneName() == scene::kResult;
  r.digest = MatchInputs::finalDigest;
  return r;
}
}  // namespace

MatchResult playHumanSide(Harness& h, BotPolicy policy, ButtonPresser* presser, BotPolicy leftPolicy) {
  return playSides(h, policy, leftPolicy, presser, std::numeric_limits<long long>::max(), h.engine().random(), {});
}

MatchResult playRecordedSide(Harness& h, long long maxFrames) {
  return playSides(h, BotPolicy::Still, BotPolicy::Still, nullptr, maxFrames, h.engine().random(), {});
}

MatchResult playPacedSide(Harness& h, BotPolicy policy, Random& dice, const std::function<void()>& advance, Side side) {
  const BotPolicy right = side == Side::Right ? policy : BotPolicy::Still;
  const BotPolicy left = side == Side::Left ? policy : BotPolicy::Still;
  return playSides(h, right, left, nullptr, std::numeric_limits<long long>::max(), dice, advance);
}

namespace {

// Sound lines would drown the report; other log lines still reach standard error.
void forwardLog(Engine& e) {
  for (const std::string& l : e.log().take())
    if (l.rfind("sound: ", 0) != 0) std::cerr << l << "\n";
}

std::string fixed(double v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

}  // namespace

std::string matchLine(int index, std::uint64_t seed, const MatchResult& r) {
  return "{\"match\":" + std::to_string(index) + ",\"seed\":" + std::to_string(seed) +
         ",\"left\":" + std::to_string(r.left) + ",\"right\":" + std::to_string(r.right) +
         ",\"idleMax\":" + fixed(r.idleMax, 2) + ",\"jamMax\":" + fixed(r.jamMax, 2) + ",\"digest\":\"" +
         digestHex(r.digest) + "\"}";
}

int runMatchBot(Harness& harness, const BotOptions& options, std::ostream& out) {
  Engine& e = harness.engine();
  const auto policy = botPolicyNamed(options.policy);
  const auto leftPolicy = botPolicyNamed(options.policyLeft.empty() ? options.policy : options.policyLeft);
  const auto level = difficultyNamed(options.difficulty);
  if (!leftPolicy) {
    std::cerr << "kickabout: unknown policy \"" << options.policyLeft << "\"\n";
    return 2;
  }
  if (!policy || !level) {
    std::cerr << "kickabout: unknown " << (policy ? "difficulty \"" + options.difficulty : "policy \"" + options.policy)
              << "\"\n";
    return 2;
  }
  e.log().setQuiet(true);
  storeDifficulty(e.store(), *level);
  const bool two = options.players == 2;
  if (two) {  // two people on one device: an exhibition against the second person
    Menu::mode = Menu::EXHIBITION;
    e.store().setInt(keys::rakip, 1);
  }
  Recorder recorder;
  if (!options.record.empty()) {
    std::string error;
    if (!recorder.open(options.record, error)) {
      std::cerr << "kickabout: " << error << "\n";
      return 2;
    }
    MatchInputs::observer = &recorder;
  }
  int total = 0, bothScored = 0, humanWins = 0, draws = 0, aiWins = 0, unfinished = 0, aiScored = 0;
  double maxIdle = 0, maxJam = 0;
  for (int i = 0; i < options.matches && !e.quitRequested(); ++i) {
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(i);
    e.random().seed(seed);
    recorder.setSeed(seed);
    e.loadSceneNow(scene::kMatch);
    const MatchResult r = playHumanSide(harness, *policy, nullptr, *leftPolicy);
    forwardLog(e);
    if (e.quitRequested()) break;  // stopped by a signal: a cut match is no result, nor a summary
    out << matchLine(i, seed, r) << "\n";
    total += r.left + r.right;
    if (r.left > 0 && r.right > 0) ++bothScored;
    if (r.left > 0) ++aiScored;
    if (r.right > r.left)
      ++humanWins;
    else if (r.right == r.left)
      ++draws;
    else
      ++aiWins;
    if (!r.finished) ++unfinished;
    maxIdle = std::max(maxIdle, r.idleMax);
    maxJam = std::max(maxJam, r.jamMax);
  }
  // Stopped by a signal: the matches so far stand, a summary of them would not.
  if (e.quitRequested()) {
    out.flush();
    return 1;
  }
  if (options.matches > 1 && two) {
    out << "{\"summary\":{\"players\":2,\"policy\":\"" << botPolicyName(*policy) << "\",\"policyLeft\":\""
        << botPolicyName(*leftPolicy) << "\",\"matches\":" << options.matches
        << ",\"avgTotal\":" << fixed(static_cast<double>(total) / options.matches, 2)
        << ",\"bothScored\":" << bothScored << ",\"leftWins\":" << aiWins << ",\"rightWins\":" << humanWins
        << ",\"draws\":" << draws << ",\"maxIdle\":" << fixed(maxIdle, 2) << ",\"maxJam\":" << fixed(maxJam, 2)
        << "}}\n";
  } else if (options.matches > 1) {
    out << "{\"summary\":{\"difficulty\":\"" << difficultyName(*level) << "\",\"policy\":\"" << botPolicyName(*policy)
        << "\",\"matches\":" << options.matches
        << ",\"avgTotal\":" << fixed(static_cast<double>(total) / options.matches, 2)
        << ",\"bothScored\":" << bothScored << ",\"aiScored\":" << aiScored << ",\"humanWins\":" << humanWins
        << ",\"draws\":" << draws << ",\"aiWins\":" << aiWins << ",\"maxIdle\":" << fixed(maxIdle, 2)
        << ",\"maxJam\":" << fixed(maxJam, 2) << "}}\n";
  }
  out.flush();
  return unfinished == 0 ? 0 : 1;
}

}  // namespace kick
