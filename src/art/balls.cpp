// The three footballs: the classic 32-panel ball (projected from a real truncated icosahedron),
// a modern white ball with coloured swooshes, and an orange winter ball.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/pictures.h"

namespace art {

namespace {

constexpr double kPi = std::numbers::pi;

// x points right, y up and z towards the viewer; the drawing code flips y for the screen.
struct V3 {
  double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The vector must not be zero, as its length is the divisor.
V3 unit(V3 a) { return a * (1.0 / std::sqrt(dot(a, a))); }

// The pentagons of a truncated icosahedron on the unit sphere, turned to a pleasing angle.
struct Panels {
  std::vector<std::array<V3, 5>> pentagons;
  std::vector<std::pair<V3, V3>> seams;  // the edges between the hexagons
};

// Turns about x, then y, then z; another order gives another angle. Pentagons and seams must both
// pass through here to stay aligned.
V3 turn(V3 p) {
  const double ax = 0.42, ay = -0.36, az = 0.2;
  V3 q{p.x, p.y * std::cos(ax) - p.z * std::sin(ax), p.y * std::sin(ax) + p.z * std::cos(ax)};
  q = {q.x * std::cos(ay) + q.z * std::sin(ay), q.y, -q.x * std::sin(ay) + q.z * std::cos(ay)};
  return {q.x * std::cos(az) - q.y * std::sin(az), q.x * std::sin(az) + q.y * std::cos(az), q.z};
}

// Starts from an icosahedron and cuts each edge at its thirds. The cuts round a vertex become a
// pentagon, and the middle third of an edge becomes a seam. The result is built once and shared by
// later calls.
const Panels& panels() {
  static const Panels kPanels = [] {
    const double g = (1 + std::sqrt(5.0)) / 2;
    std::vector<V3> v;
    for (int a : {-1, 1})
      for (int b : {-1, 1}) {
        // Four sign pairs with three points each give the 12 vertices, with neighbours 2 apart.
        v.push_back({0, double(a), b * g});
        v.push_back({double(a), b * g, 0});
        v.push_back({b * g, 0, double(a)});
      }
    Panels p;
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::vector<V3> around;
      for (std::size_t j = 0; j < v.size(); ++j) {
        const V3 d = v[j] - v[i];
        // A squared distance of 4 marks a neighbour: (0, -1, g) and (0, 1, g) differ by (0, 2, 0).
        // Each vertex has five, which fills the five corners below.
        if (j != i && std::abs(dot(d, d) - 4) < 1e-6) around.push_back(v[i] + d * (1.0 / 3));
      }
      // Order the five corners round the vertex.
      const V3 n = unit(v[i]), e1 = unit(around[0] - n * dot(around[0], n)), e2 = cross(n, e1);
      // Sorts by angle in the plane across n. Unsorted corners would make an outline that crosses
      // itself.
      std::sort(around.begin(), around.end(),
                [&](V3 a, V3 b) { return std::atan2(dot(a, e2), dot(a, e1)) < std::atan2(dot(b, e2), dot(b, e1)); });
      std::array<V3, 5> pent{};
      for (int k = 0; k < 5; ++k) pent[static_cast<std::size_t>(k)] = turn(unit(around[static_cast<std::size_t>(k)]));
      p.pentagons.push_back(pent);
      // Starting at i + 1 takes each of the 30 edges once.
      for (std::size_t j = i + 1; j < v.size(); ++j) {
        const V3 d = v[j] - v[i];
        if (std::abs(dot(d, d) - 4) < 1e-6)
          p.seams.emplace_back(turn(unit(v[i] + d * (1.0 / 3))), turn(unit(v[i] + d * (2.0 / 3))));
      }
    }
    return p;
  }();
  return kPanels;
}

// Points along the great circle from a to b; those behind the ball are pulled to its rim.
void arcPoints(V3 a, V3 b, std::vector<V3>& out) {
  // Stops short of b, since the next side of a closed outline starts there; an open seam has to
  // add b itself.
  for (int i = 0; i < 8; ++i) {
    // Points on the straight chord are pushed out to the sphere, which puts them on the great
    // circle, though not quite evenly spaced.
    V3 q = unit(a + (b - a) * (i / 8.0));
    if (q.z < 0) {
      const double l = std::max(1e-9, std::hypot(q.x, q.y));
      q = {q.x / l, q.y / l, 0};
    }
    out.push_back(q);
  }
}

void panelPattern(const Canvas& c, double cx, double cy, double r, Rgba panel, Rgba seam) {
  cairo_t* cr = c.cr;
  const Panels& p = panels();
  for (const auto& pent : p.pentagons) {
    double z = 0;
    for (const V3& q : pent) z = std::max(z, q.z);
    // Skips a pentagon only when no corner faces the viewer. One that straddles the rim is drawn,
    // with its hidden points moved onto the rim.
    if (z <= 0) continue;
    std::vector<V3> pts;
    for (int k = 0; k < 5; ++k)
      arcPoints(pent[static_cast<std::size_t>(k)], pent[static_cast<std::size_t>((k + 1) % 5)], pts);
    cairo_new_path(cr);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const double x = cx + r * pts[i].x, y = cy - r * pts[i].y;
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    setColor(cr, panel);
    cairo_fill_preserve(cr);
    strokeKeep(cr, seam, c.line(r * 0.025, 0.6));
    cairo_new_path(cr);
  }
  for (const auto& [a, b] : p.seams) {
    std::vector<V3> pts;
    arcPoints(a, b, pts);
    pts.push_back(b);
    for (std::size_t i = 1; i < pts.size(); ++i) {
      // Hidden points sit at z = 0 after arcPoints, so this drops their segments instead of
      // tracing them along the rim.
      if (pts[i - 1].z <= 0.02 || pts[i].z <= 0.02) continue;
      cairo_move_to(cr, cx + r * pts[i - 1].x, cy - r * pts[i - 1].y);
      cairo_line_to(cr, cx + r * pts[i].x, cy - r * pts[i].y);
    }
  }
  // The seams are gathered into one path and stroked together.
  setColor(cr, seam);
  cairo_set_line_width(cr, c.line(r * 0.022, 0.6));
  cairo_stroke(cr);
}

void swooshes(const Canvas& c, double cx, double cy, double r) {
  cairo_t* cr = c.cr;
  const Rgba colours[3] = {hex(0xe63946), hex(0x1d4fd8), hex(0xf4b400)};
  for (int i = 0; i < 3; ++i) {
    Saved s(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, i * 2 * kPi / 3 + 0.3);
    // 100 units now equal the radius, so blades reaching x = 110 pass the rim and rely on the clip
    // set by drawBallAt.
    cairo_scale(cr, r / 100, r / 100);
    // A wide curved blade from the centre out past the rim; three make a spinning pattern.
    cairo_move_to(cr, 0, -8);
    cairo_curve_to(cr, 30, -46, 78, -58, 110, -30);
    cairo_line_to(cr, 110, 22);
    cairo_curve_to(cr, 80, -14, 36, -12, 4, 8);
    cairo_close_path(cr);
    fillVertical(cr, -58, 22, lighter(colours[i], 0.2), darker(colours[i], 0.25));
    // px is in user units, so it must follow the new scale: at r = 50 a unit is half as big and px
    // doubles.
    strokeKeep(cr, darker(colours[i], 0.55), Canvas{cr, c.px * 100 / r}.line(3, 0.6));
    cairo_new_path(cr);
    // A thin white pinstripe along each blade.
    cairo_move_to(cr, 10, -10);
    cairo_curve_to(cr, 40, -36, 80, -40, 110, -12);
    setColor(cr, hex(0xffffff, 0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  {
    // Covers the middle, where the three blades meet.
    cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * kPi);
    setColor(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1c1f26), c.line(r * 0.03, 0.6));
    cairo_new_path(cr);
  }
  // Seam circles of the thermally bonded panels.
  for (double k : {0.5, 0.82}) {
    cairo_arc(cr, cx, cy, r * k, 0, 2 * kPi);
    // Without this, cairo would join the rings with a line from 0.5 r to 0.82 r.
    cairo_new_sub_path(cr);
  }
  setColor(cr, hex(0x000000, 0.14));
  cairo_set_line_width(cr, c.line(r * 0.02, 0.5));
  cairo_stroke(cr);
}

}  // namespace

void drawBallAt(const Canvas& c, int style, double cx, double cy, double r) {
  cairo_t* cr = c.cr;
  // Styles outside the range take the nearest one, so 7 draws the winter ball.
  style = std::clamp(style, 0, 2);
  const Rgba base = style == 2 ? hex(0xff7a12) : hex(0xfbfbfb);
  const Rgba ink = style == 2 ? hex(0x4a1e00) : hex(0x1c1f26);
  cairo_new_path(cr);
  {
    Saved clip(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    setColor(cr, base);
    cairo_fill_preserve(cr);
    // Keeps the pattern and shading inside the disc, and also consumes the path.
    cairo_clip(cr);
    if (style == 0) panelPattern(c, cx, cy, r, hex(0x16181d), hex(0x6a6e78));
    if (style == 1) swooshes(c, cx, cy, r);
    if (style == 2) panelPattern(c, cx, cy, r, hex(0x1b2a6b), hex(0xb04a00));
    // Light from the upper left, shade to the lower right.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.02);
    addStop(shade, 0, hex(0xffffff, 0.55));
    addStop(shade, 0.35, hex(0xffffff, 0.0));
    addStop(shade, 0.75, hex(0x000000, 0.12));
    addStop(shade, 1, hex(0x000000, 0.45));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
  }
  // Drawn after the clip's block so that the outer half of the stroke isn't cut. Pulling the
  // circle in by 0.02 r keeps the 0.045 r wide outline almost within r.
  cairo_arc(cr, cx, cy, r - c.line(r * 0.02, 0.5), 0, 2 * kPi);
  setColor(cr, ink);
  cairo_set_line_width(cr, c.line(r * 0.045, 1.0));
  cairo_stroke(cr);
}

// A radius of 97 leaves 3 units of margin in the 200 x 200 design box.
void drawBall(const Canvas& c, int style) { drawBallAt(c, style, 100, 100, 97); }

}  // namespace art
