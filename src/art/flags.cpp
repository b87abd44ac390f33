// The 18 national flags, simplified but true to each design, on a 300 x 200 cloth.
#include <cmath>
#include <numbers>

#include "art/pictures.h"

namespace art {

namespace {

constexpr double kW = 300, kH = 200;
constexpr double kPi = std::numbers::pi;

void rect(cairo_t* cr, double x, double y, double w, double h, Rgba c) {
  cairo_rectangle(cr, x, y, w, h);
  setColor(cr, c);
  cairo_fill(cr);
}

void horizontal(cairo_t* cr, Rgba a, Rgba b, Rgba c) {
  rect(cr, 0, 0, kW, kH / 3 + 0.5, a);
  rect(cr, 0, kH / 3, kW, kH / 3 + 0.5, b);
  rect(cr, 0, 2 * kH / 3, kW, kH / 3, c);
}

void vertical(cairo_t* cr, Rgba a, Rgba b, Rgba c) {
  rect(cr, 0, 0, kW / 3 + 0.5, kH, a);
  rect(cr, kW / 3, 0, kW / 3 + 0.5, kH, b);
  rect(cr, 2 * kW / 3, 0, kW / 3, kH, c);
}

void disc(cairo_t* cr, double cx, double cy, double r, Rgba c) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  setColor(cr, c);
  cairo_fill(cr);
}

// A sun with straight and wavy rays simplified to alternating long and short triangles.
void sun(cairo_t* cr, double cx, double cy, double r, int rays, Rgba fill, Rgba edge) {
  cairo_new_path(cr);
  for (int i = 0; i < rays; ++i) {
    const double a = i * 2 * kPi / rays, len = (i % 2 == 0) ? r * 1.9 : r * 1.55, half = kPi / rays * 0.55;
    cairo_move_to(cr, cx + r * 0.9 * std::cos(a - half), cy + r * 0.9 * std::sin(a - half));
    cairo_line_to(cr, cx + len * std::cos(a), cy + len * std::sin(a));
    cairo_line_to(cr, cx + r * 0.9 * std::cos(a + half), cy + r * 0.9 * std::sin(a + half));
    cairo_close_path(cr);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  setColor(cr, edge);
  cairo_set_line_width(cr, r * 0.08);
  cairo_stroke(cr);
}

void turkiye(cairo_t* cr) {
  const Rgba red = hex(0xe30a17), white = hex(0xffffff);
  rect(cr, 0, 0, kW, kH, red);
  const double g = kH;
  disc(cr, 0.5 * g, kH / 2, 0.25 * g, white);
  disc(cr, 0.5625 * g, kH / 2, 0.2 * g, red);
  starPath(cr, 0.5 * g + 0.354 * g, kH / 2, 0.125 * g, 0.05 * g, 5, -kPi / 2);
  setColor(cr, white);
  cairo_fill(cr);
}

void brezilya(cairo_t* cr) {
  rect(cr, 0, 0, kW, kH, hex(0x009c3b));
  cairo_move_to(cr, 20, kH / 2);
  cairo_line_to(cr, kW / 2, 18);
  cairo_line_to(cr, kW - 20, kH / 2);
  cairo_line_to(cr, kW / 2, kH - 18);
  cairo_close_path(cr);
  setColor(cr, hex(0xffdf00));
  cairo_fill(cr);
  disc(cr, kW / 2, kH / 2, 50, hex(0x002776));
  // The curved white band across the globe, clipped to it.
  Saved s(cr);
  cairo_arc(cr, kW / 2, kH / 2, 50, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_arc(cr, kW / 2 - 30, kH / 2 + 110, 118, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, kW / 2 - 30, kH / 2 + 110, 106, 2 * kPi, 0);
  setColor(cr, hex(0xffffff));
  cairo_fill(cr);
  Rng rng(7);
  for (int i = 0; i < 14; ++i) {
    const double a = rng.range(0.15, 0.95) * kPi, rr = rng.range(14, 44);
    const double x = kW / 2 + rr * std::cos(a) * 0.9, y = kH / 2 + 8 + rr * std::sin(a) * 0.75;
    starPath(cr, x, y, rng.range(2.2, 3.6), 1.2, 5, 0);
    cairo_fill(cr);
  }
}

void almanya(cairo_t* cr) { horizontal(cr, hex(0x111111), hex(0xdd0000), hex(0xffce00)); }

void arjantin(cairo_t* cr) {
  horizontal(cr, hex(0x74acdf), hex(0xffffff), hex(0x74acdf));
  sun(cr, kW / 2, kH / 2, 16, 16, hex(0xf6b40e), hex(0x85340a));
}

void fransa(cairo_t* cr) { vertical(cr, hex(0x002395), hex(0xffffff), hex(0xed2939)); }

void ispanya(cairo_t* cr) {
  rect(cr, 0, 0, kW, kH, hex(0xaa151b));
  rect(cr, 0, kH / 4, kW, kH / 2, hex(0xf1bf00));
  // The coat of arms reduced to a crowned shield between two pillars.
  const double x = 100, y = 100;
  for (double px : {x - 26, x + 26}) {
    roundedRectPath(cr, px - 4, y - 22, 8, 46, 2);
    setColor(cr, hex(0xe8e8e8));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x7a5b10), 1.5);
    cairo_new_path(cr);
  }
  cairo_move_to(cr, x - 16, y - 20);
  cairo_line_to(cr, x + 16, y - 20);
  cairo_line_to(cr, x + 16, y + 6);
  cairo_curve_to(cr, x + 16, y + 20, x, y + 26, x, y + 26);
  cairo_curve_to(cr, x, y + 26, x - 16, y + 20, x - 16, y + 6);
  cairo_close_path(cr);
  setColor(cr, hex(0xc8102e));
  cairo_fill_preserve(cr);
  {
    Saved s(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    rect(cr, x, y - 20, 16, 13, hex(0xf5f5f5));
    rect(cr, x - 16, y - 7, 16, 13, hex(0xf5f5f5));
    rect(cr, x - 16, y + 6, 32, 22, hex(0xf1bf00));
  }
  strokeKeep(cr, hex(0x7a5b10), 1.8);
  cairo_new_path(cr);
  // Crown.
  cairo_move_to(cr, x - 14, y - 23);
  cairo_line_to(cr, x - 16, y - 34);
  cairo_line_to(cr, x - 7, y - 28);
  cairo_line_to(cr, x, y - 37);
  cairo_line_to(cr, x + 7, y - 28);
  cairo_line_to(cr, x + 16, y - 34);
  cairo_line_to(cr, x + 14, y - 23);
  cairo_close_path(cr);
  setColor(cr, hex(0xf7d117));
  cairo_fill_preserve(cr);
  strokeKeep(cr, hex(0x7a5b10), 1.5);
  cairo_new_path(cr);
}

void italya(cairo_t* cr) { vertical(cr, hex(0x009246), hex(0xf4f5f0), hex(0xce2b37)); }

void ingiltere(cairo_t* cr) {
  rect(cr, 0, 0, kW, kH, hex(0xffffff));
  const double t = kH / 5;
  rect(cr, 0, (kH - t) / 2, kW, t, hex(0xce1124));
  rect(cr, (kW - t) / 2, 0, t, kH, hex(0xce1124));
}

void hollanda(cairo_t* cr) { horizontal(cr, hex(0xae1c28), hex(0xffffff), hex(0x21468b)); }

void portekiz(cairo_t* cr) {
  rect(cr, 0, 0, kW, kH, hex(0xff0000));
  rect(cr, 0, 0, kW * 0.4, kH, hex(0x006600));
  const double x = kW * 0.4, y = kH / 2;
  // The armillary sphere as a gold ring with its bands.
  const Rgba gold = hex(0xffe000), edge = hex(0x6b5300);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 44, 0, 2 * kPi);
  setColor(cr, gold);
  cairo_set_line_width(cr, 8);
  cairo_stroke_preserve(cr);
  setColor(cr, edge);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  ellipsePath(cr, x, y, 44, 14);
  setColor(cr, gold);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // Shield: red with a white field and five blue shields.
  cairo_move_to(cr, x - 24, y - 28);
  cairo_line_to(cr, x + 24, y - 28);
  cairo_line_to(cr, x + 24, y + 6);
  cairo_curve_to(cr, x + 24, y + 24, x, y + 32, x, y + 32);
  cairo_curve_to(cr, x, y + 32, x - 24, y + 24, x - 24, y + 6);
  cairo_close_path(cr);
  setColor(cr, hex(0xff0000));
  cairo_fill_preserve(cr);
  strokeKeep(cr, edge, 1.5);
  cairo_new_path(cr);
  cairo_move_to(cr, x - 15, y - 19);
  cairo_line_to(cr, x + 15, y - 19);
  cairo_line_to(cr, x + 15, y + 4);
  cairo_curve_to(cr, x + 15, y + 15, x, y + 21, x, y + 21);
  cairo_curve_to(cr, x, y + 21, x - 15, y + 15, x - 15, y + 4);
  cairo_close_path(cr);
  setColor(cr, hex(0xffffff));
  cairo_fill(cr);
  const double q[5][2] = {{0, -9}, {-8, 0}, {0, 0}, {8, 0}, {0, 9}};
  for (const auto& p : q) {
    roundedRectPath(cr, x + p[0] - 3, y + p[1] - 4, 6, 8, 2);
    setColor(cr, hex(0x003399));
    cairo_fill(cr);
  }
  // Gold castles on the red border, reduced to dots.
  for (int i = 0; i < 7; ++i) {
    const double a = kPi * (0.1 + 0.8 * i / 6.0);
    const double px = x - 20 * std::cos(a), py = y + 2 - 24 * std::sin(a) * (i == 3 ? 1 : 0.9);
    if (py > y + 8) continue;
    disc(cr, px, py, 2.2, gold);
  }
}

void belcika(cairo_t* cr) { vertical(cr, hex(0x111111), hex(0xfdda24), hex(0xef3340)); }

void hirvatistan(cairo_t* cr) {
  horizontal(cr, hex(0xff0000), hex(0xffffff), hex(0x171796));
  // The chequered shield in the middle, with its crown of five small shields.
  const double x = kW / 2, top = 60, s = 10;
  cairo_move_to(cr, x - 2.5 * s, top);
  cairo_line_to(cr, x + 2.5 * s, top);
  cairo_line_to(cr, x + 2.5 * s, top + 4 * s);
  cairo_curve_to(cr, x + 2.5 * s, top + 6.2 * s, x, top + 7 * s, x, top + 7 * s);
  cairo_curve_to(cr, x, top + 7 * s, x - 2.5 * s, top + 6.2 * s, x - 2.5 * s, top + 4 * s);
  cairo_close_path(cr);
  setColor(cr, hex(0xffffff));
  cairo_fill_preserve(cr);
  {
    Saved clip(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (int r = 0; r < 7; ++r)
      for (int col = 0; col < 5; ++col)
        if ((r + col) % 2 == 0) cairo_rectangle(cr, x - 2.5 * s + col * s, top + r * s, s, s);
    setColor(cr, hex(0xff0000));
    cairo_fill(cr);
  }
  strokeKeep(cr, hex(0xff0000), 2);
  cairo_new_path(cr);
  const Rgba crown[5] = {hex(0x00a0e0), hex(0x171796), hex(0x00a0e0), hex(0x171796), hex(0x00a0e0)};
  for (int i = 0; i < 5; ++i) {
    const double cx = x - 2 * s + i * s;
    const double cy = top - 6 - (i == 2 ? 3 : (i == 1 || i == 3) ? 1.5 : 0);
    roundedRectPath(cr, cx - 4.5, cy - 5, 9, 9, 2.5);
    setColor(cr, crown[i]);
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0xff0000), 1.2);
    cairo_new_path(cr);
  }
}

void uruguay(cairo_t* cr) {
  const double stripe = kH / 9;
  rect(cr, 0, 0, kW, kH, hex(0xffffff));
  for (int i = 1; i < 9; i += 2) rect(cr, 0, i * stripe, kW, stripe, hex(0x0038a8));
  rect(cr, 0, 0, stripe * 5, stripe * 5, hex(0xffffff));
  sun(cr, stripe * 2.5, stripe * 2.5, 18, 16, hex(0xfcd116), hex(0x7b3f00));
}

void meksika(cairo_t* cr) {
  vertical(cr, hex(0x006847), hex(0xffffff), hex(0xce1126));
  const double x = kW / 2, y = kH / 2;
  // The emblem: an eagle on a cactus above a wreath, as simple shapes.
  cairo_new_path(cr);
  cairo_arc(cr, x, y + 2, 26, 0.15 * kPi, 0.85 * kPi);
  setColor(cr, hex(0x2e8b3a));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  ellipsePath(cr, x, y + 14, 12, 6);
  setColor(cr, hex(0x4c8c2b));
  cairo_fill(cr);
  cairo_move_to(cr, x - 18, y - 6);
  cairo_curve_to(cr, x - 22, y - 24, x - 4, y - 26, x + 2, y - 18);
  cairo_curve_to(cr, x + 8, y - 26, x + 20, y - 22, x + 16, y - 6);
  cairo_curve_to(cr, x + 12, y + 6, x - 12, y + 10, x - 18, y - 6);
  cairo_close_path(cr);
  setColor(cr, hex(0x7a4a1a));
  cairo_fill_preserve(cr);
  strokeKeep(cr, hex(0x3d2408), 1.5);
  cairo_new_path(cr);
  disc(cr, x + 6, y - 20, 5, hex(0x5a3510));
  cairo_move_to(cr, x + 10, y - 21);
  cairo_line_to(cr, x + 16, y - 19);
  cairo_line_to(cr, x + 10, y - 17);
  setColor(cr, hex(0xe8b020));
  cairo_fill(cr);
}

void japonya(cairo_t* cr) {
  rect(cr, 0, 0, kW, kH, hex(0xffffff));
  disc(cr, kW / 2, kH / 2, kH * 0.3, hex(0xbc002d));
}

// One trigram: three bars (true = whole, false = broken), centred on (cx, cy), across `angle`.
void trigram(cairo_t* cr, double cx, double cy, double angle, const bool (&bars)[3]) {
  Saved s(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  const double len = 44, thick = 8, gap = 4;
  for (int i = 0; i < 3; ++i) {
    const double y = (i - 1) * (thick + gap) - thick / 2;
    if (bars[i]) {
      cairo_rectangle(cr, -len / 2, y, len, thick);
    } else {
      cairo_rectangle(cr, -len / 2, y, len / 2 - 2.5, thick);
      cairo_rectangle(cr, 2.5, y, len / 2 - 2.5, thick);
    }
  }
  setColor(cr, hex(0x111111));
  cairo_fill(cr);
}

void guneyKore(cairo_t* cr) {
  rect(cr, 0, 0, kW, kH, hex(0xffffff));
  const double x = kW / 2, y = kH / 2, r = kH / 4;
  const double diag = std::atan2(kH, kW);
  {
    Saved s(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, diag);
    disc(cr, 0, 0, r, hex(0x0047a0));
    cairo_arc(cr, 0, 0, r, kPi, 2 * kPi);
    cairo_close_path(cr);
    setColor(cr, hex(0xcd2e3a));
    cairo_fill(cr);
    disc(cr, -r / 2, 0, r / 2, hex(0xcd2e3a));
    disc(cr, r / 2, 0, r / 2, hex(0x0047a0));
  }
  const double d = r * 1.62;
  const bool geon[3] = {true, true, true}, gam[3] = {false, true, false}, gon[3] = {false, false, false},
             ri[3] = {true, false, true};
  trigram(cr, x - d * std::cos(diag), y - d * std::sin(diag), diag - kPi / 2, geon);
  trigram(cr, x + d * std::cos(diag), y - d * std::sin(diag), -diag + kPi / 2, gam);
  trigram(cr, x + d * std::cos(diag), y + d * std::sin(diag), diag - kPi / 2, gon);
  trigram(cr, x - d * std::cos(diag), y + d * std::sin(diag), -diag + kPi / 2, ri);
}

void fas(cairo_t* cr) {
  rect(cr, 0, 0, kW, kH, hex(0xc1272d));
  // The green interlaced pentagram, drawn as a star polygon outline.
  const double x = kW / 2, y = kH / 2 + 4, r = 48;
  cairo_new_path(cr);
  for (int i = 0; i <= 5; ++i) {
    const double a = -kPi / 2 + (i * 2 % 5) * 2 * kPi / 5;
    if (i == 0)
      cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    else
      cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  setColor(cr, hex(0x006233));
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
}

void nijerya(cairo_t* cr) { vertical(cr, hex(0x008751), hex(0xffffff), hex(0x008751)); }

using FlagFn = void (*)(cairo_t*);
constexpr FlagFn kFlags[kick::kTeamCount] = {turkiye, brezilya,  almanya,  arjantin,  fransa,  ispanya,
                                             italya,  ingiltere, hollanda, portekiz,  belcika, hirvatistan,
                                             uruguay, meksika,   japonya,  guneyKore, fas,     nijerya};

}  // namespace

void drawFlag(const Canvas& c, int team) {
  cairo_t* cr = c.cr;
  const double border = c.line(3, 1.0);
  Saved s(cr);
  roundedRectPath(cr, 0, 0, kW, kH, 6);
  cairo_clip(cr);
  cairo_new_path(cr);
  kFlags[static_cast<unsigned>(team) % kick::kTeamCount](cr);
  // Soft folds in the cloth: light and shade in bands across the flag.
  cairo_pattern_t* folds = cairo_pattern_create_linear(0, 0, kW, kH * 0.3);
  const double shades[] = {0.10, -0.06, 0.08, -0.10, 0.06, -0.04};
  for (int i = 0; i < 6; ++i)
    addStop(folds, i / 5.0, shades[i] > 0 ? hex(0xffffff, shades[i]) : hex(0x000000, -shades[i]));
  cairo_rectangle(cr, 0, 0, kW, kH);
  cairo_set_source(cr, folds);
  cairo_fill(cr);
  cairo_pattern_destroy(folds);
  // The thin dark border, so white flags still read on white.
  roundedRectPath(cr, 0, 0, kW, kH, 6);
  setColor(cr, hex(0x1b1e26, 0.85));
  cairo_set_line_width(cr, border * 2);  // half of it is clipped away
  cairo_stroke(cr);
}

}  // namespace art
