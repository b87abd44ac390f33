#pragma once
// An online match, as the match scene and the result screen see it: which side this device
// plays, and how the match ended. Online play sets it while its match and result are on; the
// scene then gives this device one set of buttons (its own side's) and marks its footballer,
// and the result screen names the verdict from its side, pays nothing and writes nothing.
#include <string>

namespace kick {

struct OnlineMatch {
  enum class Ending { Played, Abandoned, PeerLeft, Left };
  static inline bool on = false;  // the match (or result) on screen is an online match
  static inline bool localLeft = false;
  static inline Ending ending = Ending::Played;
};

}  // namespace kick
