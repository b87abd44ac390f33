// Menu shapes: panel (400 x 300), buttons (300 x 100), bars (500 x 50) and the title logo
// (600 x 200). Rounded rectangles with a soft gradient, a glossy top and a 2 px outline.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "art/pictures.h"

namespace art {

namespace {

constexpr double kPi = std::numbers::pi;

struct Box {
  double w, h, radius;
};

// The outline: 2 device pixels, or thicker in design units when drawn large.
double outlineWidth(const Canvas& c, double design) { return c.line(design, 2.0); }

constexpr Box kPanel{400, 300, 28};
constexpr Box kButton{300, 100, 30};
// The button's gloss: from x = kGlossX, with corners of kGlossRadius.
constexpr double kGlossX = 14, kGlossRadius = 20;

void panel(const Canvas& c) {
  cairo_t* cr = c.cr;
  const Box b = kPanel;
  const double o = outlineWidth(c, 4);
  roundedRectPath(cr, o / 2, o / 2 + 4, b.w - o, b.h - o - 4, b.radius);
  setColor(cr, hex(0x000000, 0.3));
  cairo_fill(cr);
  roundedRectPath(cr, o / 2, o / 2, b.w - o, b.h - o - 4, b.radius);
  fillVertical(cr, 0, b.h, hex(0x33456e), hex(0x182238));
  strokeKeep(cr, hex(0x0a0f1c), o);
  cairo_new_path(cr);
  // A lighter inner rim and a title band catching the light.
  roundedRectPath(cr, o + 5, o + 5, b.w - 2 * o - 10, b.h - 2 * o - 14, b.radius - 6);
  setColor(cr, hex(0xffffff, 0.16));
  cairo_set_line_width(cr, c.line(2, 1.0));
  cairo_stroke(cr);
  roundedRectPath(cr, o + 8, o + 8, b.w - 2 * o - 16, 56, b.radius - 10);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, o + 8, 0, o + 64);
  addStop(g, 0, hex(0xffffff, 0.2));
  addStop(g, 1, hex(0xffffff, 0.02));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void button(const Canvas& c, Rgba top, Rgba bottom) {
  cairo_t* cr = c.cr;
  const Box b = kButton;
  const double o = outlineWidth(c, 4);
  const double lip = 9;  // the darker edge under the face, so it looks pressable
  roundedRectPath(cr, o / 2, o / 2 + lip, b.w - o, b.h - o - lip, b.radius);
  setColor(cr, darker(bottom, 0.4));
  cairo_fill_preserve(cr);
  strokeKeep(cr, hex(0x0a0f1c), o);
  cairo_new_path(cr);
  roundedRectPath(cr, o / 2, o / 2, b.w - o, b.h - o - lip, b.radius);
  fillVertical(cr, 0, b.h - lip, top, bottom);
  strokeKeep(cr, hex(0x0a0f1c), o);
  cairo_new_path(cr);
  // Gloss on the upper half.
  roundedRectPath(cr, kGlossX, 7, b.w - 2 * kGlossX, (b.h - lip) * 0.42, kGlossRadius);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 7, 0, 7 + (b.h - lip) * 0.42);
  addStop(g, 0, hex(0xffffff, 0.55));
  addStop(g, 1, hex(0xffffff, 0.08));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void bar(const Canvas& c, bool fill) {
  cairo_t* cr = c.cr;
  const Box b{500, 50, 25};
  const double o = outlineWidth(c, 3);
  roundedRectPath(cr, o / 2, o / 2, b.w - o, b.h - o, b.radius);
  if (fill) {
    fillVertical(cr, 0, b.h, hex(0xb6ff5a), hex(0x2fae2f));
    strokeKeep(cr, hex(0x0d3a12), o);
    cairo_new_path(cr);
    roundedRectPath(cr, 14, 6, b.w - 28, b.h * 0.32, 8);
    setColor(cr, hex(0xffffff, 0.45));
    cairo_fill(cr);
  } else {
    fillVertical(cr, 0, b.h, hex(0x0c111e, 0.9), hex(0x2a3248, 0.9));
    strokeKeep(cr, hex(0x05080f), o);
    cairo_new_path(cr);
    // Inner shadow along the top: a sunken track.
    roundedRectPath(cr, o + 2, o + 2, b.w - 2 * o - 4, b.h * 0.4, b.radius - 4);
    setColor(cr, hex(0x000000, 0.3));
    cairo_fill(cr);
  }
}

void logo(const Canvas& c) {
  cairo_t* cr = c.cr;
  Saved s(cr);
  cairo_translate(cr, 300, 104);
  cairo_rotate(cr, -0.05);
  // A pitch-green ribbon behind the word.
  auto ribbon = [cr] {
    cairo_move_to(cr, -290, -30);
    cairo_curve_to(cr, -120, -52, 120, -62, 290, -44);
    cairo_line_to(cr, 280, 58);
    cairo_curve_to(cr, 120, 44, -120, 52, -282, 70);
    cairo_close_path(cr);
  };
  if (c.step()) {
    ribbon();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillVertical(cr, -60, 70, hex(0x4cd45a), hex(0x1a7a2e));
    strokeKeep(cr, hex(0x0b2a12), outlineWidth(c, 5));
    cairo_new_path(cr);
  }
  if (c.step()) {
    // Mowing stripes on the ribbon.
    Saved clip(cr);
    ribbon();
    cairo_clip(cr);
    cairo_new_path(cr);
    for (int i = -5; i <= 5; i += 2) {
      cairo_rectangle(cr, i * 56 - 28, -70, 56, 150);
    }
    setColor(cr, hex(0xffffff, 0.1));
    cairo_fill(cr);
  }

  // The word, with the dot of its i replaced by a ball. Painted in steps (art.h's Steps), each
  // with the word's path made afresh; the joins are the ribbon's.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const char* word = "Kıckabout";  // dotless ı: the ball is its dot
  useFont(cr, 104);
  cairo_text_extents_t all, k;
  cairo_text_extents(cr, word, &all);
  if (all.x_advance > 540) useFont(cr, 104 * 540 / all.x_advance);
  cairo_text_extents(cr, word, &all);
  cairo_text_extents(cr, "K", &k);
  cairo_text_extents_t i1;
  cairo_text_extents(cr, "ı", &i1);
  const double x0 = -all.x_advance / 2, base = 36;
  auto wordPath = [&](double x, double y) {
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, word);
  };
  if (c.step()) {
    wordPath(x0 + 5, base + 7);
    setColor(cr, hex(0x000000, 0.4));
    cairo_fill(cr);
  }
  if (c.step()) {
    wordPath(x0, base);
    strokeKeep(cr, hex(0x10163a), outlineWidth(c, 18));
    cairo_new_path(cr);
  }
  if (c.step()) {
    wordPath(x0, base);
    strokeKeep(cr, hex(0xffffff), outlineWidth(c, 7));
    cairo_new_path(cr);
  }
  if (c.step()) {
    wordPath(x0, base);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, base - 80, 0, base);
    addStop(face, 0, hex(0xfffbd0));
    addStop(face, 0.5, hex(0xffd23f));
    addStop(face, 1, hex(0xff8a00));
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
  }
  if (!c.step()) return;
  const double ballX = x0 + k.x_advance + i1.x_bearing + i1.width / 2, ballR = 17;
  const double ballY = base + i1.y_bearing - ballR - 8;
  cairo_arc(cr, ballX, ballY, ballR + 5, 0, 2 * kPi);
  setColor(cr, hex(0x10163a));
  cairo_fill(cr);
  drawBallAt(c, 0, ballX, ballY, ballR);
}

}  // namespace

int uiStraightEnds(int shape, double sx, double sy) {
  // Every corner, rim and gloss lies within `ends` design units of the left and right edges;
  // between them all is straight and every gradient vertical. Outlines widen with the pixel
  // size as in outlineWidth; two pixels more hold the antialiasing.
  const Canvas c{nullptr, 1.0 / std::max(1e-6, std::min(sx, sy))};
  const double o = outlineWidth(c, 4), rim = c.line(2, 1.0);
  double ends = 0;
  switch (shape) {
    case kUiPanel: ends = o + kPanel.radius + rim; break;
    case kUiButton:
    case kUiButtonGreen:
    case kUiButtonRed: ends = std::max(o + kButton.radius, kGlossX + kGlossRadius); break;
    default: return 0;
  }
  return static_cast<int>(std::ceil(ends * sx)) + 2;
}

void drawUi(const Canvas& c, int shape) {
  cairo_new_path(c.cr);
  switch (shape) {
    case kUiPanel: panel(c); break;
    case kUiButton: button(c, hex(0x6cc0ff), hex(0x1d5fd8)); break;
    case kUiButtonGreen: button(c, hex(0x8af07a), hex(0x1f9d3a)); break;
    case kUiButtonRed: button(c, hex(0xff8a7a), hex(0xc81d25)); break;
    case kUiBarBack: bar(c, false); break;
    case kUiBarFill: bar(c, true); break;
    case kUiLogo: logo(c); break;
    default: break;
  }
}

}  // namespace art
