// The engine's contracts: hook order, sequences, handles, scene loads, physics pushes, contacts.
#include <gtest/gtest.h>

#include "headless/harness.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/services/services.h"
#include "platform/ui/widgets.h"

namespace kick {
namespace {

// Points at the running Lifecycle test's trace and is null outside that fixture. It is global
// because the behaviours are made inside scene and prefab builders, which have no link to the
// test.
std::vector<std::string>* gTrace = nullptr;

// Writes one "id.hook" entry for each hook it receives, so a whole run can be compared with a
// list. With spawnOnFirstFrame set it also copies the "child" prefab once, from inside its own
// frame hook.
class Probe : public Behaviour {
 public:
  std::string id;
  bool spawnOnFirstFrame = false;
  void record(const std::string& hook) {
    // The check is needed because the scene-load test uses Probe without the Lifecycle fixture,
    // where no trace is set.
    if (gTrace) gTrace->push_back(id + "." + hook);
  }
  void onCreate() override { record("create"); }
  void onEnable() override { record("enable"); }
  void onStart() override { record("start"); }
  void onFrame() override {
    record("frame");
    if (spawnOnFirstFrame) {
      // Cleared before the copy is made, so that only one frame spawns.
      spawnOnFirstFrame = false;
      engine().instantiate(engine().prefab("child"), {});
      // Written after instantiate returns. Entries of the copy that stand before "spawned"
      // therefore prove that those hooks ran inside the call.
      record("spawned");
    }
  }
  void onDisable() override { record("disable"); }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { gTrace = &trace; }
  // Runs before the members are destroyed, so a Probe hook called while the engine goes down would
  // find null and write nothing.
  void TearDown() override { gTrace = nullptr; }
  std::vector<std::string> trace;
  // The order of these members matters: the physics world is installed into the engine and the
  // harness drives it, so the engine must be built first and destroyed after them.
  Engine engine{EngineConfig{.seed = 1, .quietLog = true}};
  PhysicsWorld& world = PhysicsWorld::install(engine);
  Harness h{engine};
};

TEST_F(Lifecycle, CreatedAndEnabledObjectByObjectThenStartsThenFrames) {
  // The id is assigned after add returns, yet the trace shows "C.create". The create hook
  // therefore waits until the builder is done, and builders may set fields after adding a
  // behaviour.
  engine.registerPrefab("child", [](Engine&, GameObject& o) { o.add<Probe>().id = "C"; });
  engine.registerScene("S", [](Engine& e) {
    e.createObject("a").add<Probe>().id = "A";
    auto& b = e.createObject("b").add<Probe>();
    b.id = "B";
    b.spawnOnFirstFrame = true;
    auto& hidden = e.createObject("h");
    hidden.add<Probe>().id = "H";
    // Hidden while the scene is still being built: it gets its create hook, but enable and start
    // wait until it is shown.
    hidden.setActive(false);
  });
  engine.loadSceneNow("S");
  // Started hooks follow as soon as the scene stands, before its first frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable", "H.create", "A.start",
                                             "B.start"}));
  trace.clear();
  h.frames(1);
  // A prefab copy made during a frame is created at once and started before its first frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"A.frame", "B.frame", "C.create", "C.enable", "B.spawned"}));
  trace.clear();
  h.frames(1);
  // The copy starts at the head of the next frame, ahead of every frame hook, and its own frame
  // hook comes last because it was created last.
  EXPECT_EQ(trace, (std::vector<std::string>{"C.start", "A.frame", "B.frame", "C.frame"}));
  trace.clear();
  // Start is owed from the time the object was hidden, so it follows enable now. H runs before C
  // although C was active earlier: frame order goes by creation, not by activation.
  engine.findAnyNamed("h")->setActive(true);
  h.frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"H.enable", "H.start", "A.frame", "B.frame", "H.frame", "C.frame"}));
}

TEST_F(Lifecycle, HidingAParentDisablesWhatItHoldsAndDestroyIsDeferred) {
  engine.registerScene("S", [](Engine& e) {
    auto& panel = e.createObject("panel");
    // The probe sits on a child, so the disable it records can only come from hiding the parent.
    e.createObject("w", &panel).add<Probe>().id = "W";
  });
  engine.loadSceneNow("S");
  h.frames(1);
  trace.clear();
  GameObject* panel = engine.find("panel");
  panel->setActive(false);
  // Checked without running a frame: the disable hook runs inside setActive.
  EXPECT_EQ(trace, std::vector<std::string>{"W.disable"});
  EXPECT_EQ(engine.find("w"), nullptr);  // hidden: lookups of active objects skip it
  EXPECT_NE(engine.findAnyNamed("w"), nullptr);
  // Taken before destroy, to show that a handle turns false while the object itself still waits to
  // be freed.
  ObjectRef ref = panel;
  engine.destroy(*panel);
  EXPECT_FALSE(ref);  // dead to handles at once, freed at the end of the frame
  h.frames(1);
  EXPECT_EQ(engine.findAnyNamed("w"), nullptr);
}

// Behaviours that use one or two of the per-frame hooks, as most of a match's do.
class FrameOnly : public Behaviour {
 public:
  std::string id;
  // Writes through gTrace without a check, as the next two classes do, so all three belong in
  // Lifecycle tests only.
  void onFrame() override { gTrace->push_back(id + ".frame"); }
};
class InputOnly : public Behaviour {
 public:
  void onInput() override { gTrace->push_back("I.input"); }
};
class StepAndFrame : public Behaviour {
 public:
  void onPhysicsStep() override { gTrace->push_back("B.step"); }
  void onFrame() override { gTrace->push_back("B.frame"); }
};

TEST_F(Lifecycle, EachHookReachesOnlyItsUsersInOrderAndAFreedSlotsUserNeverAgain) {
  // One fixed step is 0.02 s, so a frame of 1/50 s gives exactly one step. With the usual 1/60 s
  // some frames would have none and the traces would differ.
  h.setRawFrameSeconds(1.0 / 50);  // one physics step a frame
  engine.registerScene("S", [](Engine& e) {
    e.createObject("a").add<FrameOnly>().id = "A";
    auto& b = e.createObject("b");
    b.add<StepAndFrame>();
    b.add<InputOnly>();
  });
  engine.loadSceneNow("S");
  // Input comes first, then the physics step, then the frame hooks in the order the objects were
  // created.
  const std::vector<std::string> oneFrame{"I.input", "B.step", "A.frame", "B.frame"};
  for (int i = 0; i < 3; ++i) {  // the first frame finds out which hooks go unused, the rest skip them
    trace.clear();
    h.frames(1);
    EXPECT_EQ(trace, oneFrame) << "frame " << i;
  }
  // "a" is gone at once and freed at the end of the frame; "d" then takes its slot.
  engine.destroy(*engine.find("a"));
  // The first pass runs while "a" is destroyed but not yet freed, the second once it is gone; its
  // hook must stay silent in both.
  for (int i = 0; i < 2; ++i) {
    trace.clear();
    h.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"I.input", "B.step", "B.frame"})) << "frame " << i;
  }
  engine.createObject("d").add<FrameOnly>().id = "D";
  trace.clear();
  h.frames(1);
  // D runs after B although it sits in the slot that A had before B. Order follows creation, and
  // the new object must be entered for the frame hook even though hook use was worked out earlier.
  EXPECT_EQ(trace, (std::vector<std::string>{"I.input", "B.step", "B.frame", "D.frame"}));
}

// The first copy stores itself in the static handle and asks to be kept across loads. A later copy
// finds the handle set and destroys itself, so each scene may build its own keeper.
class Keeper : public Behaviour {
 public:
  static inline Ref<Keeper> instance;
  void onCreate() override {
    if (instance) {
      engine().destroy(gameObject());
      // Without this return the doomed copy would replace the instance and be kept as well.
      return;
    }
    instance = this;
    engine().keepAcrossLoads(gameObject());
  }
};

TEST(SceneLoads, OnlyKeptObjectsSurviveAndStaleHandlesFindNothing) {
  Engine engine{EngineConfig{.quietLog = true}};
  PhysicsWorld::install(engine);
  Harness h(engine);
  // Both scenes build a keeper, so each load makes a second one that has to remove itself. "local"
  // is not kept and shows what a load clears away.
  engine.registerScene("One", [](Engine& e) {
    e.createObject("keeper").add<Keeper>();
    e.createObject("local").add<Probe>();
  });
  engine.registerScene("Two", [](Engine& e) { e.createObject("keeper").add<Keeper>(); });
  engine.loadSceneNow("One");
  Keeper* first = Keeper::instance.get();
  ObjectRef local = engine.find("local");
  h.frames(1);
  engine.loadScene("Two");
  EXPECT_EQ(engine.sceneName(), "One");  // the switch waits for the end of the frame
  h.frames(1);
  EXPECT_EQ(engine.sceneName(), "Two");
  EXPECT_FALSE(local);
  // Still the same object as before the load, not a new keeper from scene Two.
  EXPECT_EQ(Keeper::instance.get(), first);
  // Scene Two's own keeper has already gone from the lookup, so one remains.
  EXPECT_EQ(engine.findAllNamedOrTagged("keeper").size(), 1u);

  engine.loadSceneInBackground("One");
  h.frames(1);
  EXPECT_EQ(engine.sceneName(), "Two");  // a background load switches a frame or more later
  h.frames(1);
  EXPECT_EQ(engine.sceneName(), "One");
  // No scene has this name: the request has no effect and the current scene stays.
  engine.loadScene("Nowhere");
  h.frames(1);
  EXPECT_EQ(engine.sceneName(), "One");
  // The handle is static and outlives this engine; it must not carry over into another test.
  Keeper::instance.reset();
}

// Each sequence logs on both sides of its wait, so the number of steps tells how far it has run.
class Timed : public Behaviour {
 public:
  std::vector<std::string> steps;
  SequenceHandle handle;
  Sequence scaled() {
    steps.push_back("scaled:begin");
    co_await waitSeconds(1);
    steps.push_back("scaled:end");
  }
  Sequence real() {
    steps.push_back("real:begin");
    co_await waitRealSeconds(1);
    steps.push_back("real:end");
  }
  Sequence frames() {
    // Has no end of its own: it stops only through its handle or with its owner.
    for (int i = 0;; ++i) {
      steps.push_back("frame" + std::to_string(i));
      co_await nextFrame();
    }
  }
};

class Sequences : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.registerScene("S", [](Engine& e) { e.createObject("t").add<Timed>(); });
    engine.loadSceneNow("S");
    // A plain pointer into the scene; it must not be used once the object has been destroyed and
    // freed.
    t = engine.find("t")->get<Timed>();
  }
  Engine engine{EngineConfig{.quietLog = true}};
  PhysicsWorld& world = PhysicsWorld::install(engine);
  Harness h{engine};
  Timed* t = nullptr;
};

TEST_F(Sequences, RunAtOnceUpToTheFirstWaitAndEndOnTheFrameTheTimeHasPassed) {
  t->startSequence(t->scaled());
  EXPECT_EQ(t->steps, std::vector<std::string>{"scaled:begin"});
  // A harness frame is 1/60 s, so 59 frames come to about 0.98 s and the wait still holds; the
  // 60th completes the second.
  h.frames(59);
  EXPECT_EQ(t->steps.size(), 1u);
  h.frames(1);
  EXPECT_EQ(t->steps.back(), "scaled:end");
}

TEST_F(Sequences, ScaledWaitsHaltAtTimeScaleZeroWhileRealTimeWaitsRunOn) {
  t->startSequence(t->scaled());
  t->startSequence(t->real());
  engine.time().setTimeScale(0);
  // Ten real seconds pass, ten times what the real-time wait needs, while the scaled one gains
  // nothing.
  h.frames(600);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"scaled:begin", "real:begin", "real:end"}));
  engine.time().setTimeScale(1);
  // The scaled wait had used up none of its second, so it needs all 60 frames now.
  h.frames(60);
  EXPECT_EQ(t->steps.back(), "scaled:end");
}

TEST_F(Sequences, StopThroughTheHandleAndEndWithTheOwner) {
  SequenceHandle hnd = t->startSequence(t->frames());
  h.frames(2);
  // frame0 is logged by startSequence itself and the two frames add frame1 and frame2.
  EXPECT_EQ(t->steps.size(), 3u);
  t->stopSequence(hnd);
  EXPECT_FALSE(hnd.valid());
  h.frames(3);
  EXPECT_EQ(t->steps.size(), 3u);
  t->stopSequence(hnd);  // stopping again is harmless

  t->startSequence(t->frames());
  // The count is 1, not 2, so the stopped sequence no longer counts.
  EXPECT_EQ(engine.runningSequences(), 1);
  engine.destroy(t->gameObject());
  h.frames(2);
  EXPECT_EQ(engine.runningSequences(), 0);
}

TEST(Time, FrameTimeIsCappedAndScaledAndReadsAsTheStepInPhysics) {
  Engine engine{EngineConfig{.quietLog = true}};
  PhysicsWorld::install(engine);
  engine.registerScene("S", [](Engine&) {});
  engine.loadSceneNow("S");
  engine.tick(2.0);
  // A frame of 2 s is cut to 1/3 s for the game, while the real clock below counts the full 2 s.
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 1.0f / 3.0f);
  EXPECT_DOUBLE_EQ(engine.time().realtime(), 2.0);
  engine.time().setTimeScale(0.5f);
  engine.tick(0.1);
  // 0.1 s at half speed is 0.05 s. The physics step keeps its 0.02 s whatever the time scale.
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 0.02f);
}

// --- physics --------------------------------------------------------------------------------

class ContactLog : public Behaviour {
 public:
  // Holds the tag of the object that was met, in the order of arrival. Triggers log enter and
  // exit, solid colliders hit.
  std::vector<std::string> seen;
  void onTriggerBegin(Collider2D& other) override { seen.push_back("enter:" + other.gameObject().tag); }
  void onTriggerEnd(Collider2D& other) override { seen.push_back("exit:" + other.gameObject().tag); }
  void onCollisionBegin(Collider2D& other) override { seen.push_back("hit:" + other.gameObject().tag); }
};

// Builds a ball of radius 0.25 that logs its contacts. The heights expected in the tests below
// include that radius.
GameObject& makeBall(Engine& e, Vec3 pos, float mass) {
  GameObject& b = e.createObject("ball");
  b.tag = "Ball";
  b.localPosition = pos;
  auto& rb = b.add<Rigidbody2D>();
  rb.mass = mass;
  b.add<CircleCollider2D>().radius = 0.25f;
  b.add<ContactLog>();
  return b;
}

TEST(Physics, OneStepForceAgainstImpulse) {
  Engine engine{EngineConfig{.quietLog = true}};
  PhysicsWorld::install(engine);
  engine.registerScene("S", [](Engine& e) {
    // Without gravity the added force is all that changes the speed.
    PhysicsWorld::of(e).setGravity({0, 0});
    makeBall(e, {0, 0, 0}, 2.0f);
  });
  engine.loadSceneNow("S");
  Rigidbody2D* rb = engine.find("ball")->body();
  rb->addForce({100, 200}, ForceMode::Force);
  engine.tick(0.02);  // exactly one step
  // Speed gained is force times step over mass: 100 x 0.02 / 2 = 1 across and 200 x 0.02 / 2 = 2
  // up.
  EXPECT_NEAR(rb->velocity().x, 100 * 0.02 / 2.0, 1e-4);
  EXPECT_NEAR(rb->velocity().y, 200 * 0.02 / 2.0, 1e-4);
  engine.tick(0.02);  // the force acted for that one step only
  EXPECT_NEAR(rb->velocity().x, 1.0, 1e-4);
  rb->setVelocity({0, 0});
  // An impulse is divided by the mass alone and acts without a step: -12 / 2 = -6 and 24 / 2 = 12,
  // read back with no tick in between.
  rb->addForce({-12, 24}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, -6.0, 1e-4);
  EXPECT_NEAR(rb->velocity().y, 12.0, 1e-4);
}

TEST(Physics, ContactsArriveAfterTheStepWithTheOtherObjectsTag) {
  Engine engine{EngineConfig{.quietLog = true}};
  PhysicsWorld::install(engine);
  engine.registerScene("S", [](Engine& e) {
    PhysicsWorld::of(e).setGravity({0, -10});
    makeBall(e, {0, 1, 0}, 1);
    GameObject& zone = e.createObject("zone");
    zone.tag = "GoalsLeft";
    zone.localPosition = {0, 0, 0};
    auto& z = zone.add<BoxCollider2D>();
    // As a trigger the zone reports the ball but does not stop it, so the ball falls on to the
    // floor.
    z.isTrigger = true;
    z.size = {2, 0.5f};
    GameObject& floor = e.createObject("floor");
    floor.tag = "Ground";
    floor.layer = 8;
    floor.localPosition = {0, -2, 0};
    floor.add<BoxCollider2D>().size = {10, 1};
  });
  engine.loadSceneNow("S");
  Harness h(engine);
  auto* log = engine.find("ball")->get<ContactLog>();
  h.seconds(2);
  // The zone reaches from -0.25 to 0.25, so the ball enters with its centre near 0.5 and leaves
  // near -0.5. The floor's top is at -1.5, met with the centre near -1.25. Falling those 2.25
  // units takes about 0.7 s of the 2 s.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"enter:GoalsLeft", "exit:GoalsLeft", "hit:Ground"}));
  // The mask has one bit for each layer: bit 8 finds the floor on layer 8. The circle reaches down
  // to -1.65, below the floor's top. The next check uses the same circle with another bit, the
  // last one the right bit far above the floor.
  EXPECT_TRUE(PhysicsWorld::of(engine).overlapCircle({0, -1.45f}, 0.2f, 1u << 8));
  EXPECT_FALSE(PhysicsWorld::of(engine).overlapCircle({0, -1.45f}, 0.2f, 1u << 3));
  EXPECT_FALSE(PhysicsWorld::of(engine).overlapCircle({0, 3}, 0.2f, 1u << 8));
}

TEST(Widgets, AlphaFadesOnRealTimeWhilePaused) {
  Engine engine{EngineConfig{.quietLog = true}};
  PhysicsWorld::install(engine);
  engine.registerScene("S", [](Engine& e) { e.createObject("img").add<Image>(); });
  engine.loadSceneNow("S");
  Harness h(engine);
  engine.time().setTimeScale(0);
  auto* img = engine.find("img")->get<Image>();
  // The last argument puts the fade on real time; on scaled time it would stand still here.
  img->crossFadeAlpha(0.4f, 0.1f, true);
  h.frames(3);  // 0.05 s
  // Half of the 0.1 s has passed, so the alpha is halfway from 1 to 0.4, at 0.7.
  EXPECT_NEAR(img->alpha(), 0.7f, 0.02f);
  h.frames(3);
  // After six frames the fade must land on its target exactly, without passing it.
  EXPECT_FLOAT_EQ(img->alpha(), 0.4f);
}

TEST(Input, ButtonsPressReleaseAndClickOnlyWhenUsable) {
  Engine engine{EngineConfig{.quietLog = true}};
  PhysicsWorld::install(engine);
  std::vector<std::string> got;
  engine.registerScene("S", [&](Engine& e) {
    auto& b = e.createObject("btn").add<Button>();
    b.onPress = [&] { got.push_back("press"); };
    b.onRelease = [&] { got.push_back("release"); };
    b.onClick = [&] { got.push_back("click"); };
  });
  engine.loadSceneNow("S");
  Harness h(engine);
  // A full press through the harness gives press, release and click, the first three entries of
  // the expected list.
  h.press("btn");
  GameObject* btn = engine.find("btn");
  engine.pointerDown(btn->id());
  // A cancel still calls onRelease, so whatever onPress began can be ended; only the click is left
  // out.
  engine.pointerCancel(btn->id());  // the pointer slid off: no click
  h.frames(1);
  btn->get<Button>()->usable = false;
  h.press("btn");
  // The press on the unusable button adds nothing: the last two entries come from the cancelled
  // one.
  EXPECT_EQ(got, (std::vector<std::string>{"press", "release", "click", "press", "release"}));
}

}  // namespace
}  // namespace kick

namespace kick {
namespace {

TEST(Services, OnlyPlainWebLinksAreOpened) {
  // Only http and https pass. A space or a line break refuses even an https link, and so does text
  // without a scheme or no text at all.
  const std::pair<const char*, bool> cases[] = {
      {"https://kickabout.example/store", true},
      {"http://example.org/a?b=c", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://x.example/a b", false},
      {"https://x.example/\n--help", false},
      {"--new-window", false},
      {"", false},
  };
  RecordingLinkOpener opener;
  for (auto [url, ok] : cases) EXPECT_EQ(opener.open(url), ok) << url;
  // Refused links must not be recorded either: only the two accepted ones are.
  EXPECT_EQ(opener.opened.size(), 2u);
}

// A simulation plays clips without end: the silent player counts them all but keeps only the
// last few names.
TEST(Services, CountingSoundPlayerCountsEveryClipAndKeepsOnlyARecentWindow) {
  CountingSoundPlayer player;
  int logged = 0;
  player.logLine = [&](const std::string&) { ++logged; };
  // Ten times the window, so old names have to be dropped while the counts go on.
  const int rounds = 10 * static_cast<int>(CountingSoundPlayer::kRecent);
  for (int i = 0; i < rounds; ++i) {
    player.play("kick");
    // True for i = 0, 10, 20 and so on, which makes one whistle for every ten kicks.
    if (i % 10 == 0) player.play("whistle");
  }
  player.play("goal");
  EXPECT_EQ(player.count("kick"), rounds);
  EXPECT_EQ(player.count("whistle"), rounds / 10);
  EXPECT_EQ(player.count("goal"), 1);
  EXPECT_EQ(player.count("chant"), 0);
  EXPECT_EQ(player.total(), rounds + rounds / 10 + 1);
  // One line is logged for each clip played, including those whose names have left the window.
  EXPECT_EQ(logged, player.total());
  ASSERT_EQ(player.recent().size(), CountingSoundPlayer::kRecent);
  EXPECT_EQ(player.recent().back(), "goal");
  // The last round's i ends in 9, as rounds is a multiple of 10, so no whistle follows its kick
  // and the kick stands just before the goal.
  EXPECT_EQ(player.recent()[player.recent().size() - 2], "kick");
}

}  // namespace
}  // namespace kick

namespace kick {
namespace {

TEST(Physics, AColliderAddedDuringPlayCollidesAtOnce) {
  Engine engine{EngineConfig{.quietLog = true}};
  PhysicsWorld::install(engine);
  // Gravity is not set here, so the fall relies on the world's own default.
  engine.registerScene("S", [](Engine& e) { makeBall(e, {0, 1, 0}, 1); });
  engine.loadSceneNow("S");
  // Created after the scene was loaded, outside its builder, so the collider has to join a physics
  // world that is already set up.
  GameObject& floor = engine.createObject("floor");
  floor.tag = "Ground";
  floor.localPosition = {0, -2, 0};
  floor.add<BoxCollider2D>().size = {10, 1};
  Harness h(engine);
  h.seconds(2);
  // The floor's top is at -1.5 and the ball's radius 0.25, so its centre rests at -1.25.
  EXPECT_NEAR(engine.find("ball")->position().y, -1.25, 0.05);  // resting on the floor
  EXPECT_EQ(engine.find("ball")->get<ContactLog>()->seen, std::vector<std::string>{"hit:Ground"});
}

}  // namespace
}  // namespace kick
