// Round touch-button icons, 100 x 100. The four match buttons are a white glyph on a
// translucent dark disc; the menu icons are outlined glyphs on transparent.
#include <cmath>
#include <numbers>

#include "art/art.h"
#include "art/pictures.h"

namespace art {

namespace {

constexpr double kPi = std::numbers::pi;

void disc(const Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_arc(cr, 50, 50, 47, 0, 2 * kPi);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, 97);
  addStop(p, 0, hex(0x2a3550, 0.62));
  addStop(p, 1, hex(0x0a0f1e, 0.62));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  strokeKeep(cr, hex(0xffffff, 0.7), c.line(3.5, 1.0));
  cairo_new_path(cr);
  // Glassy highlight on the upper half.
  ellipsePath(cr, 50, 30, 34, 18);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 12, 0, 48);
  addStop(g, 0, hex(0xffffff, 0.28));
  addStop(g, 1, hex(0xffffff, 0.0));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Fills the current path as a glyph: white with a soft shadow (on a disc) or a dark outline.
void glyph(const Canvas& c, bool onDisc, Rgba fill = hex(0xffffff)) {
  cairo_t* cr = c.cr;
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  {
    Saved s(cr);
    cairo_translate(cr, 0, 3);
    cairo_append_path(cr, path);
    setColor(cr, hex(0x000000, 0.35));
    cairo_fill(cr);
  }
  cairo_append_path(cr, path);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (!onDisc) strokeKeep(cr, hex(0x16203a), c.line(9, 2.0));
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_path_destroy(path);
}

void arrowLeft(cairo_t* cr) {
  cairo_move_to(cr, 24, 50);
  cairo_line_to(cr, 56, 24);
  cairo_line_to(cr, 56, 40);
  cairo_line_to(cr, 76, 40);
  cairo_line_to(cr, 76, 60);
  cairo_line_to(cr, 56, 60);
  cairo_line_to(cr, 56, 76);
  cairo_close_path(cr);
}

void shoot(const Canvas& c) {
  cairo_t* cr = c.cr;
  // A ball flying right, with speed lines behind it.
  for (int i = 0; i < 3; ++i) {
    roundedRectPath(cr, 14 + i * 4, 36 + i * 12, 24 - i * 6, 6, 3);
  }
  glyph(c, true);
  cairo_arc(cr, 62, 50, 22, 0, 2 * kPi);
  glyph(c, true);
  starPath(cr, 62, 50, 9, 7.5, 5, 0.3);
  setColor(cr, hex(0x1a2238));
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    const double a = 0.3 - kPi / 2 + i * 2 * kPi / 5;
    cairo_move_to(cr, 62 + 8 * std::cos(a), 50 + 8 * std::sin(a));
    cairo_line_to(cr, 62 + 21 * std::cos(a), 50 + 21 * std::sin(a));
  }
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

void speaker(cairo_t* cr) {
  cairo_move_to(cr, 16, 40);
  cairo_line_to(cr, 30, 40);
  cairo_line_to(cr, 48, 24);
  cairo_line_to(cr, 48, 76);
  cairo_line_to(cr, 30, 60);
  cairo_line_to(cr, 16, 60);
  cairo_close_path(cr);
}

void coin(const Canvas& c) {
  cairo_t* cr = c.cr;
  // Rim, face and an embossed star.
  cairo_arc(cr, 50, 53, 42, 0, 2 * kPi);
  setColor(cr, hex(0xa0610a));
  cairo_fill(cr);
  cairo_arc(cr, 50, 50, 42, 0, 2 * kPi);
  fillVertical(cr, 8, 92, hex(0xffe680), hex(0xe89a10));
  strokeKeep(cr, hex(0x7a4300), c.line(4, 1.0));
  cairo_new_path(cr);
  cairo_arc(cr, 50, 50, 31, 0, 2 * kPi);
  fillVertical(cr, 19, 81, hex(0xf5b82a), hex(0xffe27a));
  strokeKeep(cr, hex(0xb87408), c.line(3));
  cairo_new_path(cr);
  starPath(cr, 50, 52, 20, 9, 5, 0);
  fillVertical(cr, 32, 70, hex(0xfff6c0), hex(0xffc93a));
  strokeKeep(cr, hex(0xa86400), c.line(2.5));
  cairo_new_path(cr);
  ellipsePath(cr, 36, 28, 12, 6);
  setColor(cr, hex(0xffffff, 0.55));
  cairo_fill(cr);
}

void back(const Canvas& c) {
  cairo_t* cr = c.cr;
  // A curved arrow turning back to the left: a thick arc, then its head.
  auto arc = [&] {
    cairo_new_path(cr);
    cairo_arc(cr, 54, 57, 22, -kPi / 2, kPi / 2);
    cairo_line_to(cr, 30, 79);
  };
  auto head = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 35);
    cairo_line_to(cr, 44, 12);
    cairo_line_to(cr, 44, 58);
    cairo_close_path(cr);
  };
  const double o = c.line(4.5, 2.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int pass = 0; pass < 3; ++pass) {
    // Shadow, dark outline, white face.
    const Rgba colour = pass == 0 ? hex(0x000000, 0.35) : pass == 1 ? hex(0x16203a) : hex(0xffffff);
    const double grow = pass == 2 ? 0 : o, dy = pass == 0 ? 3 : 0;
    Saved s(cr);
    cairo_translate(cr, 0, dy);
    arc();
    setColor(cr, colour);
    cairo_set_line_width(cr, 15 + 2 * grow);
    cairo_stroke(cr);
    head();
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2 * grow + 0.01);
    cairo_stroke(cr);
  }
}

void home(cairo_t* cr) {
  cairo_move_to(cr, 50, 14);
  cairo_line_to(cr, 88, 48);
  cairo_line_to(cr, 78, 48);
  cairo_line_to(cr, 78, 84);
  cairo_line_to(cr, 58, 84);
  cairo_line_to(cr, 58, 62);
  cairo_line_to(cr, 42, 62);
  cairo_line_to(cr, 42, 84);
  cairo_line_to(cr, 22, 84);
  cairo_line_to(cr, 22, 48);
  cairo_line_to(cr, 12, 48);
  cairo_close_path(cr);
}

// A wrapped present: a red box and lid, a gold ribbon both ways and a bow on top.
void gift(const Canvas& c) {
  cairo_t* cr = c.cr;
  const double o = c.line(3, 1.0);
  roundedRectPath(cr, 18, 44, 64, 44, 5);
  fillVertical(cr, 44, 88, hex(0xe8443a), hex(0xa81e22));
  strokeKeep(cr, hex(0x5a0c10), o);
  cairo_new_path(cr);
  roundedRectPath(cr, 12, 32, 76, 16, 4);
  fillVertical(cr, 32, 48, hex(0xff6a55), hex(0xc8282a));
  strokeKeep(cr, hex(0x5a0c10), o);
  cairo_new_path(cr);
  cairo_rectangle(cr, 44, 32, 12, 56);
  fillVertical(cr, 32, 88, hex(0xffe27a), hex(0xe89a10));
  strokeKeep(cr, hex(0x7a4300), c.line(2, 1.0));
  cairo_new_path(cr);
  // The bow: two loops either side of a knot.
  for (const double side : {-1.0, 1.0}) {
    cairo_save(cr);  // the path is kept in device space, so the squash ends with the restore
    cairo_translate(cr, 50 + side * 14, 22);
    cairo_scale(cr, 1.0, 0.62);
    cairo_arc(cr, 0, 0, 14, 0, 2 * kPi);
    cairo_restore(cr);
    fillVertical(cr, 10, 32, hex(0xffe680), hex(0xe89a10));
    strokeKeep(cr, hex(0x7a4300), c.line(2, 1.0));
    cairo_new_path(cr);
  }
  cairo_arc(cr, 50, 27, 7, 0, 2 * kPi);
  fillVertical(cr, 20, 34, hex(0xfff0a0), hex(0xf0a820));
  strokeKeep(cr, hex(0x7a4300), c.line(2, 1.0));
  cairo_new_path(cr);
}

// A screen with a play mark: watch an advert.
void video(const Canvas& c) {
  cairo_t* cr = c.cr;
  roundedRectPath(cr, 10, 20, 80, 60, 10);
  fillVertical(cr, 20, 80, hex(0x4aa8ff), hex(0x1a5ad0));
  strokeKeep(cr, hex(0x0c2450), c.line(3.5, 1.0));
  cairo_new_path(cr);
  cairo_move_to(cr, 40, 34);
  cairo_line_to(cr, 66, 50);
  cairo_line_to(cr, 40, 66);
  cairo_close_path(cr);
  glyph(c, false);
}

}  // namespace

void drawIcon(const Canvas& c, int icon) {
  cairo_t* cr = c.cr;
  cairo_new_path(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (icon) {
    case kIconLeft:
    case kIconRight: {
      disc(c);
      Saved s(cr);
      if (icon == kIconRight) {
        cairo_translate(cr, 100, 0);
        cairo_scale(cr, -1, 1);
      }
      arrowLeft(cr);
      glyph(c, true);
      break;
    }
    case kIconJump: {
      disc(c);
      // Two stacked chevrons pointing up.
      for (double y : {22.0, 46.0}) {
        cairo_move_to(cr, 50, y);
        cairo_line_to(cr, 76, y + 24);
        cairo_line_to(cr, 64, y + 32);
        cairo_line_to(cr, 50, y + 18);
        cairo_line_to(cr, 36, y + 32);
        cairo_line_to(cr, 24, y + 24);
        cairo_close_path(cr);
      }
      glyph(c, true);
      break;
    }
    case kIconShoot:
      disc(c);
      shoot(c);
      break;
    case kIconPause:
      roundedRectPath(cr, 24, 16, 18, 68, 6);
      roundedRectPath(cr, 58, 16, 18, 68, 6);
      glyph(c, false);
      break;
    case kIconSoundOn:
    case kIconSoundOff: {
      speaker(cr);
      glyph(c, false);
      if (icon == kIconSoundOn) {
        for (double r : {16.0, 30.0}) {
          cairo_new_sub_path(cr);
          cairo_arc(cr, 52, 50, r, -0.8, 0.8);
        }
        setColor(cr, hex(0x16203a));
        cairo_set_line_width(cr, c.line(15, 3.0));
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
      } else {
        cairo_move_to(cr, 60, 36);
        cairo_line_to(cr, 86, 64);
        cairo_move_to(cr, 86, 36);
        cairo_line_to(cr, 60, 64);
        setColor(cr, hex(0x16203a));
        cairo_set_line_width(cr, c.line(16, 3.0));
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xff4d4d));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
      }
      break;
    }
    case kIconCoin: coin(c); break;
    case kIconBack: back(c); break;
    case kIconHome:
      home(cr);
      glyph(c, false);
      break;
    case kIconStar:
      // The rating button: a gold five-pointed star, outlined like the other menu icons.
      starPath(cr, 50, 53, 44, 19, 5, 0);
      glyph(c, false, hex(0xffd23f));
      break;
    case kIconGift: gift(c); break;
    case kIconVideo: video(c); break;
    case kIconStarOff:
      // A star not chosen (the rating dialog): the same outline, pale inside.
      starPath(cr, 50, 53, 44, 19, 5, 0);
      glyph(c, false, hex(0xd5dbe6));
      break;
    default: break;
  }
}

void drawAppIcon(cairo_t* cr, int size, bool maskable) {
  cairo_save(cr);
  if (maskable) {
    // A launcher may cut any shape from the square: pitch green to the edges, the picture
    // inside the middle 80 %.
    cairo_rectangle(cr, 0, 0, size, size);
    cairo_set_source_rgb(cr, 0.10, 0.45, 0.18);
    cairo_fill(cr);
    cairo_translate(cr, size * 0.1, size * 0.1);
    cairo_scale(cr, size * 0.8 / 64.0, size * 0.8 / 64.0);
  } else {
    cairo_scale(cr, size / 64.0, size / 64.0);
  }
  // Drawn on a 64 x 64 square: a pitch-green disc with a centre line and circle, and the ball on the spot.
  cairo_arc(cr, 32, 32, 30, 0, 6.2831853);
  cairo_pattern_t* grass = cairo_pattern_create_radial(26, 22, 4, 32, 32, 32);
  cairo_pattern_add_color_stop_rgb(grass, 0, 0.36, 0.78, 0.36);
  cairo_pattern_add_color_stop_rgb(grass, 1, 0.10, 0.45, 0.18);
  cairo_set_source(cr, grass);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(grass);
  cairo_set_source_rgb(cr, 0.05, 0.25, 0.10);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, 32, 4);
  cairo_line_to(cr, 32, 60);
  cairo_stroke(cr);
  cairo_arc(cr, 32, 32, 17, 0, 6.2831853);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 14, 14);
  drawSprite("balls[0]", cr, 36, 36);
  cairo_restore(cr);
  cairo_restore(cr);
}

}  // namespace art
