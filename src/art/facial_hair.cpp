// Beards, moustaches, goatees and stubble on the right-facing head.
#include "art/head_look.h"

namespace art {

namespace {

// Along the jaw and round the chin, leaving the mouth and the cheek clear.
void beardPath(cairo_t* cr) {
  cairo_move_to(cr, 93, 98);
  cairo_curve_to(cr, 90, 134, 96, 170, 126, 181);
  cairo_curve_to(cr, 152, 188, 172, 168, 170, 138);
  cairo_curve_to(cr, 169, 134, 168, 132, 166, 130);
  cairo_curve_to(cr, 166, 150, 160, 160, 146, 160);
  cairo_curve_to(cr, 132, 160, 128, 150, 124, 142);
  cairo_curve_to(cr, 116, 128, 104, 118, 100, 98);
  cairo_close_path(cr);
}

void moustachePath(cairo_t* cr) {
  cairo_move_to(cr, 164, 124);
  cairo_curve_to(cr, 160, 134, 146, 136, 134, 136);
  cairo_curve_to(cr, 128, 136, 126, 132, 130, 128);
  cairo_curve_to(cr, 140, 130, 152, 128, 162, 122);
  cairo_close_path(cr);
}

void goateePath(cairo_t* cr) {
  cairo_move_to(cr, 138, 156);
  cairo_curve_to(cr, 146, 154, 158, 152, 166, 146);
  cairo_curve_to(cr, 168, 160, 160, 176, 146, 178);
  cairo_curve_to(cr, 136, 178, 132, 166, 138, 156);
  cairo_close_path(cr);
}

}  // namespace

void drawFacialHair(const Canvas& c, const HeadLook& l) {
  cairo_t* cr = c.cr;
  const Rgba hair = l.beardColor.r < 0 ? l.hair : l.beardColor;
  const Rgba ink = mix(darker(hair, 0.6), hex(0x100a06), 0.4);
  cairo_new_path(cr);
  switch (l.facial) {
    case Facial::None: return;
    case Facial::Beard: {
      beardPath(cr);
      fillHair(cr, hair);
      strokeKeep(cr, ink, c.line(3.5, 1.0));
      cairo_new_path(cr);
      // A soft sheen along the jaw.
      cairo_move_to(cr, 104, 146);
      cairo_curve_to(cr, 112, 166, 130, 174, 150, 172);
      setColor(cr, withAlpha(lighter(hair, 0.5), 0.35));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      moustachePath(cr);
      fillHair(cr, hair);
      strokeKeep(cr, ink, c.line(2.5));
      break;
    }
    case Facial::Moustache: {
      moustachePath(cr);
      fillHair(cr, hair);
      strokeKeep(cr, ink, c.line(3));
      break;
    }
    case Facial::Goatee: {
      goateePath(cr);
      fillHair(cr, hair);
      strokeKeep(cr, ink, c.line(3));
      cairo_new_path(cr);
      moustachePath(cr);
      fillHair(cr, hair);
      strokeKeep(cr, ink, c.line(2.5));
      break;
    }
    case Facial::Stubble: {
      beardPath(cr);
      setColor(cr, withAlpha(hair, 0.22));
      cairo_fill_preserve(cr);
      Saved s(cr);
      cairo_clip(cr);
      Rng rng(23);
      for (int i = 0; i < 160; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, rng.range(92, 170), rng.range(100, 182), 0.9, 0, 6.2832);
      }
      setColor(cr, withAlpha(darker(hair, 0.2), 0.55));
      cairo_fill(cr);
      break;
    }
  }
  cairo_new_path(cr);
}

}  // namespace art
