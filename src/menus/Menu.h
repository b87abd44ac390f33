#pragma once
// The main menu: coin balance, the opening played once per run, the two ways to play, the shop,
// a reset of the running season, the store page and quitting. Its statics live for the run of
// the app and are never saved.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "state/names.h"

namespace kick {

class Menu : public Behaviour {
 public:
  enum MODE { EXHIBITION = 0, WORLDCUP = 1 };

  static inline Ref<Menu> instance;
  GameObject* panelLoading = nullptr;     // the opening's loading panel; shown when the scene opens
  GameObject* panelTransition = nullptr;  // the opening's transition panel; hidden when the scene opens
  Image* loadingImg = nullptr;            // the opening's bar; empty when the scene opens
  // The chosen way to play, a MODE value; 0 at start.
  static inline int mode = EXHIBITION;
  // True once the opening's bar has been full in this run.
  static inline bool isLoading = false;
  Text* loadingText = nullptr;        // the opening's percentage
  Text* txtMoney = nullptr;           // the coin balance
  GameObject* loadingBar = nullptr;   // the loading screen both mode buttons show; hidden at first
  GameObject* skipOpening = nullptr;  // over the opening while it plays: a press finishes it

  void onCreate() override;
  void onStart() override;  // the opening decision
  void onFrame() override;  // coin label, the opening's bar and percentage

  // The opening: transition panel at 3 s, loading panel gone at 4.5 s, transition gone at 6 s.
  Sequence waitLoadingMenu();

  // Finishes the opening at once (a tap, a click, Enter or Esc over it): the bar is full, both
  // panels go, and the opening is not played again in this run.
  void SkipOpening();

  void ButtonExhibition();
  void ButtonWC();
  void ButtonReset();
  void Quit();
  void DestekOl();
  void MarketeGit();

  // The scenes the two mode buttons lead to through the shared loading screen.
  static constexpr const char* kExhibitionScene = scene::kExhibition;
  static constexpr const char* kSeasonScene = scene::kSeason;
  static constexpr const char* kShopScene = scene::kShop;

 private:
  void showLoadingScreen(const char* scene);
  SequenceHandle opening_;
};

}  // namespace kick
