/*
 * Runs the exhibition set-up screen straight from the save store. The arrow and opponent handlers
 * write a key and touch no widget; onFrame reads the keys back and redraws both team cards, the
 * stars and the opponent choice. Leaving goes through a direct scene load or, for the match,
 * through the loading screen object.
 */
#include "menus/Exhibition.h"

#include <string>

#include "ads/AdManager.h"
#include "platform/store/save_store.h"
#include "state/UITeam.h"
#include "state/keys.h"
#include "state/names.h"
#include "state/rules.h"
#include "state/stored.h"

namespace kick {

namespace {
constexpr int kFirstTeam = 1;
constexpr int kLastTeam = kTeamCount;
constexpr const char* kMenuScene = scene::kMenu;

// Arrows step from the team on show and wrap within 1..18.
int previousTeam(int n) { return n < kFirstTeam + 1 ? kLastTeam : n - 1; }
// Steps up and wraps: 17 gives 18, and 18 gives 1.
int nextTeam(int n) { return n > kLastTeam - 1 ? kFirstTeam : n + 1; }
}  // namespace

void Exhibition::onStart() { AdManager::InsterstitialGoster(); }

void Exhibition::onFrame() {
  UITeam* teams = UITeam::instance.get();
  // Flags and names come from UITeam, so the whole refresh waits until an instance exists.
  if (!teams) return;
  // Number, flag and name show one team, also for a bad stored number (team 1 then).
  const int player = stored::team(store(), keys::valuePlayer, log());
  const int ai = stored::team(store(), keys::valueAI, log());
  if (flagPlayer) flagPlayer->sprite = teams->flagOf(player);
  if (namePlayer) namePlayer->text = teams->nameOf(player);
  if (txtValuePlayer) txtValuePlayer->text = std::to_string(player);
  if (flagAI) flagAI->sprite = teams->flagOf(ai);
  if (nameAI) nameAI->text = teams->nameOf(ai);
  if (txtValueAI) txtValueAI->text = std::to_string(ai);
  GetStarPlayer();
  GetStarAI();
  // A missing key counts as 0, the computer; values other than 1 do too.
  const bool second = store().getInt(keys::rakip, 0) == 1;
  if (opponentComputer) opponentComputer->sprite = second ? "ui_button" : "ui_button_green";
  if (opponentPlayer) opponentPlayer->sprite = second ? "ui_button_green" : "ui_button";
  // Acts just when the row's state is wrong: active with a second person, or hidden without one.
  // Otherwise setActive is not called each frame.
  if (difficultyRow && difficultyRow->activeSelf() == second) difficultyRow->setActive(!second);
  if (sideAI) sideAI->text = second ? "2. Oyuncu" : "Rakip";
  if (sidePlayer) sidePlayer->text = second ? "1. Oyuncu" : "Sen";
}

void Exhibition::ButtonOpponentComputer() { store().setInt(keys::rakip, 0); }
void Exhibition::ButtonOpponentPlayer() { store().setInt(keys::rakip, 1); }

void Exhibition::GetStarPlayer() {
  UITeam* teams = UITeam::instance.get();
  // The team number picks a star band, and the band picks the picture.
  if (teams && starPlayer)
    starPlayer->sprite = teams->starOf(UITeam::starBand(stored::team(store(), keys::valuePlayer, log())));
}

void Exhibition::GetStarAI() {
  UITeam* teams = UITeam::instance.get();
  if (teams && starAI) starAI->sprite = teams->starOf(UITeam::starBand(stored::team(store(), keys::valueAI, log())));
}

void Exhibition::ButtonLeftPlayer() {
  // Steps from the checked number, not the raw key, so a bad stored value is replaced by a valid
  // team at the first press.
  store().setInt(keys::valuePlayer, previousTeam(stored::team(store(), keys::valuePlayer, log())));
}
void Exhibition::ButtonRightPlayer() {
  store().setInt(keys::valuePlayer, nextTeam(stored::team(store(), keys::valuePlayer, log())));
}
void Exhibition::ButtonLeftAI() {
  store().setInt(keys::valueAI, previousTeam(stored::team(store(), keys::valueAI, log())));
}
void Exhibition::ButtonRightAI() {
  store().setInt(keys::valueAI, nextTeam(stored::team(store(), keys::valueAI, log())));
}

void Exhibition::ButtonBack() { engine().loadScene(kMenuScene); }

void Exhibition::ButtonOnline() { engine().loadScene(scene::kOnline); }

void Exhibition::ButtonNext() {
  // Showing the object is what starts the load, if it carries a LoadingScreen, whose onEnable does
  // the work.
  if (loadingBar) loadingBar->setActive(true);
}

}  // namespace kick
