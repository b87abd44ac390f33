/*
 * Answers team-number lookups with a picture or a name from the catalogue's lists. The first
 * object created registers itself in `instance` and is kept across scene loads. Each lookup goes
 * through `pick`, which swaps a bad index for the first entry.
 */
#include "state/UITeam.h"

namespace kick {

void UITeam::onCreate() {
  if (instance.get() && instance.get() != this) {
    // The catalogue already lives: this copy goes before any of its other behaviours run.
    engine().destroy(gameObject());
    return;
  }
  instance = this;
  engine().keepAcrossLoads(gameObject());
}

int UITeam::starBand(int n) {
  if (n >= 1 && n <= 8) return 0;
  if (n >= 9 && n <= 17) return 1;
  if (n >= 18 && n <= 25) return 2;
  return 3;
}

// Returns a reference into the list, so it holds only while that list is unchanged. Team 0 becomes
// index -1, fails the range test and gets the front entry.
template <class T>
const T& UITeam::pick(const std::vector<T>& list, std::int64_t index, const char* what) {
  static const T empty{};
  if (index >= 0 && index < static_cast<std::int64_t>(list.size())) return list[static_cast<std::size_t>(index)];
  const std::string key = std::string(what) + ":" + std::to_string(index);
  // The set remembers "flag:-1", so a lookup repeated every frame logs once, while "name:-1" still
  // gets its own line.
  if (reported_.insert(key).second) {
    if (std::string_view(what) == "shoe" || std::string_view(what) == "star")
      log().line(std::string("teams: there is no ") + what + " " + std::to_string(index) + "; showing the first");
    else
      log().line("teams: team number " + std::to_string(index + 1) + " is outside 1.." + std::to_string(list.size()) +
                 "; showing team 1's " + what);
  }
  return list.empty() ? empty : list.front();
}

// Team number to index in 64 bits: n - 1 of the smallest int does not wrap.
std::int64_t UITeam::indexOf(int n) { return static_cast<std::int64_t>(n) - 1; }

const Sprite& UITeam::flagOf(int n) { return pick(FlagTeam, indexOf(n), "flag"); }
const std::string& UITeam::nameOf(int n) { return pick(NameTeam, indexOf(n), "name"); }
const Sprite& UITeam::headOf(int n) { return pick(head, indexOf(n), "head"); }
const Sprite& UITeam::bodyOf(int n) { return pick(body, indexOf(n), "shirt"); }
// Shoes and stars are already counted from 0, so nothing is subtracted.
const Sprite& UITeam::shoeOf(int r) { return pick(shoe, r, "shoe"); }
const Sprite& UITeam::starOf(int band) { return pick(Star, band, "star"); }

}  // namespace kick
