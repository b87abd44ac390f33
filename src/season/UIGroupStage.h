#pragma once
// The points table widget: entry r of each list is table position r (0 is the top row).
// The season controller fills it every frame; it has no behaviour of its own.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class UIGroupStage : public Behaviour {
 public:
  std::vector<Image*> flagTeam;
  std::vector<Text*> txt_NameTeam;
  std::vector<Text*> txt_Point;
};

}  // namespace kick
