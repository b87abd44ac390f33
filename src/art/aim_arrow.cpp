// The aim indicator: an arrow pointing straight up, fading towards its tail, 60 x 180.
#include "art/pictures.h"

namespace art {

// The outline mirrors about x = 30 and stays 3 units from the sides and tip and 2 from the bottom,
// which leaves room for half of the 4-unit edge stroke.
void drawAimArrow(const Canvas& c, int) {
  cairo_t* cr = c.cr;
  cairo_new_path(cr);
  cairo_move_to(cr, 30, 3);
  cairo_line_to(cr, 57, 52);
  cairo_line_to(cr, 40, 52);
  cairo_line_to(cr, 40, 170);
  cairo_curve_to(cr, 40, 176, 36, 178, 30, 178);
  cairo_curve_to(cr, 24, 178, 20, 176, 20, 170);
  cairo_line_to(cr, 20, 52);
  cairo_line_to(cr, 3, 52);
  cairo_close_path(cr);
  // A mitred tip would reach about 4 units past y = 3 and leave the box; a round one reaches only
  // 2.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, 180);
  addStop(fill, 0, hex(0xfff36a));
  addStop(fill, 0.3, hex(0xffb000));
  addStop(fill, 1, hex(0xff6a00, 0.25));
  cairo_set_source(cr, fill);
  // The path is kept because the edge stroke below follows the same outline.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so ours can go before the next source is
  // set.
  cairo_pattern_destroy(fill);
  cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, 0, 180);
  addStop(edge, 0, hex(0x5a2000));
  addStop(edge, 1, hex(0x5a2000, 0.3));
  cairo_set_source(cr, edge);
  cairo_set_line_width(cr, c.line(4, 1.0));
  cairo_stroke(cr);
  cairo_pattern_destroy(edge);
  // A shine down the left of the shaft and head.
  cairo_move_to(cr, 26, 14);
  cairo_line_to(cr, 12, 45);
  cairo_move_to(cr, 25, 60);
  cairo_line_to(cr, 25, 150);
  cairo_pattern_t* shine = cairo_pattern_create_linear(0, 0, 0, 160);
  // The gradient runs to 160, past the line's end at 150, so about 0.05 alpha is left there.
  addStop(shine, 0, hex(0xffffff, 0.8));
  addStop(shine, 1, hex(0xffffff, 0.0));
  cairo_set_source(cr, shine);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_pattern_destroy(shine);
}

}  // namespace art
