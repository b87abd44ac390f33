#include "match/EndGame.h"

#include "match/GameController.h"

namespace kick {

void EndGame::onStart() {
  if (goals)
    goals->text = std::to_string(GameController::number_GoalsLeft) + " - " +
                  std::to_string(GameController::number_GoalsRight);
}

void EndGame::ButtonContinue() { engine().loadScene("WC"); }
void EndGame::ButtonHome() { engine().loadScene(0); }
void EndGame::ButtonRematch() { engine().loadScene("Game"); }
void EndGame::ButtonExhibition() { engine().loadScene("Exhibition"); }

}  // namespace kick
