#pragma once
// The one object that talks to the advertising service. The first manager created survives
// every scene load; a later copy destroys itself at creation. Screens reach it through the
// static operations, which do nothing while no manager exists.
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/services/ad_service.h"

namespace kick {

class AdManager : public Behaviour {
 public:
  static inline Ref<AdManager> instance;

  // Settings (the scene fills them); an empty identifier switches that kind off.
  std::string bannerID;
  std::string interstitialID;
  std::string rewardedInterstitialID;
  std::string appOpenID;
  int bannerPozisyonu = 0;
  int orientation = kOrientationPortrait;

  // The manager's own state.
  BannerHandle bannerReklam;
  InterstitialHandle interstitialReklam;
  RewardedHandle rewardedInterstitialAd;
  AppOpenHandle appOpenAd;
  float interstitialIstekTimeoutZamani = 0;
  bool isShowingAppOpenAd = false;
  SequenceHandle interstitialGosterCoroutine;

  void onCreate() override;
  void onStart() override;
  // Coming back from the background shows the app-open advert; going there does nothing.
  void onAppPause(bool paused) override;

  // Shows the full-screen advert now, or within 2.5 s of real time if it loads by then.
  static void InsterstitialGoster();
  // Whether the full-screen advert has finished loading.
  static bool InterstitialHazirMi();
  // A new full-screen request unless one has already loaded.
  static void InterstitialReklamAl();
  static void BannerGoster();
  static void BannerGizle();

  // Shows the loaded rewarded advert with userEarnedRewardCallback as its reward handler.
  void ShowRewardedInterstitialAd();
  void ShowAppOpenAd();
  // The service reports an earned reward: pays the pending coin offers and asks for the next
  // rewarded advert (AdManager_reward.cpp).
  void userEarnedRewardCallback(const AdReward& reward);
  // Pays one due offer, named by its flag ("maincoin", "ikikati", "coin2", "coin"); false when
  // it cannot be paid on the screen loaded now, and its flag stays due. The coin offers live
  // above this folder, so the game sets this when it registers its scenes.
  static inline std::function<bool(Engine&, const char* flag)> payOffer;

 private:
  AdService& service() const;
  double realtime() const;
  void BannerReklamYukle();
  void InterstitialReklamYukle();
  void rewardedInterstitialAdYukle();
  void AppOpenReklamYukle();
  AdRequest CreateAdRequest() const;
  void adLoadCallback(RewardedHandle advert, const std::optional<AdError>& error);
  void InterstitialDelegate();
  Sequence InsterstitialGosterCoroutine();
};

}  // namespace kick
