#pragma once
// A loading screen: the moment its object is shown it nudges its bar and starts loading the
// next scene in the background; the engine switches once that scene stands.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class LoadingScreen : public Behaviour {
 public:
  Image* loadingBar = nullptr;
  std::string loadLevel;  // name of the scene to load

  void onEnable() override;
};

}  // namespace kick
