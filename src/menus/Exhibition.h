#pragma once
// The exhibition set-up: the human's team and the computer's team, each stepped through 1..18
// with wrap-around. The keys are the state: every arrow writes at once, every frame reads again.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class Exhibition : public Behaviour {
 public:
  Image* flagPlayer = nullptr;
  Image* starPlayer = nullptr;
  Text* txtValuePlayer = nullptr;
  Text* namePlayer = nullptr;
  Image* flagAI = nullptr;
  Image* starAI = nullptr;
  Text* txtValueAI = nullptr;
  Text* nameAI = nullptr;
  GameObject* loadingBar = nullptr;  // the loading screen whose target is "Game"; hidden at first
  // The opponent choice ("rakip": 0 the computer, 1 a second person on this device): its two
  // buttons (the chosen one green), the difficulty row (hidden for two players) and the cards'
  // side labels.
  Image* opponentComputer = nullptr;
  Image* opponentPlayer = nullptr;
  GameObject* difficultyRow = nullptr;
  Text* sideAI = nullptr;
  Text* sidePlayer = nullptr;

  void onStart() override;  // asks for a full-screen advert
  void onFrame() override;  // the display refresh

  void GetStarPlayer();
  void GetStarAI();

  void ButtonLeftPlayer();
  void ButtonRightPlayer();
  void ButtonLeftAI();
  void ButtonRightAI();
  void ButtonOpponentComputer();
  void ButtonOpponentPlayer();
  void ButtonBack();
  void ButtonNext();
  // "Arkadaş (İnternet)": the room screen, to play a friend on another device.
  void ButtonOnline();
};

}  // namespace kick
