// The result scene "EndGame".
#include "match/GameController.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace kick {

namespace {
// Shows the last match's score until the full result screen takes over.
class FinalScore : public Behaviour {
 public:
  Text* goals = nullptr;
  void onStart() override {
    goals->text = std::to_string(GameController::number_GoalsLeft) + " - " +
                  std::to_string(GameController::number_GoalsRight);
  }
};
}  // namespace

void buildEndGameScene(Engine& e) {
  using namespace kit;
  addTeamCatalogue(e);
  auto& fs = e.createObject("EndGame").add<FinalScore>();
  fs.goals = &uiText(e, "goals", nullptr, kCenter, {0, 40}, {300, 80}, "", 64);
}

}  // namespace kick
