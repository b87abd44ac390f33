// The three boot styles of the shop, seen from the side with the toe to the right.
#include <array>

#include "art/pictures.h"

namespace art {

namespace {

struct BootStyle {
  Rgba upperTop, upperBottom;  // the leather, lit from above
  Rgba sole, studs, laces, accent;
  int stripes;  // 0: a piping line along the sole instead
};

const std::array<BootStyle, 3> kBoots{{
    {hex(0x444954), hex(0x15171c), hex(0xf4f4f4), hex(0xd9d9d9), hex(0xffffff), hex(0xffffff), 0},
    {hex(0xe4ff3a), hex(0x62d000), hex(0xff2d87), hex(0xff8a1d), hex(0x1a2a10), hex(0xff2d87), 0},
    {hex(0xff4a4a), hex(0xa8101a), hex(0xffffff), hex(0x22252b), hex(0xffffff), hex(0xffffff), 3},
}};

void upperPath(cairo_t* cr) {
  cairo_move_to(cr, 30, 16);
  cairo_curve_to(cr, 52, 10, 82, 12, 98, 26);
  cairo_curve_to(cr, 124, 40, 158, 42, 178, 50);
  cairo_curve_to(cr, 196, 56, 200, 76, 186, 80);
  cairo_line_to(cr, 26, 80);
  cairo_curve_to(cr, 14, 80, 11, 60, 15, 44);
  cairo_curve_to(cr, 18, 30, 22, 20, 30, 16);
  cairo_close_path(cr);
}

}  // namespace

void drawShoe(const Canvas& c, int style) {
  cairo_t* cr = c.cr;
  const BootStyle& b = kBoots[static_cast<std::size_t>(style) % kBoots.size()];
  const Rgba ink = hex(0x111318);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  // Studs first, so the sole overlaps their roots.
  for (double x : {34.0, 62.0, 112.0, 142.0, 170.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 8, 84);
    cairo_line_to(cr, x + 8, 84);
    cairo_line_to(cr, x + 5, 96);
    cairo_line_to(cr, x - 5, 96);
    cairo_close_path(cr);
    fillVertical(cr, 84, 96, b.studs, darker(b.studs, 0.35));
    strokeKeep(cr, ink, c.line(3));
  }

  cairo_new_path(cr);
  upperPath(cr);
  fillVertical(cr, 14, 82, b.upperTop, b.upperBottom);
  {
    Saved clip(cr);
    cairo_clip(cr);
    if (b.stripes > 0) {
      // Three slanted stripes on the side of the boot.
      for (int i = 0; i < b.stripes; ++i) {
        const double x = 78 + i * 20;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 82);
        cairo_line_to(cr, x + 10, 82);
        cairo_line_to(cr, x + 34, 20);
        cairo_line_to(cr, x + 24, 20);
        cairo_close_path(cr);
        setColor(cr, b.accent);
        cairo_fill_preserve(cr);
        strokeKeep(cr, withAlpha(ink, 0.35), c.line(1.5));
      }
    } else {
      // A sweeping accent line from heel to toe.
      cairo_new_path(cr);
      cairo_move_to(cr, 14, 62);
      cairo_curve_to(cr, 70, 70, 120, 48, 196, 64);
      setColor(cr, b.accent);
      cairo_set_line_width(cr, 7);
      cairo_stroke(cr);
    }
    // Gloss along the top of the toe.
    cairo_new_path(cr);
    cairo_move_to(cr, 112, 40);
    cairo_curve_to(cr, 140, 48, 170, 48, 186, 58);
    setColor(cr, hex(0xffffff, 0.45));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Heel counter seam.
    cairo_new_path(cr);
    cairo_move_to(cr, 44, 22);
    cairo_curve_to(cr, 40, 44, 42, 64, 52, 80);
    setColor(cr, withAlpha(ink, 0.35));
    cairo_set_line_width(cr, c.line(2.5));
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  upperPath(cr);
  strokeKeep(cr, ink, c.line(4.5));
  cairo_new_path(cr);

  // Laces across the instep.
  for (int i = 0; i < 4; ++i) {
    const double x = 100 + i * 14, y = 28 + i * 4.5;
    cairo_move_to(cr, x - 3, y - 5);
    cairo_line_to(cr, x + 6, y + 6);
  }
  setColor(cr, ink);
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  setColor(cr, b.laces);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);

  // The sole.
  roundedRectPath(cr, 14, 76, 178, 11, 5.5);
  fillVertical(cr, 76, 87, lighter(b.sole, 0.2), darker(b.sole, 0.2));
  strokeKeep(cr, ink, c.line(3.5));
  cairo_new_path(cr);
}

}  // namespace art
