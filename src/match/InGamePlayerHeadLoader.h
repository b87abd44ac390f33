#pragma once
// Puts the head chosen in the shop on the human footballer.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class InGamePlayerHeadLoader : public Behaviour {
 public:
  SpriteRenderer* head = nullptr;
  std::vector<Sprite> heads;  // entry k - 1 is head number k, in the shop's order

  void onStart() override;
};

}  // namespace kick
