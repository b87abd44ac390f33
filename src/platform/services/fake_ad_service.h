#pragma once
// The scriptable advertising service of headless runs, scripts and tests: nothing loads, fails,
// closes or rewards until a script command or a test says so, and every call is recorded.
// What a command sets off is delivered in the next update (the next frame), never at once.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ad_service.h"

namespace kick {

enum class AdKind { Banner, Interstitial, Rewarded, AppOpen };

// "banner", "interstitial", "rewarded", "appOpen"; parse gives nullopt for anything else.
const char* adKindName(AdKind kind);
std::optional<AdKind> parseAdKind(const std::string& name);

class FakeAdService final : public AdService {
 public:
  BannerHandle createBanner(const std::string& unitId, BannerSize size, BannerPosition position) override;
  void loadBanner(BannerHandle banner, const AdRequest& request) override;
  void showBanner(BannerHandle banner) override;
  void hideBanner(BannerHandle banner) override;
  InterstitialHandle createInterstitial(const std::string& unitId) override;
  void subscribeClosed(InterstitialHandle advert, std::function<void()> onClosed) override;
  void loadInterstitial(InterstitialHandle advert, const AdRequest& request) override;
  bool isLoaded(InterstitialHandle advert) const override;
  void showInterstitial(InterstitialHandle advert) override;
  void destroyInterstitial(InterstitialHandle advert) override;
  void loadRewarded(const std::string& unitId, const AdRequest& request, AdLoaded<RewardedHandle> done) override;
  void showRewarded(RewardedHandle advert, std::function<void(const AdReward&)> onReward) override;
  void loadAppOpen(const std::string& unitId, int orientation, const AdRequest& request,
                   AdLoaded<AppOpenHandle> done) override;
  void subscribe(AppOpenHandle advert, AppOpenEvents events) override;
  void showAppOpen(AppOpenHandle advert) override;
  void destroyAppOpen(AppOpenHandle advert) override;
  void setPauseWhileCovered(bool on) override;
  bool pauseWhileCovered() const override { return pauseWhileCovered_; }
  void update(double realtime) override;
  bool covering() const override { return showing_.has_value(); }

  // --- what scripts and tests do; each is false when there is nothing to act on ---------------
  // The newest pending request of kind completes with success or with an error.
  bool complete(AdKind kind, bool success);
  // The player closes the advert on screen (closed or dismissed notification).
  bool close();
  // The rewarded advert on screen reports an earned reward.
  bool reward();
  // The app-open advert on screen fails to present.
  bool presentFail();
  // Impression and paid notifications of the app-open advert last shown.
  bool impression();
  bool paid(const std::string& currency, std::int64_t amount);

  // --- the record ------------------------------------------------------------------------------
  int requests(AdKind kind) const { return requests_[static_cast<int>(kind)]; }
  int shown(AdKind kind) const { return shown_[static_cast<int>(kind)]; }
  int destroyed(AdKind kind) const { return destroyed_[static_cast<int>(kind)]; }
  bool loaded(AdKind kind) const;
  std::optional<AdKind> showing() const { return showing_; }
  bool bannerVisible() const;
  // Keywords of the last app-open request.
  const std::vector<std::string>& appOpenKeywords() const { return appOpenKeywords_; }
  // Every call, one line each ("loadInterstitial 2", "showRewarded 1", ...).
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  struct Banner {
    bool pending = false, loaded = false, visible = false;
  };
  struct Interstitial {
    std::function<void()> onClosed;
    bool pending = false, loaded = false, destroyed = false;
  };
  // A rewarded or app-open request waiting for a script to answer it.
  template <class H>
  struct Load {
    AdLoaded<H> done;
    bool pending = true;
  };
  struct AppOpen {
    AppOpenEvents events;
    bool destroyed = false;
  };
  void record(std::string call) { calls_.push_back(std::move(call)); }
  void later(std::function<void()> work) { due_.later(std::move(work)); }
  // The newest pending load answers in the next update: an error, or a new advert that keep
  // records before the completion sees it.
  template <class H, class Keep>
  bool answerNewest(std::vector<Load<H>>& loads, bool success, Keep keep);

  std::map<std::uint32_t, Banner> banners_;
  std::map<std::uint32_t, Interstitial> interstitials_;
  std::vector<Load<RewardedHandle>> rewardedLoads_;
  std::vector<std::uint32_t> rewarded_;  // adverts made by successful loads
  std::vector<Load<AppOpenHandle>> appOpenLoads_;
  std::map<std::uint32_t, AppOpen> appOpens_;
  std::optional<AdKind> showing_;
  std::uint32_t showingId_ = 0;
  std::uint32_t lastAppOpenShown_ = 0;
  std::function<void(const AdReward&)> onReward_;
  DueWork due_;
  std::vector<std::string> appOpenKeywords_;
  std::vector<std::string> calls_;
  int requests_[4] = {}, shown_[4] = {}, destroyed_[4] = {};
  std::uint32_t next_ = 1;
  bool pauseWhileCovered_ = false;
};

}  // namespace kick
