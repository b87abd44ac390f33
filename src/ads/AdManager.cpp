#include "ads/AdManager.h"

#include "platform/services/services.h"

namespace kick {

namespace {
constexpr float kInterstitialStaleAfter = 10.0f;  // a full-screen request this old is replaced
constexpr float kShowWaitSeconds = 2.5f;          // how long a show request waits for a load
constexpr const char* kAppOpenKeyword = "game";
}  // namespace

AdService& AdManager::service() const { return *engine().services().ads; }
double AdManager::realtime() const { return time().realtime(); }

// --- creation and start -------------------------------------------------------------------

void AdManager::onCreate() {
  if (!instance.get()) {
    instance = this;
    engine().keepAcrossLoads(gameObject());
    return;
  }
  if (instance.get() != this) engine().destroy(gameObject());
}

void AdManager::onStart() {
  if (instance.get() != this) return;
  BannerReklamYukle();
  InterstitialReklamYukle();
  rewardedInterstitialAdYukle();
  AppOpenReklamYukle();
  service().setPauseWhileCovered(true);
}

void AdManager::onAppPause(bool paused) {
  if (!paused) ShowAppOpenAd();
}

AdRequest AdManager::CreateAdRequest() const { return AdRequest{{kAppOpenKeyword}}; }

// --- full-screen advert -------------------------------------------------------------------

void AdManager::InterstitialReklamYukle() {
  if (interstitialID.empty()) return;
  if (interstitialReklam) service().destroyInterstitial(interstitialReklam);
  interstitialReklam = service().createInterstitial(interstitialID);
  service().subscribeClosed(interstitialReklam, [self = Ref<AdManager>(this)] {
    if (AdManager* m = self.get()) m->InterstitialDelegate();
  });
  service().loadInterstitial(interstitialReklam, AdRequest{});
  interstitialIstekTimeoutZamani = static_cast<float>(realtime()) + kInterstitialStaleAfter;
}

void AdManager::InterstitialDelegate() { InterstitialReklamYukle(); }

void AdManager::InsterstitialGoster() {
  AdManager* m = instance.get();
  if (!m) return;
  if (!m->interstitialReklam) m->InterstitialReklamYukle();
  if (!m->interstitialReklam) return;
  if (m->interstitialGosterCoroutine.valid()) m->stopSequence(m->interstitialGosterCoroutine);
  if (m->service().isLoaded(m->interstitialReklam)) {
    m->service().showInterstitial(m->interstitialReklam);
    return;
  }
  if (m->realtime() >= m->interstitialIstekTimeoutZamani) m->InterstitialReklamYukle();
  m->interstitialGosterCoroutine = m->startSequence(m->InsterstitialGosterCoroutine());
}

// Checks every frame on real time, so it runs out while the game clock is stopped too.
Sequence AdManager::InsterstitialGosterCoroutine() {
  const float istekTimeoutAni = static_cast<float>(realtime()) + kShowWaitSeconds;
  for (;;) {
    const InterstitialHandle advert = interstitialReklam;
    if (advert && service().isLoaded(advert)) {
      service().showInterstitial(advert);
      co_return;
    }
    if (realtime() > istekTimeoutAni) co_return;
    co_await nextFrame();
  }
}

bool AdManager::InterstitialHazirMi() {
  AdManager* m = instance.get();
  return m && m->interstitialReklam && m->service().isLoaded(m->interstitialReklam);
}

void AdManager::InterstitialReklamAl() {
  AdManager* m = instance.get();
  if (!m) return;
  if (!m->interstitialReklam || !m->service().isLoaded(m->interstitialReklam)) m->InterstitialReklamYukle();
}

// --- banner -------------------------------------------------------------------------------

void AdManager::BannerReklamYukle() {
  if (bannerID.empty()) return;
  bannerReklam = service().createBanner(bannerID, BannerSize::standard(), static_cast<BannerPosition>(bannerPozisyonu));
  service().loadBanner(bannerReklam, AdRequest{});
  service().hideBanner(bannerReklam);
}

void AdManager::BannerGoster() {
  AdManager* m = instance.get();
  if (!m) return;
  if (!m->bannerReklam) m->BannerReklamYukle();
  if (m->bannerReklam) m->service().showBanner(m->bannerReklam);
}

void AdManager::BannerGizle() {
  AdManager* m = instance.get();
  if (m && m->bannerReklam) m->service().hideBanner(m->bannerReklam);
}

// --- rewarded advert ----------------------------------------------------------------------

void AdManager::rewardedInterstitialAdYukle() {
  if (rewardedInterstitialID.empty()) return;
  service().loadRewarded(rewardedInterstitialID, AdRequest{},
                         [self = Ref<AdManager>(this)](RewardedHandle advert, const std::optional<AdError>& error) {
                           if (AdManager* m = self.get()) m->adLoadCallback(advert, error);
                         });
}

void AdManager::adLoadCallback(RewardedHandle advert, const std::optional<AdError>& error) {
  if (error) return;  // the field keeps what it held; no retry
  rewardedInterstitialAd = advert;
}

void AdManager::ShowRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) return;
  service().showRewarded(rewardedInterstitialAd, [self = Ref<AdManager>(this)](const AdReward& reward) {
    if (AdManager* m = self.get()) m->userEarnedRewardCallback(reward);
  });
}

// --- app-open advert ----------------------------------------------------------------------

void AdManager::AppOpenReklamYukle() {
  if (appOpenID.empty()) return;
  service().loadAppOpen(
      appOpenID, orientation, CreateAdRequest(),
      [self = Ref<AdManager>(this)](AppOpenHandle advert, const std::optional<AdError>& error) {
        AdManager* m = self.get();
        if (!m) return;
        Engine& e = m->engine();
        if (error) {
          e.postToNextFrame([&e] { e.log().line("appopen not loading"); });
          return;
        }
        e.postToNextFrame([&e] { e.log().line("AppOpenAd loaded.Please background the app and return."); });
        m->appOpenAd = advert;
      });
}

void AdManager::ShowAppOpenAd() {
  if (isShowingAppOpenAd) return;
  if (!appOpenAd) return;
  const Ref<AdManager> self(this);
  // The handlers change only the showing flag at once; logs and destroying wait for the next frame.
  auto forget = [self] {
    AdManager* m = self.get();
    if (!m || !m->appOpenAd) return;
    m->service().destroyAppOpen(m->appOpenAd);
    m->appOpenAd = {};
  };
  auto later = [self](std::function<void()> work) {
    if (AdManager* m = self.get()) m->engine().postToNextFrame(std::move(work));
  };
  auto logLater = [self, later](std::string line) {
    later([self, line = std::move(line)] {
      if (AdManager* m = self.get()) m->log().line(line);
    });
  };
  AppOpenEvents events;
  events.dismissed = [self, later, logLater, forget] {
    if (AdManager* m = self.get()) m->isShowingAppOpenAd = false;
    later([self, forget] {
      if (AdManager* m = self.get()) m->log().line("AppOpenAd dismissed.");
      forget();
    });
  };
  events.failedToPresent = [self, later, forget](const AdError&) {
    if (AdManager* m = self.get()) m->isShowingAppOpenAd = false;
    later(forget);
  };
  events.presented = [self, logLater] {
    if (AdManager* m = self.get()) m->isShowingAppOpenAd = true;
    logLater("AppOpenAd presented.");
  };
  events.impression = [logLater] { logLater("AppOpenAd recorded an impression."); };
  events.paid = [logLater](const AdValue& value) {
    const std::string currency = value.currencyCode;
    const std::int64_t amount = value.amount;
    logLater("AppOpenAd received a paid event. (currency: " + currency + ", value: " + std::to_string(amount));
  };
  service().subscribe(appOpenAd, std::move(events));
  service().showAppOpen(appOpenAd);
}

}  // namespace kick
