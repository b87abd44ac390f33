/*
 * Plays the part of an advertising network under the control of a script. Calls from the game are
 * recorded and change state at once, but loads stay pending until complete() answers one, and an
 * advert on screen stays until close(), presentFail() or its own destruction takes it away.
 * Notifications and load results go through later() and arrive when update() runs the queue, so
 * the queued work looks its advert up again by id. showing_ and showingId_ hold the single
 * full-screen advert, which the interstitial, rewarded and app-open kinds share.
 */
#include "platform/services/fake_ad_service.h"

namespace kick {

namespace {
// The enum's value is the index into the four-entry counters, so a new kind needs larger arrays as
// well as a name.
constexpr int idx(AdKind k) { return static_cast<int>(k); }
std::string num(std::uint32_t id) { return std::to_string(id); }
}  // namespace

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::AppOpen: return "appOpen";
  }
  return "";
}

std::optional<AdKind> parseAdKind(const std::string& name) {
  // Comparing against adKindName keeps one spelling for both directions; the match is
  // case-sensitive.
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen})
    if (name == adKindName(k)) return k;
  return std::nullopt;
}

// --- banner ---------------------------------------------------------------------------------

BannerHandle FakeAdService::createBanner(const std::string& unitId, BannerSize size, BannerPosition position) {
  // One counter numbers the adverts of every kind, so a banner and an interstitial never share an
  // id. It starts at 1, which leaves 0 free to mean no advert.
  const std::uint32_t id = next_++;
  banners_[id] = {};
  record("createBanner " + unitId + " " + std::to_string(size.width) + "x" + std::to_string(size.height) + " " +
         std::to_string(static_cast<int>(position)) + " -> " + num(id));
  return {id};
}

void FakeAdService::loadBanner(BannerHandle b, const AdRequest&) {
  record("loadBanner " + num(b.id));
  // The request is counted even when the handle is unknown; only the pending mark needs an
  // existing banner.
  ++requests_[idx(AdKind::Banner)];
  if (auto it = banners_.find(b.id); it != banners_.end()) it->second.pending = true;
}

void FakeAdService::showBanner(BannerHandle b) {
  record("showBanner " + num(b.id));
  if (auto it = banners_.find(b.id); it != banners_.end()) {
    it->second.visible = true;
    // Counts calls, not appearances: showing a banner that is already visible adds one more, and
    // it need not have loaded.
    ++shown_[idx(AdKind::Banner)];
  }
}

void FakeAdService::hideBanner(BannerHandle b) {
  record("hideBanner " + num(b.id));
  if (auto it = banners_.find(b.id); it != banners_.end()) it->second.visible = false;
}

bool FakeAdService::bannerVisible() const {
  for (const auto& [id, b] : banners_)
    if (b.visible) return true;
  return false;
}

// --- full-screen advert ---------------------------------------------------------------------

InterstitialHandle FakeAdService::createInterstitial(const std::string& unitId) {
  const std::uint32_t id = next_++;
  interstitials_[id] = {};
  record("createInterstitial " + unitId + " -> " + num(id));
  return {id};
}

void FakeAdService::subscribeClosed(InterstitialHandle a, std::function<void()> onClosed) {
  record("subscribeClosed " + num(a.id));
  if (auto it = interstitials_.find(a.id); it != interstitials_.end()) it->second.onClosed = std::move(onClosed);
}

void FakeAdService::loadInterstitial(InterstitialHandle a, const AdRequest&) {
  record("loadInterstitial " + num(a.id));
  ++requests_[idx(AdKind::Interstitial)];
  // A destroyed advert never becomes pending, so complete() cannot pick it.
  if (auto it = interstitials_.find(a.id); it != interstitials_.end() && !it->second.destroyed)
    it->second.pending = true;
}

bool FakeAdService::isLoaded(InterstitialHandle a) const {
  auto it = interstitials_.find(a.id);
  return it != interstitials_.end() && !it->second.destroyed && it->second.loaded;
}

void FakeAdService::showInterstitial(InterstitialHandle a) {
  record("showInterstitial " + num(a.id));
  auto it = interstitials_.find(a.id);
  // A refused show still stands in the call record but leaves the shown count alone. Only one
  // full-screen advert can be up, whatever its kind.
  if (it == interstitials_.end() || !it->second.loaded || it->second.destroyed || showing_) return;
  it->second.loaded = false;  // an advert is shown once
  showing_ = AdKind::Interstitial;
  showingId_ = a.id;
  ++shown_[idx(AdKind::Interstitial)];
}

void FakeAdService::destroyInterstitial(InterstitialHandle a) {
  record("destroyInterstitial " + num(a.id));
  auto it = interstitials_.find(a.id);
  if (it == interstitials_.end() || it->second.destroyed) return;
  // The entry is marked, not erased, so a second destroy is recognised and counted once, and work
  // already queued still finds it with its handler cleared.
  it->second.destroyed = true;
  it->second.pending = it->second.loaded = false;
  it->second.onClosed = nullptr;
  ++destroyed_[idx(AdKind::Interstitial)];
}

// --- rewarded advert ------------------------------------------------------------------------

void FakeAdService::loadRewarded(const std::string& unitId, const AdRequest&, AdLoaded<RewardedHandle> done) {
  record("loadRewarded " + unitId);
  ++requests_[idx(AdKind::Rewarded)];
  // There is no handle yet: the advert gets its id when a successful answer is delivered.
  rewardedLoads_.push_back({std::move(done)});
}

void FakeAdService::showRewarded(RewardedHandle a, std::function<void(const AdReward&)> onReward) {
  record("showRewarded " + num(a.id));
  bool known = false;
  // Only ids handed out by successful loads are in rewarded_, so a failed load's empty handle
  // shows nothing.
  for (std::uint32_t id : rewarded_) known = known || id == a.id;
  if (!known || showing_) return;
  // Our rewarded adverts may be shown again: a player who closed one early can try once more.
  showing_ = AdKind::Rewarded;
  showingId_ = a.id;
  // Kept until close() drops it, so reward() can find it while the advert is up.
  onReward_ = std::move(onReward);
  ++shown_[idx(AdKind::Rewarded)];
}

// --- app-open advert ------------------------------------------------------------------------

void FakeAdService::loadAppOpen(const std::string& unitId, int orientation, const AdRequest& request,
                                AdLoaded<AppOpenHandle> done) {
  record("loadAppOpen " + unitId + " " + std::to_string(orientation));
  ++requests_[idx(AdKind::AppOpen)];
  appOpenKeywords_ = request.keywords;
  appOpenLoads_.push_back({std::move(done)});
}

void FakeAdService::subscribe(AppOpenHandle a, AppOpenEvents events) {
  record("subscribeAppOpen " + num(a.id));
  // The entry exists only once the load has been delivered, so the earliest place to subscribe is
  // inside the load's completion. A second subscription replaces the first.
  if (auto it = appOpens_.find(a.id); it != appOpens_.end() && !it->second.destroyed)
    it->second.events = std::move(events);
}

void FakeAdService::showAppOpen(AppOpenHandle a) {
  record("showAppOpen " + num(a.id));
  auto it = appOpens_.find(a.id);
  if (it == appOpens_.end() || it->second.destroyed) return;
  if (showing_) {
    // Another advert covers the screen: this one cannot present.
    later([this, id = a.id] {
      // If the advert is destroyed before the next update, its events are empty by then and
      // nothing is called.
      auto i = appOpens_.find(id);
      if (i != appOpens_.end() && i->second.events.failedToPresent)
        i->second.events.failedToPresent({1, "another advert is on screen"});
    });
    return;
  }
  showing_ = AdKind::AppOpen;
  showingId_ = a.id;
  // Unlike showingId_, this is meant to outlast the showing: impression() and paid() still work
  // after the advert was closed.
  lastAppOpenShown_ = a.id;
  ++shown_[idx(AdKind::AppOpen)];
  later([this, id = a.id] {
    // An advert that failed to present in the meantime never reports presented.
    if (showing_ != AdKind::AppOpen || showingId_ != id) return;
    auto i = appOpens_.find(id);
    if (i != appOpens_.end() && i->second.events.presented) i->second.events.presented();
  });
}

void FakeAdService::destroyAppOpen(AppOpenHandle a) {
  record("destroyAppOpen " + num(a.id));
  auto it = appOpens_.find(a.id);
  if (it == appOpens_.end() || it->second.destroyed) return;
  it->second.destroyed = true;
  it->second.events = {};
  ++destroyed_[idx(AdKind::AppOpen)];
  // Without this the destroyed advert would go on covering the screen and block the next one.
  if (showing_ == AdKind::AppOpen && showingId_ == a.id) showing_.reset();
}

void FakeAdService::setPauseWhileCovered(bool on) {
  record(std::string("setPauseWhileCovered ") + (on ? "on" : "off"));
  pauseWhileCovered_ = on;
}

// What counts as loaded differs by kind. An interstitial stops being loaded when shown, a rewarded
// advert stays so after its first success, and an app-open advert stays so until it is destroyed.
bool FakeAdService::loaded(AdKind kind) const {
  switch (kind) {
    case AdKind::Banner:
      for (const auto& [id, b] : banners_)
        if (b.loaded) return true;
      return false;
    case AdKind::Interstitial:
      for (const auto& [id, a] : interstitials_)
        if (a.loaded && !a.destroyed) return true;
      return false;
    case AdKind::Rewarded: return !rewarded_.empty();
    case AdKind::AppOpen:
      for (const auto& [id, a] : appOpens_)
        if (!a.destroyed) return true;
      return false;
  }
  return false;
}

// --- delivery -------------------------------------------------------------------------------

void FakeAdService::update(double) { due_.run(); }

// --- what scripts and tests do --------------------------------------------------------------

template <class H, class Keep>
bool FakeAdService::answerNewest(std::vector<Load<H>>& loads, bool success, Keep keep) {
  // Searches from the back. With three loads of which the third is already answered, the second is
  // taken.
  for (auto it = loads.rbegin(); it != loads.rend(); ++it)
    if (it->pending) {
      // Cleared now and not on delivery, so two calls within one frame answer two different loads.
      it->pending = false;
      // The completion is copied into the work, because a new load may make the vector move its
      // elements before the update.
      later([this, done = it->done, success, keep] {
        if (!success) {
          if (done) done({}, AdError{kAdErrorNoFill, "no fill"});
          return;
        }
        const H h{next_++};
        // Registering comes before the completion, which may show or subscribe to the advert
        // straight away and would otherwise find no such id.
        keep(h);
        if (done) done(h, std::nullopt);
      });
      return true;
    }
  return false;
}

bool FakeAdService::complete(AdKind kind, bool success) {
  switch (kind) {
    case AdKind::Banner:
      // Newest here means the highest id, the banner created last, whichever was asked to load
      // last: with 1 and 2 both pending, 2 completes first and 1 on the next call.
      for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if (it->second.pending) {
          it->second.pending = false;
          later([this, id = it->first, success] { banners_[id].loaded = success; });
          return true;
        }
      return false;
    case AdKind::Interstitial:
      for (auto it = interstitials_.rbegin(); it != interstitials_.rend(); ++it)
        if (it->second.pending && !it->second.destroyed) {
          it->second.pending = false;
          later([this, id = it->first, success] {
            auto& a = interstitials_[id];
            // Checked a second time, since the advert may have been destroyed between the script's
            // command and this update.
            if (!a.destroyed) a.loaded = success;
          });
          return true;
        }
      return false;
    case AdKind::Rewarded:
      return answerNewest(rewardedLoads_, success, [this](RewardedHandle h) { rewarded_.push_back(h.id); });
    case AdKind::AppOpen:
      // The new entry starts with no events; subscribe() fills them in.
      return answerNewest(appOpenLoads_, success, [this](AppOpenHandle h) { appOpens_[h.id] = {}; });
  }
  return false;
}

// Frees the screen at once, so another advert can be shown before the notification arrives. A
// rewarded advert sends no notification on closing.
bool FakeAdService::close() {
  if (!showing_) return false;
  const AdKind kind = *showing_;
  const std::uint32_t id = showingId_;
  showing_.reset();
  // A later reward() now finds nothing, but one already queued holds its own copy of the handler
  // and is still delivered.
  onReward_ = nullptr;
  if (kind == AdKind::Interstitial)
    later([this, id] {
      auto it = interstitials_.find(id);
      if (it != interstitials_.end() && it->second.onClosed) {
        auto handler = it->second.onClosed;  // the handler may destroy this advert
        handler();
      }
    });
  if (kind == AdKind::AppOpen)
    later([this, id] {
      auto it = appOpens_.find(id);
      if (it != appOpens_.end() && it->second.events.dismissed) {
        // Copied because destroyAppOpen() empties the events, which would destroy the handler
        // while it runs.
        auto handler = it->second.events.dismissed;
        handler();
      }
    });
  return true;
}

bool FakeAdService::reward() {
  if (showing_ != AdKind::Rewarded || !onReward_) return false;
  // The handler stays in onReward_, so each call while the advert is up queues another reward.
  later([handler = onReward_] { handler(AdReward{"coins", 100}); });
  return true;
}

bool FakeAdService::presentFail() {
  if (showing_ != AdKind::AppOpen) return false;
  const std::uint32_t id = showingId_;
  // Taking it off the screen now also silences a presented notification that is still queued,
  // since that one checks showing_ first.
  showing_.reset();
  later([this, id] {
    auto it = appOpens_.find(id);
    if (it != appOpens_.end() && it->second.events.failedToPresent) {
      auto handler = it->second.events.failedToPresent;
      handler({2, "failed to present"});
    }
  });
  return true;
}

// Before any app-open advert was shown the remembered id is 0, which no advert has, so the result
// is false. True means only that the work was queued, not that a handler was there to hear it.
bool FakeAdService::impression() {
  auto it = appOpens_.find(lastAppOpenShown_);
  if (it == appOpens_.end() || it->second.destroyed) return false;
  later([this, id = lastAppOpenShown_] {
    auto i = appOpens_.find(id);
    if (i != appOpens_.end() && i->second.events.impression) {
      auto handler = i->second.events.impression;
      handler();
    }
  });
  return true;
}

bool FakeAdService::paid(const std::string& currency, std::int64_t amount) {
  auto it = appOpens_.find(lastAppOpenShown_);
  if (it == appOpens_.end() || it->second.destroyed) return false;
  // The value is built now and travels with the queued work.
  later([this, id = lastAppOpenShown_, value = AdValue{currency, amount}] {
    auto i = appOpens_.find(id);
    if (i != appOpens_.end() && i->second.events.paid) {
      auto handler = i->second.events.paid;
      handler(value);
    }
  });
  return true;
}

}  // namespace kick
