#pragma once
// The difficulty row of the exhibition set-up and the season's team chooser: the level's name
// between two arrows. Like every chooser the stored key is the state: the arrows write
// "zorluk" at once and the label reads it again every frame.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class DifficultyChooser : public Behaviour {
 public:
  Text* label = nullptr;  // "Kolay", "Normal" or "Zor"

  void onFrame() override;

  void ButtonLeftDifficulty();   // an easier level (wrapping from "Kolay" to "Zor")
  void ButtonRightDifficulty();  // a harder level (wrapping from "Zor" to "Kolay")
};

}  // namespace kick
