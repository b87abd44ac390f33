#pragma once
// The season label of the main menu: "Sezon : N".
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class SeasonManager : public Behaviour {
 public:
  Text* sezonText = nullptr;
  Text* sampiyonText = nullptr;  // never written: shows the text the scene gives it

  void onStart() override;
};

}  // namespace kick
