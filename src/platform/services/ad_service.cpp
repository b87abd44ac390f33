/*
 * Hands out banner and interstitial handles from one shared counter, and answers rewarded and
 * app-open loads with an error, queued so that the caller's completion runs in update() and not
 * inside the load call.
 */
#include "platform/services/ad_service.h"

namespace kick {

BannerHandle NoAdService::createBanner(const std::string&, BannerSize, BannerPosition) { return {next_++}; }

InterstitialHandle NoAdService::createInterstitial(const std::string&) { return {next_++}; }

void NoAdService::loadRewarded(const std::string&, const AdRequest&, AdLoaded<RewardedHandle> done) {
  if (done) due_.later([done] { done({}, AdError{kAdErrorNoFill, "adverts are off"}); });
}

void NoAdService::loadAppOpen(const std::string&, int, const AdRequest&, AdLoaded<AppOpenHandle> done) {
  if (done) due_.later([done] { done({}, AdError{kAdErrorNoFill, "adverts are off"}); });
}

void NoAdService::update(double) { due_.run(); }

}  // namespace kick
