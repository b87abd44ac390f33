#include "menus/Menu.h"

#include <cmath>
#include <string>

#include "menus/LoadingScreen.h"
#include "menus/settings.h"
#include "platform/services/services.h"
#include "platform/store/save_store.h"
#include "state/keys.h"
#include "state/stored.h"

namespace kick {

namespace {
constexpr float kBarStep = 0.01f;  // per frame, whatever the frame's length
constexpr double kTransitionAfter = 3.0;
constexpr double kLoadingGoneAfter = 1.5;
constexpr double kTransitionGoneAfter = 1.5;

// One hundredth of the bar per frame. Sums of 0.01 in 32-bit floats fall short of the
// hundredths they stand for (57 steps make 0.5699998), which would show 56% and need a 101st
// frame to fill the bar; a sum that lands within rounding noise of a hundredth is put on it.
float stepBar(float fill) {
  const float next = fill + kBarStep;
  const float hundredths = std::round(next * 100.0f);
  return std::fabs(next * 100.0f - hundredths) < 1e-3f ? hundredths / 100.0f : next;
}

// The fill in whole percent, truncated. The small allowance only absorbs float representation
// (0.53f is 0.52999997); a fill genuinely below a hundredth, such as 0.995, still truncates.
int percentOf(float fill) { return static_cast<int>(static_cast<double>(fill) * 100.0 + 1e-4); }
}  // namespace

void Menu::onCreate() {
  if (!instance) instance = this;
}

void Menu::onStart() {
  log().line(std::to_string(store().getInt(keys::hangireklam, 0)));
  if (isLoading) {
    if (panelLoading) panelLoading->setActive(false);
    if (skipOpening) skipOpening->setActive(false);
    return;
  }
  opening_ = startSequence(waitLoadingMenu());
}

void Menu::onFrame() {
  if (txtMoney) txtMoney->text = std::to_string(stored::money(store()));
  if (!loadingImg) return;
  if (loadingImg->fillAmount() < 1) loadingImg->setFillAmount(stepBar(loadingImg->fillAmount()));
  if (loadingImg->fillAmount() >= 1) isLoading = true;
  if (loadingText) loadingText->text = std::to_string(percentOf(loadingImg->fillAmount())) + "%";
}

Sequence Menu::waitLoadingMenu() {
  co_await waitSeconds(kTransitionAfter);
  if (panelTransition) panelTransition->setActive(true);
  co_await waitSeconds(kLoadingGoneAfter);
  if (panelLoading) panelLoading->setActive(false);
  co_await waitSeconds(kTransitionGoneAfter);
  if (panelTransition) panelTransition->setActive(false);
  if (skipOpening) skipOpening->setActive(false);
}

void Menu::SkipOpening() {
  stopSequence(opening_);
  if (loadingImg) loadingImg->setFillAmount(1);
  isLoading = true;
  if (loadingText) loadingText->text = "100%";
  if (panelLoading) panelLoading->setActive(false);
  if (panelTransition) panelTransition->setActive(false);
  if (skipOpening) skipOpening->setActive(false);
}

void Menu::showLoadingScreen(const char* scene) {
  if (!loadingBar) return;
  if (auto* screen = loadingBar->get<LoadingScreen>()) screen->loadLevel = scene;
  loadingBar->setActive(true);
}

void Menu::ButtonExhibition() {
  // A load already under way keeps its target; a second press must not change the mode under it.
  if (loadingBar && loadingBar->activeSelf()) return;
  mode = EXHIBITION;
  showLoadingScreen(kExhibitionScene);
}

void Menu::ButtonWC() {
  if (loadingBar && loadingBar->activeSelf()) return;
  mode = WORLDCUP;
  showLoadingScreen(kSeasonScene);
}

void Menu::ButtonReset() {
  SaveStore::Batch reset(store());
  store().deleteKey(keys::matchStageWC);
  store().deleteKey(keys::selectTeamWC);
}

void Menu::Quit() { engine().requestQuit(); }

void Menu::DestekOl() {
  if (auto& opener = engine().services().linkOpener) opener->open(settings::kStorePageLink);
}

void Menu::MarketeGit() { engine().loadScene(kShopScene); }

}  // namespace kick
