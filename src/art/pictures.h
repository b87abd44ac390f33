#pragma once
// The drawing functions behind the sprite lists. Each draws one picture into its own design box
// (sizes below, in design units, origin top-left); art.cpp scales that box to the caller's.
#include "art/paint.h"

namespace art {

// The legs of art.h's drawKitLegs in any colours: `shorts` and `socks` (the team's, or a test's).
void drawLegs(cairo_t* cr, double w, double h, int pose, double phase, kick::Rgb shorts, kick::Rgb socks,
              bool facingRight, int shoe = 0);

void drawFlag(const Canvas& c, int team);        // 300 x 200
void drawShirt(const Canvas& c, int team);       // 200 x 200
void drawTeamHead(const Canvas& c, int team);    // 200 x 200, facing right
void drawShopHead(const Canvas& c, int index);   // 200 x 200, facing left
void drawShoe(const Canvas& c, int style);       // 200 x 100, toe to the right
void drawRating(const Canvas& c, int band);      // 500 x 100
void drawStadium(const Canvas& c, int index);    // 800 x 480
void drawBall(const Canvas& c, int style);       // 200 x 200
void drawSupporters(const Canvas& c, int team);  // 800 x 200
void drawGoalBanner(const Canvas& c, int);       // 400 x 200
void drawAimArrow(const Canvas& c, int);         // 60 x 180
// Which tag the marker carries: "SEN" (one person), "1P" and "2P" (two on one device; 2P orange).
enum { kMarkerSen = 0, kMarker1P = 1, kMarker2P = 2 };
void drawPlayerMarker(const Canvas& c, int which);  // 200 x 150, the pointer's tip at the bottom
void drawGoalPost(const Canvas& c, int);            // 100 x 250
void drawIcon(const Canvas& c, int icon);           // 100 x 100, icon = IconKind
void drawUi(const Canvas& c, int shape);            // box per UiShape (see ui.cpp)
// For drawUi's shape drawn at sx x sy device pixels a design unit: how many pixels at each end
// hold its corners; every column between them is the same. 0: no such middle.
int uiStraightEnds(int shape, double sx, double sy);
void drawCard(const Canvas& c, int index);         // 400 x 300, the house advert cards' pictures
void drawCardClose(const Canvas& c, int waiting);  // 100 x 100, a card's close button

enum IconKind : int {
  kIconLeft,
  kIconRight,
  kIconJump,
  kIconShoot,
  kIconPause,
  kIconSoundOn,
  kIconSoundOff,
  kIconCoin,
  kIconBack,
  kIconHome,
  kIconStar,
  kIconGift,
  kIconVideo,
  kIconStarOff
};
enum UiShape : int { kUiPanel, kUiButton, kUiButtonGreen, kUiButtonRed, kUiBarBack, kUiBarFill, kUiLogo };

// Where the ankle sits in drawShoe's 200 x 100 box, so the legs can fit a boot to the shin.
inline constexpr double kBootAnkleX = 62, kBootAnkleY = 24;

// The ball of drawBall at any centre and radius; used by icons and the logo too.
void drawBallAt(const Canvas& c, int style, double cx, double cy, double r);

}  // namespace art
