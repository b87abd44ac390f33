/*
 * Serves the game's own promotion cards through the advertising interface, timed by the clock that
 * update() receives. Loads are answered after a delay, and one shared card_ with its cardId_ holds
 * whatever covers the screen. An interstitial must pass three gates: the gap since the last one
 * closed, checked when its load is answered; a free screen; and a short settling time after
 * screenShown(). Closing a card or showing an app-open one queues its notifications for an update,
 * while load answers and an earned reward are called directly from update().
 */
#include "platform/services/house_ad_service.h"

#include <algorithm>

namespace kick {

// --- banner: loads at once; no screen shows it -------------------------------------------

BannerHandle HouseAdService::createBanner(const std::string&, BannerSize, BannerPosition) {
  const std::uint32_t id = next_++;
  // The stored flag is the banner's visibility.
  banners_[id] = false;
  return {id};
}

void HouseAdService::loadBanner(BannerHandle, const AdRequest&) {}

void HouseAdService::showBanner(BannerHandle b) {
  if (auto it = banners_.find(b.id); it != banners_.end()) it->second = true;
}

void HouseAdService::hideBanner(BannerHandle b) {
  if (auto it = banners_.find(b.id); it != banners_.end()) it->second = false;
}

bool HouseAdService::bannerVisible() const {
  return std::any_of(banners_.begin(), banners_.end(), [](const auto& b) { return b.second; });
}

// --- full-screen card ---------------------------------------------------------------------

InterstitialHandle HouseAdService::createInterstitial(const std::string&) {
  const std::uint32_t id = next_++;
  interstitials_[id] = {};
  return {id};
}

void HouseAdService::subscribeClosed(InterstitialHandle a, std::function<void()> onClosed) {
  if (auto it = interstitials_.find(a.id); it != interstitials_.end()) it->second.onClosed = std::move(onClosed);
}

void HouseAdService::loadInterstitial(InterstitialHandle a, const AdRequest&) {
  auto it = interstitials_.find(a.id);
  if (it == interstitials_.end()) return;
  // Loading restarts from any state, so an advert already used or failed can be asked for again.
  // With now_ at 10 and a delay of 0.5, the first update at 10.5 or later answers it.
  it->second.state = State::Loading;
  it->second.answerAt = now_ + timing_.loadDelay;
}

bool HouseAdService::isLoaded(InterstitialHandle a) const {
  auto it = interstitials_.find(a.id);
  return it != interstitials_.end() && it->second.state == State::Loaded;
}

void HouseAdService::showInterstitial(InterstitialHandle a) {
  auto it = interstitials_.find(a.id);
  if (it == interstitials_.end() || it->second.state != State::Loaded || card_) return;
  // With a settling time of 1 and a screen shown at 20, a request at 20.4 waits for the first
  // update at 21 or later. There is one waiting place, so a later request replaces an earlier one.
  if (now_ - screenSince_ < timing_.screenSettle) {
    waiting_ = a.id;  // up once the screen has been seen a moment
    return;
  }
  putUpFullScreen(a.id);
}

namespace {
// A promotion's part of a struct with one member for each (the screens, the words).
template <class Part, class Whole>
const Part& partOf(HouseAdService::Promo p, const Whole& whole) {
  // The switch is shared by words() and screenOf(); a value outside the enum falls back to the
  // season part.
  switch (p) {
    case HouseAdService::Promo::Season: return whole.season;
    case HouseAdService::Promo::Shop: return whole.shop;
    case HouseAdService::Promo::Gift: return whole.gift;
  }
  return whole.season;
}
}  // namespace

const HouseAdService::Line& HouseAdService::words(Promo p) const { return partOf<Line>(p, words_); }

const std::string& HouseAdService::screenOf(Promo p) const { return partOf<std::string>(p, screens_); }

void HouseAdService::putUpFullScreen(std::uint32_t id) {
  auto it = interstitials_.find(id);
  // Checked again because update() may call this some time after the request: the advert may be
  // gone or another card up. In the latter case waiting_ keeps its id and the next update tries
  // again.
  if (it == interstitials_.end() || it->second.state != State::Loaded || card_) return;
  it->second.state = State::Used;
  waiting_ = 0;
  // The promotions take turns; the one that leads to the screen under the card is skipped.
  Promo promo = static_cast<Promo>(nextPromo_);
  // The turn moves on by one here and once more below. If turn 2 leads to the current screen, turn
  // 0 is shown and turn 1 comes next. The empty test keeps an unknown screen from matching a
  // promotion without one.
  if (!screen_.empty() && screenOf(promo) == screen_) {
    nextPromo_ = (nextPromo_ + 1) % 3;
    promo = static_cast<Promo>(nextPromo_);
  }
  card_ = Card{CardKind::Interstitial, promo, now_};
  cardId_ = id;
  nextPromo_ = (nextPromo_ + 1) % 3;
}

void HouseAdService::screenShown(const std::string& screen, double realtime) {
  screen_ = screen;
  // Compared with now_, so it must come from the same clock that update() is given.
  screenSince_ = realtime;
  waiting_ = 0;  // asked for by the screen left: the next screen that asks shows it
}

void HouseAdService::destroyInterstitial(InterstitialHandle a) {
  // Erasing the entry also silences a closed notification that is still queued, because that work
  // looks the id up.
  interstitials_.erase(a.id);
  if (card_ && card_->kind == CardKind::Interstitial && cardId_ == a.id) card_.reset();
}

// With a gap of 60, nothing fills before 60; after a card closed at 75, the next load to fill is
// one answered at 135 or later. A negative closing time means none has closed yet.
bool HouseAdService::fillsFullScreen() const {
  if (now_ < timing_.fullScreenGap) return false;
  return lastFullScreenClosed_ < 0 || now_ - lastFullScreenClosed_ >= timing_.fullScreenGap;
}

// --- rewarded card --------------------------------------------------------------------------

void HouseAdService::loadRewarded(const std::string&, const AdRequest&, AdLoaded<RewardedHandle> done) {
  // The id is drawn and registered when the answer falls due, before the completion runs, so the
  // completion can show the advert at once.
  loads_.push_back({now_ + timing_.loadDelay, [this, done = std::move(done)] {
                      const RewardedHandle h{next_++};
                      rewarded_.push_back(h.id);
                      if (done) done(h, std::nullopt);
                    }});
}

void HouseAdService::showRewarded(RewardedHandle a, std::function<void(const AdReward&)> onReward) {
  // Only one card can be up, and the handle must come from an answered load; otherwise the call
  // has no effect and the handler is dropped.
  if (card_ || std::find(rewarded_.begin(), rewarded_.end(), a.id) == rewarded_.end()) return;
  // A rewarded card may be shown again: a player who closed it early can try once more.
  card_ = Card{CardKind::Rewarded, Promo::Season, now_};
  cardId_ = a.id;
  onReward_ = std::move(onReward);
}

double HouseAdService::rewardLeft() const {
  if (!card_ || card_->kind != CardKind::Rewarded) return 0;
  // Shown at 30 with 5 seconds to run, it gives 2 at 33. Zero also stands for no rewarded card.
  return std::max(0.0, card_->shownAt + timing_.rewardSeconds - now_);
}

// --- app-open card --------------------------------------------------------------------------

void HouseAdService::loadAppOpen(const std::string&, int, const AdRequest&, AdLoaded<AppOpenHandle> done) {
  loads_.push_back({now_ + timing_.loadDelay, [this, done = std::move(done)] {
                      const AppOpenHandle h{next_++};
                      appOpens_[h.id] = {};
                      if (done) done(h, std::nullopt);
                    }});
}

void HouseAdService::subscribe(AppOpenHandle a, AppOpenEvents events) {
  if (auto it = appOpens_.find(a.id); it != appOpens_.end()) it->second = std::move(events);
}

void HouseAdService::showAppOpen(AppOpenHandle a) {
  auto it = appOpens_.find(a.id);
  if (it == appOpens_.end()) return;
  if (card_) {
    // Another card covers the screen: this one cannot present.
    later([this, id = a.id] {
      // Looked up again, since the advert may be destroyed before this work runs.
      auto i = appOpens_.find(id);
      if (i != appOpens_.end() && i->second.failedToPresent) i->second.failedToPresent({1, "another card is up"});
    });
    return;
  }
  // The last flag tells whether the card went up over the match screen. The empty test keeps it
  // false when no match screen is configured.
  card_ = Card{CardKind::AppOpen, Promo::Season, now_, !screens_.match.empty() && screen_ == screens_.match};
  cardId_ = a.id;
  later([this, id = a.id] {
    auto i = appOpens_.find(id);
    if (i == appOpens_.end()) return;
    auto events = i->second;  // a handler may destroy the advert
    if (events.presented) events.presented();
    if (events.impression) events.impression();
  });
}

void HouseAdService::destroyAppOpen(AppOpenHandle a) {
  appOpens_.erase(a.id);
  // The id is compared as well as the kind, so destroying an old advert leaves a newer one's card
  // up.
  if (card_ && card_->kind == CardKind::AppOpen && cardId_ == a.id) card_.reset();
}

// --- the player and the clock ---------------------------------------------------------------

double HouseAdService::closeWaitLeft() const {
  // Only the interstitial makes the player wait; rewarded and app-open cards can be closed at
  // once.
  if (!card_ || card_->kind != CardKind::Interstitial) return 0;
  return std::max(0.0, card_->shownAt + timing_.closeAfter - now_);
}

bool HouseAdService::closeCard() {
  if (!card_ || closeWaitLeft() > 0) return false;
  // The card and its id are copied before the reset, so the steps below still know what was
  // closed.
  const Card closed = *card_;
  const std::uint32_t id = cardId_;
  card_.reset();
  switch (closed.kind) {
    case CardKind::Interstitial:
      // Starts the gap that fillsFullScreen() measures.
      lastFullScreenClosed_ = now_;
      later([this, id] {
        auto it = interstitials_.find(id);
        if (it == interstitials_.end() || !it->second.onClosed) return;
        auto handler = it->second.onClosed;  // the handler destroys this advert
        handler();
      });
      break;
    case CardKind::Rewarded:
      onReward_ = nullptr;  // closed early: no reward
      break;
    case CardKind::AppOpen:
      later([this, id] {
        auto it = appOpens_.find(id);
        if (it == appOpens_.end() || !it->second.dismissed) return;
        auto handler = it->second.dismissed;
        handler();
      });
      break;
  }
  return true;
}

void HouseAdService::update(double realtime) {
  // Comes first, because the queued work and every timer below measure against now_.
  now_ = realtime;
  due_.run();

  // Nothing is called on success or failure; the game learns the outcome by asking isLoaded().
  // This runs before the waiting card goes up, so a reload answered now counts for it.
  for (auto& [id, a] : interstitials_)
    if (a.state == State::Loading && now_ >= a.answerAt) a.state = fillsFullScreen() ? State::Loaded : State::Failed;
  if (waiting_ && now_ - screenSince_ >= timing_.screenSettle) putUpFullScreen(waiting_);

  // Due loads are moved out before any is answered. A completion may start another load, and
  // adding to loads_ during the walk would invalidate the iterator.
  std::vector<Load> answered;
  for (auto it = loads_.begin(); it != loads_.end();) {
    if (now_ >= it->answerAt) {
      answered.push_back(std::move(*it));
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& l : answered) l.answer();

  // The rewarded card's countdown ran out: the reward is earned and the card goes.
  if (card_ && card_->kind == CardKind::Rewarded && now_ >= card_->shownAt + timing_.rewardSeconds) {
    // The card and the stored handler are cleared before the call, so a handler that shows the
    // next rewarded card finds a free screen and its new handler is not wiped afterwards.
    card_.reset();
    auto handler = std::move(onReward_);
    onReward_ = nullptr;
    if (handler) handler(AdReward{"coins", 100});
  }
}

}  // namespace kick
