// The human's marker: a "SEN" tag with a pointer down at his head, 200 x 150. Nothing like the
// aim arrow (yellow, at the ball), so a new player never takes one for the other. A dark edge
// and a white rim around a violet that no team wears keep it readable over any sky, stand or
// supporters' banner.
#include "art/pictures.h"

namespace art {

namespace {

constexpr double kW = 200;
constexpr double kLabelTop = 10, kLabelBottom = 104, kLabelSide = 10, kCorner = 30;
constexpr double kPointerHalfWidth = 22, kPointerTip = 140;  // the tip: the bottom of the ink

// The label and its pointer as one outline, so the rim runs round both without a seam.
void tagPath(cairo_t* cr) {
  const double l = kLabelSide, r = kW - kLabelSide, t = kLabelTop, b = kLabelBottom, k = kCorner, cx = kW / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, l + k, t);
  cairo_line_to(cr, r - k, t);
  cairo_arc(cr, r - k, t + k, k, -1.5708, 0);
  cairo_arc(cr, r - k, b - k, k, 0, 1.5708);
  cairo_line_to(cr, cx + kPointerHalfWidth, b);
  cairo_line_to(cr, cx + 3, kPointerTip - 3);
  cairo_curve_to(cr, cx + 1.5, kPointerTip, cx - 1.5, kPointerTip, cx - 3, kPointerTip - 3);
  cairo_line_to(cr, cx - kPointerHalfWidth, b);
  cairo_arc(cr, l + k, b - k, k, 1.5708, 3.1416);
  cairo_arc(cr, l + k, t + k, k, 3.1416, 4.7124);
  cairo_close_path(cr);
}

}  // namespace

void drawPlayerMarker(const Canvas& c, int which) {
  const bool second = which == kMarker2P;
  cairo_t* cr = c.cr;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The second person's tag in orange, which no kit or banner shares either.
  const Rgba ink = second ? hex(0x4a1a00) : hex(0x1e0a44);
  {
    // A soft shadow under it, so it stands off the crowd.
    Saved s(cr);
    cairo_translate(cr, 0, 4);
    tagPath(cr);
    setColor(cr, hex(0x000000, 0.3));
    cairo_set_line_width(cr, c.line(12));
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  tagPath(cr);
  strokeKeep(cr, ink, c.line(14, 1.5));
  strokeKeep(cr, hex(0xffffff), c.line(6, 1.0));
  if (second)
    fillVertical(cr, kLabelTop, kPointerTip, hex(0xffb347), hex(0xe0600a));
  else
    fillVertical(cr, kLabelTop, kPointerTip, hex(0xb06bff), hex(0x6a1fd0));
  cairo_new_path(cr);
  {
    // A gloss over the upper half of the label.
    Saved s(cr);
    roundedRectPath(cr, kLabelSide + 8, kLabelTop + 6, kW - 2 * kLabelSide - 16, 40, 22);
    fillVertical(cr, kLabelTop + 6, kLabelTop + 46, hex(0xffffff, 0.45), hex(0xffffff, 0.0));
    cairo_new_path(cr);
  }
  const char* label = which == kMarker1P ? "1P" : (second ? "2P" : "SEN");
  outlinedText(cr, label, kW / 2, (kLabelTop + kLabelBottom) / 2 + 1, 66, kW - 2 * kLabelSide - 36, hex(0xffffff), ink,
               c.line(12, 1.5));
}

}  // namespace art
