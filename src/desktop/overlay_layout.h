#pragma once
// What covers the game when the house advert service shows a card or the rating dialog is
// up: a list of shades, pictures, labels and buttons on the reference canvas, and what each
// button does. Pure layout, no SDL: a front end draws the items and hands the player's
// presses back through pressOverlay.
#include <string>
#include <vector>

#include "desktop/layout.h"
#include "platform/core/types.h"

namespace kick {
class Services;
}

namespace kick::desktop {

enum class OverlayAction { None, CloseCard, Star, Later, Submit, OpenStore, CloseDialog };

struct OverlayItem {
  enum class Kind { Fill, Sprite, Label };
  Kind kind = Kind::Fill;
  CanvasRect rect;       // reference pixels from the window's bottom-left, y up
  std::string sprite;    // Sprite
  Color color = kWhite;  // Fill colour, label colour, sprite tint
  std::string text;      // Label
  float fontSize = 20;
  bool bold = false;
  float fill = 1;                              // Sprite: how much of it shows, from the left (a countdown bar)
  OverlayAction action = OverlayAction::None;  // a button when not None
  int star = 0;                                // OverlayAction::Star: which star, 1..5
  bool usable = true;                          // a button that does not work yet (the close button's first seconds)
};

// The items over a screen of `screen` (CanvasFit::screen()), bottom first; empty when nothing
// covers the game. hoverStar: the rating dialog's star under the pointer (0: none), lit with
// the ones before it as a preview of that choice.
std::vector<OverlayItem> overlayItems(const Services& services, const CanvasRect& screen, int hoverStar = 0);

// The player pressed a button of the overlay. False when it did nothing.
bool pressOverlay(Services& services, OverlayAction action, int star = 0);

// The topmost usable button item at a canvas point, or nullptr.
const OverlayItem* overlayButtonAt(const std::vector<OverlayItem>& items, float x, float y);

// Keys: Escape closes what can be closed ("Sonra" on the dialog), Enter takes the main
// button ("Gönder" once stars are picked), 1..5 pick stars. False when the key means nothing to the overlay.
bool overlayKey(Services& services, int digitOrZero, bool escape, bool enter);

}  // namespace kick::desktop
