#pragma once
// Runs one match: dresses both sides, the kickoff whistle, the 90-second clock, the score, the
// two-second goal pause and restart, pause and give-up, and the way out to the result screen.
// Left side: the computer (valueAI); right side: the human (valuePlayer).
#include <limits>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class GameController : public Behaviour {
 public:
  static inline Ref<GameController> instance;
  static inline int number_GoalsRight = 0;  // the human's goals, current or last match
  static inline int number_GoalsLeft = 0;   // the computer's goals, current or last match

  Text* txt_GoalsRight = nullptr;
  Text* txt_GoalsLeft = nullptr;
  Text* txt_MatchTime = nullptr;
  bool isScore = false;
  bool EndMatch = false;
  float timeMatch = 90;
  GameObject* _ball = nullptr;
  GameObject* _AI = nullptr;
  GameObject* _player = nullptr;
  Image* flagLeft = nullptr;
  Image* flagRight = nullptr;
  Text* nameLeft = nullptr;
  Text* nameRight = nullptr;
  GameObject* panelPause = nullptr;
  SpriteRenderer* bodyPlayer = nullptr;
  SpriteRenderer* shoePlayer = nullptr;
  SpriteRenderer* headAI = nullptr;
  SpriteRenderer* bodyAI = nullptr;
  SpriteRenderer* shoeAI = nullptr;

  void onCreate() override;
  void onStart() override;
  void onFrame() override;

  // Restart after a goal: winPlayer true pushes the ball toward the human (increasing x).
  void ContinueMatch(bool winPlayer);
  void ButtonPause();
  void ButtonResume();
  void ButtonLose();

  Sequence BegintMatch();
  Sequence WaitContinueMatch(bool winPlayer);
  Sequence WaitEndGame();

 private:
  void createWhistle();
  // The values the score and clock labels show (NaN and -1: not yet set).
  int shownGoalsLeft_ = -1, shownGoalsRight_ = -1;
  float shownTime_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace kick
