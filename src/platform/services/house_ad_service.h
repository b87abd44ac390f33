#pragma once
// The house advertising service: our own cards instead of an advertising network. The logic
// lives here, free of any front end; a front end draws card() and calls closeCard() when the
// player presses its close button.
//
// Fill policy: rewarded and app-open requests are always filled. A full-screen request is
// filled only when at least fullScreenGap seconds of real time have passed since the app
// started and since the last full-screen card closed, so a new player meets no card in his
// first minutes and one who plays match after match sees one every few minutes. A request
// that is not filled fails quietly, as a network without an advert to offer would.
//
// Timing: a full-screen card asked for on a screen comes only once that screen has been on show
// for screenSettle seconds (the result screen's score is seen first); asked for earlier, it
// waits, and leaving the screen first drops the wait (the advert stays loaded for the next
// screen that asks). A card never promotes the screen it covers: the turn skips that promotion.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ad_service.h"

namespace kick {

class HouseAdService final : public AdService {
 public:
  struct Timing {
    double loadDelay = 0.8;      // real seconds from a request to its answer
    double fullScreenGap = 180;  // see the fill policy above
    double closeAfter = 2;       // the full-screen card's close button works after this
    double rewardSeconds = 5;    // the rewarded card's countdown
    double screenSettle = 2;     // a screen is on show this long before a full-screen card covers it
  };
  // The screens the game is played on, as the game names them: the screen each promotion leads
  // to (no card promotes the screen it covers), and the match (the welcome-back card says the
  // match waits only there). Empty names match no screen.
  struct Screens {
    std::string season, shop, gift, match;
  };
  // The cards' words, the game's content (its numbers come from its rules): each promotion's
  // headline and line, and the rewarded card's line. Empty until the game gives them.
  struct Line {
    std::string headline, body;
  };
  struct Words {
    Line season, shop, gift;
    std::string rewarded;
  };
  enum class CardKind { Interstitial, Rewarded, AppOpen };
  // What a full-screen card promotes; they take turns.
  enum class Promo { Season, Shop, Gift };
  struct Card {
    CardKind kind;
    Promo promo;
    double shownAt;
    bool overMatch = false;  // the card covers the match (the welcome-back card says it waits)
  };

  HouseAdService() = default;
  explicit HouseAdService(Timing timing, Screens screens = {}) : timing_(timing), screens_(std::move(screens)) {}
  explicit HouseAdService(Screens screens) : screens_(std::move(screens)) {}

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
  void setWords(Words words) { words_ = std::move(words); }
  void setPauseWhileCovered(bool on) override { pauseWhileCovered_ = on; }
  bool pauseWhileCovered() const override { return pauseWhileCovered_; }
  void update(double realtime) override;
  bool covering() const override { return card_.has_value(); }
  void screenShown(const std::string& screen, double realtime) override;

  // --- for the front end ---------------------------------------------------------------------
  // The card on screen, if any.
  const std::optional<Card>& card() const { return card_; }
  // The words of a promotion's card and of the rewarded card.
  const Line& words(Promo p) const;
  const std::string& rewardedWords() const { return words_.rewarded; }
  // Seconds until the close button works (0: it works now).
  double closeWaitLeft() const;
  // Seconds left on the rewarded card's countdown (0 when no rewarded card is up).
  double rewardLeft() const;
  // The player presses the close button; false while it does not work yet or no card is up.
  bool closeCard();
  // Whether a visible banner exists (no screen shows one today).
  bool bannerVisible() const;
  const Timing& timing() const { return timing_; }

 private:
  enum class State { Idle, Loading, Loaded, Failed, Used };
  struct Interstitial {
    std::function<void()> onClosed;
    State state = State::Idle;
    double answerAt = 0;
  };
  struct Load {
    double answerAt;
    std::function<void()> answer;
  };
  void later(std::function<void()> work) { due_.later(std::move(work)); }
  bool fillsFullScreen() const;
  // Puts the full-screen card up now; its promotion the next in turn that is not this screen's.
  void putUpFullScreen(std::uint32_t id);
  const std::string& screenOf(Promo p) const;

  Timing timing_;
  double now_ = 0;
  double lastFullScreenClosed_ = -1;       // below 0: none closed yet
  std::map<std::uint32_t, bool> banners_;  // visible
  std::map<std::uint32_t, Interstitial> interstitials_;
  std::vector<std::uint32_t> rewarded_;
  std::map<std::uint32_t, AppOpenEvents> appOpens_;
  std::vector<Load> loads_;
  DueWork due_;
  std::optional<Card> card_;
  std::uint32_t cardId_ = 0;
  std::function<void(const AdReward&)> onReward_;
  int nextPromo_ = 0;
  Screens screens_;
  Words words_;
  std::string screen_;
  double screenSince_ = 0;
  std::uint32_t waiting_ = 0;  // a full-screen card asked for before its screen settled
  std::uint32_t next_ = 1;
  bool pauseWhileCovered_ = false;
};

}  // namespace kick
