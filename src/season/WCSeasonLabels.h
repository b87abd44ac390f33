#pragma once
// The season screen's running labels: which season and matchday comes next, the caption of the
// next-fixture button, the chooser's star band, and the leader shown on the end-of-season panels. Read from the store
// every frame, like every label of the game.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class WCSeasonLabels : public Behaviour {
 public:
  Text* seasonLine = nullptr;   // "Sezon 2 | Hafta 5/34"
  Text* nextCaption = nullptr;  // the next-fixture button's caption
  std::vector<Image*> championFlags;
  std::vector<Text*> championNames;
  Image* chooserStars = nullptr;  // the chooser's star band, following the chosen team

  void onFrame() override;

  static constexpr const char* kPlayCaption = "Maça Başla";
  static constexpr const char* kSeasonOverCaption = "Sezon Sonu";
};

}  // namespace kick
