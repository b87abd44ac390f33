// Script commands that drive the advertising and review services: the fake ones say what
// happens next (a load lands, the player closes an advert, a review request fails), and print
// what the game asked of them.
#include <charconv>
#include <ostream>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "app/app.h"
#include "platform/services/fake_ad_service.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/review_service.h"
#include "platform/services/services.h"

namespace kick {

namespace {

using Args = std::vector<std::string>;
using Json = nlohmann::ordered_json;

Json adsRecord(const FakeAdService& f) {
  Json requests, loaded, destroyed, shown;
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen})
    requests[adKindName(k)] = f.requests(k);
  for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) loaded[adKindName(k)] = f.loaded(k);
  for (AdKind k : {AdKind::Interstitial, AdKind::AppOpen}) destroyed[adKindName(k)] = f.destroyed(k);
  for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen, AdKind::Banner})
    shown[adKindName(k)] = f.shown(k);
  Json record;
  record["requests"] = requests;
  record["loaded"] = loaded;
  record["destroyed"] = destroyed;
  record["shown"] = shown;
  record["showing"] = f.showing() ? Json(adKindName(*f.showing())) : Json(nullptr);
  record["bannerVisible"] = f.bannerVisible();
  record["pauseWhileCovered"] = f.pauseWhileCovered();
  record["keywords"] = f.appOpenKeywords();
  return Json{{"ads", record}};
}

std::string adsCommand(Engine& engine, const Args& a, std::ostream& out) {
  AdService* service = engine.services().ads.get();
  // The player's own actions work on the house cards too, so a script can close one.
  if (a.size() == 1 && a[0] == "close")
    if (auto* house = dynamic_cast<HouseAdService*>(service))
      return house->closeCard() ? "" : "ads close: no card to close, or its close button does not work yet";
  // As a reward panel's button asks: the manager shows the rewarded advert if one has loaded.
  if (a.size() == 1 && a[0] == "show-rewarded") {
    if (AdManager* m = engine.findObjectOfType<AdManager>())
      m->ShowRewardedInterstitialAd();
    else
      return "ads show-rewarded: there is no advert manager";
    return "";
  }
  auto* fake = dynamic_cast<FakeAdService*>(service);
  if (!fake) return "ads: the advert service is not the scriptable one (run with --ads fake)";
  if (a.empty()) {
    out << jsonLine(adsRecord(*fake)) << '\n';
    return "";
  }
  const std::string& what = a[0];
  if (what == "load" || what == "fail") {
    if (a.size() != 2) return "ads " + what + ": expected KIND (banner, interstitial, rewarded, appOpen)";
    const auto kind = parseAdKind(a[1]);
    if (!kind) return "ads " + what + ": unknown kind " + a[1];
    return fake->complete(*kind, what == "load") ? "" : "ads " + what + ": no pending " + a[1] + " request";
  }
  if (a.size() == 1 && what == "close") return fake->close() ? "" : "ads close: no advert on screen";
  if (a.size() == 1 && what == "reward") return fake->reward() ? "" : "ads reward: no rewarded advert on screen";
  if (a.size() == 1 && what == "present-fail")
    return fake->presentFail() ? "" : "ads present-fail: no app-open advert on screen";
  if (a.size() == 1 && what == "impression")
    return fake->impression() ? "" : "ads impression: no app-open advert has been shown";
  if (what == "paid") {
    std::int64_t amount = 0;
    if (a.size() != 3) return "ads paid: expected CURRENCY AMOUNT";
    auto [p, ec] = std::from_chars(a[2].data(), a[2].data() + a[2].size(), amount);
    if (ec != std::errc() || p != a[2].data() + a[2].size()) return "ads paid: not an integer: " + a[2];
    return fake->paid(a[1], amount) ? "" : "ads paid: no app-open advert has been shown";
  }
  return "ads: unknown subcommand " + what;
}

std::string reviewCommand(Engine& engine, const Args& a, std::ostream& out) {
  auto* fake = dynamic_cast<FakeReviewService*>(engine.services().review.get());
  if (!fake) return "review: the review service is not the scriptable one (run with --review fake)";
  if (a.empty()) {
    out << jsonLine({{"review",
                      {{"clients", fake->clients()}, {"requests", fake->requests()}, {"launches", fake->launches()}}}})
        << '\n';
    return "";
  }
  if (a.size() == 1 && (a[0] == "ok" || a[0] == "fail")) {
    fake->setRequestsFail(a[0] == "fail");
    return "";
  }
  return "review: expected nothing, ok or fail";
}

}  // namespace

void addAdCommands(ScriptRunner& runner) {
  // The engine the script drives is the current one.
  runner.addCommand("ads", [](const Args& a, std::ostream& out) { return adsCommand(*Engine::current(), a, out); });
  runner.addCommand("review",
                    [](const Args& a, std::ostream& out) { return reviewCommand(*Engine::current(), a, out); });
}

}  // namespace kick
