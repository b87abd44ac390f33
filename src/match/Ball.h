#pragma once
// The ball: counts goals, opens the human's chance to shoot with the aim indicator, tells the
// computer when the ball is in its zones, and stops dead in the zones behind the goal line.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class Collider2D;
class Player;
class AI;

class Ball : public Behaviour {
 public:
  GameObject* _player = nullptr;
  GameObject* _AI = nullptr;
  GameObject* _player2 = nullptr;  // the second person's footballer (two players), or none
  Prefab goals;                    // the goal banner, copied when a goal counts
  Prefab orientBall;               // the aim indicator, tagged "OrientBall"
  float angleOrientBall = 0;       // degrees above the horizontal of the human's next shot
  float angleOrientBallLeft = 0;   // the same for the second person's (two players), toward +x
  Prefab dudukSesi;                // the whistle, copied at each whistle

  void onStart() override;
  void onFrame() override;
  void onTriggerBegin(Collider2D& other) override;
  void onTriggerEnd(Collider2D& other) override;
  // The banner and the whistle of a goal, in the order the scoring side calls for.
  void showGoalCopies(bool leftScores);

 private:
  // The goal's copies (unless online play shows them later), the count and the pause.
  void scoreFor(bool leftScores);
  // Shows a kicker's aim and takes his next one (degrees above the horizontal).
  void aim(const Player* p, const GameObject* footballer, float& angle);
  // The first shown aim indicator, as findWithTag would find it; the one found last is kept
  // while it lives (indicators are never hidden or retagged), so no frame walks every object.
  GameObject* shownArrow();
  ObjectId arrow_{};
  // The footballers' behaviours, looked up once: the aim is taken every frame.
  Player* human() const { return humanRef_.get(); }
  Player* second() const { return secondRef_.get(); }
  AI* cpu() const { return cpuRef_.get(); }
  Ref<Player> humanRef_, secondRef_;
  Ref<AI> cpuRef_;
};

// An aim indicator copy: keeps its arrow's tail at the ball, the arrow pointing out along
// the copy's rotation (the ball turns the copy; pictures turn about their own centre).
class AimArrow : public Behaviour {
 public:
  GameObject* arrow = nullptr;  // the arrow's picture, a child of the copy
  float fromCentre = 1.0f;      // where the picture's centre sits, out from the ball

  void onFrame() override;
};

// A goal banner copy: sounds the goal, rises and fades, and removes itself after its time.
class GoalBanner : public Behaviour {
 public:
  SpriteRenderer* picture = nullptr;  // the banner's picture, a child of the copy
  float lifeSeconds = 2.0f;
  float riseMetres = 1.0f;
  float fadeSeconds = 0.6f;  // the last part of its life, in which it fades out

  void onStart() override;
  void onFrame() override;

 private:
  float age_ = 0;
  float baseY_ = 0;
};

}  // namespace kick
