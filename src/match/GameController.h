#pragma once
// Runs one match: dresses both sides, the kickoff whistle, the 90-second clock, the score, the
// two-second goal pause and restart, pause and give-up, and the way out to the result screen.
// Left side: the computer (valueAI); right side: the human (valuePlayer).
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "state/rules.h"

namespace kick {

class GameController : public Behaviour {
 public:
  static inline Ref<GameController> instance;
  static inline int number_GoalsRight = 0;  // the human's goals, current or last match
  static inline int number_GoalsLeft = 0;   // the computer's goals, current or last match
  // The clock's length: kMatchSeconds; shorter only where tests of online play ask for it
  // (--match-seconds), so a whole match fits in a test.
  static inline float matchSeconds = kMatchSeconds;

  Text* txt_GoalsRight = nullptr;
  Text* txt_GoalsLeft = nullptr;
  Text* txt_MatchTime = nullptr;
  bool isScore = false;
  bool EndMatch = false;
  float timeMatch = kMatchSeconds;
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
  // Shows the score and the clock on their labels (each frame, and when online play confirms a
  // frame outside one).
  void showLabels();
  // The player looks away (the app goes to the background, its window loses the focus, the
  // page is hidden): the match pauses, and goes on only when he presses resume.
  void onAppPause(bool paused) override;
  void onAppFocus(bool focused) override;

  // Restart after a goal: winPlayer true pushes the ball toward the human (increasing x).
  void ContinueMatch(bool winPlayer);
  void ButtonPause();
  void ButtonResume();
  void ButtonLose();
  // Two players: the second person (left side) gives up; the right side wins 3 - 0.
  void ButtonLoseLeft();

  Sequence BegintMatch();
  Sequence WaitContinueMatch(bool winPlayer);
  Sequence WaitEndGame();

  // The game times the match's timed sequences wait for (negative: not waiting), so that a
  // snapshot of the match can take them and start them again where they stood.
  struct Timers {
    double clockAt = -1;    // the clock's next tick
    double restartAt = -1;  // the restart after a goal
    bool restartWinPlayer = false;
    std::vector<double> endAt;  // the way out to the result screen (give-up and the clock's end)
  };
  const Timers& timers() const { return timers_; }
  // Stops the timed sequences and starts them again from `t` (restoring a snapshot).
  void resumeTimers(const Timers& t);

 private:
  Sequence clock(double firstTickAt);
  Sequence restart(bool winPlayer, double at);
  Sequence endGame(double at);
  Timers timers_;
  SequenceHandle clock_, restart_;
  std::vector<SequenceHandle> ends_;
  void createWhistle();
  void pauseWhileAway();
  // The values the score and clock labels show (NaN and -1: not yet set).
  int shownGoalsLeft_ = -1, shownGoalsRight_ = -1;
  float shownTime_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace kick
