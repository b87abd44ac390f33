// Hair styles: each a few filled shapes with a lit gradient, an outline and strand details.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/head_look.h"

namespace art {

namespace {

constexpr double kCx = 96, kCy = 100;  // skull centre
constexpr double kPi = std::numbers::pi;

Rgba hairInk(Rgba hair) { return mix(darker(hair, 0.6), hex(0x100a06), 0.4); }

// A point pushed out from the skull centre, so hair can have volume over the head's outline.
struct Pt {
  double x, y;
};
Pt out(double x, double y, double v) { return {kCx + (x - kCx) * (1 + v), kCy + (y - kCy) * (1 + v)}; }

void curveOut(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3, double v,
              bool scaleEnd = true) {
  const Pt a = out(x1, y1, v), b = out(x2, y2, v), e = scaleEnd ? out(x3, y3, v) : Pt{x3, y3};
  cairo_curve_to(cr, a.x, a.y, b.x, b.y, e.x, e.y);
}

// The outer edge of hair on the skull from the nape over the back and top to the front hairline.
void skullEdge(cairo_t* cr, double v, double frontX = 160, double frontY = 60) {
  curveOut(cr, 26, 128, 22, 110, 24, 96, v);
  curveOut(cr, 26, 52, 56, 24, 96, 24, v);
  curveOut(cr, 132, 24, 156, 40, frontX, frontY, v, false);
}

// The hairline from the front back round the ear to the nape. `fringe` cuts small points.
void hairline(cairo_t* cr, double fringe, double frontX = 160, double frontY = 60) {
  if (fringe > 0) {
    const double xs[] = {150, 140, 130, 120, 110};
    double y = frontY + 2;
    for (int i = 0; i < 5; ++i) {
      cairo_line_to(cr, xs[i] + 4, y + fringe);
      y += 2.6;
      cairo_line_to(cr, xs[i], y);
    }
    cairo_curve_to(cr, 104, 70, 98, 74, 96, 80);
  } else {
    cairo_curve_to(cr, frontX - 20, frontY - 6, 110, 60, 96, 80);
  }
  cairo_line_to(cr, 94, 106);  // sideburn
  cairo_line_to(cr, 86, 106);
  cairo_curve_to(cr, 86, 92, 74, 88, 64, 92);  // over the ear
  cairo_curve_to(cr, 54, 96, 52, 112, 54, 126);
  cairo_curve_to(cr, 50, 134, 44, 140, 38, 142);
}

// The common cap of hair over the skull.
void capPath(cairo_t* cr, double volume, double fringe, double frontX = 160, double frontY = 60) {
  const Pt start = out(38, 142, volume * 0.5);
  cairo_move_to(cr, start.x, start.y);
  skullEdge(cr, volume, frontX, frontY);
  hairline(cr, fringe, frontX, frontY);
  cairo_close_path(cr);
}

void finish(const Canvas& c, Rgba hair) {
  fillHair(c.cr, hair);
  strokeKeep(c.cr, hairInk(hair), c.line(4, 1.1));
  cairo_new_path(c.cr);
}

// Soft strokes that suggest strands, in a lighter shade.
void strands(const Canvas& c, Rgba hair, const double (*lines)[6], int n, double width = 3) {
  cairo_t* cr = c.cr;
  for (int i = 0; i < n; ++i) {
    cairo_move_to(cr, lines[i][0], lines[i][1]);
    cairo_curve_to(cr, lines[i][2], lines[i][3], lines[i][2], lines[i][3], lines[i][4], lines[i][5]);
  }
  setColor(cr, withAlpha(lighter(hair, 0.45), 0.55));
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void shine(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
  ellipsePath(cr, x, y, rx, ry);
  setColor(cr, hex(0xffffff, alpha));
  cairo_fill(cr);
}

// Dots of short hair on the scalp, for shaved and buzzed looks.
void speckle(cairo_t* cr, Rgba hair, unsigned seed, double alpha) {
  Saved s(cr);
  cairo_clip(cr);
  Rng rng(seed);
  for (int i = 0; i < 140; ++i) {
    cairo_arc(cr, rng.range(20, 170), rng.range(16, 146), rng.range(0.8, 1.6), 0, 2 * kPi);
    cairo_new_sub_path(cr);
  }
  setColor(cr, withAlpha(darker(hair, 0.4), alpha));
  cairo_fill(cr);
}

// Fills a path of overlapping shapes as one: the outline drawn wide first, then every fill over
// it, so only the outer edge of the union keeps a line.
template <typename PathFn>
void unionFill(const Canvas& c, Rgba hair, PathFn path) {
  cairo_t* cr = c.cr;
  cairo_new_path(cr);
  path();
  setColor(cr, hairInk(hair));
  cairo_set_line_width(cr, c.line(8, 2.2));
  cairo_stroke(cr);
  path();
  fillHair(cr, hair);
  cairo_new_path(cr);
}

// Little curl marks over an area, clipped to the current path.
void curlTexture(cairo_t* cr, Rgba hair, unsigned seed, int count, double size) {
  Saved s(cr);
  cairo_clip(cr);
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const double x = rng.range(6, 190), y = rng.range(0, 150), a = rng.range(0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, size * rng.range(0.7, 1.2), a, a + 3.8);
  }
  setColor(cr, withAlpha(lighter(hair, 0.45), 0.5));
  cairo_set_line_width(cr, size * 0.45);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  Rng shade(seed + 1);
  for (int i = 0; i < count; ++i) {
    const double x = shade.range(6, 190), y = shade.range(0, 150), a = shade.range(0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, size * shade.range(0.7, 1.2), a, a + 3.4);
  }
  setColor(cr, withAlpha(darker(hair, 0.5), 0.45));
  cairo_stroke(cr);
}

// Round bumps along the skull's edge, from the nape round to the forehead.
void bumpRing(cairo_t* cr, double volume, double r) {
  for (int i = 0; i <= 12; ++i) {
    const double a = kPi * (0.66 + 0.92 * i / 12.0);
    const double x = kCx + 74 * (1 + volume) * std::cos(a), y = kCy + 78 * (1 + volume) * std::sin(a);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r * (0.85 + 0.3 * ((i * 7) % 5) / 4.0), 0, 2 * kPi);
  }
}

void drawSpikes(const Canvas& c, Rgba hair, int n, double height, double from, double to) {
  cairo_t* cr = c.cr;
  cairo_new_path(cr);
  for (int i = 0; i < n; ++i) {
    const double a0 = from + (to - from) * i / n, a1 = from + (to - from) * (i + 1) / n, am = (a0 + a1) / 2;
    const double r = 72;
    const Pt p0{kCx + r * std::cos(a0), kCy + r * std::sin(a0)}, p1{kCx + r * std::cos(a1), kCy + r * std::sin(a1)};
    // Tips lean back, as if combed up and over.
    const Pt tip{kCx + (r + height) * std::cos(am - 0.12), kCy + (r + height) * std::sin(am - 0.12)};
    cairo_move_to(cr, p0.x, p0.y);
    cairo_line_to(cr, tip.x, tip.y);
    cairo_line_to(cr, p1.x, p1.y);
    cairo_close_path(cr);
  }
  fillHair(cr, hair);
  strokeKeep(cr, hairInk(hair), c.line(3.5));
  cairo_new_path(cr);
}

}  // namespace

void fillHair(cairo_t* cr, Rgba hair) {
  cairo_pattern_t* p = cairo_pattern_create_linear(40, 0, 120, 150);
  addStop(p, 0, lighter(hair, 0.28));
  addStop(p, 0.5, hair);
  addStop(p, 1, darker(hair, 0.3));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void drawHairBack(const Canvas& c, const HeadLook& l) {
  cairo_t* cr = c.cr;
  const Rgba hair = l.hair;
  switch (l.style) {
    case Hair::Long: {
      cairo_move_to(cr, 100, 16);
      cairo_curve_to(cr, 50, 14, 14, 50, 14, 100);
      cairo_curve_to(cr, 14, 140, 10, 170, 22, 192);
      cairo_curve_to(cr, 40, 198, 70, 196, 92, 186);
      cairo_curve_to(cr, 100, 160, 104, 120, 110, 60);
      cairo_close_path(cr);
      finish(c, hair);
      const double s[][6] = {{30, 90, 24, 140, 32, 184}, {48, 110, 44, 150, 54, 186}, {70, 120, 72, 160, 78, 184}};
      strands(c, hair, s, 3);
      break;
    }
    case Hair::Afro: {
      // A big cloud of hair round the back and top of the head.
      const auto path = [&] {
        for (int i = 0; i < 22; ++i) {
          const double a = 2 * kPi * i / 22, x = 90 + 72 * std::cos(a), y = 80 + 66 * std::sin(a);
          if (x > 140 && y > 70) continue;  // keep the face clear
          if (y > 130) continue;
          cairo_new_sub_path(cr);
          cairo_arc(cr, x, y, 17 + 5 * ((i * 5) % 3) / 2.0, 0, 2 * kPi);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, 90, 80, 70, 0, 2 * kPi);
      };
      unionFill(c, hair, path);
      path();
      curlTexture(cr, hair, 31, 110, 5);
      break;
    }
    case Hair::Ponytail: {
      cairo_move_to(cr, 40, 64);
      cairo_curve_to(cr, 12, 64, 2, 110, 10, 164);
      cairo_curve_to(cr, 14, 178, 28, 176, 26, 158);
      cairo_curve_to(cr, 22, 126, 30, 100, 46, 90);
      cairo_close_path(cr);
      finish(c, hair);
      const double s[][6] = {{22, 90, 8, 120, 14, 160}};
      strands(c, hair, s, 1);
      break;
    }
    case Hair::Bun: {
      cairo_arc(cr, 52, 30, 24, 0, 2 * kPi);
      finish(c, hair);
      const double s[][6] = {{36, 26, 48, 14, 66, 22}, {40, 38, 54, 30, 68, 36}};
      strands(c, hair, s, 2);
      break;
    }
    case Hair::Dreads: {
      // Thick ropes falling from the back and top of the head, outside its outline.
      for (int i = 0; i < 9; ++i) {
        const double a = kPi * (0.78 + 0.075 * i);
        const double t = i / 8.0;
        const double x0 = kCx + 66 * std::cos(a), y0 = kCy + 70 * std::sin(a);
        // Ropes from the crown arc out over the back; those from the nape fall straight.
        const double x1 = 12 + 34 * (1 - t), y1 = std::min(194.0, 168 + 26 * (1 - t));
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0 + std::cos(a) * 40, y0 + std::sin(a) * 40, x1 - 6, (y0 + y1) * 0.5, x1, y1);
        setColor(cr, hairInk(hair));
        cairo_set_line_width(cr, 16);
        cairo_stroke_preserve(cr);
        setColor(cr, i % 2 ? hair : lighter(hair, 0.14));
        cairo_set_line_width(cr, 10.5);
        cairo_stroke_preserve(cr);
        // Wrapped bands along the rope.
        double dash[] = {2.5, 7};
        cairo_set_dash(cr, dash, 2, i * 2.0);
        setColor(cr, withAlpha(darker(hair, 0.45), 0.6));
        cairo_set_line_width(cr, 10.5);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
      }
      break;
    }
    default: break;
  }
}

void drawHairFront(const Canvas& c, const HeadLook& l) {
  cairo_t* cr = c.cr;
  const Rgba hair = l.hair;
  cairo_new_path(cr);
  switch (l.style) {
    case Hair::Bald: {
      shine(cr, 118, 46, 22, 10, 0.35);
      shine(cr, 134, 54, 5, 3, 0.5);
      break;
    }
    case Hair::Short: {
      capPath(cr, 0.07, 5);
      finish(c, hair);
      const double s[][6] = {{60, 46, 90, 30, 120, 34}, {48, 70, 60, 50, 84, 44}};
      strands(c, hair, s, 2);
      break;
    }
    case Hair::Buzz: {
      capPath(cr, 0.02, 0, 154, 52);
      setColor(cr, withAlpha(hair, 0.82));
      cairo_fill_preserve(cr);
      speckle(cr, hair, 5, 0.5);
      capPath(cr, 0.02, 0, 154, 52);
      strokeKeep(cr, withAlpha(hairInk(hair), 0.8), c.line(3, 1.0));
      cairo_new_path(cr);
      shine(cr, 100, 36, 26, 7, 0.18);
      break;
    }
    case Hair::SidePart: {
      capPath(cr, 0.08, 0, 164, 62);
      finish(c, hair);
      // The swept front, combed over to the face side.
      cairo_move_to(cr, 70, 30);
      cairo_curve_to(cr, 110, 6, 160, 14, 172, 50);
      cairo_curve_to(cr, 160, 44, 146, 44, 132, 52);
      cairo_curve_to(cr, 118, 40, 96, 34, 70, 30);
      cairo_close_path(cr);
      finish(c, hair);
      cairo_move_to(cr, 66, 36);
      cairo_curve_to(cr, 80, 28, 92, 24, 104, 22);
      setColor(cr, withAlpha(hairInk(hair), 0.7));
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      const double s[][6] = {{90, 26, 130, 18, 160, 38}, {50, 64, 60, 46, 80, 38}};
      strands(c, hair, s, 2);
      break;
    }
    case Hair::Curly: {
      const auto path = [&] {
        capPath(cr, 0.04, 0, 158, 60);
        bumpRing(cr, 0.02, 13);
      };
      unionFill(c, hair, path);
      path();
      curlTexture(cr, hair, 3, 60, 5);
      break;
    }
    case Hair::Long: {
      capPath(cr, 0.1, 0, 162, 62);
      finish(c, hair);
      // A strand falling in front of the ear.
      cairo_move_to(cr, 96, 70);
      cairo_curve_to(cr, 86, 100, 88, 130, 98, 150);
      cairo_curve_to(cr, 82, 150, 72, 130, 70, 100);
      cairo_close_path(cr);
      finish(c, hair);
      const double s[][6] = {{70, 34, 110, 18, 150, 40}, {44, 70, 56, 44, 86, 36}};
      strands(c, hair, s, 2);
      break;
    }
    case Hair::Mohawk: {
      capPath(cr, 0.0, 0, 152, 52);
      setColor(cr, withAlpha(hair, 0.35));
      cairo_fill_preserve(cr);
      speckle(cr, hair, 9, 0.35);
      cairo_new_path(cr);
      drawSpikes(c, hair, 6, 30, kPi * 1.08, kPi * 1.72);
      break;
    }
    case Hair::Afro: {
      // The cloud behind already has its outline; only the hairline gets one here.
      capPath(cr, 0.02, 0, 156, 56);
      fillHair(cr, hair);
      curlTexture(cr, hair, 32, 60, 5);
      cairo_move_to(cr, 156, 56);
      hairline(cr, 0, 156, 56);
      setColor(cr, hairInk(hair));
      cairo_set_line_width(cr, c.line(4, 1.1));
      cairo_stroke(cr);
      break;
    }
    case Hair::Spiky: {
      capPath(cr, 0.04, 4);
      finish(c, hair);
      drawSpikes(c, hair, 8, 22, kPi * 0.95, kPi * 1.8);
      break;
    }
    case Hair::Ponytail:
    case Hair::Bun: {
      // Pulled back tight: a sleek cap with comb lines towards the tie.
      capPath(cr, 0.03, 0, 158, 58);
      finish(c, hair);
      const double s[][6] = {{150, 52, 110, 26, 50, 60}, {130, 66, 96, 44, 48, 80}};
      strands(c, hair, s, 2, 2.5);
      // The tie.
      const Pt tie = l.style == Hair::Bun ? Pt{60, 46} : Pt{38, 76};
      ellipsePath(cr, tie.x, tie.y, 6, 9);
      setColor(cr, l.style == Hair::Bun ? hex(0x222222) : hex(0xe84393));
      cairo_fill_preserve(cr);
      strokeKeep(cr, hex(0x111111), c.line(2));
      cairo_new_path(cr);
      break;
    }
    case Hair::Dreads: {
      capPath(cr, 0.08, 0);
      finish(c, hair);
      // Rope ends over the top.
      for (int i = 0; i < 6; ++i) {
        const double a = kPi * (1.1 + 0.12 * i), r = 70;
        cairo_arc(cr, kCx + r * std::cos(a), kCy + r * std::sin(a), 9, 0, 2 * kPi);
        fillRadial(cr, kCx + r * std::cos(a) + 2, kCy + r * std::sin(a) - 3, 11, lighter(hair, 0.2), hair);
        strokeKeep(cr, hairInk(hair), c.line(2.5));
        cairo_new_path(cr);
      }
      break;
    }
    case Hair::Quiff: {
      capPath(cr, 0.05, 0, 160, 62);
      finish(c, hair);
      // A tall wave rising over the forehead.
      cairo_move_to(cr, 80, 30);
      cairo_curve_to(cr, 90, 0, 150, -4, 178, 28);
      cairo_curve_to(cr, 170, 36, 166, 50, 162, 60);
      cairo_curve_to(cr, 140, 44, 110, 40, 80, 30);
      cairo_close_path(cr);
      finish(c, hair);
      const double s[][6] = {{96, 22, 130, 4, 168, 26}, {104, 32, 136, 18, 164, 40}};
      strands(c, hair, s, 2);
      break;
    }
    case Hair::Mop: {
      // Thick hair cut straight above the brows and over the ears.
      cairo_move_to(cr, 40, 150);
      skullEdge(cr, 0.12, 168, 66);
      cairo_line_to(cr, 166, 70);
      for (int i = 0; i < 7; ++i) {
        const double x = 166 - i * 11;
        cairo_line_to(cr, x - 5, 72 + i * 0.6);
        cairo_line_to(cr, x - 11, 66 + i * 0.8);
      }
      cairo_curve_to(cr, 96, 80, 98, 110, 96, 132);
      cairo_curve_to(cr, 84, 140, 60, 150, 40, 150);
      cairo_close_path(cr);
      finish(c, hair);
      const double s[][6] = {{60, 40, 100, 20, 150, 40}, {40, 80, 50, 60, 70, 50}, {80, 60, 84, 100, 80, 130}};
      strands(c, hair, s, 3);
      break;
    }
    case Hair::Flattop: {
      capPath(cr, 0.03, 0, 156, 58);
      finish(c, hair);
      // A tall flat block of hair.
      cairo_move_to(cr, 30, 62);
      cairo_curve_to(cr, 30, 40, 34, 16, 40, 6);
      cairo_line_to(cr, 150, 6);
      cairo_curve_to(cr, 156, 20, 160, 40, 158, 58);
      cairo_curve_to(cr, 120, 40, 70, 40, 30, 62);
      cairo_close_path(cr);
      finish(c, hair);
      cairo_move_to(cr, 46, 10);
      cairo_line_to(cr, 146, 10);
      setColor(cr, withAlpha(lighter(hair, 0.5), 0.5));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      break;
    }
    case Hair::Cornrows: {
      capPath(cr, 0.02, 0, 154, 52);
      finish(c, hair);
      // Braided rows from the forehead to the nape.
      for (int i = 0; i < 5; ++i) {
        const double t = i / 4.0;
        cairo_move_to(cr, 150 - t * 50, 50 + t * 26);
        cairo_curve_to(cr, 120 - t * 40, 20 + t * 20, 50 - t * 10, 30 + t * 30, 34 + t * 6, 100 + t * 30);
      }
      setColor(cr, withAlpha(lighter(hair, 0.45), 0.6));
      cairo_set_line_width(cr, 2.5);
      double dash[] = {5, 3};
      cairo_set_dash(cr, dash, 2, 0);
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
      break;
    }
  }
}

}  // namespace art
