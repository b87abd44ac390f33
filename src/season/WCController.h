#pragma once
// The season screen's controller.
#include <vector>

#include "platform/core/engine.h"

namespace kick {

class WCController : public Behaviour {
 public:
  static inline Ref<WCController> instance;
  // The pairings of the current matchday without the human's, index-aligned (team numbers).
  // A static copy: they stay readable after the season screen is gone.
  static inline std::vector<int> listGroup1;
  static inline std::vector<int> listGroup2;
};

}  // namespace kick
