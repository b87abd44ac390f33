// A team's supporters: a row of fans in the team's colours waving scarves and little flags
// behind a long banner carrying the team's flag and name, 800 x 200.
#include <cmath>
#include <numbers>
#include <string>

#include "art/pictures.h"

namespace art {

namespace {

constexpr double kW = 800, kH = 200;
constexpr double kPi = std::numbers::pi;

// The banner's cloth: gently waving top and bottom edges.
void bannerPath(cairo_t* cr, double top, double bottom, double wave) {
  cairo_move_to(cr, 8, top);
  for (int i = 1; i <= 4; ++i) {
    const double x0 = 8 + (i - 1) * (kW - 16) / 4, x1 = 8 + i * (kW - 16) / 4, s = (i % 2 ? 1 : -1) * wave;
    cairo_curve_to(cr, x0 + (x1 - x0) / 3, top - s, x0 + 2 * (x1 - x0) / 3, top - s, x1, top);
  }
  cairo_line_to(cr, kW - 8, bottom);
  for (int i = 4; i >= 1; --i) {
    const double x1 = 8 + (i - 1) * (kW - 16) / 4, x0 = 8 + i * (kW - 16) / 4, s = (i % 2 ? 1 : -1) * wave;
    cairo_curve_to(cr, x0 - (x0 - x1) / 3, bottom - s, x0 - 2 * (x0 - x1) / 3, bottom - s, x1, bottom);
  }
  cairo_close_path(cr);
}

// One fan, a step of his own (art.h's Steps): his draws are made first, in the order they always
// were, and he is painted only in his step.
void fan(const Canvas& c, double x, double y, double s, const kick::TeamInfo& t, int kind, Rng& rng, int team) {
  cairo_t* cr = c.cr;
  const Rgba shirt = fromRgb(t.shirt), trim = fromRgb(t.trim);
  const Rgba ink = outlineOf(shirt);
  const Rgba skins[] = {hex(0xf1c8a7), hex(0xe8b894), hex(0xcb986e), hex(0xb07a53), hex(0x845838), hex(0x5c3c26)};
  const Rgba skin = skins[rng.below(6)];
  const double lean = rng.range(-0.15, 0.15);
  const bool hat = rng.uniform() < 0.35;
  if (!c.step()) return;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Arms up: both hands high, or one holding a scarf or a flag on a stick.
  const double lx = x - 12 * s, rx = x + 12 * s, hy = y - 30 * s;
  if (kind == 1) {
    // A scarf stretched between the raised hands, in stripes of the team colours.
    cairo_move_to(cr, lx - 6 * s, hy);
    cairo_curve_to(cr, x - 4 * s, hy - 8 * s, x + 4 * s, hy + 6 * s, rx + 6 * s, hy - 2 * s);
    setColor(cr, ink);
    cairo_set_line_width(cr, 11 * s);
    cairo_stroke_preserve(cr);
    setColor(cr, trim);
    cairo_set_line_width(cr, 8 * s);
    cairo_stroke_preserve(cr);
    double dash[] = {5 * s, 5 * s};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, shirt);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  if (kind == 2) {
    // A little flag on a stick.
    cairo_move_to(cr, rx + 2 * s, y - 8 * s);
    cairo_line_to(cr, rx + 6 * s, y - 60 * s);
    setColor(cr, hex(0x5a4020));
    cairo_set_line_width(cr, 2.5 * s);
    cairo_stroke(cr);
    Saved f(cr);
    cairo_translate(cr, rx + 6 * s, y - 60 * s);
    cairo_rotate(cr, -0.08 + lean);
    const double fw = 36 * s;
    cairo_scale(cr, fw / 300, fw / 300);
    drawFlag(Canvas{cr, c.px * 300 / fw}, team);
  }
  // Arms; a fan with a flag holds its stick low in one hand.
  const double leftX = lx + lean * 20 * s, leftY = hy + (kind == 2 ? 20 * s : 0);
  const double rightX = rx + lean * 20 * s, rightY = kind == 2 ? y - 14 * s : hy;
  cairo_move_to(cr, x - 9 * s, y + 6 * s);
  cairo_line_to(cr, leftX, leftY);
  cairo_move_to(cr, x + 9 * s, y + 6 * s);
  cairo_line_to(cr, rightX, rightY);
  setColor(cr, ink);
  cairo_set_line_width(cr, 9 * s);
  cairo_stroke_preserve(cr);
  setColor(cr, shirt);
  cairo_set_line_width(cr, 6 * s);
  cairo_stroke(cr);
  // Body and head.
  roundedRectPath(cr, x - 13 * s, y, 26 * s, 40 * s, 9 * s);
  fillVertical(cr, y, y + 40 * s, lighter(shirt, 0.1), darker(shirt, 0.25));
  strokeKeep(cr, ink, c.line(2 * s, 0.8));
  cairo_new_path(cr);
  cairo_move_to(cr, x - 5 * s, y + 1 * s);
  cairo_line_to(cr, x + 5 * s, y + 1 * s);
  setColor(cr, trim);
  cairo_set_line_width(cr, 3 * s);
  cairo_stroke(cr);
  cairo_arc(cr, x + lean * 10 * s, y - 9 * s, 10 * s, 0, 2 * kPi);
  fillRadial(cr, x + lean * 10 * s + 3 * s, y - 13 * s, 13 * s, lighter(skin, 0.15), darker(skin, 0.1));
  strokeKeep(cr, mix(darker(skin, 0.6), hex(0x100800), 0.3), c.line(2 * s, 0.8));
  cairo_new_path(cr);
  // Cheering open mouth.
  cairo_arc(cr, x + lean * 10 * s, y - 6 * s, 2.6 * s, 0, 2 * kPi);
  setColor(cr, hex(0x5a1010));
  cairo_fill(cr);
  // A hat in the team's colours for some.
  if (hat) {
    cairo_arc(cr, x + lean * 10 * s, y - 12 * s, 10.5 * s, kPi, 2 * kPi);
    cairo_close_path(cr);
    setColor(cr, trim);
    cairo_fill_preserve(cr);
    strokeKeep(cr, ink, c.line(1.5 * s, 0.8));
    cairo_new_path(cr);
  }
  // Hands.
  cairo_arc(cr, leftX, leftY, 4 * s, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, rightX, rightY, 4 * s, 0, 2 * kPi);
  setColor(cr, skin);
  cairo_fill(cr);
}

}  // namespace

void drawSupporters(const Canvas& c, int team) {
  cairo_t* cr = c.cr;
  team = static_cast<int>(static_cast<unsigned>(team) % kick::kTeamCount);
  const kick::TeamInfo& t = kick::kTeams[static_cast<std::size_t>(team)];
  const Rgba shirt = fromRgb(t.shirt), trim = fromRgb(t.trim);
  const Rgba ink = outlineOf(shirt);
  Saved s(cr);
  roundedRectPath(cr, 0, 0, kW, kH, 14);
  cairo_clip(cr);
  cairo_new_path(cr);

  // The stand behind: dark, with a glow in the team's colour. Painted in steps: the stand, each
  // fan, the banner.
  if (c.step()) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillVertical(cr, 0, kH, mix(darker(shirt, 0.75), hex(0x0b1020), 0.5), mix(darker(shirt, 0.45), hex(0x151b2e), 0.4));
    cairo_new_path(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(kW / 2, kH * 0.5, 20, kW / 2, kH * 0.5, kW * 0.55);
    addStop(glow, 0, withAlpha(lighter(shirt, 0.2), 0.35));
    addStop(glow, 1, withAlpha(shirt, 0.0));
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }

  // Two rows of fans, the back row smaller.
  Rng rng(500 + static_cast<unsigned>(team));
  for (int row = 0; row < 2; ++row) {
    const double s2 = row == 0 ? 0.72 : 1.0, y = row == 0 ? 62 : 84, step = row == 0 ? 46 : 58;
    for (double x = row == 0 ? 20 : 40; x < kW; x += step + rng.range(-4, 4)) {
      const int kind = rng.below(5) == 0 ? 2 : (rng.below(3) == 0 ? 1 : 0);
      fan(c, x, y + rng.range(-4, 4), s2, t, kind, rng, team);
    }
  }

  // The banner with the flag and the name, in the round caps and joins the fans left.
  if (!c.step()) return;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double top = 112, bottom = 190;
  cairo_new_path(cr);
  bannerPath(cr, top + 4, bottom + 4, 6);
  setColor(cr, hex(0x000000, 0.35));
  cairo_fill(cr);
  bannerPath(cr, top, bottom, 6);
  cairo_pattern_t* cloth = cairo_pattern_create_linear(0, 0, kW, 0);
  for (int i = 0; i <= 8; ++i) addStop(cloth, i / 8.0, i % 2 ? darker(shirt, 0.12) : lighter(shirt, 0.08));
  cairo_set_source(cr, cloth);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(cloth);
  strokeKeep(cr, ink, c.line(4, 1.0));
  cairo_new_path(cr);
  // Trim bands along both edges.
  for (double y : {top + 9, bottom - 9}) {
    cairo_move_to(cr, 8, y);
    for (int i = 1; i <= 4; ++i) {
      const double x0 = 8 + (i - 1) * (kW - 16) / 4, x1 = 8 + i * (kW - 16) / 4, w = (i % 2 ? 1 : -1) * 6;
      cairo_curve_to(cr, x0 + (x1 - x0) / 3, y - w, x0 + 2 * (x1 - x0) / 3, y - w, x1, y);
    }
  }
  setColor(cr, trim);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);

  const double midY = (top + bottom) / 2;
  {
    Saved f(cr);
    const double fw = 96;
    cairo_translate(cr, kW / 2 - fw / 2, midY - fw / 3);
    cairo_scale(cr, fw / 300, fw / 300);
    drawFlag(Canvas{cr, c.px * 300 / fw}, team);
  }
  const Rgba textEdge = luminance(trim) > 0.55 ? darker(shirt, 0.55) : hex(0xffffff);
  outlinedText(cr, "HAYDİ", kW * 0.23, midY, 42, 250, trim, textEdge, c.line(6));
  outlinedText(cr, upperTurkish(t.name), kW * 0.77, midY, 42, 280, trim, textEdge, c.line(6));
}

}  // namespace art
