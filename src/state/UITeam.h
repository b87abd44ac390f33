#pragma once
// The catalogue of the 18 teams: flags, names, star bands, the computer's heads, shirts and
// shoes. One object, created with the first scene that holds it, survives every scene load.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class UITeam : public Behaviour {
 public:
  static inline Ref<UITeam> instance;

  std::vector<Sprite> FlagTeam;
  std::vector<std::string> NameTeam;
  std::vector<Sprite> Star;
  std::vector<Sprite> head;
  std::vector<Sprite> body;
  std::vector<Sprite> shoe;

  void onCreate() override;

  // Star entry of a team number's rating band: 1-8 -> 0, 9-17 -> 1, 18-25 -> 2, else 3.
  static int starBand(int teamNumber);

  // Lookups by team number. A number outside 1..18 never indexes outside the lists: it falls
  // back to team 1 and logs one line (once per bad number).
  const Sprite& flagOf(int teamNumber);
  const std::string& nameOf(int teamNumber);
  const Sprite& headOf(int teamNumber);
  const Sprite& bodyOf(int teamNumber);
  const Sprite& shoeOf(int pick);
  const Sprite& starOf(int band);

 private:
  static std::int64_t indexOf(int teamNumber);
  template <class T>
  const T& pick(const std::vector<T>& list, std::int64_t index, const char* what);
  std::set<std::string> reported_;
};

}  // namespace kick
