// The "GOL!" banner shown after a goal: bold outlined letters over a sunburst, 400 x 200.
#include <cmath>
#include <numbers>

#include "art/pictures.h"

namespace art {

namespace {

constexpr double kW = 400, kH = 200;
constexpr double kPi = std::numbers::pi;

void burst(cairo_t* cr) {
  const double cx = kW / 2, cy = kH / 2;
  // Rays in two warm colours, then a spiky star shape with a glow.
  {
    Saved s(cr);
    ellipsePath(cr, cx, cy, kW / 2, kH / 2);
    cairo_clip(cr);
    for (int i = 0; i < 24; ++i) {
      const double a0 = i * 2 * kPi / 24, a1 = a0 + kPi / 24;
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx + 400 * std::cos(a0), cy + 400 * std::sin(a0));
      cairo_line_to(cr, cx + 400 * std::cos(a1), cy + 400 * std::sin(a1));
      cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 10, cx, cy, kW / 2);
    addStop(p, 0, hex(0xfff3a0, 0.95));
    addStop(p, 0.6, hex(0xffb020, 0.6));
    addStop(p, 1, hex(0xff7a00, 0.0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  Saved s(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.85, 0.86);
  cairo_new_path(cr);
  for (int i = 0; i < 32; ++i) {
    const double r = i % 2 ? 74 : 100, a = i * kPi / 16 - kPi / 2;
    if (i == 0)
      cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
    else
      cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, -20, 10, 0, 0, 100);
  addStop(p, 0, hex(0xff6b3d));
  addStop(p, 1, hex(0xc81d25));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  // The star's path stays for the caller to outline in unscaled units.
}

}  // namespace

void drawGoalBanner(const Canvas& c, int) {
  cairo_t* cr = c.cr;
  cairo_new_path(cr);
  burst(cr);
  setColor(cr, hex(0x5a0a10));
  cairo_set_line_width(cr, c.line(4, 1.0));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);

  // Confetti.
  Rng rng(4);
  const Rgba bits[] = {hex(0xffffff), hex(0x3ad1ff), hex(0x7cff6b), hex(0xffe24a)};
  for (int i = 0; i < 26; ++i) {
    Saved s(cr);
    const double a = rng.range(0, 2 * kPi), r = rng.range(0.62, 0.98);
    cairo_translate(cr, kW / 2 + std::cos(a) * r * kW / 2, kH / 2 + std::sin(a) * r * kH / 2);
    cairo_rotate(cr, rng.range(0, kPi));
    cairo_rectangle(cr, -4, -2, 8, 4);
    setColor(cr, bits[i % 4]);
    cairo_fill(cr);
  }

  // The word: a thick dark outline, a white rim, then a gold gradient face, slightly tilted.
  Saved s(cr);
  cairo_translate(cr, kW / 2, kH / 2 + 4);
  cairo_rotate(cr, -0.06);
  useFont(cr, 118);
  cairo_new_path(cr);
  textPathCentered(cr, "GOL!", 4, 6);
  setColor(cr, hex(0x000000, 0.35));
  cairo_fill(cr);
  textPathCentered(cr, "GOL!", 0, 0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeKeep(cr, hex(0x2a0a30), c.line(20));
  strokeKeep(cr, hex(0xffffff), c.line(9));
  cairo_pattern_t* face = cairo_pattern_create_linear(0, -50, 0, 50);
  addStop(face, 0, hex(0xfffbd0));
  addStop(face, 0.45, hex(0xffd84a));
  addStop(face, 0.55, hex(0xffb300));
  addStop(face, 1, hex(0xff7a00));
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
}

}  // namespace art
