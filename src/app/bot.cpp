#include <ostream>

#include "app/bots.h"

namespace kick {

int runMatchBot(Harness&, const AppOptions&, std::ostream& out) {
  out << "{\"error\":\"the match bot is not built yet\"}\n";
  return 2;
}

}  // namespace kick
