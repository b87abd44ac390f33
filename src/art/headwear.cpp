// Things on the head: glasses, sunglasses, caps, bands, a beanie, an earring, paint and freckles.
#include <numbers>

#include "art/head_look.h"

namespace art {

namespace {

constexpr double kPi = std::numbers::pi;

// Adds both lenses to one path, so a single fill and a single stroke serve the pair. The near lens
// spans 107 to 141 and is centred on the near eye at (124, 96); the far one starts at 147.
void lensPaths(cairo_t* cr) {
  roundedRectPath(cr, 107, 83, 34, 26, 10);
  roundedRectPath(cr, 147, 83, 20, 24, 8);
}

// Clear and dark glasses differ in lens fill and glint strength. The dark fill is opaque and hides
// the eyes, while the clear one is a faint tint over them.
void glasses(const Canvas& c, Rgba frame, bool dark) {
  cairo_t* cr = c.cr;
  cairo_new_path(cr);
  // Temple arm back to the ear, then the bridge.
  cairo_move_to(cr, 108, 90);
  cairo_line_to(cr, 78, 100);
  cairo_move_to(cr, 141, 92);
  // The bridge fills the gap between the lenses, from x = 141 to 147, and must follow if lensPaths
  // changes.
  cairo_curve_to(cr, 143, 89, 145, 89, 147, 92);
  setColor(cr, frame);
  cairo_set_line_width(cr, c.line(4));
  cairo_stroke(cr);
  lensPaths(cr);
  if (dark) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 83, 0, 109);
    addStop(p, 0, hex(0x1a1f2e));
    addStop(p, 0.55, hex(0x2c3650));
    addStop(p, 1, hex(0x5a6a8a));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
  } else {
    setColor(cr, hex(0xdff3ff, 0.22));
    cairo_fill_preserve(cr);
  }
  strokeKeep(cr, frame, c.line(4, 1.0));
  cairo_new_path(cr);
  // Glints.
  cairo_move_to(cr, 114, 102);
  cairo_line_to(cr, 124, 88);
  cairo_move_to(cr, 152, 102);
  cairo_line_to(cr, 158, 90);
  setColor(cr, hex(0xffffff, dark ? 0.6 : 0.55));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A rounded dome over the top of the head, down to `front` at the forehead and `back` at the nape.
void domePath(cairo_t* cr, double front, double back, double top) {
  // Builds the path without painting it, so callers can fill, stroke and then clip to it. Both
  // controls beside (100, top) share its height, which keeps the crown level there. To hide the
  // hair, top must lie above it: Short hair, with volume 0.07, peaks at 100 - 76 * 1.07 = 18.7,
  // under the cap's 10.
  cairo_move_to(cr, 20, back);
  cairo_curve_to(cr, 14, 40, 60, top, 100, top);
  cairo_curve_to(cr, 140, top, 168, 30, 166, front);
  cairo_curve_to(cr, 120, front - 6, 60, back - 10, 20, back);
  cairo_close_path(cr);
}

void cap(const Canvas& c, Rgba colour) {
  cairo_t* cr = c.cr;
  const Rgba ink = outlineOf(colour);
  // The brim first, so the crown sits over its root.
  cairo_move_to(cr, 140, 56);
  cairo_curve_to(cr, 166, 48, 192, 54, 198, 66);
  cairo_curve_to(cr, 190, 74, 168, 74, 150, 70);
  cairo_close_path(cr);
  fillVertical(cr, 50, 74, lighter(colour, 0.1), darker(colour, 0.45));
  strokeKeep(cr, ink, c.line(3.5));
  cairo_new_path(cr);
  domePath(cr, 62, 88, 10);
  fillRadial(cr, 120, 24, 110, lighter(colour, 0.3), darker(colour, 0.25));
  strokeKeep(cr, ink, c.line(4, 1.1));
  {
    Saved clip(cr);
    // Clipping after the outline is stroked keeps the line's outer half. It also uses up the dome
    // path, so the seams start on an empty one.
    cairo_clip(cr);
    // Panel seams and a little badge.
    cairo_move_to(cr, 100, 10);
    cairo_curve_to(cr, 70, 30, 56, 60, 52, 96);
    cairo_move_to(cr, 100, 10);
    cairo_curve_to(cr, 124, 24, 136, 44, 140, 70);
    setColor(cr, withAlpha(ink, 0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    starPath(cr, 150, 42, 9, 4, 5, 0.2);
    setColor(cr, hex(0xffffff, 0.9));
    cairo_fill(cr);
  }
  ellipsePath(cr, 100, 11, 7, 4);
  // The button covers the point at (100, 10) where the two seams meet.
  setColor(cr, darker(colour, 0.2));
  cairo_fill_preserve(cr);
  strokeKeep(cr, ink, c.line(2));
  cairo_new_path(cr);
}

void beanie(const Canvas& c, Rgba colour) {
  cairo_t* cr = c.cr;
  const Rgba ink = outlineOf(colour);
  domePath(cr, 66, 92, 14);
  fillRadial(cr, 116, 30, 110, lighter(colour, 0.25), darker(colour, 0.2));
  strokeKeep(cr, ink, c.line(4, 1.1));
  {
    Saved clip(cr);
    cairo_clip(cr);
    // Knit ribs, and the folded band.
    for (int i = 0; i < 14; ++i) {
      // The ribs start from x = 24 to 167 and lean 10 to the right on the way up; the folded band
      // is painted after them and hides their lower ends.
      const double x = 24 + i * 11;
      cairo_move_to(cr, x, 96);
      cairo_curve_to(cr, x + 4, 60, x + 8, 40, x + 10, 10);
    }
    setColor(cr, withAlpha(darker(colour, 0.3), 0.35));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 14, 72);
    // Drawn wider and deeper than the dome (x 14 to 176 against 20 to 166), leaving the clip to
    // cut the band's ends and lower edge to the hat's shape.
    cairo_curve_to(cr, 60, 54, 120, 42, 176, 44);
    cairo_line_to(cr, 176, 80);
    cairo_line_to(cr, 14, 110);
    cairo_close_path(cr);
    setColor(cr, darker(colour, 0.15));
    cairo_fill_preserve(cr);
    strokeKeep(cr, withAlpha(ink, 0.7), 3);
    cairo_new_path(cr);
  }
  // Pom-pom.
  cairo_arc(cr, 96, 14, 15, 0, 2 * kPi);
  // Painted once the clip is gone, since the ball rises to y = -1, well above the dome's top at
  // 14.
  fillRadial(cr, 92, 8, 18, hex(0xffffff), hex(0xd8d8d8));
  strokeKeep(cr, hex(0x8a8a8a), c.line(3));
  cairo_new_path(cr);
}

// Shared by the headband, without tails, and the bandana, with them. The tails go first so that
// the band covers their roots.
void band(const Canvas& c, Rgba colour, bool tails) {
  cairo_t* cr = c.cr;
  const Rgba ink = outlineOf(colour);
  if (tails) {
    // The knot's loose ends behind the head.
    cairo_move_to(cr, 30, 82);
    cairo_curve_to(cr, 14, 90, 6, 104, 2, 122);
    cairo_line_to(cr, 14, 120);
    cairo_curve_to(cr, 18, 106, 26, 98, 34, 92);
    cairo_close_path(cr);
    cairo_move_to(cr, 30, 86);
    cairo_curve_to(cr, 20, 100, 18, 116, 20, 132);
    cairo_line_to(cr, 30, 126);
    cairo_curve_to(cr, 30, 112, 32, 102, 36, 92);
    cairo_close_path(cr);
    fillVertical(cr, 80, 132, colour, darker(colour, 0.3));
    strokeKeep(cr, ink, c.line(3));
    cairo_new_path(cr);
  }
  cairo_move_to(cr, 22, 74);
  cairo_curve_to(cr, 70, 52, 120, 44, 164, 52);
  cairo_curve_to(cr, 167, 58, 167, 64, 166, 70);
  cairo_curve_to(cr, 120, 62, 70, 72, 24, 94);
  cairo_curve_to(cr, 21, 88, 21, 80, 22, 74);
  cairo_close_path(cr);
  fillVertical(cr, 46, 94, lighter(colour, 0.2), darker(colour, 0.2));
  strokeKeep(cr, ink, c.line(3.5, 1.0));
  cairo_new_path(cr);
  // A contrasting stripe through the middle.
  cairo_move_to(cr, 24, 84);
  cairo_curve_to(cr, 70, 62, 120, 54, 165, 61);
  // Picks the stripe by contrast: a white band gets a red stripe, a dark one a white stripe.
  setColor(cr, luminance(colour) > 0.6 ? hex(0xd62828, 0.8) : hex(0xffffff, 0.75));
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
}

// The dome is laid over the band's upper part, leaving its lower edge and the knot's tails in
// view.
void bandana(const Canvas& c, Rgba colour) {
  cairo_t* cr = c.cr;
  band(c, colour, true);
  domePath(cr, 58, 86, 18);
  fillRadial(cr, 116, 30, 110, lighter(colour, 0.25), darker(colour, 0.2));
  strokeKeep(cr, outlineOf(colour), c.line(4, 1.1));
  // This clip lasts until the function returns, so anything added below it is cut to the dome too.
  Saved clip(cr);
  cairo_clip(cr);
  // White paisley dots.
  Rng rng(41);
  for (int i = 0; i < 22; ++i) {
    // Keeps cairo_arc from joining each dot to the previous one with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, rng.range(24, 164), rng.range(20, 84), rng.range(2, 3.5), 0, 2 * kPi);
  }
  setColor(cr, hex(0xffffff, 0.8));
  cairo_fill(cr);
}

}  // namespace

// Tests each bit separately, so extras combine: kShades | kEarring draws both. Marks on the skin
// come first and glasses last, which puts their frames over any hat or band. Freckles use the skin
// colour and the earring a fixed gold; the others share the one extraColor.
void drawHeadwear(const Canvas& c, const HeadLook& l) {
  cairo_t* cr = c.cr;
  cairo_new_path(cr);
  if (l.extras & kFreckles) {
    // A constant seed keeps the freckles in the same places on every redraw.
    Rng rng(17);
    for (int i = 0; i < 14; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, rng.range(128, 162), rng.range(108, 124), rng.range(1.2, 2), 0, 2 * kPi);
    }
    setColor(cr, withAlpha(darker(l.skin, 0.45), 0.6));
    cairo_fill(cr);
  }
  if (l.extras & kFacePaint) {
    // Two stripes under the near eye: the colour, then white.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 6);
    setColor(cr, l.extraColor);
    cairo_move_to(cr, 112, 114);
    cairo_line_to(cr, 138, 110);
    cairo_stroke(cr);
    cairo_new_path(cr);
    setColor(cr, hex(0xffffff, 0.95));
    cairo_move_to(cr, 113, 122);
    cairo_line_to(cr, 139, 118);
    cairo_stroke(cr);
  }
  if (l.extras & kEarring) {
    // The ring hangs from the lobe, as the ear ends at y = 128. Stroking it 4.5 wide in brown and
    // then 2.5 in gold leaves a dark rim of 1 on either side.
    cairo_arc(cr, 70, 131, 4.5, 0, 2 * kPi);
    setColor(cr, hex(0x6a4a00));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffd84a));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  if (l.extras & kHeadband) band(c, l.extraColor, false);
  if (l.extras & kBandana) bandana(c, l.extraColor);
  if (l.extras & kBeanie) beanie(c, l.extraColor);
  if (l.extras & kCap) cap(c, l.extraColor);
  if (l.extras & kGlasses) glasses(c, l.extraColor, false);
  if (l.extras & kShades) glasses(c, l.extraColor, true);
  cairo_new_path(cr);
}

}  // namespace art
