/*
 * Copies the running match into a MatchSnapshot and back, turns a snapshot into bytes and back,
 * and hashes the match so that two runs can be compared. saveMatch and restoreMatch work on the
 * loaded match through the GameController and MatchInputs instances and the engine's physics
 * world. writeMatch and readMatch work on a snapshot and need the engine for its physics part.
 * Bytes that arrive therefore take two steps to reach the match: readMatch, then restoreMatch.
 */
#include "match/MatchState.h"

#include <cstdio>

#include "match/AI.h"
#include "match/Ball.h"
#include "match/Dribble.h"
#include "match/GameController.h"
#include "match/Player.h"
#include "platform/core/bytes.h"
#include "platform/physics/physics.h"

namespace kick {

// Each value is hashed on top of the result so far, so the order is part of the digest: physics,
// clock, left goals, right goals. Digests agree only between builds that keep this order. Without
// a controller the clock counts as 0.
std::uint64_t matchDigest(Engine& engine) {
  std::uint64_t h = kFnvOffset;
  if (PhysicsWorld::in(engine)) h = PhysicsWorld::of(engine).digest(h);
  const GameController* gc = GameController::instance.get();
  h = fnv1a(h, gc ? gc->timeMatch : 0.0f);
  // Cast through 32 bits first, so that a negative count would not spread its sign into the upper
  // half.
  h = fnv1a(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(GameController::number_GoalsLeft)), 4);
  h = fnv1a(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(GameController::number_GoalsRight)), 4);
  return h;
}

namespace {
MatchSnapshot::Person personOf(const Player* p) {
  if (!p) return {};
  const Dribble* feet = Dribble::of(&p->gameObject());
  return {p->HAxis, p->canShoot, p->grounded, p->canHead, feet && feet->ballAtFeet()};
}
void restorePerson(Player* p, const MatchSnapshot::Person& s, GameObject* ball) {
  if (!p) return;
  p->HAxis = s.hAxis;
  p->canShoot = s.canShoot;
  p->grounded = s.grounded;
  p->canHead = s.canHead;
  // The snapshot holds only whether the ball was at his feet, not a pointer, so it also fits
  // another machine's match; here the flag becomes this match's own ball again.
  if (Dribble* feet = Dribble::of(&p->gameObject())) feet->setBallAtFeet(s.ballAtFeet ? ball : nullptr);
}
AI* computerOf(const GameController& gc) { return gc._AI ? gc._AI->get<AI>() : nullptr; }
Ball* ballOf(const GameController& gc) { return gc._ball ? gc._ball->get<Ball>() : nullptr; }
}  // namespace

bool saveMatch(Engine& engine, MatchSnapshot& s) {
  GameController* gc = GameController::instance.get();
  MatchInputs* inputs = MatchInputs::instance.get();
  // Checked before anything is written, so a false result leaves the caller's snapshot as it was.
  if (!gc || !inputs || !PhysicsWorld::in(engine)) return false;
  PhysicsWorld::of(engine).save(s.physics);
  s.clock = engine.clockState();
  s.timers = gc->timers();
  s.isScore = gc->isScore;
  s.endMatch = gc->EndMatch;
  // The pause is read off the panel's own active flag; a match without a panel counts as not
  // paused.
  s.paused = gc->panelPause && gc->panelPause->activeSelf();
  s.timeMatch = gc->timeMatch;
  s.goalsLeft = GameController::number_GoalsLeft;
  s.goalsRight = GameController::number_GoalsRight;
  const Ball* ball = ballOf(*gc);
  s.angleOrientBall = ball ? ball->angleOrientBall : 0;
  s.angleOrientBallLeft = ball ? ball->angleOrientBallLeft : 0;
  s.left = personOf(inputs->left);
  s.right = personOf(inputs->right);
  if (const AI* ai = computerOf(*gc)) s.computer = {ai->canShootAI, ai->CanHead, ai->grounded};
  s.inputs = inputs->state();
  s.finalDigest = MatchInputs::finalDigest;
  s.finalFrame = MatchInputs::finalFrame;
  s.taken = true;
  return true;
}

bool restoreMatch(Engine& engine, const MatchSnapshot& s) {
  GameController* gc = GameController::instance.get();
  MatchInputs* inputs = MatchInputs::instance.get();
  if (!s.taken || !gc || !inputs || !PhysicsWorld::in(engine)) return false;
  // Physics goes first because it is the one step here that can refuse the snapshot; the clock,
  // score and players are touched only once it has accepted.
  if (!PhysicsWorld::of(engine).restore(s.physics)) return false;
  engine.setClockState(s.clock);
  gc->isScore = s.isScore;
  gc->EndMatch = s.endMatch;
  if (gc->panelPause) gc->panelPause->setActive(s.paused);
  gc->timeMatch = s.timeMatch;
  GameController::number_GoalsLeft = s.goalsLeft;
  GameController::number_GoalsRight = s.goalsRight;
  // After the clock: the timers wait for game times of the restored clock.
  gc->resumeTimers(s.timers);
  if (Ball* ball = ballOf(*gc)) {
    ball->angleOrientBall = s.angleOrientBall;
    ball->angleOrientBallLeft = s.angleOrientBallLeft;
  }
  restorePerson(inputs->left, s.left, gc->_ball);
  restorePerson(inputs->right, s.right, gc->_ball);
  if (AI* ai = computerOf(*gc)) {
    ai->canShootAI = s.computer.canShootAI;
    ai->CanHead = s.computer.canHead;
    ai->grounded = s.computer.grounded;
  }
  // Puts back the last records as well as the frame number, so the next apply() compares against
  // the controls held at the snapshot and neither repeats a press nor loses a release.
  inputs->setState(s.inputs);
  MatchInputs::finalDigest = s.finalDigest;
  MatchInputs::finalFrame = s.finalFrame;
  return true;
}

namespace {
constexpr std::uint32_t kMatchMark = 0x4b4d5332;  // "KMS2"

// How many members an aggregate has: each is initialised from one value that converts to
// anything.
struct AnyMember {
  template <class T>
  operator T() const;  // never called: only asked whether it would do
};
template <class T, class... Members>
constexpr std::size_t memberCount() {
  // Tries one more initialiser until the braces no longer compile. For SideInput one and two
  // values fit and a third does not, so the answer is 2. A nested struct counts as one member,
  // which is why the assertion below lists the nested types separately.
  if constexpr (requires { T{Members{}..., AnyMember{}}; })
    return memberCount<T, Members..., AnyMember>();
  else
    return sizeof...(Members);
}
// The bytes below carry every member of the snapshot (the physics writes its own): a member
// added to one of these without its line in writeMatch and readMatch stops the build here.
static_assert(memberCount<MatchSnapshot>() == 18 && memberCount<MatchSnapshot::Person>() == 5 &&
                  memberCount<MatchSnapshot::Computer>() == 3 && memberCount<Engine::ClockState>() == 3 &&
                  memberCount<GameController::Timers>() == 4 && memberCount<MatchInputs::State>() == 3 &&
                  memberCount<FrameInputs>() == 3 && memberCount<SideInput>() == 2,
              "write and read the new member of the match's snapshot in writeMatch and readMatch");

void put(Writer& w, const SideInput& in) {
  w.u8(in.held);
  w.u8(in.again);
}
SideInput sideInput(Reader& r) {
  SideInput in;
  in.held = r.u8();
  in.again = r.u8();
  return in;
}
void put(Writer& w, const MatchSnapshot::Person& p) {
  w.f32(p.hAxis);
  // One bit per flag: a player who can shoot, stands on the ground and has the ball at his feet
  // gives 1 + 2 + 8 = 11. person() tests the same bits.
  w.u8(static_cast<std::uint8_t>(p.canShoot | p.grounded << 1 | p.canHead << 2 | p.ballAtFeet << 3));
}
MatchSnapshot::Person person(Reader& r) {
  MatchSnapshot::Person p;
  p.hAxis = r.f32();
  const std::uint8_t b = r.u8();
  p.canShoot = b & 1;
  p.grounded = b & 2;
  p.canHead = b & 4;
  p.ballAtFeet = b & 8;
  return p;
}
}  // namespace

// The fields carry no names or tags, so their order and widths are the format, and readMatch has
// to take them in the same sequence. `taken` is not written; readMatch sets it once everything has
// been read.
void writeMatch(Engine& engine, const MatchSnapshot& s, std::vector<std::uint8_t>& out) {
  out.clear();
  Writer w(out);
  w.u32(kMatchMark);
  w.f64(s.clock.gameTime);
  w.f64(s.clock.physicsAccumulator);
  w.f32(s.clock.timeScale);
  w.f64(s.timers.clockAt);
  w.f64(s.timers.restartAt);
  w.u8(s.timers.restartWinPlayer);
  w.u32(static_cast<std::uint32_t>(s.timers.endAt.size()));
  for (double t : s.timers.endAt) w.f64(t);
  w.u8(static_cast<std::uint8_t>(s.isScore | s.endMatch << 1 | s.paused << 2));
  w.f32(s.timeMatch);
  w.i32(s.goalsLeft);
  w.i32(s.goalsRight);
  w.f32(s.angleOrientBall);
  w.f32(s.angleOrientBallLeft);
  put(w, s.left);
  put(w, s.right);
  // The bit order differs from a Person's: here canHead is bit 1 and grounded bit 2.
  w.u8(static_cast<std::uint8_t>(s.computer.canShootAI | s.computer.canHead << 1 | s.computer.grounded << 2));
  w.i64(s.inputs.last.frame);
  put(w, s.inputs.last.left);
  put(w, s.inputs.last.right);
  w.i64(s.inputs.next);
  w.u8(s.inputs.whistleSeen);
  w.u64(s.finalDigest);
  w.i64(s.finalFrame);
  // Built in a buffer of its own because its length has to stand before it; without a physics
  // world the length is 0.
  std::vector<std::uint8_t> physics;
  if (PhysicsWorld::in(engine)) PhysicsWorld::of(engine).writeState(s.physics, physics);
  w.u32(static_cast<std::uint32_t>(physics.size()));
  w.bytes(physics);
}

bool readMatch(Engine& engine, const std::uint8_t* data, std::size_t size, MatchSnapshot& into) {
  if (!PhysicsWorld::in(engine)) return false;
  Reader r(ByteView(data, size));
  // Filled apart from `into` and moved there at the very end, so any earlier return leaves the
  // caller's snapshot alone.
  MatchSnapshot s;
  if (r.u32() != kMatchMark) return false;
  s.clock.gameTime = r.f64();
  s.clock.physicsAccumulator = r.f64();
  s.clock.timeScale = r.f32();
  s.timers.clockAt = r.f64();
  s.timers.restartAt = r.f64();
  s.timers.restartWinPlayer = r.u8() != 0;
  // 8 is the size in bytes of one end time, written as an f64; the physics block further down
  // counts single bytes, hence its 1.
  const std::size_t ends = r.count(8);
  for (std::size_t i = 0; i < ends; ++i) s.timers.endAt.push_back(r.f64());
  const std::uint8_t flags = r.u8();
  s.isScore = flags & 1;
  s.endMatch = flags & 2;
  s.paused = flags & 4;
  s.timeMatch = r.f32();
  s.goalsLeft = r.i32();
  s.goalsRight = r.i32();
  s.angleOrientBall = r.f32();
  s.angleOrientBallLeft = r.f32();
  s.left = person(r);
  s.right = person(r);
  const std::uint8_t computer = r.u8();
  s.computer = {static_cast<bool>(computer & 1), static_cast<bool>(computer & 2), static_cast<bool>(computer & 4)};
  s.inputs.last.frame = r.i64();
  s.inputs.last.left = sideInput(r);
  s.inputs.last.right = sideInput(r);
  s.inputs.next = r.i64();
  s.inputs.whistleSeen = r.u8() != 0;
  s.finalDigest = r.u64();
  s.finalFrame = r.i64();
  const ByteView physics = r.bytes(r.count(1));
  // The reads above are not checked one by one; this single test judges them all, before the
  // physics bytes are parsed. The physics state lands in the snapshot, and restoreMatch is what
  // puts it into the world.
  if (!r.done() || !PhysicsWorld::of(engine).readState(physics.data(), physics.size(), s.physics)) return false;
  s.taken = true;
  into = std::move(s);
  return true;
}

std::string digestHex(std::uint64_t digest) {
  // Sixteen digits and the closing zero. Short values are padded on the left, so 255 prints as
  // 00000000000000ff and the length stays the same.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}

}  // namespace kick
