#include "ads/house_cards.h"

#include <string>

#include "state/rules.h"
#include "state/stored.h"

namespace kick {

HouseAdService::Words houseCardWords() {
  using std::to_string;
  return {.season = {"LİG MODU", to_string(kTeamCount) + " takım, " + to_string(kSeasonMatchdays) +
                                     " hafta. Puan tablosunun zirvesine çık, şampiyon ol!"},
          .shop = {"MARKET", to_string(stored::kLastHead) +
                                 " farklı kafa seni bekliyor. Altınlarını topla, yeni yüzünle sahaya çık!"},
          .gift = {"HEDİYE", "Her " + to_string(kGiftWaitHours) + " saatte bir " + to_string(kGiftCoins) +
                                 " altın hediye! Ana menüye uğramayı unutma."},
          .rewarded = "Sonuna kadar izle, " + to_string(kAdvertCoins) + " altın kazan!"};
}

}  // namespace kick
