// Match play: goals and the goal pause, the aim and the shots, headers, the zone behind the
// goal line, the computer's decisions, the human's buttons, and the match's dressing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#if __has_include(<cairo.h>)
#include "art/art.h"
#endif
#include "game_fixture.h"
#include "match/AI.h"
#include "match/AudioManager.h"
#include "match/Ball.h"
#include "match/InGamePlayerHeadLoader.h"
#include "match/MatchState.h"
#include "match/Player.h"
#include "match/StadiumLoader.h"
#include "match/netHead.h"
#include "platform/physics/physics.h"
#include "state/keys.h"

namespace kick {
namespace {

// Loads the "Game" scene, puts the footballers and the ball where a case needs them, advances the
// game by frames or seconds through the harness, and reads back velocities, counters, sprites and
// sounds. Objects are looked up by name on each call, so the helpers keep working after a test
// loads the scene again. Several tests set match flags such as EndMatch, isScore or canShoot by
// hand, to watch one rule without playing up to it. Positions and flags have to be set before the
// frames that react to them, and since a frame may hold no physics step, tests that wait for a
// contact run more than one.
class MatchPlay : public GameFixture {
 protected:
  void start() { engine.loadSceneNow("Game"); }
  GameController& gc() { return *GameController::instance.get(); }
  GameObject& object(const char* name) { return *h.object(name); }
  Player& player() { return *object("Player").get<Player>(); }
  AI& ai() { return *object("AI").get<AI>(); }
  Ball& ball() { return *object("Ball").get<Ball>(); }
  Rigidbody2D& ballBody() { return *object("Ball").body(); }
  float ballMass() { return ballBody().simulatedMass(); }
  Vec2 ballVelocity() { return ballBody().velocity(); }
  // Setting the velocity is part of placing: with the default argument the object is left at rest,
  // so nothing carries over from the case before. An object without a body is only moved.
  void place(const char* name, float x, float y, Vec2 v = {}) {
    GameObject& o = object(name);
    o.setPosition({x, y, 0});
    if (o.body()) o.body()->setVelocity(v);
  }
  // The count is a running total for the clip, so a test that loads the scene more than once has
  // to compare it with an earlier reading. The cast is to a reference and throws std::bad_cast if
  // the fixture's sound service is of another type.
  int sounds(const std::string& clip) {
    return static_cast<int>(dynamic_cast<CountingSoundPlayer&>(*engine.services().sound).count(clip));
  }
  int copies(const char* nameOrTag) { return static_cast<int>(engine.findAllNamedOrTagged(nameOrTag).size()); }
  float alpha(const char* button) { return object(button).get<Image>()->alpha(); }
  // Where a footballer stands on the ground.
  float standY() { return object("Player").position().y; }
};

// --- goals ------------------------------------------------------------------------------------

struct GoalCase {
  // Only names the test and labels its failures. The goal that is hit follows from x and vx alone,
  // so the three must be kept in agreement by hand.
  const char* trigger;
  float x, vx;      // from where, and how fast, the ball rolls into that goal
  bool leftScores;  // the computer (left) scores in the human's goal, "GoalsRight"
};

class Goals : public MatchPlay, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(Goals, CountForTheSideThatScoredOnceAndStopInTheNet) {
  const GoalCase c = GetParam();
  start();
  h.frames(2);
  place("AI", 0, standY());  // out of the way of the ball in the net
  place("Ball", c.x, -2.0f, {c.vx, 0});
  // Long enough for the ball to cross the line and be stopped: at 8 units a second it would
  // otherwise cover 2.4 units.
  h.seconds(0.3);
  const int left = c.leftScores ? 1 : 0;
  EXPECT_EQ(GameController::number_GoalsLeft, left) << c.trigger;
  EXPECT_EQ(GameController::number_GoalsRight, 1 - left) << c.trigger;
  EXPECT_TRUE(gc().isScore);
  EXPECT_EQ(whistles(), 2);
  EXPECT_EQ(sounds("goal"), 1);
  EXPECT_EQ(copies("goal_banner"), 1);
  EXPECT_NEAR(ballVelocity().x, 0, 0.05) << "the zone behind the line stops it";

  // Bouncing about inside the net during the pause counts nothing.
  place("Ball", c.x, -2.0f, {c.vx, 0});
  // Only 0.3 s after the first goal was checked, so isScore is still set when the second ball goes
  // in. The sum of both counters must stay at 1, whichever side scored.
  h.seconds(0.3);
  EXPECT_EQ(GameController::number_GoalsLeft + GameController::number_GoalsRight, 1);
  EXPECT_EQ(whistles(), 2);

  // The banner has gone by the restart.
  h.seconds(1.6);
  EXPECT_EQ(copies("goal_banner"), 0);
  EXPECT_FALSE(gc().isScore);
}

TEST_P(Goals, CountNothingAfterTheFinalWhistle) {
  const GoalCase c = GetParam();
  start();
  h.frames(2);
  // Set before the ball moves. The ball then takes the same path as in the test above, so the flag
  // is the only thing that can keep the goal from counting.
  gc().EndMatch = true;
  place("Ball", c.x, -2.0f, {c.vx, 0});
  h.seconds(0.3);
  EXPECT_EQ(GameController::number_GoalsLeft + GameController::number_GoalsRight, 0);
  EXPECT_FALSE(gc().isScore);
  EXPECT_EQ(copies("goal_banner"), 0);
}

INSTANTIATE_TEST_SUITE_P(BothGoals, Goals,
                         ::testing::Values(GoalCase{"GoalsRight", 6.6f, 8, true},
                                           GoalCase{"GoalsLeft", -6.6f, -8, false}),
                         [](const auto& info) { return std::string(info.param.trigger); });

TEST_F(MatchPlay, TheZoneBehindTheLineStopsTheBallDeadWhateverItsSpeed) {
  start();
  gc().EndMatch = true;  // no goal pause, no restart: only the stop is watched
  // At speed 30 a physics step of 0.02 s carries the ball 0.6 units, so the fastest case checks
  // that the ball does not pass through the zone between two steps. Placing it anew gives each
  // speed the same start.
  for (float speed : {3.0f, 12.0f, 30.0f}) {
    place("Ball", 6.6f, -2.0f, {speed, 0});
    h.seconds(0.5);
    EXPECT_NEAR(ballVelocity().x, 0, 1e-3) << speed;
    EXPECT_GT(object("Ball").position().x, 6.4f) << "in the net, past the goal line";
  }
}

// --- the aim and the human's shot ---------------------------------------------------------------

struct AimCase {
  float d;       // horizontal distance between footballer and ball
  float angle;   // degrees above the horizontal
  Vec2 impulse;  // of the shot that follows
};

TEST_F(MatchPlay, TheAimFollowsTheDistanceAndTheShotFollowsTheAim) {
  // The figures lie on one line: the upward impulse is 24 - 8 * d against a constant 12 to the
  // left, and the angle is the arctangent of their ratio. For d = 1.5 that is 24 - 12 = 12, and
  // atan(12 / 12) = 45 degrees; past d = 3 the shot points downward.
  const AimCase cases[] = {{0, 63.43f, {-12, 24}}, {1.5f, 45, {-12, 12}}, {3, 0, {-12, 0}}, {4.5f, -45, {-12, -12}}};
  start();
  h.press("ButtonPause");  // nothing moves: the distance holds while the aim is taken
  for (const AimCase& c : cases) {
    const float px = object("Player").position().x;
    place("Ball", px - c.d, 3.0f);  // out of reach of his kick zone: the chance is given by hand
    player().canShoot = true;
    // The aim is worked out in the frame, so one has to pass between moving the ball and shooting,
    // or the shot would use the angle of the previous case.
    h.frames(1);
    EXPECT_NEAR(ball().angleOrientBall, c.angle, 0.01) << c.d;
    h.press("btnShoot");  // a shot is allowed in every state of the match, paused too
    // The ball was placed at rest, so its velocity right after the shot is the impulse divided by
    // its mass. Any leftover speed from the previous case would add to it.
    EXPECT_NEAR(ballVelocity().x, c.impulse.x / ballMass(), 1e-3) << c.d;
    EXPECT_NEAR(ballVelocity().y, c.impulse.y / ballMass(), 1e-3) << c.d;
  }
}

TEST_F(MatchPlay, TheAimIndicatorLivesWhileTheBallTouchesTheHuman) {
  start();
  h.frames(2);
  const Vec3 p = object("Player").position();
  place("Ball", p.x - 1.0f, p.y - 0.3f);
  // Three frames last 0.05 s, which is sure to hold a physics step of 0.02 s. The contact that
  // sets canShoot is found in such a step.
  h.frames(3);
  ASSERT_TRUE(player().canShoot);
  ASSERT_EQ(copies("OrientBall"), 1);
  GameObject* arrow = engine.findWithTag("OrientBall");
  EXPECT_NEAR(arrow->position().x, object("Ball").position().x, 1e-4);
  // The picture's rotation is counted from the vertical and the aim from the horizontal, hence 90
  // minus the angle: an aim of 30 degrees gives a rotation of 60.
  EXPECT_NEAR(arrow->rotation(), 90 - ball().angleOrientBall, 5) << "it points along the coming shot";

  place("Ball", p.x - 6.0f, 3.0f);
  h.frames(2);
  EXPECT_FALSE(player().canShoot);
  EXPECT_EQ(copies("OrientBall"), 0);
}

TEST_F(MatchPlay, ShootingWithoutTheBallOnlyPlaysTheShotAndFades) {
  start();
  h.frames(2);
  place("Ball", -3, 3.0f);
  const int shots = object("Player").get<Animator>()->triggerCount("Shoot");
  // The button is held, not pressed and released, because the faded alpha of 0.4 can only be read
  // while it is down.
  h.down("btnShoot");
  h.seconds(0.2);
  EXPECT_EQ(object("Player").get<Animator>()->triggerCount("Shoot"), shots + 1);
  EXPECT_NEAR(alpha("btnShoot"), 0.4f, 1e-4);
  // Only the horizontal speed tells whether he hit it, because a ball placed in the air gains
  // vertical speed from gravity anyway.
  EXPECT_NEAR(ballVelocity().x, 0, 0.1);
  h.up("btnShoot");
}

// --- headers ------------------------------------------------------------------------------------

TEST_F(MatchPlay, TheHumansHeaderPushesOnlyInTheAir) {
  for (bool jumping : {false, true}) {
    // The scene is loaded again for each case, so the second one starts with both footballers and
    // the ball as the match sets them, not as the first header left them.
    start();
    h.frames(30);
    const Vec3 p = object("Player").position();
    place("Ball", p.x, p.y + 2.8f);  // a metre over his head
    if (jumping) h.press("btnJump");
    h.seconds(0.25);
    if (jumping) {
      EXPECT_LT(ballVelocity().x, -3) << "sent toward the computer's goal";
      EXPECT_TRUE(object("Player").get<Animator>()->getBool("Jump"));
    } else {
      EXPECT_NEAR(ballVelocity().x, 0, 0.5) << "left to the bounce";
    }
  }
}

// Calls the collision handlers directly, so no real contact disturbs the figures. The human's
// header first stops the ball and then pushes it; the computer's adds its push to the speed the
// ball already has.
TEST_F(MatchPlay, HeadersStopOrAddToTheBallWithAOneStepPush) {
  start();
  h.frames(2);
  Collider2D& ballCollider = *object("Ball").get<CircleCollider2D>();
  const float step = engine.time().fixedDeltaTime();
  const float g = PhysicsWorld::of(engine).gravity().y * ballBody().gravityScale;
  // Waits on the step counter, not on a number of frames, because the push is a force that acts
  // during the next physics step. Two steps would add gravity and damping twice and spoil the sum
  // below.
  auto oneStep = [&] {  // frames of 1/60 s hold one physics step of 0.02 s, or none
    const long long steps = PhysicsWorld::of(engine).stepsTaken();
    while (PhysicsWorld::of(engine).stepsTaken() == steps) h.frames(1);
  };
  struct Case {
    bool human;
    Vec2 before, push;
  };
  for (const Case& c : {Case{true, {3, -2}, {-400, 400}}, Case{false, {3, -2}, {100, 1}}}) {
    place("Ball", 0, 2.0f, c.before);
    if (c.human) {
      player().canHead = true;
      object("netHeadPlayer").get<netHeadPlayer>()->onCollisionBegin(ballCollider);
    } else {
      object("netHeadAI").get<netHeadAI>()->onCollisionBegin(ballCollider);
    }
    EXPECT_TRUE(object(c.human ? "Player" : "AI").get<Animator>()->getBool("Jump"));
    const Vec2 start = c.human ? Vec2{0, 0} : c.before;
    // Checked before any step has run: the human's header has already zeroed the velocity, while
    // the push itself has not yet acted.
    EXPECT_NEAR(ballVelocity().x, start.x, 1e-4);
    oneStep();
    const float m = ballMass();
    const float drag = 1 / (1 + step * ballBody().linearDamping);  // the air's share of the step
    // A force adds force * step / mass. The human's -400 over 0.02 s is an impulse of -8, so x
    // becomes -8 / m times the drag; the computer's 100 gives 2, so x becomes (3 + 2 / m) times
    // the drag. The vertical line adds gravity's share of the same step.
    EXPECT_NEAR(ballVelocity().x, (start.x + c.push.x * step / m) * drag, 0.05) << c.human;
    EXPECT_NEAR(ballVelocity().y, (start.y + c.push.y * step / m + g * step) * drag, 0.05) << c.human;
  }
}

// --- the computer -------------------------------------------------------------------------------

TEST_F(MatchPlay, TheComputerDecidesByTheBallTheDefencePointAndItsRange) {
  start();
  h.frames(1);
  AI& cpu = ai();
  // The cases are built round a range of 4, so it is fixed here instead of being taken from the
  // scene.
  cpu.RangeDenfence = 4;
  const float dx = cpu.Denfence->position().x;
  const float v = engine.time().deltaTime() * cpu.speed;
  struct Case {
    float ax, bx, by;
    int run;  // -1, 0, 1 times v
    const char* why;
  };
  // Positions are relative to the defence point dx. In the first row the ball is exactly 4 away,
  // which no longer counts as in range; in the fourth it is 3.9 away and is chased. Height -1
  // divides low from high, and -1 itself is high, so -1.01 is the nearest low case.
  const Case cases[] = {
      {dx + 1, dx + 5, -2, -1, "exactly at the range is out of range: back to the point"},
      {dx, dx + 4, -2, 0, "out of range at the point: wait"},
      {dx - 1, dx + 9, -2, 0, "out of range behind the point: wait"},
      {dx + 1, dx + 4.9f, -2, 1, "low, ahead, just in range: at it"},
      {dx + 1, dx + 1, -2, -1, "low and level counts as behind: back past it"},
      {dx - 1, dx - 3, -1.01f, -1, "low and behind: back past it"},
      {dx + 1, dx + 2, -1, -1, "exactly -1 is high: back to the point"},
      {dx, dx + 2, -1, 0, "high at the point: wait"},
      {dx - 1, dx + 2, 0.5f, 0, "high behind the point: wait"},
  };
  for (const Case& c : cases) {
    object("AI").setPosition({c.ax, standY(), 0});
    object("Ball").setPosition({c.bx, c.by, 0});
    // Move is called without a frame, so neither physics nor a kick or jump can alter the velocity
    // before it is read. It uses the frame time of the last frame that ran, the same one v was
    // built from.
    cpu.Move();
    EXPECT_NEAR(cpu.rb_AI->velocity().x, c.run * v, 1e-4) << c.why;
  }
}

TEST_F(MatchPlay, TheComputerRunsSlowerAtHigherFrameRates) {
  for (double fps : {30.0, 60.0, 120.0}) {
    start();
    h.setRawFrameSeconds(1 / fps);
    h.frames(3);
    object("AI").setPosition({ai().Denfence->position().x + 3, standY(), 0});
    place("Ball", object("AI").position().x + 1, 3);  // high: back to the defence point
    h.frames(1);
    // The velocity is the speed value times the frame time, so at 120 frames a second he moves at
    // a quarter of his velocity at 30. Anyone who changes this formula changes how hard the
    // computer is to beat.
    EXPECT_NEAR(ai().rb_AI->velocity().x, -ai().speed / fps, 1e-3) << fps;
  }
}

// The harness steps the game at 1/60 s whatever its display rate: a match played on the same
// inputs at the same game times comes out the same at 30, 45 and 60 frames a second, and the
// computer runs at the same speed (its speed is the frame time times its speed value).
TEST_F(MatchPlay, TheDisplayRateChangesNothingInTheMatch) {
  std::vector<std::uint64_t> digests;
  std::vector<float> runs;
  for (double fps : {30.0, 45.0, 60.0}) {
    SCOPED_TRACE(fps);
    // Each rate plays in an engine of its own but in the same process. Static values such as the
    // score would leak from one pass into the next and make the digests differ; the fixed seed
    // keeps the random choices alike.
    resetGameStatics();
    Engine e{EngineConfig{.seed = 7, .quietLog = true}};
    registerGame(e);
    Harness display(e, fps);
    e.loadSceneNow("Game");
    display.seconds(4);  // kickoff
    const ObjectId run = display.object("btnMoveLeft")->id();
    display.seam().pointerDown(run);
    display.seconds(2);
    runs.push_back(display.object("AI")->get<AI>()->rb_AI->velocity().x);
    display.seam().pointerUp(run);
    display.seconds(6);
    EXPECT_NEAR(e.time().realtime(), 12, 1e-6);
    digests.push_back(matchDigest(e));
  }
  EXPECT_EQ(digests[0], digests[2]);
  EXPECT_EQ(digests[1], digests[2]);
  // Guards the two comparisons below: a computer that stood still at each rate would pass them
  // without proving anything.
  EXPECT_NE(runs[2], 0);
  EXPECT_EQ(runs[0], runs[2]);
  EXPECT_EQ(runs[1], runs[2]);
}

TEST_F(MatchPlay, TheShootingZoneKicksTheStoppedBallEveryFrame) {
  start();
  h.frames(2);
  Animator& legs = *object("AI").get<Animator>();
  // The ball comes in at -4, yet the expected speed is 9 / mass and not 9 / mass - 4. So the ball
  // must be stopped before the kick's impulse is applied.
  const Vec2 kick{9 / ballMass(), 7 / ballMass()};
  // Held in the zone, just in front of its feet, rolling back at it.
  auto hold = [&] {
    const Vec3 a = object("AI").position();
    place("Ball", a.x + 0.8f, a.y - 0.4f, {-4, 0});
  };
  // A frame of 1/60 s may hold no physics step, and the zone only notices the ball in one, so the
  // ball is held there for up to three frames. The kicks are counted only from then on.
  for (int i = 0; i < 3 && !ai().canShootAI; ++i) {
    hold();
    h.frames(1);
  }
  ASSERT_TRUE(ai().canShootAI);
  const int before = legs.triggerCount("Shoot");
  for (int i = 0; i < 6; ++i) {
    hold();
    h.frames(1);
    EXPECT_NEAR(ballVelocity().x, kick.x, 1e-4);
    EXPECT_NEAR(ballVelocity().y, kick.y, 1e-4);
  }
  EXPECT_EQ(legs.triggerCount("Shoot") - before, 6);
  place("Ball", object("AI").position().x + 1, 3);  // out of the zone: the kicks stop
  // Two frames last 0.033 s and so include a physics step, which is needed for the zone to report
  // that the ball has left.
  h.frames(2);
  EXPECT_FALSE(ai().canShootAI);
  const int after = legs.triggerCount("Shoot");
  h.frames(5);
  EXPECT_EQ(legs.triggerCount("Shoot"), after);
}

TEST_F(MatchPlay, TheComputerJumpsOnlyFromTheGroundForABallInItsHeadingZone) {
  struct Case {
    bool ballOverHead, inTheAir;
    bool jumps;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    start();
    h.frames(30);
    const float ground = object("AI").position().y;
    // Lifting him 1.5 units puts him off the ground with the ball still over his head. In that
    // case CanHead is true and he must stay down all the same, so the ground check is tested apart
    // from the heading zone.
    object("AI").setPosition({-5, c.inTheAir ? ground + 1.5f : ground, 0});
    const Vec3 a = object("AI").position();
    if (c.ballOverHead)
      place("Ball", a.x, a.y + 2.6f);
    else
      place("Ball", a.x + 8, 3);
    h.frames(1);
    if (c.ballOverHead && !ai().CanHead) h.frames(1);  // a frame without a physics step
    EXPECT_EQ(ai().CanHead, c.ballOverHead);
    const Vec2 v = ai().rb_AI->velocity();
    if (c.jumps) {
      EXPECT_NEAR(v.y, 15, 1e-4);
      EXPECT_NEAR(v.x, -engine.time().deltaTime() * ai().speed, 1e-4) << "backward, toward its own goal";
    } else {
      EXPECT_LT(v.y, 1) << c.ballOverHead << c.inTheAir;
    }
  }
}

TEST_F(MatchPlay, DuringTheGoalPauseTheComputerDriftsAndNeitherShootsNorJumps) {
  start();
  h.frames(2);
  place("AI", -3, standY(), {1.5f, 0});
  gc().isScore = true;
  const Vec3 a = object("AI").position();
  place("Ball", a.x + 0.85f, a.y - 0.4f);
  h.frames(2);
  // Shows that the ball really is in the shooting zone. Without this the missing kick below could
  // simply mean the ball was out of reach.
  EXPECT_TRUE(ai().canShootAI);
  EXPECT_NEAR(ai().rb_AI->velocity().x, 1.5f, 1e-3);
  EXPECT_LT(ballVelocity().y, 1) << "not kicked";
}

// --- the human's buttons ------------------------------------------------------------------------

TEST_F(MatchPlay, ButtonsFadeOnRealTimeWhilePaused) {
  start();
  h.frames(30);
  h.press("ButtonPause");
  for (const char* button : {"btnMoveLeft", "btnMoveRight", "btnJump", "btnShoot"}) {
    h.down(button);
    h.seconds(0.2);
    EXPECT_NEAR(alpha(button), 0.4f, 1e-4) << button;
    h.up(button);
    h.seconds(0.2);
    EXPECT_NEAR(alpha(button), 1.0f, 1e-4) << button;
  }
}

TEST_F(MatchPlay, ARunButtonHeldThroughAGoalPauseKeepsHimRunning) {
  start();
  h.frames(30);
  // The human's speed is multiplied by the fixed physics step and not by the frame time, so unlike
  // the computer's it does not vary with the frame rate.
  const float run = player().speed * engine.time().fixedDeltaTime();
  h.down("btnMoveLeft");
  h.frames(2);
  EXPECT_NEAR(object("Player").body()->velocity().x, -run, 1e-3);
  place("Ball", 6.6f, -2.0f, {8, 0});  // into his own goal
  h.seconds(0.3);
  ASSERT_TRUE(gc().isScore);
  EXPECT_NEAR(object("Player").body()->velocity().x, -run, 1e-3);
  h.seconds(2);  // past the restart
  ASSERT_FALSE(gc().isScore);
  EXPECT_NEAR(object("Player").body()->velocity().x, -run, 1e-3);
  h.up("btnMoveLeft");
  h.frames(2);  // within one physics step
  EXPECT_NEAR(object("Player").body()->velocity().x, 0, 1e-3);
}

TEST_F(MatchPlay, DuringAGoalPauseTheButtonsAnswerButHeStaysPut) {
  start();
  h.frames(30);
  // Set by hand, so no goal has to be scored and no restart comes to end the pause during the
  // checks.
  gc().isScore = true;
  h.down("btnMoveRight");
  h.seconds(0.2);
  EXPECT_NEAR(alpha("btnMoveRight"), 0.4f, 1e-4);
  EXPECT_TRUE(object("Player").get<Animator>()->getBool("Move"));
  EXPECT_NEAR(object("Player").body()->velocity().x, 0, 1e-3);
  h.down("btnJump");
  h.seconds(0.2);
  EXPECT_NEAR(alpha("btnJump"), 1.0f, 1e-4) << "a jump that cannot happen does not fade";
  EXPECT_LT(object("Player").body()->velocity().y, 1);
  h.up("btnJump");
  h.up("btnMoveRight");
  EXPECT_FALSE(object("Player").get<Animator>()->getBool("Move"));
}

// --- the dressing ---------------------------------------------------------------------------------

TEST_F(MatchPlay, TheHumanWearsTheHeadChosenInTheShop) {
  struct Case {
    int stored;  // 0: not saved
    const char* head;
  };
  // The stored number counts from 1 and the list from 0, so 17 shows heads[16]. A missing key and
  // a stored 1 both give the first head.
  for (const Case& c : {Case{0, "heads[0]"}, Case{1, "heads[0]"}, Case{17, "heads[16]"}, Case{36, "heads[35]"}}) {
    if (c.stored)
      store().setInt(keys::oyuncukafasi, c.stored);
    else
      store().deleteKey(keys::oyuncukafasi);
    start();
    EXPECT_EQ(object("head").get<SpriteRenderer>()->sprite, c.head) << c.stored;
  }
}

#if __has_include(<cairo.h>)  // the pictures are drawn only where Cairo is
// The ball meets a head where its picture's skull is: every look's ink reaches the round
// collider's top, and only a big hairdo stands out of it, a little; the default looks sit close.
TEST_F(MatchPlay, TheBallMeetsTheHeadWhereItsPictureIs) {
  start();
  struct Side {
    const char* picture;
    const char* collider;
    const char* list;
    int count;
  };
  for (const Side& side : {Side{"head", "netHeadPlayer", "heads", 36}, Side{"headAI", "netHeadAI", "head", 18}}) {
    const SpriteRenderer& shown = *object(side.picture).get<SpriteRenderer>();
    const float radius = object(side.collider).get<CircleCollider2D>()->radius;
    // Height of the picture's upper edge above the collider's centre. The ink rows counted below
    // are subtracted from it, which makes the result directly comparable with the radius.
    const float top = object(side.picture).position().y + shown.size.y / 2 - object(side.collider).position().y;
    constexpr int kPixels = 200;
    const float metresPerPixel = shown.size.y / kPixels;
    for (int i = 0; i < side.count; ++i) {
      const std::string name = std::string(side.list) + "[" + std::to_string(i) + "]";
      const art::Pixmap p = art::renderSprite(name, kPixels, kPixels);
      int row = 0;
      // Finds the first row from the top with a pixel whose alpha is above 60 of 255, so faint
      // edge pixels do not count as ink. A blank picture ends at row 200, its lower edge, and
      // cannot index past the pixels.
      while (row < kPixels && std::none_of(p.pixels.begin() + row * kPixels, p.pixels.begin() + (row + 1) * kPixels,
                                           [](std::uint32_t px) { return (px >> 24) > 60; }))
        ++row;
      const float inkTop = top - static_cast<float>(row) * metresPerPixel;  // above the collider's centre
      EXPECT_GT(inkTop, radius - 0.03f) << name << ": the ball would float over the head";
      EXPECT_LT(inkTop, radius + (i == 0 ? 0.07f : 0.14f)) << name << ": the ball would sink into the head";
    }
  }
}
#endif

TEST_F(MatchPlay, AHeadNumberOutOfRangeLeavesTheHeadAsItWas) {
  start();
  auto& shown = object("head").get<SpriteRenderer>()->sprite;
  // A stored 0 is not the same as a missing key: the missing key gives the first head, while 0,
  // like 37 and -2, lies outside 1 to 36 and changes nothing.
  for (int stored : {0, 37, -2}) {
    shown = "heads[9]";
    store().setInt(keys::oyuncukafasi, stored);
    auto& loader = engine.createObject("probe").add<InGamePlayerHeadLoader>();
    // The new loader does its work in the frame below, so both fields have to be filled in before
    // that frame runs.
    loader.head = object("head").get<SpriteRenderer>();
    loader.heads = object("InGamePlayerHeadLoader").get<InGamePlayerHeadLoader>()->heads;
    h.frames(1);
    EXPECT_EQ(shown, "heads[9]") << stored;
  }
}

TEST_F(MatchPlay, OnlyTheHumansSupportersComeAndChant) {
  struct Case {
    int team;           // 0: not saved
    const char* crowd;  // nullptr: nobody comes
  };
  for (const Case& c : {Case{0, "taraftar[0]"}, Case{18, "taraftar[17]"}, Case{7, "taraftar[6]"},
                        // a stored number that names no team shows team 1's flag, so team 1's fans come
                        Case{19, "taraftar[0]"}, Case{-1, "taraftar[0]"}, Case{INT_MIN, "taraftar[0]"}}) {
    if (c.team)
      store().setInt(keys::valuePlayer, c.team);
    else
      store().deleteKey(keys::valuePlayer);
    const int chants = sounds("chant");
    start();
    const auto crowds = engine.findAllNamedOrTagged("taraftar");
    if (!c.crowd) {
      EXPECT_TRUE(crowds.empty()) << c.team;
      EXPECT_EQ(sounds("chant"), chants);
      continue;
    }
    ASSERT_EQ(crowds.size(), 1u) << c.team;
    EXPECT_EQ(crowds[0]->get<SpriteRenderer>()->sprite, c.crowd);
    EXPECT_EQ(sounds("chant"), chants + 1);
    const float y0 = crowds[0]->position().y;
    h.seconds(0.3);
    EXPECT_NE(crowds[0]->position().y, y0) << "the crowd bobs";
  }
}

TEST_F(MatchPlay, StadiumAndBallAreDrawnEquallyOftenAndIndependently) {
  // Rows are stadiums and columns are balls, so the table shows both how often each is drawn and
  // whether the two draws depend on each other. If they always matched, three cells would hold 300
  // each and six would be empty.
  int table[3][3] = {};
  constexpr int kMatches = 900;
  for (int i = 0; i < kMatches; ++i) {
    start();
    const std::string bg = object("stadumBg").get<SpriteRenderer>()->sprite;
    const std::string look = object("ballSprite").get<SpriteRenderer>()->sprite;
    int a = -1, b = -1;
    for (int k = 0; k < 3; ++k) {
      if (bg == "stadiums[" + std::to_string(k) + "]") a = k;
      if (look == "balls[" + std::to_string(k) + "]") b = k;
    }
    ASSERT_GE(a, 0) << bg;
    ASSERT_GE(b, 0) << look;
    ++table[a][b];
  }
  // Chi-square against 1/9 in every cell; 8 degrees of freedom, 26.1 is the 0.1% point.
  const double expected = kMatches / 9.0;
  double chi2 = 0;
  for (auto& row : table)
    for (int n : row) chi2 += (n - expected) * (n - expected) / expected;
  EXPECT_LT(chi2, 26.1);
}

TEST_F(MatchPlay, AnEmptyPictureListLeavesThePictureAsTheSceneHasIt) {
  start();
  // This loader's picture lists are left empty on purpose; only its two targets are set. A draw
  // from an empty list must not index into it or blank the sprites.
  auto& loader = engine.createObject("probe").add<StadiumLoader>();
  loader.stadumBg = object("stadumBg").get<SpriteRenderer>();
  loader.ball = object("ballSprite").get<SpriteRenderer>();
  const std::string bg = loader.stadumBg->sprite, look = loader.ball->sprite;
  h.frames(1);
  EXPECT_EQ(loader.stadumBg->sprite, bg);
  EXPECT_EQ(loader.ball->sprite, look);
}

// --- dribbling ------------------------------------------------------------------------------

// Running forward into a ball on the ground pushes it on ahead of him; backing off he steps over
// it, as he always did, so he can get behind the ball again.
TEST_F(MatchPlay, HisFeetPushAGroundBallAheadWhenHeRunsForward) {
  struct Case {
    const char* run;
    float ballX;
    bool pushed;
  };
  for (const Case& c : {Case{"btnMoveLeft", 2.0f, true}, Case{"btnMoveRight", 6.0f, false}}) {
    engine.loadScene("Game");
    h.frames(1);
    // The computer is moved far to the left so that it cannot touch the ball. The button is then
    // held for 45 frames, 0.75 s, before both positions are read; a pushed ball must have gone
    // from 2.0 to below 0.5.
    const auto out = script("place AI -7.5 -2.55\nplace Ball " + std::to_string(c.ballX) + " -2.98\nframes 1\ndown " +
                            c.run + "\nframes 45\nget Ball\nget Player\n");
    ASSERT_EQ(out.size(), 2u);
    const float ballX = out[0]["pos"][0].get<float>(), ballY = out[0]["pos"][1].get<float>();
    const float humanX = out[1]["pos"][0].get<float>();
    if (c.pushed) {
      EXPECT_LT(ballX, humanX - 0.3f) << "the ball stays ahead of him";
      EXPECT_LT(ballX, c.ballX - 1.5f) << "it moved on with him";
      EXPECT_LT(ballY, -2.5f) << "on the ground, not kicked up";
    } else {
      EXPECT_NEAR(ballX, c.ballX, 0.05f) << "he stepped over it";
      EXPECT_GT(humanX, c.ballX);
    }
    // Released before the next case, so the held button does not go on steering him in the newly
    // loaded scene.
    h.up(c.run);
  }
}

}  // namespace
}  // namespace kick
