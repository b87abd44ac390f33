#pragma once
// The one object that talks to the advertising service.
#include "platform/core/engine.h"

namespace kick {

class AdManager : public Behaviour {
 public:
  static inline Ref<AdManager> instance;
  // Shows the full-screen advert now or soon; does nothing while no manager exists.
  static void InsterstitialGoster();
};

}  // namespace kick
