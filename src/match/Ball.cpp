#include "match/Ball.h"

namespace kick {

void Ball::onStart() {
  _player = engine().findWithTag("Player");
  _AI = engine().findWithTag("AI");
}

}  // namespace kick
