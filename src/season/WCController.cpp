#include "season/WCController.h"

#include <string>

#include "ads/AdManager.h"
#include "menus/Menu.h"
#include "menus/settings.h"
#include "platform/services/services.h"
#include "platform/store/save_store.h"
#include "season/UIGroupStage.h"
#include "season/fixture_table.h"
#include "state/UITeam.h"
#include "state/keys.h"

namespace kick {

namespace {
constexpr int kTeams = 18;
constexpr Color kPlayerRowColor = kGreen;  // pure green

void show(GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}
}  // namespace

void WCController::onCreate() {
  if (!instance) instance = this;
}

void WCController::onStart() {
  AdManager::InsterstitialGoster();
  show(sampiyon, false);
  show(kaybettin, false);
  if (store().getInt(keys::sezon, 0) == 0) store().setInt(keys::sezon, 1);
  if (store().getInt(keys::selectTeamWC, 0) != 0) {
    show(panelSelectTeam, false);
    SetupMatchGroupStage();
  } else {
    show(panelSelectTeam, true);
    show(panelGroupStage, false);
    show(nextMatchPanel, false);
    for (int t = 0; t < kTeams; ++t) store().setInt(keys::scoreTeam(t), 0);
  }
}

void WCController::onFrame() {
  SaveStore& s = store();
  UITeam* teams = UITeam::instance.get();
  if (teams) {
    const int p = s.getInt(keys::valuePlayer, 1);
    if (flagTeamWC) flagTeamWC->sprite = teams->flagOf(p);
    if (txt_NameTeamWC) txt_NameTeamWC->text = teams->nameOf(p);
  }
  if (txt_idTeamWC) txt_idTeamWC->text = std::to_string(s.getInt(keys::valuePlayer, 1)) + "/18";
  GetUIStageGroup();
  if (teams) {
    if (flagLeft) flagLeft->sprite = teams->flagOf(s.getInt(keys::valueAI, 1));
    if (flagRight) flagRight->sprite = teams->flagOf(s.getInt(keys::valuePlayer, 1));
    if (nameLeft) nameLeft->text = teams->nameOf(s.getInt(keys::valueAI, 1));
    if (nameRight) nameRight->text = teams->nameOf(s.getInt(keys::valuePlayer, 1));
  }
}

// --- the team chooser ----------------------------------------------------------------------

void WCController::ButtonLeftSelectTeamWC() {
  const int p = store().getInt(keys::valuePlayer, 1);
  store().setInt(keys::valuePlayer, p < 2 ? kTeams : p - 1);
}

void WCController::ButtonRightSelectTeamWC() {
  const int p = store().getInt(keys::valuePlayer, 1);
  store().setInt(keys::valuePlayer, p > kTeams - 1 ? 1 : p + 1);
}

void WCController::ButtonBackPanelSelectTeam() { engine().loadScene("Menu"); }

void WCController::ButtonNextPanelSelectTeam() {
  show(panelGroupStage, true);
  show(panelSelectTeam, false);
  store().setInt(keys::selectTeamWC, 1);
  SetupGroupStage();
}

// --- the next fixture and the end of the season ----------------------------------------------

void WCController::ButtonNextGroupStage() {
  if (store().getInt(keys::matchStageWC, 0) < kSeasonMatchdays) {
    show(loadingBar, true);
    return;
  }
  const bool champion = store().getInt(keys::lider, 0) == store().getInt(keys::valuePlayer, 1);
  show(sampiyon, champion);
  show(panelGroupStage, false);
  show(kaybettin, !champion);
  show(panelSelectTeam, false);
  show(nextMatchPanel, false);
}

void WCController::NewGame() {
  Menu::mode = Menu::WORLDCUP;
  store().setInt(keys::sezon, store().getInt(keys::sezon, 0) + 1);
  store().deleteKey(keys::matchStageWC);
  store().deleteKey(keys::selectTeamWC);
  show(sampiyon, false);
  SetupMatchGroupStage();
  engine().loadScene("WC");
}

void WCController::Quit() { engine().requestQuit(); }

void WCController::DestekOl() {
  if (auto& opener = engine().services().linkOpener) opener->open(settings::kStorePageLink);
}

// --- the draw and the matchday's pairings ------------------------------------------------------

void WCController::SetupGroupStage() {
  std::vector<int> left;
  for (int n = 1; n <= kTeams; ++n) left.push_back(n);
  for (int r = 0; r < kTeams; ++r) {
    const int k = random().range(0, static_cast<int>(left.size()));
    teamValueWC[static_cast<std::size_t>(r)][0] = left[static_cast<std::size_t>(k)];
    left.erase(left.begin() + k);
    store().setInt(keys::valueTeamWC(r), teamValueWC[static_cast<std::size_t>(r)][0]);
  }
  for (int s = 0; s < kSlotCount; ++s) store().setInt(keys::list(s), teamValueWC[static_cast<std::size_t>(s)][0]);
  engine().loadScene("WC");
}

void WCController::SetupMatchGroupStage() {
  show(nextMatchPanel, true);
  const int c = store().getInt(keys::matchStageWC, 0);
  if (c < 0 || c > kSeasonMatchdays - 1) return;  // the season is played out
  const FixtureRow& row = kFixtureTable[static_cast<std::size_t>(fixtureRowFor(c))];
  listGroup1.clear();
  listGroup2.clear();
  for (const FixturePairing& pairing : row) {
    listGroup1.push_back(store().getInt(keys::list(pairing.first), 0));
    listGroup2.push_back(store().getInt(keys::list(pairing.second), 0));
  }
  const int p = store().getInt(keys::valuePlayer, 1);
  for (std::size_t i = 0; i < listGroup1.size(); ++i) {
    if (listGroup1[i] == p) {
      store().setInt(keys::valueAI, listGroup2[i]);
      listGroup1.erase(listGroup1.begin() + static_cast<std::ptrdiff_t>(i));
      listGroup2.erase(listGroup2.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (listGroup2[i] == p) {
      store().setInt(keys::valueAI, listGroup1[i]);
      listGroup1.erase(listGroup1.begin() + static_cast<std::ptrdiff_t>(i));
      listGroup2.erase(listGroup2.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// --- the points table ----------------------------------------------------------------------

void WCController::GetUIStageGroup() {
  UITeam* teams = UITeam::instance.get();
  const auto tables = engine().findAllWithTag("GroupStage");
  for (std::size_t g = 0; g < tables.size(); ++g) {
    auto* widget = tables[g]->get<UIGroupStage>();
    if (!widget) continue;
    for (int r = 0; r < kTeams; ++r) {
      const auto row = static_cast<std::size_t>(r);
      const int t = store().getInt(keys::valueTeamWC(r, static_cast<int>(g)), 0);
      if (teams && row < widget->flagTeam.size() && widget->flagTeam[row])
        widget->flagTeam[row]->sprite = teams->flagOf(t);
      Text* name = row < widget->txt_NameTeam.size() ? widget->txt_NameTeam[row] : nullptr;
      Text* points = row < widget->txt_Point.size() ? widget->txt_Point[row] : nullptr;
      if (teams && name) name->text = teams->nameOf(t);
      if (points) points->text = std::to_string(store().getInt(keys::scoreTeam(t - 1), 0));
      if (t == store().getInt(keys::valuePlayer, 1)) {
        if (name) name->color = kPlayerRowColor;
        if (points) points->color = kPlayerRowColor;
      }
    }
  }
}

}  // namespace kick
