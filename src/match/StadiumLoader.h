#pragma once
// Draws a stadium background and a ball picture at random for every match.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class StadiumLoader : public Behaviour {
 public:
  SpriteRenderer* stadumBg = nullptr;
  std::vector<Sprite> stadiums;  // entries 0 to 2 can be shown
  SpriteRenderer* ball = nullptr;
  std::vector<Sprite> balls;  // entries 0 to 2 can be shown

  void onStart() override;
};

}  // namespace kick
