#include "season/WCController.h"

#include <algorithm>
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
#include "state/names.h"
#include "state/rules.h"
#include "state/stored.h"

namespace kick {

namespace {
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
    takeSeasonTeam();
    SetupMatchGroupStage();
  } else {
    show(panelSelectTeam, true);
    show(panelGroupStage, false);
    show(nextMatchPanel, false);
    SaveStore::Batch freshTable(store());
    for (int t = 0; t < kTeamCount; ++t) store().setInt(keys::scoreTeam(t), 0);
  }
}

void WCController::onFrame() {
  SaveStore& s = store();
  UITeam* teams = UITeam::instance.get();
  // The number label, the flag and the name all show the same team, also for a bad stored one.
  const int p = stored::team(s, keys::valuePlayer, log());
  const int ai = stored::team(s, keys::valueAI, log());
  if (teams) {
    if (flagTeamWC) flagTeamWC->sprite = teams->flagOf(p);
    if (txt_NameTeamWC) txt_NameTeamWC->text = teams->nameOf(p);
  }
  if (txt_idTeamWC) txt_idTeamWC->text = std::to_string(p) + "/" + std::to_string(kTeamCount);
  GetUIStageGroup();
  if (teams) {
    if (flagLeft) flagLeft->sprite = teams->flagOf(ai);
    if (flagRight) flagRight->sprite = teams->flagOf(p);
    if (nameLeft) nameLeft->text = teams->nameOf(ai);
    if (nameRight) nameRight->text = teams->nameOf(p);
  }
}

// The season plays with the team confirmed on its chooser, whatever an exhibition chose since:
// the shared "valuePlayer" is set back to it, so this screen and the season's matches use it.
// A season begun before the season kept its own key adopts the team it is played with.
void WCController::takeSeasonTeam() {
  const int team = store().getInt(keys::valuePlayerWC, 0);
  if (team == 0)
    store().setInt(keys::valuePlayerWC, store().getInt(keys::valuePlayer, 1));
  else
    store().setInt(keys::valuePlayer, team);
}

// --- the team chooser ----------------------------------------------------------------------

// The arrows step from the team on show, so a bad stored number moves on from team 1.
void WCController::ButtonLeftSelectTeamWC() {
  const int p = stored::team(store(), keys::valuePlayer, log());
  store().setInt(keys::valuePlayer, p < 2 ? kTeamCount : p - 1);
}

void WCController::ButtonRightSelectTeamWC() {
  const int p = stored::team(store(), keys::valuePlayer, log());
  store().setInt(keys::valuePlayer, p > kTeamCount - 1 ? 1 : p + 1);
}

void WCController::ButtonBackPanelSelectTeam() { engine().loadScene(scene::kMenu); }

void WCController::ButtonNextPanelSelectTeam() {
  show(panelGroupStage, true);
  show(panelSelectTeam, false);
  // A season is under way only with its whole draw: the flag, the team and both lists at once.
  SaveStore::Batch seasonStart(store());
  store().setInt(keys::selectTeamWC, 1);
  store().setInt(keys::valuePlayerWC, store().getInt(keys::valuePlayer, 1));
  SetupGroupStage();
}

// --- the next fixture and the end of the season ----------------------------------------------

void WCController::ButtonNextGroupStage() {
  if (matchesBegunOf(store().getInt(keys::matchStageWC, 0)) < kSeasonMatchdays) {
    show(loadingBar, true);
    return;
  }
  // Both through the same fallback the panels show.
  const bool champion = stored::team(store(), keys::lider, log(), 0) == stored::team(store(), keys::valuePlayer, log());
  show(sampiyon, champion);
  show(panelGroupStage, false);
  show(kaybettin, !champion);
  show(panelSelectTeam, false);
  show(nextMatchPanel, false);
}

void WCController::NewGame() {
  Menu::mode = Menu::WORLDCUP;
  SaveStore::Batch newSeason(store());
  store().setInt(keys::sezon, stored::saturatingAdd(std::max(0, store().getInt(keys::sezon, 0)), 1));
  store().deleteKey(keys::matchStageWC);
  store().deleteKey(keys::selectTeamWC);
  show(sampiyon, false);
  SetupMatchGroupStage();
  engine().loadScene(scene::kSeason);
}

void WCController::Quit() { engine().requestQuit(); }

void WCController::DestekOl() {
  if (auto& opener = engine().services().linkOpener) opener->open(settings::storePage(engine().services().storePage));
}

// --- the draw and the matchday's pairings ------------------------------------------------------

void WCController::SetupGroupStage() {
  SaveStore::Batch draw(store());  // all 36 slots or none
  std::vector<int> left;
  for (int n = 1; n <= kTeamCount; ++n) left.push_back(n);
  for (int r = 0; r < kTeamCount; ++r) {
    const int k = random().range(0, static_cast<int>(left.size()));
    teamValueWC[static_cast<std::size_t>(r)][0] = left[static_cast<std::size_t>(k)];
    left.erase(left.begin() + k);
    store().setInt(keys::valueTeamWC(r), teamValueWC[static_cast<std::size_t>(r)][0]);
  }
  for (int s = 0; s < kSlotCount; ++s) store().setInt(keys::list(s), teamValueWC[static_cast<std::size_t>(s)][0]);
  engine().loadScene(scene::kSeason);
}

void WCController::SetupMatchGroupStage() {
  show(nextMatchPanel, true);
  const int c = matchesBegunOf(store().getInt(keys::matchStageWC, 0));
  if (c > kSeasonMatchdays - 1) return;  // the season is played out
  const FixtureRow& row = kFixtureTable[static_cast<std::size_t>(fixtureRowFor(c))];
  listGroup1.clear();
  listGroup2.clear();
  for (const FixturePairing& pairing : row) {
    listGroup1.push_back(stored::team(store(), keys::list(pairing.first), log(), 0));
    listGroup2.push_back(stored::team(store(), keys::list(pairing.second), log(), 0));
  }
  const int p = stored::team(store(), keys::valuePlayer, log());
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
  const auto tables = engine().findAllWithTag(tags::kGroupStage);
  for (std::size_t g = 0; g < tables.size(); ++g) {
    auto* widget = tables[g]->get<UIGroupStage>();
    if (!widget) continue;
    for (int r = 0; r < kTeamCount; ++r) {
      const auto row = static_cast<std::size_t>(r);
      const int t = stored::team(store(), keys::valueTeamWC(r, static_cast<int>(g)), log(), 0);
      if (teams && row < widget->flagTeam.size() && widget->flagTeam[row])
        widget->flagTeam[row]->sprite = teams->flagOf(t);
      Text* name = row < widget->txt_NameTeam.size() ? widget->txt_NameTeam[row] : nullptr;
      Text* points = row < widget->txt_Point.size() ? widget->txt_Point[row] : nullptr;
      if (teams && name) name->text = teams->nameOf(t);
      if (points) points->text = std::to_string(stored::points(store(), keys::scoreTeam(t - 1), 0));
      if (t == stored::team(store(), keys::valuePlayer, log())) {
        if (name) name->color = kPlayerRowColor;
        if (points) points->color = kPlayerRowColor;
      }
    }
  }
}

}  // namespace kick
