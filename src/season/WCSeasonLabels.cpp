#include "season/WCSeasonLabels.h"

#include <algorithm>
#include <string>

#include "platform/store/save_store.h"
#include "season/fixture_table.h"
#include "state/UITeam.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

void WCSeasonLabels::onFrame() {
  const SaveStore& s = store();
  const int begun = matchesBegunOf(s.getInt(keys::matchStageWC, 0));
  const bool over = begun >= kSeasonMatchdays;
  if (seasonLine) {
    const int next = std::clamp(begun + 1, 1, kSeasonMatchdays);
    seasonLine->text = "Sezon " + std::to_string(stored::seasonNumber(s)) + " | Hafta " + std::to_string(next) + "/" +
                       std::to_string(kSeasonMatchdays);
  }
  if (nextCaption) nextCaption->text = over ? kSeasonOverCaption : kPlayCaption;
  UITeam* teams = UITeam::instance.get();
  if (!teams) return;
  // The stars rate the team on show, as the exhibition set-up's do.
  if (chooserStars) chooserStars->sprite = teams->starOf(UITeam::starBand(stored::team(s, keys::valuePlayer, log())));
  if (championFlags.empty() && championNames.empty()) return;
  // Before any match of the season there is no leader yet and the panels are hidden; a number
  // outside 1..18 shows team 1, as the champion check reads it.
  const int leader = stored::team(s, keys::lider, log(), 0);
  for (Image* flag : championFlags)
    if (flag) flag->sprite = teams->flagOf(leader);
  for (Text* name : championNames)
    if (name) name->text = teams->nameOf(leader);
}

}  // namespace kick
