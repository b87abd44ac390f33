/*
 * Writes one fixed JSON error line and returns 2, whatever the harness and options hold.
 */
#include <ostream>

#include "app/bots.h"

namespace kick {

int runSeasonBot(Harness&, const AppOptions&, std::ostream& out) {
  out << "{\"error\":\"the season bot is not built yet\"}\n";
  return 2;
}

}  // namespace kick
