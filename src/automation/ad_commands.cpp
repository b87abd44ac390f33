// Script commands that drive the advertising and review services: the fake ones say what
// happens next (a load lands, the player closes an advert, a review request fails), and print
// what the game asked of them.
#include <cstdint>
#include <ostream>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "automation/game_commands.h"
#include "platform/services/fake_ad_service.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/review_service.h"
#include "platform/services/services.h"

namespace kick {

namespace {

using Json = nlohmann::ordered_json;

// Builds the whole answer of `ads`. Each tally is an object keyed by adKindName, and ordered_json
// keeps insertion order, so the order of the kinds in these loops is the order a script sees
// printed. Reordering a loop changes the output text even though the figures stay the same.
Json adsRecord(const FakeAdService& f) {
  Json requests, loaded, destroyed, shown;
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen})
    requests[adKindName(k)] = f.requests(k);
  // Banner has no key in `loaded`, and the next loop leaves out Rewarded as well. A reader of the
  // record must expect those keys to be absent, not zero.
  for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) loaded[adKindName(k)] = f.loaded(k);
  for (AdKind k : {AdKind::Interstitial, AdKind::AppOpen}) destroyed[adKindName(k)] = f.destroyed(k);
  for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen, AdKind::Banner})
    shown[adKindName(k)] = f.shown(k);
  Json record;
  record["requests"] = requests;
  record["loaded"] = loaded;
  record["destroyed"] = destroyed;
  record["shown"] = shown;
  // The key is written even with nothing on screen, as null, so a script can compare it without
  // first testing that it exists. The test also guards the dereference.
  record["showing"] = f.showing() ? Json(adKindName(*f.showing())) : Json(nullptr);
  record["bannerVisible"] = f.bannerVisible();
  record["pauseWhileCovered"] = f.pauseWhileCovered();
  record["keywords"] = f.appOpenKeywords();
  // The inner pair begins with a string, so the library reads these braces as an object with the
  // single key `ads`, not as an array.
  return Json{{"ads", record}};
}

// The engine the script drives is the current one.
AdService* adService() { return Engine::current()->services().ads.get(); }

// The scriptable service, or the error of a command that needs it.
FakeAdService* fakeAds(const CommandCall& c, std::string& err) {
  // The cast gives null both when another kind of service is installed and when there is none, so
  // both cases end in the same error. `err` is written only on failure; callers can therefore
  // return it unchanged, and empty means success.
  auto* fake = dynamic_cast<FakeAdService*>(adService());
  if (!fake) err = c.name + ": the advert service is not the scriptable one (run with --ads fake)";
  return fake;
}

// Same contract as fakeAds, for the review service: a null result comes with `err` filled in.
FakeReviewService* fakeReview(const CommandCall& c, std::string& err) {
  auto* fake = dynamic_cast<FakeReviewService*>(Engine::current()->services().review.get());
  if (!fake) err = c.name + ": the review service is not the scriptable one (run with --review fake)";
  return fake;
}

// One of the scriptable service's events: the action, and what it answers when nothing fits.
struct FakeEvent {
  const char* name;
  const char* effect;
  // Returns false when the event doesn't fit the present state; the command then fails with
  // `refusal`, prefixed by its name.
  bool (FakeAdService::*act)();
  const char* refusal;
};

}  // namespace

// Nothing is looked up while registering. Each command asks Engine::current() when it runs, so it
// acts on the engine of that moment, and one must exist by then.
void addAdCommands(ScriptRunner& runner) {
  runner.add({.name = "ads",
              .effect = "the scriptable advert service's record (below)",
              .looksOnly = true,
              .run = [](const CommandCall& c) {
                std::string err;
                // With another service nothing is answered and the message goes back as the
                // command's error.
                if (auto* fake = fakeAds(c, err)) c.answer(adsRecord(*fake));
                return err;
              }});
  // One body serves both commands. `load` is captured by value because the loop variable is gone
  // long before a script runs the command.
  for (const bool load : {true, false}) {
    runner.add({.name = load ? "ads load" : "ads fail",
                .args = "KIND",
                .effect = std::string("the newest pending request of KIND (`banner`, `interstitial`, `rewarded`, "
                                      "`appOpen`) completes with ") +
                          (load ? "success" : "an error") + "; its completion runs in the next frame",
                .run = [load](const CommandCall& c) -> std::string {
                  std::string err;
                  auto* fake = fakeAds(c, err);
                  if (!fake) return err;
                  // The kind is checked before complete(), since dereferencing an empty optional
                  // is undefined. A misspelt kind thus gets its own message, distinct from a valid
                  // kind with no request waiting.
                  const auto kind = parseAdKind(c.args[0]);
                  if (!kind) return c.name + ": unknown kind " + c.args[0];
                  return fake->complete(*kind, load) ? "" : c.name + ": no pending " + c.args[0] + " request";
                }});
  }
  // The player's own action works on the house cards too, so a script can close one.
  runner.add({.name = "ads close",
              .effect = "the player closes the advert on screen (closed / dismissed notification, next frame); with "
                        "`--ads house` it presses the card's close button, an error while that does not work yet",
              .run = [](const CommandCall& c) -> std::string {
                // The house service has to be tried first: fakeAds would refuse it with an error.
                // When it is installed the command ends here, whether or not the card closed.
                if (auto* house = dynamic_cast<HouseAdService*>(adService()))
                  return house->closeCard() ? "" : c.name + ": no card to close, or its close button does not work yet";
                std::string err;
                auto* fake = fakeAds(c, err);
                if (!fake) return err;
                return fake->close() ? "" : c.name + ": no advert on screen";
              }});
  // These three differ only in the member function called and their texts, so a table drives them.
  // A further event without arguments needs just another row.
  for (const FakeEvent& ev : {
           FakeEvent{"ads reward", "the rewarded advert on screen reports an earned reward (next frame)",
                     &FakeAdService::reward, "no rewarded advert on screen"},
           FakeEvent{"ads present-fail", "the app-open advert on screen fails to present", &FakeAdService::presentFail,
                     "no app-open advert on screen"},
           FakeEvent{"ads impression", "the last shown app-open advert's impression notification",
                     &FakeAdService::impression, "no app-open advert has been shown"},
       }) {
    // `ev` refers into a temporary list that dies with the loop, so the lambda keeps a copy. The
    // copied pointers stay valid because the texts are string literals.
    runner.add({.name = ev.name, .effect = ev.effect, .run = [ev](const CommandCall& c) -> std::string {
                  std::string err;
                  auto* fake = fakeAds(c, err);
                  if (!fake) return err;
                  // The parentheses around `fake->*ev.act` are required, as the call would
                  // otherwise bind first.
                  return (fake->*ev.act)() ? "" : c.name + ": " + ev.refusal;
                }});
  }
  runner.add({.name = "ads paid",
              .args = "CURRENCY AMOUNT",
              .effect = "the last shown app-open advert's paid notification (AMOUNT a 64-bit integer)",
              .run = [](const CommandCall& c) -> std::string {
                std::string err;
                auto* fake = fakeAds(c, err);
                if (!fake) return err;
                std::int64_t amount = 0;
                // Index 1 is AMOUNT; CURRENCY, at index 0, is passed on as typed. A bad number
                // returns here, before the service is told anything.
                if (auto e = readInteger(c, 1, INT64_MIN, INT64_MAX, amount); !e.empty()) return e;
                return fake->paid(c.args[0], amount) ? "" : c.name + ": no app-open advert has been shown";
              }});
  // As a coin offer's button asks: the manager shows the rewarded advert if one has loaded.
  runner.add({.name = "ads show-rewarded",
              .effect = "as a coin offer's button asks: the manager shows the rewarded advert if one has loaded (any "
                        "service)",
              .run = [](const CommandCall& c) -> std::string {
                // Goes through the manager and not the service, so no cast to the fake is needed.
                AdManager* m = Engine::current()->findObjectOfType<AdManager>();
                if (!m) return c.name + ": there is no advert manager";
                // Success means only that the manager was asked. A script that needs to know
                // whether an advert appeared must check separately, for instance `showing` in the
                // `ads` record.
                m->ShowRewardedInterstitialAd();
                return "";
              }});
  runner.add(
      {.name = "review",
       .effect = "`{\"review\":{\"clients\":n,\"requests\":n,\"launches\":n}}`",
       .looksOnly = true,
       .run = [](const CommandCall& c) {
         std::string err;
         if (auto* fake = fakeReview(c, err))
           c.answer({{"review",
                      {{"clients", fake->clients()}, {"requests", fake->requests()}, {"launches", fake->launches()}}}});
         return err;
       }});
  for (const bool fail : {false, true}) {
    runner.add({.name = fail ? "review fail" : "review ok",
                .effect = std::string("from now on review-flow requests ") + (fail ? "fail" : "succeed (the default)"),
                .run = [fail](const CommandCall& c) {
                  std::string err;
                  // This sets a lasting switch instead of completing one request, so a script
                  // should give it before the request it is meant to affect, and `review ok`
                  // afterwards to undo it.
                  if (auto* fake = fakeReview(c, err)) fake->setRequestsFail(fail);
                  return err;
                }});
  }
}

}  // namespace kick
