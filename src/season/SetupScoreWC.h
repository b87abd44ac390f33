#pragma once
// Settles the other pairings of a season matchday when the human's match starts.
#include "platform/core/engine.h"

namespace kick {

class SetupScoreWC : public Behaviour {
 public:
  static inline Ref<SetupScoreWC> instance;
  void onCreate() override;
  // Gives each pairing of the matchday a random result: 3-0, 1-1 or 0-3 in points.
  void SetupScoreGroupStage();
};

}  // namespace kick
