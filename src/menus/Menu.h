#pragma once
// The main menu. Its statics live for the run of the app and are never saved.
#include "platform/core/engine.h"

namespace kick {

class Menu : public Behaviour {
 public:
  enum MODE { EXHIBITION = 0, WORLDCUP = 1 };
  // The chosen way to play, a MODE value; 0 at start.
  static inline int mode = EXHIBITION;
  // True once the opening's bar has been full in this run.
  static inline bool isLoading = false;
  static inline Ref<Menu> instance;
};

}  // namespace kick
