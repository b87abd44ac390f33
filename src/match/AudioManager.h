#pragma once
// Brings in the supporters of the human's team; only they come, in both modes.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class AudioManager : public Behaviour {
 public:
  int playerTeam = 0;
  std::vector<Prefab> taraftarlar;  // entry n - 1 belongs to team number n

  void onStart() override;
};

// A supporters copy: a crowd picture in the stands that bobs a little and chants while it lives.
class Taraftar : public Behaviour {
 public:
  GameObject* crowd = nullptr;  // the picture's object, a child of the copy
  float bobMetres = 0.08f;
  float bobPerSecond = 1.6f;
  // The crowd moves to a new height this many times a second, not every frame: a wide picture
  // drawn over the stands costs a phone a frame's worth of blending each time it moves.
  float movesPerSecond = 20;

  void onEnable() override;
  void onStart() override;
  void onFrame() override;
  void onDisable() override;

 private:
  float baseY_ = 0;
  float age_ = 0;
  float movedAt_ = -1;  // the bob's moment of the last height taken (ages are never negative)
  float movedY_ = 0;
};

}  // namespace kick
