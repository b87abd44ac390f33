#pragma once
// Small drawing helpers shared by every picture of src/art/: colours, paths, gradients, text.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "state/team_data.h"

namespace art {

class Steps;

// Colour with components 0..1, not premultiplied.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// A colour from 0xRRGGBB.
constexpr Rgba hex(std::uint32_t rgb, double a = 1) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
// A colour from the team tables.
constexpr Rgba fromRgb(kick::Rgb c, double a = 1) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0, a}; }

// Moves a colour towards black (amount 0..1).
Rgba darker(Rgba c, double amount);
// Moves a colour towards white (amount 0..1).
Rgba lighter(Rgba c, double amount);
// Linear blend from a (t = 0) to b (t = 1).
Rgba mix(Rgba a, Rgba b, double t);
// The same colour with another alpha.
Rgba withAlpha(Rgba c, double a);
// Perceived brightness 0..1.
double luminance(Rgba c);
// A dark outline colour that belongs to `c` (a deep shade of it, never pure black).
Rgba outlineOf(Rgba c);

// The context a picture is drawn in: design units, and how many of them make one device pixel.
struct Canvas {
  cairo_t* cr;
  double px;               // one device pixel in design units; keeps hairlines visible at small sizes
  Steps* steps = nullptr;  // painted a few steps a call (art.h's Steps); none: whole
  // A line width of `design` units, but never thinner than `minPixels` device pixels.
  double line(double design, double minPixels = 1.0) const;
  // True when the drawing up to the next step is painted now (always, painted whole).
  bool step() const;
};

// Saves the cairo state for a scope.
class Saved {
 public:
  explicit Saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~Saved() { cairo_restore(cr_); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;

 private:
  cairo_t* cr_;
};

void setColor(cairo_t* cr, Rgba c);
void addStop(cairo_pattern_t* p, double offset, Rgba c);

// Paths (they start a new sub-path; callers fill or stroke).
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star with `points` tips; rotation 0 points the first tip straight up.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);

// Fills the current path with a vertical gradient top -> bottom over y0..y1, keeping the path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
// Fills the current path with a radial gradient (light spot at lx,ly fading to `edge` at radius r), keeping the path.
void fillRadial(cairo_t* cr, double lx, double ly, double r, Rgba centre, Rgba edge);
// Fills the rectangle with the current source in bands of at most `rows` device rows, each a
// step (art.h's Steps): a fill too large for one step. An upright rectangle only (no rotation).
void fillRectInBands(const Canvas& c, double x, double y, double w, double h, int rows);
// Strokes the current path with colour and width, keeping the path.
void strokeKeep(cairo_t* cr, Rgba c, double width);

// Text with the game's font (DejaVu Sans, which has every Turkish letter).
void useFont(cairo_t* cr, double size, bool bold = true);
// Adds `text` as a path centred on (cx, cy) (its ink box centre), at the current font.
void textPathCentered(cairo_t* cr, std::string_view text, double cx, double cy);
// Draws `text` centred on (cx, cy) with a fill and an outline of the given width (0 for none),
// shrinking the font so the text fits maxWidth.
void outlinedText(cairo_t* cr, std::string_view text, double cx, double cy, double size, double maxWidth, Rgba fill,
                  Rgba outline, double outlineWidth);

// Upper case with Turkish rules (i -> İ, ı -> I, ü -> Ü, ...) for UTF-8 text.
std::string upperTurkish(std::string_view text);

// A small deterministic random source, so the same picture comes out every time.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_((seed * 2654435761u + 0x9e3779b9u) | 1u) {}
  std::uint32_t next();
  double uniform();                    // 0 <= x < 1
  double range(double lo, double hi);  // lo <= x < hi
  int below(int n);                    // 0 <= x < n

 private:
  std::uint32_t state_;
};

}  // namespace art
