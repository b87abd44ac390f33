// The match bot: plays the human's side of seeded matches through the four match buttons, the
// same way a thumb on the screen does, and reports each score and how long the ball lay idle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "app/bots.h"
#include "match/GameController.h"
#include "match/Player.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"
#include "state/names.h"

namespace kick {

namespace {

// How the bot plays.
constexpr float kBehindBall = 0.55f;     // where it wants to stand: this far on the +x side of the ball
constexpr float kBehindJitter = 0.35f;   // give or take this much
constexpr float kRedrawEvery = 0.6f;     // seconds, on average
constexpr float kShootChance = 0.5f;     // per frame in which the ball is at his feet
constexpr float kJumpChance = 0.6f;      // per frame in which a jump would fit
constexpr float kDeadband = 0.15f;       // close enough: stop running
constexpr float kHeadTop = 1.45f;        // above the footballer's centre
constexpr float kHeaderFrom = 0.3f;      // a falling ball this far above the head, or up to
constexpr float kHeaderTo = 2.0f;        // this far, and
constexpr float kJumpReach = 0.9f;       // this near horizontally: jump to head it
constexpr float kClearFrom = 2.0f;       // in his own half beyond this, any header clears the ball
constexpr float kHeaderForce = 400;      // what his head gives the ball, for one physics step
constexpr float kTheirGoalX = -7.0f;     // the computer's goal line
constexpr float kTheirCrossbarY = -1.0f; // a ball's height under the crossbar, to be sure
constexpr float kJumpBallAbove = 1.1f;   // higher than this above his centre: not a ball to hop over
constexpr float kHopOverReach = 1.0f;    // on the wrong side of a low ball this near: hop over it

// What counts as the ball lying idle out of both footballers' reach.
constexpr float kIdleSpeed = 0.3f;
constexpr float kReach = 1.5f;

constexpr double kMaxMatchSeconds = 200;  // a match takes 92 s; more means it is stuck

// Holds and lets go of the human's buttons through the engine's pointer events.
class Thumbs {
 public:
  explicit Thumbs(Engine& e) : e_(e) {}
  void bind() {
    left_ = id("btnMoveLeft");
    right_ = id("btnMoveRight");
    jump_ = id("btnJump");
    shoot_ = id("btnShoot");
    run_ = 0;
  }
  // Runs one way (-1, 1) or stands (0); a held button is pressed afresh when the footballer
  // is not running its way (a press during a goal pause does not start him).
  void run(int dir, const Player& p) {
    if (dir == run_ && (dir == 0 || static_cast<int>(p.HAxis) == dir)) return;
    if (run_ != 0) e_.pointerUp(run_ < 0 ? left_ : right_);
    if (dir != 0) e_.pointerDown(dir < 0 ? left_ : right_);
    run_ = dir;
  }
  // A tap: down now, up in the next frame.
  void tap(ObjectId button) {
    e_.pointerDown(button);
    held_.push_back(button);
  }
  void releaseTaps() {
    for (ObjectId b : held_) e_.pointerUp(b);
    held_.clear();
  }
  ObjectId jump() const { return jump_; }
  ObjectId shoot() const { return shoot_; }

 private:
  ObjectId id(const char* name) {
    GameObject* o = e_.findAnyNamed(name);
    return o ? o->id() : ObjectId{};
  }
  Engine& e_;
  ObjectId left_, right_, jump_, shoot_;
  std::vector<ObjectId> held_;
  int run_ = 0;
};

// Whether a header from about here would pass under the computer's crossbar: the head stops
// the ball and pushes it up and toward -x (the ball's reach, roughly, from its own gravity).
bool headerScores(const GameObject& ball, Vec3 at) {
  const Rigidbody2D* rb = ball.body();
  if (!rb) return false;
  const float m = rb->simulatedMass();
  const float g = -ball.engine().physics().gravity().y * rb->gravityScale;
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

}  // namespace

MatchResult playHumanSide(Harness& h) {
  Engine& e = h.engine();
  Thumbs thumbs(e);
  thumbs.bind();
  GameObject* ball = e.findWithTag(tags::kBall);
  GameObject* human = e.findWithTag(tags::kPlayer);
  GameObject* ai = e.findWithTag(tags::kAI);
  Player* player = human ? human->get<Player>() : nullptr;
  MatchResult r;
  if (!ball || !human || !ai || !player) return r;

  Random& dice = e.random();
  Style style;
  double idle = 0;
  const double end = e.time().realtime() + kMaxMatchSeconds;
  while (e.sceneName() == scene::kMatch && e.time().realtime() < end) {
    thumbs.releaseTaps();
    const GameController* gc = GameController::instance.get();
    const bool live = gc && !gc->isScore && !gc->EndMatch;
    const Vec3 b = ball->position();
    const Vec3 me = human->position();
    const Vec2 bv = ball->body() ? ball->body()->velocity() : Vec2{};
    const float aiX = ai->position().x;
    if (e.time().realtime() >= style.nextDraw) style.redraw(dice, e.time().realtime());

    // Run to the ball's far side from the computer's goal: shots go toward -x.
    const float target = b.x + style.behind;
    int dir = 0;
    if (target - me.x > kDeadband) dir = 1;
    if (target - me.x < -kDeadband) dir = -1;
    thumbs.run(dir, *player);

    const float dx = std::fabs(b.x - me.x);
    const float aboveHead = b.y - (me.y + kHeadTop);
    const bool header = aboveHead > kHeaderFrom && aboveHead < kHeaderTo && dx < kJumpReach && bv.y < 0 &&
                        (b.x > kClearFrom || headerScores(*ball, b));
    const bool hopOver = b.x > me.x && dx < kHopOverReach && b.y - me.y < kJumpBallAbove;
    if (player->canShoot) {
      if (dice.rangeFloat(0, 1) < kShootChance) thumbs.tap(thumbs.shoot());
    } else if (player->grounded && (header || hopOver) && dice.rangeFloat(0, 1) < kJumpChance) {
      thumbs.tap(thumbs.jump());
    }

    h.frames(1);
    if (e.sceneName() != scene::kMatch) break;  // the result screen: the match's objects are gone

    // Idle: the ball (nearly) still and out of both footballers' reach while play is on.
    const float reach = std::min(std::fabs(b.x - me.x), std::fabs(b.x - aiX));
    const float speed = std::hypot(bv.x, bv.y);
    if (live && speed < kIdleSpeed && reach > kReach) idle += h.frameSeconds();
    else idle = 0;
    r.idleMax = std::max(r.idleMax, idle);
  }
  thumbs.releaseTaps();
  r.left = GameController::number_GoalsLeft;
  r.right = GameController::number_GoalsRight;
  r.finished = e.sceneName() == scene::kResult;
  return r;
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

int runMatchBot(Harness& harness, const AppOptions& options, std::ostream& out) {
  Engine& e = harness.engine();
  e.log().setQuiet(true);
  int total = 0, bothScored = 0, humanWins = 0, draws = 0, aiWins = 0, unfinished = 0;
  double maxIdle = 0;
  for (int i = 0; i < options.matches; ++i) {
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(i);
    e.random().seed(seed);
    e.loadSceneNow(scene::kMatch);
    const MatchResult r = playHumanSide(harness);
    forwardLog(e);
    out << "{\"match\":" << i << ",\"seed\":" << seed << ",\"left\":" << r.left << ",\"right\":" << r.right
        << ",\"idleMax\":" << fixed(r.idleMax, 2) << "}\n";
    total += r.left + r.right;
    if (r.left > 0 && r.right > 0) ++bothScored;
    if (r.right > r.left) ++humanWins;
    else if (r.right == r.left) ++draws;
    else ++aiWins;
    if (!r.finished) ++unfinished;
    maxIdle = std::max(maxIdle, r.idleMax);
  }
  if (options.matches > 1) {
    out << "{\"summary\":{\"matches\":" << options.matches
        << ",\"avgTotal\":" << fixed(static_cast<double>(total) / options.matches, 2)
        << ",\"bothScored\":" << bothScored << ",\"humanWins\":" << humanWins << ",\"draws\":" << draws
        << ",\"aiWins\":" << aiWins << ",\"maxIdle\":" << fixed(maxIdle, 2) << "}}\n";
  }
  out.flush();
  return unfinished == 0 ? 0 : 1;
}

}  // namespace kick
