#include "menus/Exhibition.h"

#include <string>

#include "ads/AdManager.h"
#include "platform/store/save_store.h"
#include "state/UITeam.h"
#include "state/keys.h"

namespace kick {

namespace {
constexpr int kFirstTeam = 1;
constexpr int kLastTeam = 18;
constexpr const char* kMenuScene = "Menu";

// Arrows fold any stored value back into 1..18.
int previousTeam(int n) { return n < kFirstTeam + 1 ? kLastTeam : n - 1; }
int nextTeam(int n) { return n > kLastTeam - 1 ? kFirstTeam : n + 1; }
}  // namespace

void Exhibition::onStart() { AdManager::InsterstitialGoster(); }

void Exhibition::onFrame() {
  UITeam* teams = UITeam::instance.get();
  if (!teams) return;
  SaveStore& s = store();
  if (flagPlayer) flagPlayer->sprite = teams->flagOf(s.getInt(keys::valuePlayer, 1));
  if (namePlayer) namePlayer->text = teams->nameOf(s.getInt(keys::valuePlayer, 1));
  if (txtValuePlayer) txtValuePlayer->text = std::to_string(s.getInt(keys::valuePlayer, 1));
  if (flagAI) flagAI->sprite = teams->flagOf(s.getInt(keys::valueAI, 1));
  if (nameAI) nameAI->text = teams->nameOf(s.getInt(keys::valueAI, 1));
  if (txtValueAI) txtValueAI->text = std::to_string(s.getInt(keys::valueAI, 1));
  GetStarPlayer();
  GetStarAI();
}

void Exhibition::GetStarPlayer() {
  UITeam* teams = UITeam::instance.get();
  if (teams && starPlayer) starPlayer->sprite = teams->starOf(UITeam::starBand(store().getInt(keys::valuePlayer, 1)));
}

void Exhibition::GetStarAI() {
  UITeam* teams = UITeam::instance.get();
  if (teams && starAI) starAI->sprite = teams->starOf(UITeam::starBand(store().getInt(keys::valueAI, 1)));
}

void Exhibition::ButtonLeftPlayer() {
  store().setInt(keys::valuePlayer, previousTeam(store().getInt(keys::valuePlayer, 1)));
}
void Exhibition::ButtonRightPlayer() {
  store().setInt(keys::valuePlayer, nextTeam(store().getInt(keys::valuePlayer, 1)));
}
void Exhibition::ButtonLeftAI() { store().setInt(keys::valueAI, previousTeam(store().getInt(keys::valueAI, 1))); }
void Exhibition::ButtonRightAI() { store().setInt(keys::valueAI, nextTeam(store().getInt(keys::valueAI, 1))); }

void Exhibition::ButtonBack() { engine().loadScene(kMenuScene); }

void Exhibition::ButtonNext() {
  if (loadingBar) loadingBar->setActive(true);
}

}  // namespace kick
