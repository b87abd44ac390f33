#pragma once
// The house cards' words: what each full-screen card promotes and what the rewarded card pays,
// built from the game's rules, so a rule that changes changes its card too.
#include "platform/services/house_ad_service.h"

namespace kick {

HouseAdService::Words houseCardWords();

}  // namespace kick
