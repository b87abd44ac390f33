// The house advert cards' pictures, 400 x 300: card[0] the season, card[1] the head shop,
// card[2] the timed gift, card[3] the rewarded video, card[4] the welcome back. The front end
// writes the card's words under the picture.
#include <cmath>
#include <numbers>

#include "art/pictures.h"

namespace art {

namespace {

constexpr double kW = 400, kH = 300;
constexpr double kPi = std::numbers::pi;

// Runs draw in a box of `size` design units at (x, y), scaled from a design box of `design`.
template <class F>
void inBox(const Canvas& c, double x, double y, double size, double design, F draw) {
  Saved s(c.cr);
  cairo_translate(c.cr, x, y);
  const double k = size / design;
  cairo_scale(c.cr, k, k);
  cairo_new_path(c.cr);
  draw(Canvas{c.cr, c.px / k});
}

void background(const Canvas& c, Rgba top, Rgba bottom) {
  cairo_t* cr = c.cr;
  roundedRectPath(cr, 0, 0, kW, kH, 22);
  fillVertical(cr, 0, kH, top, bottom);
  cairo_clip(cr);
  // Soft rays from the middle, so every card has the same lively ground.
  const double cx = kW / 2, cy = kH * 0.55;
  for (int i = 0; i < 18; ++i) {
    const double a0 = i * 2 * kPi / 18, a1 = a0 + kPi / 18;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 500 * std::cos(a0), cy + 500 * std::sin(a0));
    cairo_line_to(cr, cx + 500 * std::cos(a1), cy + 500 * std::sin(a1));
    cairo_close_path(cr);
  }
  setColor(cr, hex(0xffffff, 0.07));
  cairo_fill(cr);
}

void coinAt(const Canvas& c, double cx, double cy, double r) {
  inBox(c, cx - r, cy - r, 2 * r, 100, [](const Canvas& k) { drawIcon(k, kIconCoin); });
}

void sparkle(cairo_t* cr, double cx, double cy, double r) {
  starPath(cr, cx, cy, r, r * 0.3, 4, 0);
  setColor(cr, hex(0xfff6c0, 0.9));
  cairo_fill(cr);
}

void trophy(const Canvas& c) {
  cairo_t* cr = c.cr;
  const Rgba gold = hex(0xffc93a), deep = hex(0x9a5d00);
  // Handles, cup, stem and a dark plinth.
  cairo_set_line_width(cr, 14);
  cairo_arc(cr, 150, 120, 30, kPi / 2, 3 * kPi / 2);
  cairo_arc(cr, 250, 120, 30, -kPi / 2, kPi / 2);
  setColor(cr, deep);
  cairo_stroke(cr);
  cairo_move_to(cr, 140, 70);
  cairo_line_to(cr, 260, 70);
  cairo_curve_to(cr, 260, 150, 235, 185, 200, 190);
  cairo_curve_to(cr, 165, 185, 140, 150, 140, 70);
  cairo_close_path(cr);
  fillVertical(cr, 70, 190, hex(0xfff1a8), gold);
  strokeKeep(cr, deep, c.line(4));
  cairo_new_path(cr);
  cairo_rectangle(cr, 190, 188, 20, 32);
  setColor(cr, gold);
  cairo_fill_preserve(cr);
  strokeKeep(cr, deep, c.line(3));
  cairo_new_path(cr);
  roundedRectPath(cr, 155, 218, 90, 34, 6);
  fillVertical(cr, 218, 252, hex(0x3a2a1a), hex(0x1e140a));
  cairo_new_path(cr);
  starPath(cr, 200, 122, 26, 11, 5, 0);
  setColor(cr, hex(0xffffff, 0.85));
  cairo_fill(cr);
  ellipsePath(cr, 168, 95, 8, 18);
  setColor(cr, hex(0xffffff, 0.45));
  cairo_fill(cr);
}

void giftBox(const Canvas& c) {
  cairo_t* cr = c.cr;
  const Rgba box = hex(0x2f7de1), ribbon = hex(0xffd23f), ink = hex(0x0f2a55);
  roundedRectPath(cr, 120, 130, 160, 120, 8);
  fillVertical(cr, 130, 250, lighter(box, 0.2), darker(box, 0.2));
  strokeKeep(cr, ink, c.line(4));
  cairo_new_path(cr);
  roundedRectPath(cr, 108, 104, 184, 36, 8);
  fillVertical(cr, 104, 140, lighter(box, 0.35), box);
  strokeKeep(cr, ink, c.line(4));
  cairo_new_path(cr);
  cairo_rectangle(cr, 188, 104, 24, 146);
  setColor(cr, ribbon);
  cairo_fill_preserve(cr);
  strokeKeep(cr, darker(ribbon, 0.4), c.line(2.5));
  cairo_new_path(cr);
  // The bow: two loops over the lid.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 200, 104);
    cairo_curve_to(cr, 200 + side * 70, 40, 200 + side * 90, 110, 200, 104);
    cairo_close_path(cr);
  }
  setColor(cr, ribbon);
  cairo_fill_preserve(cr);
  strokeKeep(cr, darker(ribbon, 0.4), c.line(3));
  cairo_new_path(cr);
}

void playButton(const Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_arc(cr, 200, 140, 78, 0, 2 * kPi);
  fillRadial(cr, 180, 110, 90, hex(0xffffff, 0.95), hex(0xdde6f5));
  strokeKeep(cr, hex(0x16203a), c.line(5));
  cairo_new_path(cr);
  cairo_move_to(cr, 176, 98);
  cairo_line_to(cr, 238, 140);
  cairo_line_to(cr, 176, 182);
  cairo_close_path(cr);
  fillVertical(cr, 98, 182, hex(0xff6b3d), hex(0xc81d25));
  strokeKeep(cr, hex(0x5a0a10), c.line(3));
  cairo_new_path(cr);
}

}  // namespace

void drawCard(const Canvas& c, int index) {
  cairo_t* cr = c.cr;
  Saved s(cr);
  switch (index) {
    case 0:  // the season: the trophy over a pitch-green ground
      background(c, hex(0x2f9e55), hex(0x0d4a26));
      trophy(c);
      for (double x : {70.0, 330.0}) sparkle(cr, x, 90, 16);
      sparkle(cr, 100, 200, 10);
      sparkle(cr, 305, 215, 12);
      break;
    case 1:  // the shop: three heads to choose from
      background(c, hex(0x8a4fd8), hex(0x3a1870));
      inBox(c, 20, 95, 150, 200, [](const Canvas& k) { drawShopHead(k, 7); });
      inBox(c, 230, 95, 150, 200, [](const Canvas& k) { drawShopHead(k, 21); });
      inBox(c, 110, 60, 180, 200, [](const Canvas& k) { drawShopHead(k, 30); });
      coinAt(c, 350, 55, 28);
      break;
    case 2:  // the timed gift: a wrapped box and coins
      background(c, hex(0xff8a3d), hex(0xb8321a));
      giftBox(c);
      coinAt(c, 80, 200, 34);
      coinAt(c, 320, 190, 30);
      coinAt(c, 300, 80, 22);
      sparkle(cr, 90, 90, 14);
      break;
    case 3:  // the rewarded video: a play button ringed by coins
      background(c, hex(0x2f6fd8), hex(0x14306e));
      playButton(c);
      for (int i = 0; i < 5; ++i) {
        const double a = kPi * (0.15 + 0.175 * i);
        coinAt(c, 200 - 150 * std::cos(a), 150 + 110 * std::sin(a) - 20, 24);
      }
      break;
    default:  // welcome back: an evening stadium and the ball
      roundedRectPath(cr, 0, 0, kW, kH, 22);
      cairo_clip(cr);
      cairo_new_path(cr);
      {
        Saved st(cr);
        cairo_scale(cr, kW / 800, kH / 480);
        drawStadium(Canvas{cr, c.px * 800 / kW}, 1);
      }
      drawBallAt(c, 0, 200, 190, 52);
      break;
  }
  cairo_reset_clip(cr);
  roundedRectPath(cr, 2, 2, kW - 4, kH - 4, 21);
  strokeKeep(cr, hex(0xffffff, 0.6), c.line(4, 1.0));
  cairo_new_path(cr);
}

void drawCardClose(const Canvas& c, int waiting) {
  cairo_t* cr = c.cr;
  // A disc with a white cross; while the card cannot be closed yet, a grey disc for the
  // seconds the front end writes on it.
  cairo_arc(cr, 50, 50, 46, 0, 2 * kPi);
  if (waiting)
    fillVertical(cr, 4, 96, hex(0x8a93a6), hex(0x4a5264));
  else
    fillVertical(cr, 4, 96, hex(0xff6b5a), hex(0xc0262a));
  strokeKeep(cr, hex(0xffffff, 0.9), c.line(5, 1.5));
  cairo_new_path(cr);
  if (waiting) return;
  cairo_move_to(cr, 32, 32);
  cairo_line_to(cr, 68, 68);
  cairo_move_to(cr, 68, 32);
  cairo_line_to(cr, 32, 68);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, hex(0xffffff));
  cairo_set_line_width(cr, c.line(11, 2.0));
  cairo_stroke(cr);
}

}  // namespace art
