#pragma once
// What the coin screens share: the head count and the grants (the prices and
// payouts are rules, state/rules.h; the balance's own rule, stored::addMoney, state/stored.h).
#include <cstdint>

#include "state/rules.h"
#include "state/stored.h"

namespace kick {

class Engine;
class SaveStore;

namespace coins {
inline constexpr int kHeadCount = stored::kLastHead;

// An offer's button: asks the live advert manager to show the rewarded advert (nothing happens
// when none is loaded), then marks the offer as due by writing its flag as 1, either way.
void askForAdvert(Engine& engine, const char* flag);
// Pays the offer whose flag is named, whatever screen is loaded; false for a flag that names no
// offer. The advert manager's reward handler calls it.
bool payOffer(Engine& engine, const char* flag);
}  // namespace coins

}  // namespace kick
