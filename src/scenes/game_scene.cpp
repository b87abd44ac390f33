// The match scene "Game": pitch, goals, ball, both footballers, the match UI and the pause panel.
#include "match/Ball.h"
#include "match/GameController.h"
#include "match/Whistle.h"
#include "scenes/layers.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "season/SetupScoreWC.h"

namespace kick {

namespace {
using namespace kit;

// --- world (metres; the camera sees x -8..8, y -4.8..4.8) ---------------------------------
constexpr float kGravity = -25.0f;
constexpr float kGroundTop = -3.3f;
constexpr float kPitchHalfWidth = 8.0f;
constexpr float kCeiling = 6.0f;
constexpr float kGoalMouthX = 7.0f;      // goal line; the nets lie beyond it
constexpr float kGoalDepth = 1.2f;
constexpr float kCrossbarY = -0.9f;
constexpr float kBallRadius = 0.32f;
constexpr float kBallMass = 1.0f;
constexpr float kBallBounce = 0.6f;
constexpr Vec2 kFootballerSize{0.8f, 1.5f};
constexpr float kFootballerMass = 5.0f;
constexpr float kHeadRadius = 0.55f;

// --- canvas (reference pixels of 800 x 480) -------------------------------------------------
constexpr float kTopBarY = -28;
constexpr Vec2 kMatchButtonSize{92, 92};

void buildPitch(Engine& e) {
  auto solid = [&](const std::string& name, Vec3 pos, Vec2 size) {
    GameObject& o = e.createObject(name);
    o.layer = layers::kGround;
    o.localPosition = pos;
    auto& c = o.add<BoxCollider2D>();
    c.size = size;
    c.friction = 0.6f;
    return &o;
  };
  solid("Ground", {0, kGroundTop - 0.5f, 0}, {kPitchHalfWidth * 2 + 4, 1});
  solid("WallLeft", {-kPitchHalfWidth - 0.5f, 0, 0}, {1, 20});
  solid("WallRight", {kPitchHalfWidth + 0.5f, 0, 0}, {1, 20});
  solid("Ceiling", {0, kCeiling + 0.5f, 0}, {kPitchHalfWidth * 2 + 4, 1});
  for (int side = -1; side <= 1; side += 2) {
    const float cx = side * (kGoalMouthX + kGoalDepth / 2);
    solid(side < 0 ? "CrossbarLeft" : "CrossbarRight", {cx, kCrossbarY + 0.1f, 0}, {kGoalDepth, 0.2f})
        ->get<BoxCollider2D>()->bounciness = 0.5f;
    // The goal mouths: a ball that enters scores for the attacking side.
    GameObject& goal = e.createObject(side < 0 ? "GoalsLeft" : "GoalsRight");
    goal.tag = side < 0 ? "GoalsLeft" : "GoalsRight";
    goal.layer = layers::kZone;
    goal.localPosition = {side * (kGoalMouthX + 0.6f), (kGroundTop + kCrossbarY) / 2, 0};
    auto& gc = goal.add<BoxCollider2D>();
    gc.isTrigger = true;
    gc.size = {0.6f, kCrossbarY - kGroundTop - 0.05f};
    GameObject& behind = e.createObject(side < 0 ? "BehindColLeft" : "BehindColRight");
    behind.tag = "BehindCol";
    behind.layer = layers::kZone;
    behind.localPosition = {side * (kGoalMouthX + kGoalDepth - 0.15f), (kGroundTop + kCrossbarY) / 2, 0};
    auto& bc = behind.add<BoxCollider2D>();
    bc.isTrigger = true;
    bc.size = {0.3f, kCrossbarY - kGroundTop - 0.05f};
  }
}

GameObject& buildFootballer(Engine& e, const std::string& tag, float x) {
  GameObject& f = e.createObject(tag);
  f.tag = tag;
  f.layer = layers::kFootballer;
  f.localPosition = {x, 0, 0};
  auto& rb = f.add<Rigidbody2D>();
  rb.mass = kFootballerMass;
  rb.fixedRotation = true;
  auto& c = f.add<BoxCollider2D>();
  c.size = kFootballerSize;
  c.friction = 0;
  f.add<Animator>();
  return f;
}

void buildBall(Engine& e) {
  GameObject& b = e.createObject("Ball");
  b.tag = "Ball";
  b.layer = layers::kBall;
  auto& rb = b.add<Rigidbody2D>();
  rb.mass = kBallMass;
  rb.linearDamping = 0.1f;
  auto& c = b.add<CircleCollider2D>();
  c.radius = kBallRadius;
  c.bounciness = kBallBounce;
  auto& ball = b.add<Ball>();
  ball.dudukSesi = e.prefab("Whistle");
  ball.goals = e.prefab("GoalBanner");
  ball.orientBall = e.prefab("OrientBall");
  worldSprite(e, "ballSprite", &b, {0, 0, 0}, {kBallRadius * 2, kBallRadius * 2}, "balls[0]", 20);
}

}  // namespace

void registerMatchPrefabs(Engine& e) {
  e.registerPrefab("Whistle", [](Engine&, GameObject& o) { o.add<Whistle>(); });
  e.registerPrefab("GoalBanner", [](Engine& en, GameObject& o) {
    worldSprite(en, "goal_banner", &o, {0, 2.5f, 0}, {6, 3}, "goal_banner", 50);
  });
  e.registerPrefab("OrientBall", [](Engine& en, GameObject& o) {
    o.tag = "OrientBall";
    worldSprite(en, "aim_arrow", &o, {0, 0, 0}, {0.5f, 1.5f}, "aim_arrow", 30);
  });
}

void buildGameScene(Engine& e) {
  addTeamCatalogue(e);
  e.physics().setGravity({0, kGravity});
  buildPitch(e);
  GameObject& player = buildFootballer(e, "Player", 5);
  GameObject& ai = buildFootballer(e, "AI", -5);
  buildBall(e);
  e.createObject("SetupScoreWC").add<SetupScoreWC>();

  auto& gc = e.createObject("GameController").add<GameController>();
  gc.bodyPlayer = &worldSprite(e, "bodyPlayer", &player, {0, -0.1f, 0}, {1.0f, 1.0f}, "body[0]", 10);
  gc.shoePlayer = &worldSprite(e, "shoePlayer", &player, {0, -0.7f, 0}, {0.6f, 0.3f}, "shoe[0]", 11);
  worldSprite(e, "head", &player, {0, 0.9f, 0}, {kHeadRadius * 2.4f, kHeadRadius * 2.4f}, "heads[0]", 12);
  gc.headAI = &worldSprite(e, "headAI", &ai, {0, 0.9f, 0}, {kHeadRadius * 2.4f, kHeadRadius * 2.4f}, "head[0]", 12);
  gc.bodyAI = &worldSprite(e, "bodyAI", &ai, {0, -0.1f, 0}, {1.0f, 1.0f}, "body[0]", 10);
  gc.shoeAI = &worldSprite(e, "shoeAI", &ai, {0, -0.7f, 0}, {0.6f, 0.3f}, "shoe[0]", 11);

  // The top bar: flags and names at the sides, score and clock in the middle.
  gc.flagLeft = &uiImage(e, "flagLeft", nullptr, kTopLeft, {44, kTopBarY}, {54, 36}, "FlagTeam[0]");
  gc.nameLeft = &uiText(e, "nameLeft", nullptr, kTopLeft, {150, kTopBarY}, {150, 36}, "", 20);
  gc.flagRight = &uiImage(e, "flagRight", nullptr, kTopRight, {-44, kTopBarY}, {54, 36}, "FlagTeam[0]");
  gc.nameRight = &uiText(e, "nameRight", nullptr, kTopRight, {-150, kTopBarY}, {150, 36}, "", 20);
  gc.txt_GoalsLeft = &uiText(e, "txt_GoalsLeft", nullptr, kTop, {-70, kTopBarY}, {50, 44}, "0", 34);
  gc.txt_MatchTime = &uiText(e, "txt_MatchTime", nullptr, kTop, {0, kTopBarY}, {70, 44}, "90", 30);
  gc.txt_GoalsRight = &uiText(e, "txt_GoalsRight", nullptr, kTop, {70, kTopBarY}, {50, 44}, "0", 34);

  Button& pause = uiButton(e, "ButtonPause", nullptr, kTopRight, {-40, -82}, {52, 52}, "icon_pause");
  pause.onClick = [&gc] { gc.ButtonPause(); };

  GameObject& panel = uiObject(e, "panelPause", nullptr, kCenter, {0, 0}, {800, 480});
  uiImage(e, "panelPauseShade", &panel, kCenter, {0, 0}, {2000, 2000}, "", Color{0, 0, 0, 0.55f});
  uiImage(e, "panelPauseBox", &panel, kCenter, {0, 10}, {360, 250}, "ui_panel");
  uiText(e, "panelPauseTitle", &panel, kCenter, {0, 90}, {300, 50}, "Duraklatıldı", 34).bold = true;
  Button& resume = uiButton(e, "ButtonResume", &panel, kCenter, {0, 20}, {240, 64}, "ui_button_green", "Devam Et", 28);
  resume.onClick = [&gc] { gc.ButtonResume(); };
  Button& lose = uiButton(e, "ButtonLose", &panel, kCenter, {0, -60}, {240, 64}, "ui_button_red", "Pes Et", 28);
  lose.onClick = [&gc] { gc.ButtonLose(); };
  panel.setActive(false);
  gc.panelPause = &panel;

  // The four match buttons; the controls wire them.
  uiButton(e, "btnMoveLeft", nullptr, kBottomLeft, {66, 66}, kMatchButtonSize, "icon_left");
  uiButton(e, "btnMoveRight", nullptr, kBottomLeft, {176, 66}, kMatchButtonSize, "icon_right");
  uiButton(e, "btnJump", nullptr, kBottomRight, {-176, 66}, kMatchButtonSize, "icon_jump");
  uiButton(e, "btnShoot", nullptr, kBottomRight, {-66, 66}, kMatchButtonSize, "icon_shoot");
}

}  // namespace kick
