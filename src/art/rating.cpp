// Rating bands: a row of five star slots, gold where earned.
#include <algorithm>

#include "art/pictures.h"

namespace art {

namespace {

void star(const Canvas& c, double cx, double cy, bool gold) {
  cairo_t* cr = c.cr;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (gold) {
    // A soft drop shadow under earned stars.
    starPath(cr, cx + 2, cy + 4, 44, 20, 5, 0);
    setColor(cr, hex(0x000000, 0.25));
    cairo_fill(cr);
  }
  starPath(cr, cx, cy, 44, 20, 5, 0);
  if (gold) {
    fillVertical(cr, cy - 44, cy + 36, hex(0xfff27a), hex(0xf29a00));
    strokeKeep(cr, hex(0x7a3e00), c.line(5, 1.0));
    cairo_new_path(cr);
    // The upper facets catch the light.
    starPath(cr, cx, cy - 3, 30, 12, 5, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 34, 0, cy + 6);
    addStop(p, 0, hex(0xffffff, 0.75));
    addStop(p, 1, hex(0xffffff, 0.0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  } else {
    setColor(cr, hex(0x1a2030, 0.45));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0xffffff, 0.6), c.line(4, 1.0));
  }
  cairo_new_path(cr);
}

}  // namespace

void drawRating(const Canvas& c, int band) {
  // Band 0 earns five stars, 1 four, 2 three, 3 one.
  constexpr int kEarned[] = {5, 4, 3, 1};
  const int earned = kEarned[std::clamp(band, 0, 3)];
  for (int i = 0; i < 5; ++i) star(c, 50 + i * 100, 53, i < earned);
}

}  // namespace art
