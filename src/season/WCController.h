#pragma once
// The season screen's controller: the team chooser, the season's draw, each matchday's
// pairings and the human's opponent, the points table, the next fixture, the end of season.
#include <array>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "state/rules.h"

namespace kick {

class WCController : public Behaviour {
 public:
  static inline Ref<WCController> instance;

  Text* txt_NameTeamWC = nullptr;
  Text* txt_idTeamWC = nullptr;
  Image* flagTeamWC = nullptr;
  Image* StarWC = nullptr;
  // The season's draw: entry s holds the team number drawn into slot s (18 x 1).
  std::array<std::array<int, 1>, kTeamCount> teamValueWC{};
  // Declared for the scene; the points themselves live in the store.
  std::vector<int> scoreTeam;
  // The pairings of the current matchday without the human's, index-aligned (team numbers).
  // Static: the next match reads them after the season screen is gone, when a checked handle
  // to this controller rightly finds nothing.
  static inline std::vector<int> listGroup1;
  static inline std::vector<int> listGroup2;
  Image* flagLeft = nullptr;   // the opponent ("valueAI")
  Image* flagRight = nullptr;  // the human's team ("valuePlayer")
  Text* nameLeft = nullptr;
  Text* nameRight = nullptr;
  GameObject* nextMatchPanel = nullptr;
  GameObject* loadingBar = nullptr;  // carries a loading screen whose target is "Game"
  GameObject* sampiyon = nullptr;
  GameObject* kaybettin = nullptr;
  GameObject* panelSelectTeam = nullptr;
  GameObject* panelGroupStage = nullptr;

  void onCreate() override;
  void onStart() override;  // chooses the face
  void onFrame() override;  // chooser texts, points table, next fixture

  void ButtonLeftSelectTeamWC();
  void ButtonRightSelectTeamWC();
  void ButtonBackPanelSelectTeam();
  void ButtonNextPanelSelectTeam();
  void ButtonNextGroupStage();
  void NewGame();
  void Quit();
  void DestekOl();

  // The draw: a uniformly random order of the 18 teams into the slots and the first table.
  void SetupGroupStage();
  // The current matchday's pairings from the stored draw; the human's opponent to "valueAI".
  void SetupMatchGroupStage();
  // Draws the points table into every shown table widget.
  void GetUIStageGroup();

 private:
  void takeSeasonTeam();
};

}  // namespace kick
