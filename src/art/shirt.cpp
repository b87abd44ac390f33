// The shirt of each team: a short-sleeved torso with collar, cuffs and a number, seen from the front.
#include <string>
#include <string_view>

#include "art/pictures.h"

namespace art {

namespace {

enum class Pattern { Plain, Stripes, Checks, Sash };

struct KitLook {
  std::string_view code;
  Pattern pattern;
};

// The few teams whose real shirts are not plain.
constexpr KitLook kPatterns[] = {{"ARG", Pattern::Stripes}, {"CRO", Pattern::Checks}, {"POR", Pattern::Sash}};

// Classic numbers for each team's star player, so the shirts are not all alike.
constexpr int kNumbers[kick::kTeamCount] = {10, 10, 13, 10, 10, 6, 9, 9, 14, 7, 7, 10, 9, 11, 10, 7, 19, 9};

Pattern patternOf(const kick::TeamInfo& t) {
  for (const KitLook& k : kPatterns)
    if (k.code == t.code) return k.pattern;
  return Pattern::Plain;
}

// The torso outline, symmetric about x = 100.
void shirtPath(cairo_t* cr) {
  cairo_move_to(cr, 78, 20);
  cairo_curve_to(cr, 86, 34, 114, 34, 122, 20);   // neckline
  cairo_curve_to(cr, 134, 24, 150, 26, 160, 32);  // shoulder
  cairo_line_to(cr, 194, 70);                     // top of the sleeve
  cairo_line_to(cr, 170, 94);                     // cuff
  cairo_line_to(cr, 150, 78);                     // under the arm
  cairo_curve_to(cr, 148, 120, 152, 160, 154, 188);
  cairo_curve_to(cr, 120, 196, 80, 196, 46, 188);  // hem
  cairo_curve_to(cr, 48, 160, 52, 120, 50, 78);
  cairo_line_to(cr, 30, 94);
  cairo_line_to(cr, 6, 70);
  cairo_line_to(cr, 40, 32);
  cairo_curve_to(cr, 50, 26, 66, 24, 78, 20);
  cairo_close_path(cr);
}

void cuffPath(cairo_t* cr, bool right) {
  const double s = right ? 1 : -1;
  cairo_move_to(cr, 100 + s * 84, 60);
  cairo_line_to(cr, 100 + s * 94, 70);
  cairo_line_to(cr, 100 + s * 70, 94);
  cairo_line_to(cr, 100 + s * 61, 86);
  cairo_close_path(cr);
}

}  // namespace

void drawShirt(const Canvas& c, int team) {
  cairo_t* cr = c.cr;
  const kick::TeamInfo& t = kick::kTeams[static_cast<unsigned>(team) % kick::kTeamCount];
  const Rgba shirt = fromRgb(t.shirt), trim = fromRgb(t.trim);
  const Rgba ink = outlineOf(shirt);
  const Pattern pattern = patternOf(t);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  cairo_new_path(cr);
  shirtPath(cr);
  setColor(cr, shirt);
  cairo_fill_preserve(cr);
  {
    Saved clip(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    if (pattern == Pattern::Stripes) {
      for (int i = 0; i < 5; ++i) cairo_rectangle(cr, 29 + i * 32, 0, 16, 200);
      setColor(cr, trim);
      cairo_fill(cr);
    } else if (pattern == Pattern::Checks) {
      const double s = 22;
      for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 10; ++k)
          if ((r + k) % 2 == 0) cairo_rectangle(cr, 1 + k * s, 12 + r * s, s, s);
      setColor(cr, trim);
      cairo_fill(cr);
    } else if (pattern == Pattern::Sash) {
      cairo_move_to(cr, 40, 30);
      cairo_line_to(cr, 66, 30);
      cairo_line_to(cr, 160, 190);
      cairo_line_to(cr, 134, 190);
      cairo_close_path(cr);
      setColor(cr, withAlpha(darker(shirt, 0.25), 0.9));
      cairo_fill(cr);
    }
    // Roundness: darker at the sides, a soft highlight down the chest.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 200, 0);
    addStop(body, 0.0, hex(0x000000, 0.42));
    addStop(body, 0.26, hex(0x000000, 0.12));
    addStop(body, 0.45, hex(0xffffff, 0.16));
    addStop(body, 0.6, hex(0xffffff, 0.05));
    addStop(body, 0.76, hex(0x000000, 0.14));
    addStop(body, 1.0, hex(0x000000, 0.42));
    cairo_rectangle(cr, 0, 0, 200, 200);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_pattern_t* fall = cairo_pattern_create_linear(0, 20, 0, 196);
    addStop(fall, 0, hex(0xffffff, 0.12));
    addStop(fall, 1, hex(0x000000, 0.2));
    cairo_rectangle(cr, 0, 0, 200, 200);
    cairo_set_source(cr, fall);
    cairo_fill(cr);
    cairo_pattern_destroy(fall);
    // Folds under the arms and at the waist.
    setColor(cr, hex(0x000000, 0.09));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 58, 84);
    cairo_curve_to(cr, 66, 100, 64, 112, 60, 124);
    cairo_move_to(cr, 142, 84);
    cairo_curve_to(cr, 134, 100, 136, 112, 140, 124);
    cairo_move_to(cr, 70, 172);
    cairo_curve_to(cr, 82, 166, 90, 170, 96, 180);
    cairo_stroke(cr);
    // Trim: cuffs, and side panels down the seams.
    for (bool right : {false, true}) {
      cuffPath(cr, right);
      setColor(cr, trim);
      cairo_fill_preserve(cr);
      strokeKeep(cr, withAlpha(ink, 0.6), c.line(2));
      cairo_new_path(cr);
    }
    cairo_set_line_width(cr, 5);
    setColor(cr, withAlpha(trim, 0.9));
    cairo_move_to(cr, 51, 82);
    cairo_curve_to(cr, 53, 120, 49, 160, 47, 190);
    cairo_move_to(cr, 149, 82);
    cairo_curve_to(cr, 147, 120, 151, 160, 153, 190);
    cairo_stroke(cr);
  }
  // Collar: a ribbed trim band round the neckline, and the inside of the neck above it.
  cairo_new_path(cr);
  cairo_move_to(cr, 70, 15);
  cairo_curve_to(cr, 78, 50, 122, 50, 130, 15);
  cairo_curve_to(cr, 120, 29, 111, 33, 100, 33);
  cairo_curve_to(cr, 89, 33, 80, 29, 70, 15);
  cairo_close_path(cr);
  fillVertical(cr, 15, 46, lighter(trim, 0.1), darker(trim, 0.2));
  strokeKeep(cr, ink, c.line(3));
  cairo_new_path(cr);
  cairo_move_to(cr, 77, 16);
  cairo_curve_to(cr, 88, 30, 112, 30, 123, 16);
  cairo_curve_to(cr, 110, 12, 90, 12, 77, 16);
  setColor(cr, darker(shirt, 0.55));
  cairo_fill(cr);

  // The number, in the trim colour with an outline.
  const bool busy = pattern == Pattern::Stripes || pattern == Pattern::Checks;
  const Rgba numFill = busy ? fromRgb(t.shorts) : trim;
  const Rgba numEdge = busy ? hex(0xffffff) : (luminance(trim) > 0.6 ? darker(shirt, 0.45) : lighter(shirt, 0.5));
  if (busy) {
    roundedRectPath(cr, 72, 88, 56, 58, 8);
    setColor(cr, hex(0xffffff, 0.92));
    cairo_fill(cr);
  }
  outlinedText(cr, std::to_string(kNumbers[static_cast<unsigned>(team) % kick::kTeamCount]), 100, 118, 54, 52, numFill,
               numEdge, c.line(5));

  cairo_new_path(cr);
  shirtPath(cr);
  strokeKeep(cr, ink, c.line(5, 1.2));
  cairo_new_path(cr);
}

}  // namespace art
