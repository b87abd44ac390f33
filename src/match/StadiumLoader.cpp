#include "match/StadiumLoader.h"

namespace kick {

namespace {
constexpr int kShownEntries = 3;

// Shows entry i when it is one of the first three and the list holds it.
void show(SpriteRenderer* renderer, const std::vector<Sprite>& list, int i) {
  if (!renderer || i < 0 || i >= kShownEntries || i >= static_cast<int>(list.size())) return;
  renderer->sprite = list[static_cast<std::size_t>(i)];
}
}  // namespace

void StadiumLoader::onStart() {
  const int a = random().range(0, static_cast<int>(stadiums.size()));
  const int b = random().range(0, static_cast<int>(balls.size()));
  show(stadumBg, stadiums, a);
  show(ball, balls, b);
}

}  // namespace kick
