#include "season/WCSeasonLabels.h"

#include <algorithm>
#include <string>

#include "platform/store/save_store.h"
#include "season/fixture_table.h"
#include "state/UITeam.h"
#include "state/keys.h"

namespace kick {

void WCSeasonLabels::onFrame() {
  const SaveStore& s = store();
  const int begun = s.getInt(keys::matchStageWC, 0);
  const bool over = begun >= kSeasonMatchdays;
  if (seasonLine) {
    const int next = std::clamp(begun + 1, 1, kSeasonMatchdays);
    seasonLine->text = "Sezon " + std::to_string(s.getInt(keys::sezon, 1)) + " | Hafta " + std::to_string(next) + "/" +
                       std::to_string(kSeasonMatchdays);
  }
  if (nextCaption) nextCaption->text = over ? kSeasonOverCaption : kPlayCaption;
  UITeam* teams = UITeam::instance.get();
  if (!teams) return;
  // The stars rate the team on show, as the exhibition set-up's do.
  if (chooserStars) chooserStars->sprite = teams->starOf(UITeam::starBand(s.getInt(keys::valuePlayer, 1)));
  if (championFlags.empty() && championNames.empty()) return;
  // Before any match of the season there is no leader yet; the panels are hidden then anyway.
  const int leader = s.getInt(keys::lider, 0);
  if (leader < 1 || leader > 18) return;
  for (Image* flag : championFlags)
    if (flag) flag->sprite = teams->flagOf(leader);
  for (Text* name : championNames)
    if (name) name->text = teams->nameOf(leader);
}

}  // namespace kick
