// The three stadium backgrounds (day, sunset, night under floodlights), 800 x 480: sky, a roofed
// two-tier stand full of supporters, advertising boards, and the pitch seen from the side, its
// near half running down to the bottom edge. The match spans the picture over 17.5 x 10.5 m
// (src/scenes/match_view.h), so a metre is 480 / 10.5 design pixels.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/art.h"
#include "art/pictures.h"

namespace art {

namespace {

constexpr double kW = 800, kH = 480;
constexpr double kPi = std::numbers::pi;
constexpr double kGrassTop = kH * kStadiumGrassTop;  // 319.2, y = -2.68 m in the match
constexpr double kGround = kH * kStadiumGroundLine;  // 347.4, y = -3.3 m
constexpr double kMetre = kH / 10.5;
// The supporters' banner in the match stands on the boards' top (about y = -1.8 m).
constexpr double kBoardsTop = kGrassTop - 36, kBoardsBottom = kGrassTop - 3;
constexpr double kRoofTop = 71, kRoofBottom = 89, kTierSplit = 176, kTierSplitBottom = 192;
// Floodlight masts, clear of the score bar's flags, names and clock on any screen shape.
constexpr double kMastX[2] = {236, 564};
// The match's goal lines, x = -7 and +7 m, at the depth the footballers stand.
constexpr double kGoalLineX = kW / 2 - 7 * kMetre;
// The large gradients are painted in bands of this many rows when painted in steps.
constexpr int kBandRows = 64;

struct Mood {
  Rgba skyTop, skyMid, skyLow;
  Rgba light;  // tint laid over the stands
  double lightAlpha;
  Rgba grassA, grassB;
  bool night;
  Rgba haze;  // laid over the crowd to calm it
};

const Mood kMoods[3] = {
    {hex(0x2f86e8), hex(0x69b6ff), hex(0xcdeeff), hex(0xfff6d8), 0.0, hex(0x3fa34d), hex(0x4cb85a), false,
     hex(0x8fa6c0)},
    {hex(0x2a2a66), hex(0xd9577a), hex(0xffbb55), hex(0xff8a3a), 0.18, hex(0x3c8a3e), hex(0x489a48), false,
     hex(0x6a3a4a)},
    {hex(0x03071a), hex(0x0d1838), hex(0x1f3566), hex(0x0a1330), 0.35, hex(0x2f8f45), hex(0x3aa052), true,
     hex(0x0a1228)},
};

void sky(const Canvas& c, const Mood& m, int index) {
  cairo_t* cr = c.cr;
  if (c.step()) {
    cairo_rectangle(cr, 0, 0, kW, kRoofBottom + 20);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kRoofBottom + 20);
    addStop(p, 0, m.skyTop);
    addStop(p, 0.6, m.skyMid);
    addStop(p, 1, m.skyLow);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  Rng rng(100 + static_cast<unsigned>(index));
  if (m.night) {
    for (int i = 0; i < 90; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, rng.range(0, kW), rng.range(4, kRoofTop), rng.range(0.5, 1.4), 0, 2 * kPi);
    }
    if (c.step()) {
      setColor(cr, hex(0xffffff, 0.8));
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    if (!c.step()) return;
    // A crescent moon (a disc with an offset disc cut out, so the sky shows through the cut),
    // high enough that the menus' crop of the picture never shows a sliver of it.
    cairo_push_group(cr);
    cairo_arc(cr, 282, 38, 12, 0, 2 * kPi);
    setColor(cr, hex(0xfdf6dc));
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 287, 34, 10, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    return;
  }
  // Suns, glows and clouds keep off the side edges: a wide screen continues each side with the
  // other side's strip, which must not show them twice or cut in half.
  if (c.step()) {
    if (index == 1) {
      // The low sun, half behind the roof.
      constexpr double kSunX = 620;
      cairo_pattern_t* glow = cairo_pattern_create_radial(kSunX, kRoofTop + 8, 10, kSunX, kRoofTop + 8, 150);
      addStop(glow, 0, hex(0xfff0a0, 0.9));
      addStop(glow, 1, hex(0xffa040, 0.0));
      cairo_rectangle(cr, 0, 0, kW, kRoofBottom + 20);
      cairo_set_source(cr, glow);
      cairo_fill(cr);
      cairo_pattern_destroy(glow);
      cairo_arc(cr, kSunX, kRoofTop + 8, 28, 0, 2 * kPi);
      setColor(cr, hex(0xfff4c0));
      cairo_fill(cr);
    } else {
      cairo_pattern_t* glow = cairo_pattern_create_radial(150, 4, 5, 150, 4, 130);
      addStop(glow, 0, hex(0xffffff, 0.8));
      addStop(glow, 1, hex(0xffffff, 0.0));
      cairo_rectangle(cr, 0, 0, kW, kRoofBottom);
      cairo_set_source(cr, glow);
      cairo_fill(cr);
      cairo_pattern_destroy(glow);
    }
  }
  // Clouds: clusters of soft circles, lit from above (day) or below (sunset).
  for (int k = 0; k < 5; ++k) {
    const double cx = 120 + k * 140 + rng.range(-30, 30), cy = rng.range(20, 56), s = rng.range(0.7, 1.2);
    if (!c.step()) continue;
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + (i - 2.5) * 16 * s, cy + std::abs(i - 2.5) * 3 * s, (14 - std::abs(i - 2.5) * 2) * s, 0,
                2 * kPi);
    }
    const Rgba top = index == 1 ? hex(0xffc9a0, 0.85) : hex(0xffffff, 0.95);
    const Rgba bottom = index == 1 ? hex(0xff7a7a, 0.75) : hex(0xd6e6f5, 0.9);
    fillVertical(cr, cy - 16 * s, cy + 12 * s, top, bottom);
    cairo_new_path(cr);
  }
}

// In two steps: the mast with its lamps, and their glow.
void floodlight(const Canvas& c, double x, bool on) {
  cairo_t* cr = c.cr;
  constexpr double kBankTop = 12, kBankBottom = kBankTop + 30;
  const Rgba steel = on ? hex(0x2a3040) : hex(0x6a7280);
  if (c.step()) {
    // Lattice mast, from the roof up to the bank of lamps.
    cairo_move_to(cr, x - 7, kRoofTop + 4);
    cairo_line_to(cr, x - 3, kBankBottom - 2);
    cairo_move_to(cr, x + 7, kRoofTop + 4);
    cairo_line_to(cr, x + 3, kBankBottom - 2);
    for (double y = kBankBottom + 2; y < kRoofTop; y += 8) {
      const double k = (y - kBankBottom) / (kRoofTop - kBankBottom);
      cairo_move_to(cr, x - 3 - 4 * k, y);
      cairo_line_to(cr, x + 3 + 4 * (k + 0.2), y + 8);
    }
    setColor(cr, steel);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The bank of lamps.
    roundedRectPath(cr, x - 28, kBankTop, 56, kBankBottom - kBankTop, 3);
    setColor(cr, steel);
    cairo_fill(cr);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 6; ++k) {
        roundedRectPath(cr, x - 25 + k * 8.5, kBankTop + 3 + r * 8.8, 7, 7, 1.5);
        setColor(cr, on ? hex(0xfffbe8) : hex(0xb8c0cc));
        cairo_fill(cr);
      }
  }
  if (on && c.step()) {
    const double cy = (kBankTop + kBankBottom) / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, cy, 8, x, cy, 120);
    addStop(glow, 0, hex(0xfff8dd, 0.85));
    addStop(glow, 0.3, hex(0xfff0c0, 0.25));
    addStop(glow, 1, hex(0xfff0c0, 0.0));
    cairo_rectangle(cr, x - 130, 0, 260, 160);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }
}

// Rows of supporters: a head and shoulders each, smaller and dimmer towards the back.
void crowd(const Canvas& c, double top, double bottom, unsigned seed, const Mood& m) {
  cairo_t* cr = c.cr;
  Rng rng(seed);
  const Rgba shirts[] = {hex(0xe63946), hex(0xf1faee), hex(0x1d4fd8), hex(0xffd23f), hex(0x2a9d8f), hex(0x222831),
                         hex(0xff7a1a), hex(0x8ecae6), hex(0xd62828), hex(0x6a4c93), hex(0x2b9348), hex(0xffffff)};
  const Rgba skins[] = {hex(0xf1c8a7), hex(0xe8b894), hex(0xcb986e), hex(0xb07a53), hex(0x845838), hex(0x5c3c26)};
  const Rgba hairs[] = {hex(0x1e1814), hex(0x5a3a22), hex(0xdeba68), hex(0x34241a), hex(0xa84e26)};
  // Seat-row background.
  if (c.step()) {
    cairo_rectangle(cr, 0, top, kW, bottom - top);
    fillVertical(cr, top, bottom, hex(0x2b3140), hex(0x3c4456));
    cairo_new_path(cr);
  }
  for (double y = top + 8; y < bottom + 6;) {
    const double t = (y - top) / (bottom - top);
    const double size = 4.2 + 2.4 * t;  // head radius grows towards the front
    for (double x = rng.range(-6, 0); x < kW + 6; x += size * 2.25 + rng.range(-0.6, 0.6)) {
      if (rng.uniform() < 0.04) continue;  // an empty seat
      const double jx = x + rng.range(-1, 1), jy = y + rng.range(-1.2, 1.2);
      const Rgba shirt = shirts[rng.below(12)];
      const bool armsUp = rng.uniform() < 0.08;
      // Each supporter is a step of his own: his draws are made first, in the order they
      // always were.
      const Rgba skin = skins[rng.below(6)];
      const bool hair = rng.uniform() < 0.7;
      const Rgba hairColour = hair ? hairs[rng.below(5)] : Rgba{};
      const bool flash = m.night && rng.uniform() < 0.02;
      if (!c.step()) continue;
      if (armsUp) {
        cairo_move_to(cr, jx - size, jy + size);
        cairo_line_to(cr, jx - size * 1.5, jy - size * 1.6);
        cairo_move_to(cr, jx + size, jy + size);
        cairo_line_to(cr, jx + size * 1.5, jy - size * 1.6);
        setColor(cr, shirt);
        cairo_set_line_width(cr, size * 0.6);
        cairo_stroke(cr);
      }
      roundedRectPath(cr, jx - size * 1.05, jy + size * 0.6, size * 2.1, size * 2.4, size * 0.8);
      setColor(cr, shirt);
      cairo_fill(cr);
      cairo_arc(cr, jx, jy, size * 0.9, 0, 2 * kPi);
      setColor(cr, skin);
      cairo_fill(cr);
      if (hair) {
        cairo_arc(cr, jx, jy - size * 0.2, size * 0.9, kPi * 1.05, kPi * 1.95);
        cairo_close_path(cr);
        setColor(cr, hairColour);
        cairo_fill(cr);
      }
      if (flash) {
        // A camera flash.
        cairo_arc(cr, jx, jy, size * 0.7, 0, 2 * kPi);
        setColor(cr, hex(0xffffff, 0.95));
        cairo_fill(cr);
      }
    }
    y += 4.2 + 2.4 * t + 5.2 + 2.6 * t;
  }
  if (!c.step()) return;
  // Distance haze at the back, and shade under the roof or tier above.
  cairo_rectangle(cr, 0, top, kW, bottom - top);
  cairo_pattern_t* haze = cairo_pattern_create_linear(0, top, 0, bottom);
  addStop(haze, 0, hex(0x0a0e18, 0.55));
  addStop(haze, 0.35, hex(0x0a0e18, 0.18));
  addStop(haze, 1, hex(0x0a0e18, 0.0));
  cairo_set_source(cr, haze);
  cairo_fill(cr);
  cairo_pattern_destroy(haze);
  // Soften the crowd into a backdrop, so the footballers stand out in front of it.
  cairo_rectangle(cr, 0, top, kW, bottom - top);
  setColor(cr, withAlpha(m.haze, 0.3));
  cairo_fill(cr);
  // Stairways splitting the stand into blocks, spreading out towards the front.
  for (int i = 1; i < 6; ++i) {
    const double x = i * kW / 6, spread = (x - kW / 2) * 0.06;
    cairo_move_to(cr, x - 3, top);
    cairo_line_to(cr, x + 3, top);
    cairo_line_to(cr, x + 4 + spread, bottom);
    cairo_line_to(cr, x - 4 + spread, bottom);
    cairo_close_path(cr);
  }
  setColor(cr, withAlpha(mix(hex(0x9aa3b5), m.haze, 0.3), 0.55));
  cairo_fill(cr);
}

void roof(const Canvas& c, const Mood& m) {
  cairo_t* cr = c.cr;
  // The back wall under the roof, then the cantilever with its truss.
  cairo_rectangle(cr, 0, kRoofBottom, kW, 8);
  setColor(cr, hex(0x1a1e28));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, kRoofTop, kW, kRoofBottom - kRoofTop);
  fillVertical(cr, kRoofTop, kRoofBottom, m.night ? hex(0x4a5266) : hex(0xc9d0da),
               m.night ? hex(0x262b38) : hex(0x7d8696));
  cairo_new_path(cr);
  for (double x = 0; x < kW; x += 20) {
    cairo_move_to(cr, x, kRoofBottom - 2);
    cairo_line_to(cr, x + 10, kRoofTop + 3);
    cairo_line_to(cr, x + 20, kRoofBottom - 2);
  }
  setColor(cr, hex(0x000000, 0.25));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, kRoofTop + 1);
  cairo_line_to(cr, kW, kRoofTop + 1);
  setColor(cr, hex(0xffffff, 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  if (m.night) {
    // Lamps under the roof.
    for (double x = 20; x < kW; x += 40) {
      cairo_arc(cr, x, kRoofBottom + 2, 2.2, 0, 2 * kPi);
      setColor(cr, hex(0xfff3c4));
      cairo_fill(cr);
    }
  }
}

void tierBalcony(const Canvas& c) {
  cairo_t* cr = c.cr;
  // The front of the upper tier: a concrete band with a row of small sponsor panels.
  cairo_rectangle(cr, 0, kTierSplit, kW, kTierSplitBottom - kTierSplit);
  fillVertical(cr, kTierSplit, kTierSplitBottom, hex(0xe7ebf0), hex(0xa9b0bc));
  cairo_new_path(cr);
  const Rgba panels[] = {hex(0x1d4fd8), hex(0xd62828), hex(0x2b9348), hex(0xf4b400)};
  for (int i = 0; i < 10; ++i) {
    roundedRectPath(cr, 12 + i * 80, kTierSplit + 4, 56, kTierSplitBottom - kTierSplit - 8, 2);
    setColor(cr, panels[i % 4]);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, kTierSplitBottom, kW, 4);
  setColor(cr, hex(0x000000, 0.35));
  cairo_fill(cr);
}

void boards(const Canvas& c, const Mood& m) {
  cairo_t* cr = c.cr;
  struct Board {
    const char* text;
    std::uint32_t back, ink;
  };
  const Board kBoards[] = {{"KICKABOUT", 0x1d4fd8, 0xffffff}, {"GOL GOL", 0xffd23f, 0x1a1a1a},
                           {"FUTBOL", 0xd62828, 0xffffff},    {"ŞAMPİYON", 0x111827, 0xffd23f},
                           {"TARAFTAR", 0x2b9348, 0xffffff},  {"LİG", 0xff7a1a, 0xffffff}};
  const double bw = kW / 6;
  // A wall of boards, each a glossy panel with bold lettering.
  if (c.step()) {
    cairo_rectangle(cr, 0, kBoardsTop - 4, kW, kBoardsBottom - kBoardsTop + 7);
    setColor(cr, hex(0x151821));
    cairo_fill(cr);
  }
  for (int i = 0; i < 6; ++i) {
    if (!c.step()) continue;
    const Board& b = kBoards[i];
    const double x = i * bw + 2;
    roundedRectPath(cr, x, kBoardsTop, bw - 4, kBoardsBottom - kBoardsTop, 3);
    fillVertical(cr, kBoardsTop, kBoardsBottom, lighter(hex(b.back), 0.12), darker(hex(b.back), 0.18));
    cairo_new_path(cr);
    outlinedText(cr, b.text, x + bw / 2 - 2, (kBoardsTop + kBoardsBottom) / 2, 22, bw - 20, hex(b.ink),
                 hex(0x000000, 0.35), 3);
    roundedRectPath(cr, x, kBoardsTop, bw - 4, (kBoardsBottom - kBoardsTop) * 0.45, 3);
    setColor(cr, hex(0xffffff, 0.12));
    cairo_fill(cr);
  }
  if (m.night && c.step()) {
    // Lit boards glow a little onto the grass.
    cairo_rectangle(cr, 0, kGrassTop, kW, 16);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, kGrassTop, 0, kGrassTop + 16);
    addStop(p, 0, hex(0xffffff, 0.18));
    addStop(p, 1, hex(0xffffff, 0.0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

// Where a point of the pitch at picture x `x` on the footballers' line appears at depth `y`:
// lines spread towards the viewer from a vanishing point high above the pitch.
constexpr double kVanishY = kGround - 500;
double spread(double x, double y) { return kW / 2 + (x - kW / 2) * (y - kVanishY) / (kGround - kVanishY); }

void pitch(const Canvas& c, const Mood& m) {
  cairo_t* cr = c.cr;
  const double top = kGrassTop, bottom = kH;
  // In four steps: the grass, its depth, its blades, the lines.
  if (c.step()) {
    cairo_rectangle(cr, 0, top, kW, bottom - top);
    setColor(cr, m.grassA);
    cairo_fill(cr);
    // Mowing stripes a metre wide on the footballers' line, fanning out towards the viewer;
    // one is centred on the halfway line.
    const double stripe = kMetre;
    for (int i = -12; i <= 12; i += 2) {
      const double x0 = kW / 2 + (i - 0.5) * stripe, x1 = x0 + stripe;
      cairo_move_to(cr, spread(x0, top), top);
      cairo_line_to(cr, spread(x1, top), top);
      cairo_line_to(cr, spread(x1, bottom), bottom);
      cairo_line_to(cr, spread(x0, bottom), bottom);
      cairo_close_path(cr);
    }
    setColor(cr, m.grassB);
    cairo_fill(cr);
  }
  // Depth: the far side of the pitch is darker, and so is the nearest strip, out of the light.
  if (c.step()) {
    cairo_rectangle(cr, 0, top, kW, bottom - top);
    cairo_pattern_t* depth = cairo_pattern_create_linear(0, top, 0, bottom);
    addStop(depth, 0, hex(0x000000, 0.28));
    addStop(depth, 0.18, hex(0x000000, 0.04));
    addStop(depth, 0.7, hex(0x000000, 0.04));
    addStop(depth, 1, hex(0x000000, 0.16));
    cairo_set_source(cr, depth);
    cairo_fill(cr);
    cairo_pattern_destroy(depth);
  }
  // Grass texture: short blades, longer nearer the viewer.
  if (c.step()) {
    Rng rng(77);
    for (int i = 0; i < 1400; ++i) {
      const double x = rng.range(0, kW), y = rng.range(top + 2, bottom - 3);
      cairo_move_to(cr, x, y);
      cairo_rel_line_to(cr, rng.range(-1, 1), -rng.range(1.5, 3.5) * (y - top + 40) / 140);
    }
    setColor(cr, hex(0x0c3a12, 0.22));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  if (!c.step()) return;

  // White lines: far and near touchlines, the goal lines under the goals, the halfway line, the
  // boxes and the centre circle. The circle and the boxes sit in the middle of the pitch's depth.
  const double far = top + 8, nearY = bottom - 12, mid = (far + nearY) / 2, depthSpan = nearY - far;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_move_to(cr, 0, far);
  cairo_line_to(cr, kW, far);
  cairo_move_to(cr, 0, nearY);
  cairo_line_to(cr, kW, nearY);
  cairo_move_to(cr, kW / 2, far);
  cairo_line_to(cr, kW / 2, nearY);
  for (int side : {-1, 1}) {
    const double goal = side < 0 ? kGoalLineX : kW - kGoalLineX;
    cairo_move_to(cr, spread(goal, far), far);
    cairo_line_to(cr, spread(goal, nearY), nearY);
    // The penalty box reaches 2.4 m into the pitch, the goal area 0.9 m.
    const double box = goal - side * 2.4 * kMetre, area = goal - side * 0.9 * kMetre;
    const double b0 = far + depthSpan * 0.22, b1 = far + depthSpan * 0.82;
    cairo_move_to(cr, spread(goal, b0), b0);
    cairo_line_to(cr, spread(box, b0), b0);
    cairo_line_to(cr, spread(box, b1), b1);
    cairo_line_to(cr, spread(goal, b1), b1);
    const double a0 = far + depthSpan * 0.4, a1 = far + depthSpan * 0.64;
    cairo_move_to(cr, spread(goal, a0), a0);
    cairo_line_to(cr, spread(area, a0), a0);
    cairo_line_to(cr, spread(area, a1), a1);
    cairo_line_to(cr, spread(goal, a1), a1);
  }
  setColor(cr, hex(0xffffff, 0.85));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // The centre circle, 1.9 m across the pitch, flattened by the low view.
  const double rx = 1.9 * kMetre * (mid - kVanishY) / (kGround - kVanishY), ry = depthSpan * 0.3;
  ellipsePath(cr, kW / 2, mid, rx, ry);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // The centre spot and the penalty spots, 1.6 m out from the goal lines.
  for (double x : {kW / 2, kGoalLineX + 1.6 * kMetre, kW - kGoalLineX - 1.6 * kMetre}) {
    cairo_new_sub_path(cr);
    ellipsePath(cr, spread(x, mid), mid, 4, 2);
  }
  setColor(cr, hex(0xffffff, 0.9));
  cairo_fill(cr);
}

void nightLights(const Canvas& c) {
  cairo_t* cr = c.cr;
  // Beams from the two masts, and the pitch brightest in the middle.
  for (double x : kMastX) {
    if (!c.step()) continue;
    cairo_move_to(cr, x - 20, 30);
    cairo_line_to(cr, x + 20, 30);
    cairo_line_to(cr, kW / 2 + (x < kW / 2 ? 220 : -220) + 180, kH);
    cairo_line_to(cr, kW / 2 + (x < kW / 2 ? 220 : -220) - 180, kH);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 30, 0, kH);
    addStop(p, 0, hex(0xfff6d0, 0.13));
    addStop(p, 1, hex(0xfff6d0, 0.0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  cairo_pattern_t* spot = cairo_pattern_create_radial(kW / 2, kGround + 40, 20, kW / 2, kGround + 40, 430);
  addStop(spot, 0, hex(0xffffff, 0.12));
  addStop(spot, 1, hex(0x000000, 0.25));
  cairo_set_source(cr, spot);
  fillRectInBands(c, 0, kGrassTop, kW, kH - kGrassTop, kBandRows);
  cairo_pattern_destroy(spot);
}

}  // namespace

void drawStadium(const Canvas& c, int index) {
  cairo_t* cr = c.cr;
  index = std::clamp(index, 0, 2);
  const Mood& m = kMoods[index];
  Saved s(cr);
  cairo_rectangle(cr, 0, 0, kW, kH);
  cairo_clip(cr);
  cairo_new_path(cr);
  // Painted in steps (art.h's Steps): the crowd a supporter a step, the rest a part a step.
  sky(c, m, index);
  for (double x : kMastX) floodlight(c, x, m.night);
  // The top rows settle to the plain sky colour: a taller screen repeats the top row upwards,
  // which must not streak a glow or a star.
  if (c.step()) {
    cairo_rectangle(cr, 0, 0, kW, 10);
    fillVertical(cr, 0, 10, m.skyTop, withAlpha(m.skyTop, 0));
    cairo_new_path(cr);
  }
  crowd(c, kRoofBottom + 6, kTierSplit, 11 + static_cast<unsigned>(index), m);
  crowd(c, kTierSplitBottom + 2, kBoardsTop - 4, 21 + static_cast<unsigned>(index), m);
  if (c.step()) tierBalcony(c);
  if (c.step()) roof(c, m);
  if (m.lightAlpha > 0 && c.step()) {
    // Evening light tints the stands.
    cairo_rectangle(cr, 0, kRoofTop, kW, kBoardsTop - kRoofTop);
    setColor(cr, withAlpha(m.light, m.lightAlpha));
    cairo_fill(cr);
  }
  boards(c, m);
  pitch(c, m);
  if (m.night) nightLights(c);
}

}  // namespace art
