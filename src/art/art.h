#pragma once
// Every picture of the game, drawn by our own code with Cairo. Sprites are named after the list
// and index they come from ("FlagTeam[0]", "heads[35]") or by a single name ("goal_banner").
// Each sprite has a natural aspect ratio; drawing into a box of another shape stretches it.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// Cairo ARGB32, premultiplied alpha, row-major, stride = width.
struct Pixmap {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// Where the stadium backgrounds put things, as fractions of their height from the top.
// The grass begins at kStadiumGrassTop; footballers stand on kStadiumGroundLine, which is where
// world y = -3.3 falls when the picture spans the match view, y = -6.2 .. +4.3
// (src/scenes/match_view.h): (4.3 + 3.3) / 10.5. The pitch below it fills the bottom of the
// screen, under the match buttons.
inline constexpr double kStadiumGrassTop = 0.665;
inline constexpr double kStadiumGroundLine = 7.6 / 10.5;

// Natural width / height of the box drawLegs draws in; the hips sit at kLegsHip (fractions of
// the box, from the top-left), centred so that mirroring keeps them in place.
inline constexpr double kLegsAspect = 1.5;
inline constexpr double kLegsHipX = 0.5, kLegsHipY = 0.14;

// Leg poses for drawLegs.
enum LegPose : int { kPoseStand = 0, kPoseRun = 1, kPoseJump = 2, kPoseKick = 3 };

// True when `name` is a sprite this module can draw.
bool knowsSprite(std::string_view name);
// The version of a picture's drawing: a digest of the source files it depends on (its own
// drawer, the shared helpers, the team colours where it wears them), made at build time. The
// picture cache keeps an entry only under the version that drew it, so an update repaints only
// the pictures whose drawing changed. "legs" names the footballers' legs, "label" the labels
// the front end renders.
std::string_view pictureVersion(std::string_view sprite);

// Natural aspect ratio (width / height) of a sprite, so renderers can keep its shape; 1 when unknown.
double spriteAspect(std::string_view name);

// A picture painted over several calls of its drawer on the same surface, a few steps a call, so
// that painting a large one never holds a phone's frame up for long. A drawer that can stop
// part-way wraps each piece of its drawing in `if (c.step())` (Canvas, paint.h): every pixel
// it paints lies in some step, a step sets its own colour, path and line style, and every
// random draw is made whether its step is painted or not. Each call runs the whole drawer
// again: the steps painted by earlier calls are passed over, and once the call's `timeUp`
// answers true no further step is painted (the first one left always is). The pixels come out
// as one whole painting's. A drawer with no steps is painted whole by the first call.
class Steps {
 public:
  // Before each call of the drawer.
  void beginCall(std::function<bool()> timeUp) {
    timeUp_ = std::move(timeUp);
    next_ = 0;
    ranThisCall_ = 0;
    stopped_ = false;
  }
  // Whether the step now reached is painted in this call.
  bool take() {
    const int i = next_++;
    if (i < painted_ || stopped_) return false;
    if (ranThisCall_ > 0 && timeUp_ && timeUp_()) {
      stopped_ = true;
      return false;
    }
    ++ranThisCall_;
    painted_ = i + 1;
    return true;
  }
  // After a call: every step is painted.
  bool done() const { return !stopped_; }
  int painted() const { return painted_; }

 private:
  std::function<bool()> timeUp_;
  int next_ = 0, painted_ = 0, ranThisCall_ = 0;
  bool stopped_ = false;
};

// Draws sprite `name` into the box (0,0)-(w,h) of an existing cairo context. False when unknown.
// With `steps`, only the steps of this call (see Steps).
bool drawSprite(std::string_view name, cairo_t* cr, double w, double h, Steps* steps = nullptr);

// For a picture with a plain middle (a panel, a button: straight edges, vertical gradients),
// the width in pixels of each end drawn at w x h: every column between the two ends is the same,
// so the picture may be kept as its ends and a strip of the middle copied side by side. 0 when
// the picture has no such middle.
int straightEnds(std::string_view name, int w, int h);

// The app's icon, a ball on a pitch-green disc, at size x size; maskable: on a full square, for
// launchers that cut a shape from it.
void drawAppIcon(cairo_t* cr, int size, bool maskable);

// Renders sprite `name` into a new w x h pixmap (transparent background). Empty pixmap when unknown.
Pixmap renderSprite(std::string_view name, int w, int h);

// Every sprite name this module knows, list by list in index order.
std::vector<std::string> spriteNames();

// The footballer's legs for an animation pose: 0 stand, 1 run (phase 0..1 = stride cycle),
// 2 jump, 3 kick (phase 0..1 = swing), in the shorts and socks of team `kit` (0-based, kept
// within the teams). Drawn in a box w x h, feet at the bottom; `shoe` picks the boot style of
// shoe[0..2]. facingRight mirrors it.
void drawKitLegs(cairo_t* cr, double w, double h, int pose, double phase, int kit, bool facingRight, int shoe);

// Renders every sprite (and the leg poses) into one labelled PNG grid at `path`. False on failure.
bool writeContactSheet(const std::string& path, int cellHeight = 120);

}  // namespace art
