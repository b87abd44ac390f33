#pragma once
// The result screen: both teams, the score, the verdict, the next steps; in season mode it
// enters the human's match into the league table.
#include <array>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "state/rules.h"

namespace kick {

class EndGame : public Behaviour {
 public:
  Image* flagLeft = nullptr;
  Image* flagRight = nullptr;
  Text* nameLeft = nullptr;
  Text* nameRight = nullptr;
  Text* result = nullptr;
  Text* goals = nullptr;
  // Working copy of the points table: entry r holds the team number at position r (18 x 1).
  std::array<std::array<int, 1>, kTeamCount> valueTeamWC{};
  GameObject* pn_exhibition = nullptr;
  GameObject* pn_wc = nullptr;
  // After the re-sort: the 18 team numbers in table order; entry 0 is the leader.
  std::vector<int> scores;

  void onStart() override;

  void ButtonContinue();
  void ButtonHome();
  void ButtonRematch();
  void ButtonExhibition();

  // Season bookkeeping: points and coins of the human's match, then the re-sort.
  void SetupScorePlayerGroupStage();
  void ListShortScore();
};

}  // namespace kick
