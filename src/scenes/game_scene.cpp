// The match scene "Game": pitch, goals, ball, both footballers, the match UI and the pause panel.
// docs/match.md explains the tuning numbers below and how they were measured.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "match/AI.h"
#include "match/AudioManager.h"
#include "match/Ball.h"
#include "match/Dribble.h"
#include "match/GameController.h"
#include "match/InGamePlayerHeadLoader.h"
#include "match/MatchInputs.h"
#include "match/MatchMarks.h"
#include "match/OnlineMatch.h"
#include "match/Player.h"
#include "match/StadiumLoader.h"
#include "match/Whistle.h"
#include "match/netHead.h"
#include "platform/store/save_store.h"
#include "scenes/layers.h"
#include "scenes/match_view.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "season/SetupScoreWC.h"
#include "state/UITeam.h"
#include "state/difficulty.h"
#include "state/keys.h"
#include "state/names.h"
#include "state/rules.h"
#include "state/stored.h"

namespace kick {

namespace {
using namespace kit;

// --- difficulty: what the level changes (docs/match.md has the table and the balance) ---------
// AI speed is per frame at 60 frames a second (x 1/60 s); the human's per physics step (x 0.02 s).
struct Level {
  float aiSpeed;         // the computer's run speed factor
  float rangeDenfence;   // how far from itself it plays the ball
  float denfenceX;       // its defence point
  float shootZoneWidth;  // how far its shooting zone reaches
  float playerSpeed;     // the human's run speed factor
};
constexpr Level kLevels[] = {
    /* Kolay  */ {115.0f, 6.0f, -2.5f, 0.16f, 300.0f},
    /* Normal */ {140.0f, 11.0f, -3.0f, 0.3f, 300.0f},
    /* Zor    */ {175.0f, 11.0f, -4.0f, 0.5f, 300.0f},
};
// A weaker opponent plays a little below the chosen level: a fraction of a level per star less
// than five.
constexpr float kLevelPerStarBand = 0.2f;
// However weak the opponent, the computer's reach stays the easiest level's: from its kick-off
// spot it reaches the kick-off ball (5 m away) and a restart ball that lands just past the centre.
constexpr float kMinRangeDenfence = kLevels[0].rangeDenfence;
// --- world (metres; the camera, src/scenes/match_view.h, shows x -8.2..8.2, y -6.2..4.3) ---
// Floaty on purpose: a lob hangs long enough for the other side to get under it, and a
// blocked shot comes down slowly enough to be played again.
constexpr float kGravity = -12.0f;
// The stadium pictures put the footballers' line on it (src/art/art.h), a little inside the
// grass that begins at y = -2.68.
constexpr float kGroundTop = -3.3f;
static_assert(kGroundTop == matchview::kGroundLineY);
constexpr float kPitchHalfWidth = 8.0f;  // inner faces of the side walls
constexpr float kCeilingY = 4.8f;        // a ball touching it still shows its lower part
constexpr float kWallFriction = 0.0f;    // nothing can be pinned up a wall
constexpr float kWallBounce = 0.7f;      // a shot over the bar comes back into play
constexpr float kGroundFriction = 0.6f;

// Goals: the mouth runs from the goal line to the side wall, under a crossbar that slopes down
// toward the pitch, so a ball landing on it rolls back into play instead of resting there.
// Deeper than a footballer and a ball side by side: one standing at the back of his goal
// cannot keep a ball out of it.
constexpr float kGoalLineX = 6.4f;
// Underside at the goal line: a mouth 2.3 m high, just over a footballer (2.1 m), so a ball
// never wedges between a head and the bar, and a footballer pushed into his goal fits under it.
constexpr float kCrossbarY = -1.0f;
constexpr float kCrossbarThickness = 0.16f;
constexpr float kCrossbarSlopeDeg = 40.0f;
constexpr float kCrossbarFriction = 0.1f;
constexpr float kCrossbarBounce = 0.9f;     // a ball on the roof leaps off it, never settles
constexpr float kCrossbarOverhang = 0.15f;  // past the goal line and into the wall
// Both zones reach the back wall and are deep enough that no ball skips them in one physics
// step: the goal counts once the ball's centre is about on the line, and the ball stops dead
// a little deeper, so it always scores before it stops.
constexpr float kGoalTriggerFrom = 0.3f;
constexpr float kBehindColFrom = 0.6f;
constexpr Vec2 kGoalPostPicture{kPitchHalfWidth - kGoalLineX, 2.8f};

// Ball.
constexpr Vec3 kBallStart{0, 0, 0};  // as after a restart, without the push
constexpr float kBallRadius = 0.32f;
constexpr float kBallMass = 1.5f;  // the shots' impulses divide by it: the human's 12 becomes 8 m/s
constexpr float kBallBounce = 0.4f;
constexpr float kBallFriction = 0.4f;
constexpr float kBallDamping = 1.0f;  // air drag: long shots die before the far goal

// Footballers: a body box, a big round head on top, zones as triggers around them.
constexpr Vec2 kBodySize{0.9f, 1.5f};  // as wide as the head: no ledge under the chin
constexpr float kFootballerMass = 5.0f;
// The ball meets him from the hips up; below, his legs stand on the ground and let a low ball
// through, so nobody can pin it against his shins or wall off a goal with them: he has to kick it.
constexpr float kHipsHeight = 0.7f;
// Both jump at kJumpSpeed; their own gravity scale sets how high that takes them (v^2 / 2g).
constexpr float kJumpHeight = 2.0f;
constexpr float kFootballerGravityScale = kJumpSpeed * kJumpSpeed / (2 * -kGravity * kJumpHeight);
constexpr float kHeadRadius = 0.45f;
constexpr float kHeadBounce = 0.3f;
constexpr float kHeadY = 0.9f;              // head centre above the body centre
constexpr float kFeetY = -kBodySize.y / 2;  // checkGround, at the soles
constexpr float kStandY = kGroundTop + kBodySize.y / 2;
constexpr float kPlayerStartX = 5.0f;
constexpr float kAIStartX = -5.0f;
constexpr bool kFootballersCollide = false;  // they run through each other: no jams at the ball

// The human: his kick zone lies in front of him; his run speed is the level's.
constexpr float kKickReach = 1.25f;      // beyond his body, toward -x
constexpr float kKickBehind = 0.2f;      // behind his centre
constexpr float kKickZoneHeight = 1.1f;  // from the soles up
// His feet push a ball on the ground that he runs into: a zone up to the hips, a little wider
// than his body, so the touch comes just before the ball would pass under the shirt.
constexpr float kFeetReach = 0.1f;     // beyond his body, either way
constexpr float kDribbleTouch = 1.5f;  // m/s faster than he runs: the ball goes on ahead of him

// The computer: its zones sit at its feet and on its head.
constexpr float kShootZoneFrom = 0.3f;  // in front of its body centre, toward +x
constexpr float kShootZoneHeight = 1.1f;
constexpr Vec2 kHeadZoneSize{1.2f, 2.0f};  // sits on top of its head,
constexpr float kHeadZoneAhead = 0.3f;     // a little ahead: a ball dropping behind it is not headed back

// Supporters: a block of the human's fans in the middle of the stands, standing on the top of
// the advertising boards (y = -1.8 in the stadium pictures).
constexpr Vec2 kCrowdSize{8.8f, 2.2f};
constexpr float kCrowdY = -1.8f + kCrowdSize.y / 2;

// Pictures on top of the colliders. The shirt covers the upper body down to the hips, so the
// legs the art draws from the animation show below it, boots on the ground. The head picture's
// skull is the round collider: the ball meets the back of the head, the tip of the nose and the
// top of the hair (an afro or a mohawk still takes it a little deep).
constexpr Vec3 kShirtAt{0, 0.05f, 0};
constexpr Vec2 kShirtSize{0.85f, 0.85f};
constexpr Vec3 kShoeAt{0, -0.7f, 0};
constexpr Vec2 kShoeSize{0.6f, 0.3f};
constexpr float kHeadPictureSize = 1.15f;  // its skull, about 146 of the picture's 200, fills the collider
constexpr Vec3 kBannerAt{0, 2.5f, 0};      // above the copy made 2 below the centre
constexpr Vec2 kBannerSize{6.0f, 3.0f};
constexpr Vec2 kAimArrowSize{0.4f, 1.2f};  // its tail starts at the ball's rim
// The human's marker: a "SEN" tag pointing down at his head for the first seconds of play, big
// enough to read on a phone; its picture's bottom edge is the pointer's tip, just over his hair.
constexpr Vec2 kMarkerSize{1.3f, 0.975f};
constexpr float kMarkerOverHead = 0.05f;  // from the top of the head picture to the tip
constexpr Vec3 kMarkerAt{0, kHeadY + kHeadPictureSize / 2 + kMarkerOverHead + kMarkerSize.y / 2, 0};
constexpr float kMarkerSeconds = 3;
constexpr float kSameKitShade = 0.6f;  // the computer's colours at 60% when both teams are one

// Walls, ground and ceiling are a metre thick and reach past the view.
constexpr float kSolidThickness = 1.0f;
constexpr float kSolidOverhang = 2.0f;
constexpr float kWallHeight = 20.0f;

// --- canvas (reference pixels of 800 x 480) -------------------------------------------------
constexpr float kTopBarY = -28;
// The plates under the top bar's three groups.
constexpr float kHudMargin = 8;
constexpr Vec2 kHudSidePlate{232, 46};  // flag and name: from the edge to past the name's box
constexpr Vec2 kHudScorePlate{230, 52};
constexpr Color kHudPlate{0.05f, 0.08f, 0.16f, 0.72f};
// Online play's countdown and messages, across the middle of the pitch.
constexpr Vec2 kOnlineTextPos{0, 60};
constexpr Vec2 kOnlineTextSize{700, 90};
// Big enough for a thumb, tucked into the corners, below the footballers' feet.
constexpr Vec2 kMatchButtonSize{88, 88};
constexpr float kMatchButtonInset = 60;     // centre from the side and bottom edges
constexpr float kMatchButtonSpacing = 106;  // centre to centre
// Two players: four buttons in each bottom corner, each still a thumb's size.
constexpr Vec2 kTwoButtonSize{68, 68};
constexpr float kLosePosY = -50, kLoseStep = 74;  // the pause panel's give-up buttons, two players
constexpr float kTwoButtonInset = 44;
constexpr float kTwoButtonSpacing = 74;

// The hint before a player's first kick-off: under the top bar, clear of the footballers' heads.
constexpr Vec2 kHintPos{0, -100};
constexpr Vec2 kHintSize{460, 74};
constexpr Color kHintPlate{0.02f, 0.08f, 0.04f, 0.75f};
constexpr const char* kHintText = "Şut için top önünde olmalı.\nTopa doğru koş: ayağınla sürersin.";
constexpr float kHintSeconds = 6;

// Sorting orders, back to front.
constexpr int kOrderStadium = -100;
constexpr int kOrderCrowd = -90;
constexpr int kOrderBody = 10, kOrderShoe = 11, kOrderHead = 12;
constexpr int kOrderMarker = 15;  // behind the ball: the tag never hides a ball dropping on his head
constexpr int kOrderBall = 20;
constexpr int kOrderGoal = 30, kOrderAim = 31, kOrderBanner = 50;

constexpr int kHeadChoices = 36;
constexpr int kShownPictures = 3;  // stadiums and balls

// The values of the stored level, moved a fraction of a level down for a weaker opponent. Below
// "Kolay" the step from "Normal" to "Kolay" carries on.
Level levelFor(Engine& e) {
  const float chosen = static_cast<float>(storedDifficulty(e.store()));
  // The band of the team on show: a bad stored number plays as team 1, as its flag says.
  const int band = UITeam::starBand(stored::team(e.store().getInt(keys::valueAI, 1)));
  const float at = chosen - kLevelPerStarBand * static_cast<float>(std::clamp(band, 0, 2));
  const int lo = std::clamp(static_cast<int>(std::floor(at)), 0, 1);
  const float t = at - static_cast<float>(lo);
  const Level& a = kLevels[lo];
  const Level& b = kLevels[lo + 1];
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  Level l{mix(a.aiSpeed, b.aiSpeed), std::max(mix(a.rangeDenfence, b.rangeDenfence), kMinRangeDenfence),
          mix(a.denfenceX, b.denfenceX), mix(a.shootZoneWidth, b.shootZoneWidth), mix(a.playerSpeed, b.playerSpeed)};
  return l;
}

GameObject& solid(Engine& e, const std::string& name, Vec3 pos, Vec2 size, float friction, float bounce,
                  float rotation = 0) {
  GameObject& o = e.createObject(name);
  o.layer = layers::kGround;
  o.localPosition = pos;
  o.localRotation = rotation;
  auto& c = o.add<BoxCollider2D>();
  c.size = size;
  c.friction = friction;
  c.bounciness = bounce;
  return o;
}

GameObject& zone(Engine& e, const std::string& name, const std::string& tag, GameObject* parent, Vec3 pos, Vec2 size) {
  GameObject& o = e.createObject(name, parent);
  o.tag = tag;
  o.layer = layers::kZone;
  o.localPosition = pos;
  auto& c = o.add<BoxCollider2D>();
  c.isTrigger = true;
  c.size = size;
  return o;
}

void buildPitch(Engine& e) {
  const float span = 2 * (kPitchHalfWidth + kSolidOverhang);
  const float half = kSolidThickness / 2;
  solid(e, "Ground", {0, kGroundTop - half, 0}, {span, kSolidThickness}, kGroundFriction, 0);
  solid(e, "WallLeft", {-kPitchHalfWidth - half, 0, 0}, {kSolidThickness, kWallHeight}, kWallFriction, kWallBounce);
  solid(e, "WallRight", {kPitchHalfWidth + half, 0, 0}, {kSolidThickness, kWallHeight}, kWallFriction, kWallBounce);
  solid(e, "Ceiling", {0, kCeilingY + half, 0}, {span, kSolidThickness}, kWallFriction, kWallBounce);

  const float goalDepth = kPitchHalfWidth - kGoalLineX;
  const float mouthHeight = kCrossbarY - kGroundTop;
  for (int side = -1; side <= 1; side += 2) {
    const bool left = side < 0;
    // Tilted about its middle so that its underside meets the goal line at kCrossbarY.
    const float rise = goalDepth / 2 * std::tan(kCrossbarSlopeDeg * kDegToRad);
    const float barX = side * (kGoalLineX + goalDepth / 2);
    const float barY = kCrossbarY + kCrossbarThickness / 2 + rise;
    const Vec2 barSize{goalDepth + 2 * kCrossbarOverhang, kCrossbarThickness};
    solid(e, left ? "CrossbarLeft" : "CrossbarRight", {barX, barY, 0}, barSize, kCrossbarFriction, kCrossbarBounce,
          left ? -kCrossbarSlopeDeg : kCrossbarSlopeDeg);

    // A ball that enters the mouth scores for the attacking side, then stops in the net.
    const float goalWidth = goalDepth - kGoalTriggerFrom;
    const float goalX = side * (kGoalLineX + kGoalTriggerFrom + goalWidth / 2);
    zone(e, left ? tags::kGoalsLeft : tags::kGoalsRight, left ? tags::kGoalsLeft : tags::kGoalsRight, nullptr,
         {goalX, kGroundTop + mouthHeight / 2, 0}, {goalWidth, mouthHeight});
    const float behindWidth = goalDepth - kBehindColFrom;
    const float behindX = side * (kGoalLineX + kBehindColFrom + behindWidth / 2);
    zone(e, left ? "BehindColLeft" : "BehindColRight", tags::kBehindCol, nullptr,
         {behindX, kGroundTop + mouthHeight / 2, 0}, {behindWidth, mouthHeight});

    SpriteRenderer& post = worldSprite(e, left ? "goalPostLeft" : "goalPostRight", nullptr,
                                       {side * (kGoalLineX + goalDepth / 2), kGroundTop + kGoalPostPicture.y / 2, 0},
                                       kGoalPostPicture, "goal_post", kOrderGoal);
    post.flipX = !left;
  }

  // Zones answer the ball only; footballers only meet each other when the tuning says so.
  for (int layer = 0; layer < 16; ++layer)
    if (layer != layers::kBall) PhysicsWorld::of(e).setLayerCollision(layers::kZone, layer, false);
  PhysicsWorld::of(e).setLayerCollision(layers::kFootballer, layers::kFootballer, kFootballersCollide);
  for (int layer = 0; layer < 16; ++layer)
    if (layer != layers::kGround) PhysicsWorld::of(e).setLayerCollision(layers::kLegs, layer, false);
}

GameObject& buildFootballer(Engine& e, const std::string& tag, float x) {
  GameObject& f = e.createObject(tag);
  f.tag = tag;
  f.layer = layers::kFootballer;
  f.localPosition = {x, kStandY, 0};
  auto& rb = f.add<Rigidbody2D>();
  rb.mass = kFootballerMass;
  rb.gravityScale = kFootballerGravityScale;
  rb.fixedRotation = true;
  // The body that meets the ball is the chest, from the hips up; the legs below stand on the
  // ground and let the ball through.
  auto& c = f.add<BoxCollider2D>();
  c.size = {kBodySize.x, kBodySize.y - kHipsHeight};
  c.offset = {0, kHipsHeight / 2};
  c.friction = 0;
  GameObject& legs = e.createObject("legs", &f);
  legs.layer = layers::kLegs;
  auto& l = legs.add<BoxCollider2D>();
  l.size = {kBodySize.x, kHipsHeight};
  l.offset = {0, -kBodySize.y / 2 + kHipsHeight / 2};
  l.friction = 0;
  f.add<Animator>();
  return f;
}

// The solid head on the footballer's body, with its header behaviour.
template <class HeadBehaviour>
HeadBehaviour& addHead(Engine& e, const std::string& name, GameObject& footballer) {
  GameObject& head = e.createObject(name, &footballer);
  head.layer = layers::kFootballer;
  head.localPosition = {0, kHeadY, 0};
  auto& c = head.add<CircleCollider2D>();
  c.radius = kHeadRadius;
  c.friction = 0;  // a head never grips the ball: no wedging it up a wall
  c.bounciness = kHeadBounce;
  return head.add<HeadBehaviour>();
}

GameObject& feetPoint(Engine& e, GameObject& footballer) {
  GameObject& p = e.createObject("checkGround", &footballer);
  p.localPosition = {0, kFeetY, 0};
  return p;
}

// What the front end draws his legs from; the match dresses him in his team's kit.
void dressFootballer(GameObject& f, const SpriteRenderer& shirt, const SpriteRenderer& boots, bool leftToRight) {
  auto& look = f.add<FootballerLook>();
  look.shirt = &shirt;
  look.boots = &boots;
  look.playsLeftToRight = leftToRight;
  look.hasBodyBox = true;
  look.bodyBoxCentreY = 0;  // the body box sits on his origin
  look.bodyBoxHalfHeight = kBodySize.y / 2;
}

// His feet push a ground ball on ahead of him; made after every Player of the match, since they
// read the run velocity the Player set for this physics step.
Dribble& addFeet(Engine& e, GameObject& footballer, const std::string& name, float facing) {
  GameObject& feet =
      zone(e, name, "", &footballer, {0, kFeetY + kHipsHeight / 2, 0}, {kBodySize.x + 2 * kFeetReach, kHipsHeight});
  auto& dribble = feet.add<Dribble>();
  dribble.touch = kDribbleTouch;
  dribble.facing = facing;
  return dribble;
}

// A person's footballer: the human on the right (facing -x), or the second person on the left
// (two players on one device, facing +x), the human's footballer mirrored.
struct Person {
  const char* tag;
  float x, facing;
  const char* head;
  const char* kickZone;
  const char* feet;
};
constexpr Person kRightPerson{tags::kPlayer, kPlayerStartX, -1, "netHeadPlayer", "PlayerKickZone", "PlayerFeet"};
constexpr Person kLeftPerson{tags::kPlayer2, kAIStartX, 1, "netHeadPlayer2", "Player2KickZone", "Player2Feet"};

// withFeet false: the feet come later (two players: after both Players).
Player& buildPerson(Engine& e, const Level& level, const Person& who, bool withFeet) {
  GameObject& f = buildFootballer(e, who.tag, who.x);
  addHead<netHeadPlayer>(e, who.head, f)._player = &f;
  // The kick zone lies in front of him, from a little behind his centre.
  const float front = who.facing * (kBodySize.x / 2 + kKickReach), back = -who.facing * kKickBehind;
  zone(e, who.kickZone, who.tag, &f, {(front + back) / 2, kFeetY + kKickZoneHeight / 2, 0},
       {std::fabs(front - back), kKickZoneHeight});
  auto& p = f.add<Player>();
  p.facing = who.facing;
  if (withFeet) addFeet(e, f, who.feet, who.facing);
  p.speed = level.playerSpeed;
  p.checkGround = &feetPoint(e, f);
  p.ground_layer = layers::mask(layers::kGround);
  p._aniPlayer = f.get<Animator>();
  return p;
}

AI& buildAI(Engine& e, const Level& level) {
  GameObject& f = buildFootballer(e, tags::kAI, kAIStartX);
  addHead<netHeadAI>(e, "netHeadAI", f);
  zone(e, tags::kCanShootAI, tags::kCanShootAI, &f,
       {kShootZoneFrom + level.shootZoneWidth / 2, kFeetY + kShootZoneHeight / 2, 0},
       {level.shootZoneWidth, kShootZoneHeight});
  zone(e, tags::kCanHeadAI, tags::kCanHeadAI, &f, {kHeadZoneAhead, kHeadY + kHeadRadius + kHeadZoneSize.y / 2, 0},
       kHeadZoneSize);
  auto& ai = f.add<AI>();
  ai.speed = level.aiSpeed;
  ai.RangeDenfence = level.rangeDenfence;
  GameObject& point = e.createObject("Denfence");
  point.localPosition = {level.denfenceX, kGroundTop, 0};
  ai.Denfence = &point;
  ai.checkGround = &feetPoint(e, f);
  ai.ground_layer = layers::mask(layers::kGround);
  ai._aniAI = f.get<Animator>();
  return ai;
}

SpriteRenderer& buildBall(Engine& e) {
  GameObject& b = e.createObject(tags::kBall);
  b.tag = tags::kBall;
  b.layer = layers::kBall;
  b.localPosition = kBallStart;
  auto& rb = b.add<Rigidbody2D>();
  rb.mass = kBallMass;
  rb.linearDamping = kBallDamping;
  auto& c = b.add<CircleCollider2D>();
  c.radius = kBallRadius;
  c.bounciness = kBallBounce;
  c.friction = kBallFriction;
  auto& ball = b.add<Ball>();
  ball.dudukSesi = e.prefab("Whistle");
  ball.goals = e.prefab("GoalBanner");
  ball.orientBall = e.prefab(tags::kOrientBall);
  return worldSprite(e, "ballSprite", &b, {0, 0, 0}, {kBallRadius * 2, kBallRadius * 2}, "balls[0]", kOrderBall);
}

// A side's four match buttons (run left, run right, jump, shoot), where they sit and which keys
// reach them (KeyShortcuts::player).
constexpr std::uint8_t kRowControls[] = {controls::kLeft, controls::kRight, controls::kJump, controls::kShoot};
constexpr const char* kRowNames[] = {controlNames::kMoveLeft, controlNames::kMoveRight, controlNames::kJump,
                                     controlNames::kShoot};
constexpr const char* kRowIcons[] = {"icon_left", "icon_right", "icon_jump", "icon_shoot"};
struct ButtonRow {
  const char* suffix;
  Vec2 anchor[4];
  Vec2 pos[4];
  Vec2 size;
  int keys;
};
constexpr float kIn = kMatchButtonInset, kOut = kMatchButtonInset + kMatchButtonSpacing;
// One person: the runs in the bottom left corner, jump and shoot in the bottom right.
constexpr ButtonRow kOneRow{"",
                            {kBottomLeft, kBottomLeft, kBottomRight, kBottomRight},
                            {{kIn, kIn}, {kOut, kIn}, {-kOut, kIn}, {-kIn, kIn}},
                            kMatchButtonSize,
                            0};
// Two: each person's four in a row in his own bottom corner, the second person's on the left.
constexpr float kTwoIn = kTwoButtonInset, kTwoStep = kTwoButtonSpacing;
constexpr ButtonRow kLeftRow{
    controlNames::kSecondPerson,
    {kBottomLeft, kBottomLeft, kBottomLeft, kBottomLeft},
    {{kTwoIn, kTwoIn}, {kTwoIn + kTwoStep, kTwoIn}, {kTwoIn + 2 * kTwoStep, kTwoIn}, {kTwoIn + 3 * kTwoStep, kTwoIn}},
    kTwoButtonSize,
    2};
constexpr ButtonRow kRightRow{"",
                              {kBottomRight, kBottomRight, kBottomRight, kBottomRight},
                              {{-kTwoIn - 3 * kTwoStep, kTwoIn},
                               {-kTwoIn - 2 * kTwoStep, kTwoIn},
                               {-kTwoIn - kTwoStep, kTwoIn},
                               {-kTwoIn, kTwoIn}},
                              kTwoButtonSize,
                              1};

}  // namespace

void registerMatchPrefabs(Engine& e) {
  e.registerPrefab("Whistle", [](Engine&, GameObject& o) { o.add<Whistle>(); });
  e.registerPrefab("GoalBanner", [](Engine& en, GameObject& o) {
    auto& banner = o.add<GoalBanner>();
    banner.picture = &worldSprite(en, "goal_banner", &o, kBannerAt, kBannerSize, "goal_banner", kOrderBanner);
  });
  e.registerPrefab(tags::kOrientBall, [](Engine& en, GameObject& o) {
    o.tag = tags::kOrientBall;
    auto& aim = o.add<AimArrow>();
    aim.arrow = &worldSprite(en, "aim_arrow", &o, {0, 0, 0}, kAimArrowSize, "aim_arrow", kOrderAim).gameObject();
    aim.fromCentre = kBallRadius + kAimArrowSize.y / 2;
  });
  for (int t = 0; t < kTeamCount; ++t) {
    e.registerPrefab("taraftar" + std::to_string(t), [t](Engine& en, GameObject& o) {
      auto& fans = o.add<Taraftar>();
      SpriteRenderer& crowd =
          worldSprite(en, "taraftar", &o, {0, kCrowdY, 0}, kCrowdSize, listSprite("taraftar", t), kOrderCrowd);
      fans.crowd = &crowd.gameObject();
    });
  }
}

namespace {
// Both sides' shirts, shoes and heads, dressed in their kits; returns the human's head picture.
SpriteRenderer& dressSides(Engine& e, GameController& gc, GameObject& p, GameObject& a) {
  gc.bodyPlayer = &worldSprite(e, "bodyPlayer", &p, kShirtAt, kShirtSize, "body[0]", kOrderBody);
  gc.shoePlayer = &worldSprite(e, "shoePlayer", &p, kShoeAt, kShoeSize, "shoe[0]", kOrderShoe);
  gc.shoePlayer->flipX = true;  // he faces the computer's goal, toward -x
  SpriteRenderer& head =
      worldSprite(e, "head", &p, {0, kHeadY, 0}, {kHeadPictureSize, kHeadPictureSize}, "heads[0]", kOrderHead);
  gc.headAI =
      &worldSprite(e, "headAI", &a, {0, kHeadY, 0}, {kHeadPictureSize, kHeadPictureSize}, "head[0]", kOrderHead);
  gc.bodyAI = &worldSprite(e, "bodyAI", &a, kShirtAt, kShirtSize, "body[0]", kOrderBody);
  gc.shoeAI = &worldSprite(e, "shoeAI", &a, kShoeAt, kShoeSize, "shoe[0]", kOrderShoe);
  dressFootballer(p, *gc.bodyPlayer, *gc.shoePlayer, false);
  dressFootballer(a, *gc.bodyAI, *gc.shoeAI, true);  // the left side plays left to right
  return head;
}

// Which one is his: "SEN" over his head at every kick-off ("1P" and "2P" over both heads when
// two play).
void addMarkers(Engine& e, GameObject& p, GameObject& a, bool twoPlayers) {
  auto marker = [&e](GameObject& footballer, const char* name, const char* picture) {
    auto& mark = footballer.add<PlayerMarker>();
    mark.marker = &worldSprite(e, name, &footballer, kMarkerAt, kMarkerSize, picture, kOrderMarker).gameObject();
    mark.seconds = kMarkerSeconds;
  };
  if (OnlineMatch::on) {
    marker(OnlineMatch::localLeft ? a : p, "playerMarker", "player_marker");  // his own, on his device
  } else {
    marker(p, "playerMarker", twoPlayers ? "player_marker_1p" : "player_marker");
    if (twoPlayers) marker(a, "playerMarker2", "player_marker_2p");
  }
}

// Before his first kick-off ever: how the ball is shot and dribbled.
void addFirstKickOffHint(Engine& e) {
  auto& hint = e.createObject("FirstKickOffHint").add<FirstKickOffHint>();
  hint.hint = &uiImage(e, {.name = "hintShot", .anchor = kTop, .pos = kHintPos, .size = kHintSize, .color = kHintPlate})
                   .gameObject();
  uiText(e, {.name = "hintShotText",
             .parent = hint.hint,
             .size = {kHintSize.x - 24, kHintSize.y - 12},
             .text = kHintText,
             .fontSize = 20})
      .bold = true;
  hint.seconds = kHintSeconds;
}

// The top bar: flags and names at the sides, score and clock in the middle, outlined, each group
// on a dark plate so it reads over whatever the stadium shows behind it at any aspect (a
// floodlight, the crowd). A name wider than its box shrinks to fit it.
void buildTopBar(Engine& e, GameController& gc) {
  for (const auto& [name, anchor, pos, size] :
       {std::tuple{"hudPlateLeft", kTopLeft, Vec2{kHudSidePlate.x / 2 + kHudMargin, kTopBarY}, kHudSidePlate},
        std::tuple{"hudPlateRight", kTopRight, Vec2{-kHudSidePlate.x / 2 - kHudMargin, kTopBarY}, kHudSidePlate},
        std::tuple{"hudPlateScore", kTop, Vec2{0, kTopBarY}, kHudScorePlate}})
    uiImage(e, {.name = name, .anchor = anchor, .pos = pos, .size = size, .sprite = "ui_panel", .color = kHudPlate});
  gc.flagLeft = &uiImage(
      e, {.name = "flagLeft", .anchor = kTopLeft, .pos = {44, kTopBarY}, .size = {54, 36}, .sprite = "FlagTeam[0]"});
  gc.nameLeft =
      &uiText(e, {.name = "nameLeft", .anchor = kTopLeft, .pos = {150, kTopBarY}, .size = {150, 36}, .fontSize = 20});
  gc.flagRight = &uiImage(
      e, {.name = "flagRight", .anchor = kTopRight, .pos = {-44, kTopBarY}, .size = {54, 36}, .sprite = "FlagTeam[0]"});
  gc.nameRight = &uiText(
      e, {.name = "nameRight", .anchor = kTopRight, .pos = {-150, kTopBarY}, .size = {150, 36}, .fontSize = 20});
  gc.txt_GoalsLeft = &uiText(
      e,
      {.name = "txt_GoalsLeft", .anchor = kTop, .pos = {-70, kTopBarY}, .size = {50, 44}, .text = "0", .fontSize = 34});
  gc.txt_MatchTime = &uiText(e, {.name = "txt_MatchTime",
                                 .anchor = kTop,
                                 .pos = {0, kTopBarY},
                                 .size = {70, 44},
                                 .text = std::to_string(kMatchSeconds),
                                 .fontSize = 30});
  gc.txt_GoalsRight = &uiText(
      e,
      {.name = "txt_GoalsRight", .anchor = kTop, .pos = {70, kTopBarY}, .size = {50, 44}, .text = "0", .fontSize = 34});
  for (Text* t : {gc.nameLeft, gc.nameRight, gc.txt_GoalsLeft, gc.txt_MatchTime, gc.txt_GoalsRight}) {
    t->outline = true;
    t->bold = true;
  }
}

// The four match buttons hold and let go of the person's controls; his footballer sees them
// only through his side's input record, taken once a frame.
void buildMatchButtons(Engine& e, Player& player, Player* second) {
  auto& inputs = e.createObject("MatchInputs").add<MatchInputs>();
  inputs.right = &player;
  inputs.left = second;
  auto buttons = [&e, &inputs](Side side, Player& who, const ButtonRow& row) {
    LocalController& thumbs = inputs.local(side);
    GameObject** fields[] = {&who.btnMoveLeft, &who.btnMoveRight, &who.btnJump, &who.btnShoot};
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t c = kRowControls[i];
      Button& b = uiButton(e, {.name = std::string(kRowNames[i]) + row.suffix,
                               .anchor = row.anchor[i],
                               .pos = row.pos[i],
                               .size = row.size,
                               .sprite = kRowIcons[i]});
      b.onPress = [&thumbs, c] { thumbs.press(c); };
      b.onRelease = [&thumbs, c] { thumbs.release(c); };
      if (auto* keys = b.gameObject().get<KeyShortcuts>()) keys->player = row.keys;
      *fields[i] = &b.gameObject();
    }
  };
  if (!second) {
    buttons(Side::Right, player, kOneRow);
  } else if (OnlineMatch::on) {
    // One person on this device, whichever side he plays: the usual four in both corners, named
    // after his side's set.
    ButtonRow mine = kOneRow;
    if (OnlineMatch::localLeft) mine.suffix = kLeftRow.suffix;
    buttons(OnlineMatch::localLeft ? Side::Left : Side::Right, OnlineMatch::localLeft ? *second : player, mine);
  } else {
    buttons(Side::Right, player, kRightRow);
    buttons(Side::Left, *second, kLeftRow);
  }
}

// The pause panel comes last, so it draws over every other part of the match UI and its
// shade takes the pointer from the buttons under it.
void buildPausePanel(Engine& e, GameController& gc, bool twoPlayers) {
  GameObject& panel = uiObject(e, {.name = "panelPause", .size = kCanvas});
  uiImage(e, {.name = "panelPauseShade", .parent = &panel, .size = {2000, 2000}, .color = Color{0, 0, 0, 0.55f}});
  Image* panelBox = &uiImage(
      e, {.name = "panelPauseBox", .parent = &panel, .pos = {0, 10}, .size = {360, 250}, .sprite = "ui_panel"});
  uiText(e, {.name = "panelPauseTitle",
             .parent = &panel,
             .pos = {0, 90},
             .size = {300, 50},
             .text = "Duraklatıldı",
             .fontSize = 34})
      .bold = true;
  Button& resume = uiButton(e, {.name = buttons::kResume,
                                .parent = &panel,
                                .pos = {0, 20},
                                .size = {240, 64},
                                .sprite = "ui_button_green",
                                .caption = "Devam Et",
                                .fontSize = 28});
  resume.onClick = [&gc] { gc.ButtonResume(); };
  Button& lose = uiButton(e, {.name = "ButtonLose",
                              .parent = &panel,
                              .pos = {0, -60},
                              .size = {240, 64},
                              .sprite = "ui_button_red",
                              .caption = "Pes Et",
                              .fontSize = 28});
  Button* loseLeft = nullptr;
  if (twoPlayers) {
    // Either person may give up: each his own button, named by his tag.
    lose.gameObject().localPosition.y = kLosePosY;
    if (Text* caption = e.find("ButtonLoseLabel", {Engine::Lookup::Name, true})->get<Text>())
      caption->text = "1P Pes Et";
    loseLeft = &uiButton(e, {.name = "ButtonLoseLeft",
                             .parent = &panel,
                             .pos = {0, kLosePosY - kLoseStep},
                             .size = {240, 64},
                             .sprite = "ui_button_red",
                             .caption = "2P Pes Et",
                             .fontSize = 28});
    panelBox->gameObject().get<UiRect>()->size.y += kLoseStep;
    panelBox->gameObject().localPosition.y -= kLoseStep / 2;
  }
  panel.setActive(false);
  gc.panelPause = &panel;
  // Giving up ends the match at 3 - 0 (and counts in the season): asked first, over the panel.
  GameObject& askLose =
      addQuestion(e, {.name = "LosePanel",
                      .question = "Pes edilsin mi?",
                      .line = twoPlayers ? "1P maçı 3 - 0 kaybetmiş sayılır." : "Maç 3 - 0 kaybedilmiş sayılır.",
                      .yesName = "ButtonLoseConfirm",
                      .noName = buttons::kLoseCancel,
                      .yes = [&gc] { gc.ButtonLose(); }});
  lose.onClick = [&askLose] { askLose.setActive(true); };
  if (loseLeft) {
    GameObject& askLoseLeft = addQuestion(e, {.name = "LoseLeftPanel",
                                              .question = "Pes edilsin mi?",
                                              .line = "2P maçı 3 - 0 kaybetmiş sayılır.",
                                              .yesName = "ButtonLoseLeftConfirm",
                                              .noName = buttons::kLoseLeftCancel,
                                              .yes = [&gc] { gc.ButtonLoseLeft(); }});
    loseLeft->onClick = [&askLoseLeft] { askLoseLeft.setActive(true); };
  }
}
}  // namespace

void buildGameScene(Engine& e) {
  addTeamCatalogue(e);
  PhysicsWorld::of(e).setGravity({0, kGravity});

  auto& camera = e.createObject("Camera").add<Camera2D>();
  camera.center = matchview::kCenter;
  camera.size = matchview::kSize;

  auto& stadium = e.createObject("StadiumLoader").add<StadiumLoader>();
  stadium.stadumBg = &worldSprite(e, "stadumBg", nullptr, {matchview::kCenter.x, matchview::kCenter.y, 0},
                                  matchview::kStadiumSize, "stadiums[0]", kOrderStadium);
  for (int i = 0; i < kShownPictures; ++i) {
    stadium.stadiums.push_back(listSprite("stadiums", i));
    stadium.balls.push_back(listSprite("balls", i));
  }

  buildPitch(e);
  const Level level = levelFor(e);
  const bool twoPlayers = secondPersonPlays(e);
  Player& player = buildPerson(e, level, kRightPerson, !twoPlayers);
  Player* second = twoPlayers ? &buildPerson(e, level, kLeftPerson, false) : nullptr;
  if (second) {
    Dribble& right = addFeet(e, player.gameObject(), kRightPerson.feet, kRightPerson.facing);
    Dribble& left = addFeet(e, second->gameObject(), kLeftPerson.feet, kLeftPerson.facing);
    right.rival = &left;
    left.rival = &right;
  }
  AI* ai = twoPlayers ? nullptr : &buildAI(e, level);
  stadium.ball = &buildBall(e);
  e.createObject("SetupScoreWC").add<SetupScoreWC>();

  GameObject& p = player.gameObject();
  GameObject& a = second ? second->gameObject() : ai->gameObject();
  auto& gc = e.createObject("GameController").add<GameController>();
  SpriteRenderer& head = dressSides(e, gc, p, a);
  addMarkers(e, p, a, second != nullptr);
  addFirstKickOffHint(e);
  // The left side in a darker shade when both wear the same kit.
  auto& shade = e.createObject("KitShade").add<KitShade>();
  shade.shirt = gc.bodyAI;
  shade.shade = kSameKitShade;

  auto& heads = e.createObject("InGamePlayerHeadLoader").add<InGamePlayerHeadLoader>();
  heads.head = &head;
  for (int i = 0; i < kHeadChoices; ++i) heads.heads.push_back(listSprite("heads", i));

  auto& crowd = e.createObject("AudioManager").add<AudioManager>();
  for (int t = 0; t < kTeamCount; ++t) crowd.taraftarlar.push_back(e.prefab("taraftar" + std::to_string(t)));

  buildTopBar(e, gc);

  // Online play's word across the pitch: the countdown, the peer's dropped connection.
  Text& online = uiText(e, {.name = "txt_Online", .pos = kOnlineTextPos, .size = kOnlineTextSize, .fontSize = 64});
  online.outline = true;
  online.bold = true;
  online.gameObject().setActive(false);

  Button& pause = uiButton(
      e, {.name = buttons::kPause, .anchor = kTopRight, .pos = {-44, -86}, .size = {64, 64}, .sprite = "icon_pause"});
  pause.onClick = [&gc] { gc.ButtonPause(); };

  buildMatchButtons(e, player, second);
  buildPausePanel(e, gc, second != nullptr);
}

}  // namespace kick
