#pragma once
// The advertising service the advert manager talks to: banner, full-screen, rewarded
// full-screen and app-open adverts. Three implementations stand behind it: the house service
// (our own cards), the fake (scripts and tests) and none (every load fails).
//
// Contract for every implementation: completions and notifications are delivered from
// update(), which the engine calls at the start of each frame on the main thread; never from
// inside the call that asked for them. The next-frame hand-over is the engine's
// postToNextFrame, not the service's.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kick {

// A checked name of one advert in a service; 0 names none. Destroying releases it.
template <class Tag>
struct AdHandle {
  std::uint32_t id = 0;
  constexpr bool valid() const { return id != 0; }
  constexpr explicit operator bool() const { return valid(); }
  constexpr bool operator==(const AdHandle&) const = default;
};
using BannerHandle = AdHandle<struct BannerTag>;
using InterstitialHandle = AdHandle<struct InterstitialTag>;
using RewardedHandle = AdHandle<struct RewardedTag>;
using AppOpenHandle = AdHandle<struct AppOpenTag>;

// An advert request; keywords tell the service what the app is about.
struct AdRequest {
  std::vector<std::string> keywords;
};

struct AdError {
  int code = 0;
  std::string message;
};

// What a rewarded advert reports when the user has earned it (the game ignores both).
struct AdReward {
  std::string type;
  double amount = 0;
};

// A paid event: a currency code and an amount in the service's smallest unit.
struct AdValue {
  std::string currencyCode;
  std::int64_t amount = 0;
};

struct BannerSize {
  int width = 320, height = 50;
  static constexpr BannerSize standard() { return {}; }
};

// Where a banner sits (the manager's integer code).
enum class BannerPosition : int { Top = 0, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Screen orientation codes of app-open requests.
inline constexpr int kOrientationPortrait = 1;
inline constexpr int kOrientationLandscape = 2;

// The five notifications of an app-open advert.
struct AppOpenEvents {
  std::function<void()> dismissed;
  std::function<void(const AdError&)> failedToPresent;
  std::function<void()> presented;
  std::function<void()> impression;
  std::function<void(const AdValue&)> paid;
};

template <class H>
using AdLoaded = std::function<void(H advert, const std::optional<AdError>& error)>;

// Work a service hands to its next update(), run in the order it was queued; work queued while
// it runs waits for the update after.
class DueWork {
 public:
  void later(std::function<void()> work) { due_.push_back(std::move(work)); }
  void run() {
    auto due = std::move(due_);
    due_.clear();
    for (auto& work : due) work();
  }

 private:
  std::vector<std::function<void()>> due_;
};

class AdService {
 public:
  virtual ~AdService() = default;

  // Banner: created hidden or shown as the service likes; the manager hides it after loading.
  virtual BannerHandle createBanner(const std::string& unitId, BannerSize size, BannerPosition position) = 0;
  virtual void loadBanner(BannerHandle banner, const AdRequest& request) = 0;
  virtual void showBanner(BannerHandle banner) = 0;
  virtual void hideBanner(BannerHandle banner) = 0;

  // Full-screen advert.
  virtual InterstitialHandle createInterstitial(const std::string& unitId) = 0;
  // The handler runs when the user has closed the advert.
  virtual void subscribeClosed(InterstitialHandle advert, std::function<void()> onClosed) = 0;
  virtual void loadInterstitial(InterstitialHandle advert, const AdRequest& request) = 0;
  virtual bool isLoaded(InterstitialHandle advert) const = 0;
  virtual void showInterstitial(InterstitialHandle advert) = 0;
  virtual void destroyInterstitial(InterstitialHandle advert) = 0;

  // Rewarded full-screen advert: the completion receives the advert or an error.
  virtual void loadRewarded(const std::string& unitId, const AdRequest& request, AdLoaded<RewardedHandle> done) = 0;
  // The handler runs each time the user has earned the reward.
  virtual void showRewarded(RewardedHandle advert, std::function<void(const AdReward&)> onReward) = 0;

  // App-open advert.
  virtual void loadAppOpen(const std::string& unitId, int orientation, const AdRequest& request,
                           AdLoaded<AppOpenHandle> done) = 0;
  // Replaces the advert's earlier subscriptions, so asking twice never doubles a notification.
  virtual void subscribe(AppOpenHandle advert, AppOpenEvents events) = 0;
  virtual void showAppOpen(AppOpenHandle advert) = 0;
  virtual void destroyAppOpen(AppOpenHandle advert) = 0;

  // While on, an advert covering the screen pauses the game.
  virtual void setPauseWhileCovered(bool on) = 0;
  virtual bool pauseWhileCovered() const = 0;

  // Delivers what is due at this real time (seconds since the app started). Main thread only.
  virtual void update(double realtime) = 0;
  // True while a full-screen advert of any kind is on screen.
  virtual bool covering() const = 0;
  // A screen (scene) came on show at this real time. The engine tells every change; a service
  // may time or word its cards by it.
  virtual void screenShown(const std::string& /*screen*/, double /*realtime*/) {}
};

// Every load fails at once (delivered in the next update); nothing is ever shown.
class NoAdService final : public AdService {
 public:
  BannerHandle createBanner(const std::string&, BannerSize, BannerPosition) override;
  void loadBanner(BannerHandle, const AdRequest&) override {}
  void showBanner(BannerHandle) override {}
  void hideBanner(BannerHandle) override {}
  InterstitialHandle createInterstitial(const std::string&) override;
  void subscribeClosed(InterstitialHandle, std::function<void()>) override {}
  void loadInterstitial(InterstitialHandle, const AdRequest&) override {}
  bool isLoaded(InterstitialHandle) const override { return false; }
  void showInterstitial(InterstitialHandle) override {}
  void destroyInterstitial(InterstitialHandle) override {}
  void loadRewarded(const std::string&, const AdRequest&, AdLoaded<RewardedHandle> done) override;
  void showRewarded(RewardedHandle, std::function<void(const AdReward&)>) override {}
  void loadAppOpen(const std::string&, int, const AdRequest&, AdLoaded<AppOpenHandle> done) override;
  void subscribe(AppOpenHandle, AppOpenEvents) override {}
  void showAppOpen(AppOpenHandle) override {}
  void destroyAppOpen(AppOpenHandle) override {}
  void setPauseWhileCovered(bool on) override { pause_ = on; }
  bool pauseWhileCovered() const override { return pause_; }
  void update(double realtime) override;
  bool covering() const override { return false; }

 private:
  DueWork due_;
  std::uint32_t next_ = 1;
  bool pause_ = false;
};

// The error every refused load reports.
inline constexpr int kAdErrorNoFill = 3;

}  // namespace kick
