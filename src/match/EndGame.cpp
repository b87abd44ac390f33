#include "match/EndGame.h"

#include <string>

#include "ads/AdManager.h"
#include "match/GameController.h"
#include "match/MatchInputs.h"
#include "match/OnlineMatch.h"
#include "menus/Menu.h"
#include "platform/store/save_store.h"
#include "season/fixture_table.h"
#include "season/league_table.h"
#include "state/UITeam.h"
#include "state/keys.h"
#include "state/names.h"
#include "state/stored.h"

namespace kick {

namespace {
constexpr const char* kLossMessage = "Kaybettin Daha Çok Çalışmalısın:(";
constexpr const char* kDrawMessage = "Berabere Bitti Kıl Payı Kaçırdın";
constexpr const char* kWinMessage = "Kazandın!! Harikasın Dostum!!";
constexpr const char* kTwoWinSuffix = " kazandı!";  // after "1P Türkiye" or "2P Brezilya"
constexpr const char* kTwoDrawMessage = "Berabere!";
// An online match that was not played out: the score stands as it was, without a verdict.
constexpr const char* kAbandonedMessage = "Maç yarıda kaldı: bağlantı koptu";
constexpr const char* kPeerLeftMessage = "Rakip maçtan ayrıldı";
constexpr const char* kLeftMessage = "Maçtan ayrıldın";

std::string verdict(int L, int R) {
  if (!OnlineMatch::on) return L > R ? kLossMessage : (L == R ? kDrawMessage : kWinMessage);
  switch (OnlineMatch::ending) {
    case OnlineMatch::Ending::Abandoned: return kAbandonedMessage;
    case OnlineMatch::Ending::PeerLeft: return kPeerLeftMessage;
    case OnlineMatch::Ending::Left: return kLeftMessage;
    case OnlineMatch::Ending::Played: break;
  }
  // This device's own side against the other.
  const int mine = OnlineMatch::localLeft ? L : R, theirs = OnlineMatch::localLeft ? R : L;
  return mine < theirs ? kLossMessage : (mine == theirs ? kDrawMessage : kWinMessage);
}
}  // namespace

void EndGame::onStart() {
  SaveStore& s = store();
  valueTeamWC = storedTable(s, log());

  if (UITeam* teams = UITeam::instance.get()) {
    const int player = stored::team(s, keys::valuePlayer, log());
    const int ai = stored::team(s, keys::valueAI, log());
    if (flagLeft) flagLeft->sprite = teams->flagOf(ai);
    if (nameLeft) nameLeft->text = teams->nameOf(ai);
    if (flagRight) flagRight->sprite = teams->flagOf(player);
    if (nameRight) nameRight->text = teams->nameOf(player);
  }

  const int L = GameController::number_GoalsLeft;
  const int R = GameController::number_GoalsRight;
  if (goals) goals->text = std::to_string(L) + " - " + std::to_string(R);
  if (result) result->text = verdict(L, R);
  // Two people on one device: the winner by his tag and his team; nothing is paid or written.
  if (result && !OnlineMatch::on && secondPersonPlays(engine())) {
    UITeam* teams = UITeam::instance.get();
    const int winner = stored::team(s, L > R ? keys::valueAI : keys::valuePlayer, log());
    const std::string name = teams ? teams->nameOf(winner) : std::string();
    result->text = L == R ? kTwoDrawMessage : std::string(L > R ? "2P " : "1P ") + name + kTwoWinSuffix;
  }

  if (Menu::mode == Menu::WORLDCUP && !OnlineMatch::on) {
    if (pn_wc) pn_wc->setActive(true);
    if (pn_exhibition) pn_exhibition->setActive(false);
    // The result, the coins, the new order and its leader reach the save together or not at all.
    SaveStore::Batch bookkeeping(s);
    // The given-up result that stood since the kick-off makes way for the real one.
    takeBackGivenUp(s, matchesBegunOf(s.getInt(keys::matchStageWC, 0)));
    SetupScorePlayerGroupStage();
    // Past the 34th matchday the table is not re-sorted and there is no new leader to record.
    if (!scores.empty()) s.setInt(keys::lider, scores[0]);
  } else {
    if (pn_exhibition) pn_exhibition->setActive(true);
    if (pn_wc) pn_wc->setActive(false);
  }
  // A rematch would start a match against the computer with the online match's teams.
  if (OnlineMatch::on)
    if (GameObject* rematch = engine().find(buttons::kRematch)) rematch->setActive(false);

  AdManager::InsterstitialGoster();
}

void EndGame::SetupScorePlayerGroupStage() {
  if (enterPlayerResult(store(), GameController::number_GoalsLeft, GameController::number_GoalsRight)) ListShortScore();
}

// One table's worth, even if the re-sort ever runs twice on one screen.
void EndGame::ListShortScore() { scores = resortTable(store(), valueTeamWC, log()); }

void EndGame::ButtonContinue() { engine().loadScene(scene::kSeason); }
void EndGame::ButtonHome() { engine().loadScene(0); }
void EndGame::ButtonRematch() { engine().loadScene(scene::kMatch); }
void EndGame::ButtonExhibition() { engine().loadScene(scene::kExhibition); }

}  // namespace kick
