#pragma once
// Settings of the advert manager: the unit identifiers of the app's advertising account, the
// banner position and the orientation of app-open requests. An empty identifier switches that
// kind of advert off. Our house service shows its own cards whatever the identifier says.

namespace kick::settings {

inline constexpr const char* kBannerID = "kickabout-banner";
inline constexpr const char* kInterstitialID = "kickabout-interstitial";
inline constexpr const char* kRewardedInterstitialID = "kickabout-rewarded";
inline constexpr const char* kAppOpenID = "kickabout-app-open";
inline constexpr int kBannerPozisyonu = 1;  // bottom, clear of the title and the coin box

}  // namespace kick::settings
