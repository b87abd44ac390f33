#pragma once
// How an online match ended, for the result screen: which side this device played, and
// whether the match was played out. Set by online play when it shows the result; the screen
// then names the verdict from this device's side, pays nothing and writes nothing.
#include <string>

namespace kick {

struct OnlineResult {
  enum class Ending { Played, Abandoned, PeerLeft, Left };
  static inline bool active = false;  // the result shown is an online match's
  static inline bool localLeft = false;
  static inline Ending ending = Ending::Played;
};

}  // namespace kick
