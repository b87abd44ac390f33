// The goal seen from the side, mouth to the right, 100 x 250: front post, top bar running back,
// the back stanchion down to the ground and the net between them. Mirror it for the right goal.
#include "art/pictures.h"

namespace art {

namespace {

constexpr double kPostX = 90, kTop = 8, kGround = 250;
constexpr double kBackTopX = 34, kBackTopY = 16, kBackFootX = 8;

void frameOutline(cairo_t* cr) {
  cairo_move_to(cr, kPostX, kGround);
  cairo_line_to(cr, kPostX, kTop);
  cairo_line_to(cr, kBackTopX, kBackTopY);
  cairo_line_to(cr, kBackFootX, kGround);
  cairo_close_path(cr);
}

void bar(const Canvas& c, double x0, double y0, double x1, double y1, double width, Rgba colour) {
  cairo_t* cr = c.cr;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  setColor(cr, hex(0x1c2230));
  cairo_set_line_width(cr, width + 2 * c.line(2, 1.0));
  cairo_stroke_preserve(cr);
  setColor(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

}  // namespace

void drawGoalPost(const Canvas& c, int) {
  cairo_t* cr = c.cr;
  cairo_new_path(cr);
  {
    // The net: a faint fill and a diamond mesh, clipped to the frame.
    Saved s(cr);
    frameOutline(cr);
    setColor(cr, hex(0xffffff, 0.1));
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    for (double k = -260; k < 120; k += 11) {
      cairo_move_to(cr, k, 0);
      cairo_line_to(cr, k + 250, 250);
      cairo_move_to(cr, k + 250, 0);
      cairo_line_to(cr, k, 250);
    }
    setColor(cr, hex(0xffffff, 0.55));
    cairo_set_line_width(cr, c.line(1.3, 0.6));
    cairo_stroke(cr);
    // The net sags a little: shade towards the back.
    frameOutline(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(kPostX, 0, kBackFootX, 0);
    addStop(p, 0, hex(0x000000, 0.0));
    addStop(p, 1, hex(0x000000, 0.2));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // Back supports (thin, grey), then the white frame in front.
  bar(c, kBackTopX, kBackTopY, kBackFootX, kGround - 2, 4, hex(0xaab2c0));
  bar(c, kBackFootX, kGround - 3, kPostX, kGround - 3, 4, hex(0xaab2c0));
  bar(c, kPostX, kTop, kBackTopX, kBackTopY, 5, hex(0xd8dde6));
  // The front post with a rounded shine.
  cairo_rectangle(cr, kPostX - 6, kTop - 4, 12, kGround - kTop + 4);
  cairo_pattern_t* post = cairo_pattern_create_linear(kPostX - 6, 0, kPostX + 6, 0);
  addStop(post, 0, hex(0xb8c0cc));
  addStop(post, 0.35, hex(0xffffff));
  addStop(post, 1, hex(0x9aa3b2));
  cairo_set_source(cr, post);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(post);
  strokeKeep(cr, hex(0x1c2230), c.line(2.5, 1.0));
  cairo_new_path(cr);
}

}  // namespace art
