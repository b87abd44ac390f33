// The footballer's legs in each animation pose: shorts, socks pulled over the knee and boots,
// posed by two joint angles per leg in a 150 x 100 design box.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/art.h"
#include "art/pictures.h"

namespace art {

namespace {

constexpr double kDesignW = 150, kDesignH = 100;
constexpr double kHipX = kDesignW * kLegsHipX, kHipY = kDesignH * kLegsHipY;
constexpr double kThigh = 38, kShin = 36;
constexpr double kBootLength = 34;  // the boot sprite's 200 units, scaled
constexpr double kPi = std::numbers::pi;

// A leg's pose: thigh angle from straight down (positive = forwards) and knee bend (positive
// folds the shin back); `toe` tips the foot further (a pointed kick).
struct LegAngles {
  double thigh = 0, knee = 0, toe = 0;
};

double lerp(double a, double b, double t) { return a + (b - a) * t; }
double smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Returns {near leg, far leg} for a pose and phase.
std::pair<LegAngles, LegAngles> poseAngles(int pose, double phase) {
  phase -= std::floor(phase);
  switch (pose) {
    case kPoseRun: {
      auto leg = [](double p) {
        const double a = 2 * kPi * p;
        // Knee folds while the leg swings forward, straightens when it pushes back.
        return LegAngles{0.55 * std::sin(a), 0.15 + 1.05 * std::max(0.0, std::cos(a)), 0.0};
      };
      return {leg(phase), leg(phase + 0.5)};
    }
    case kPoseJump: return {{0.55, 1.15, 0.2}, {0.05, 0.95, 0.1}};
    case kPoseKick: {
      LegAngles k;
      if (phase < 0.35) {  // wind up
        const double t = smooth(phase / 0.35);
        k = {lerp(0.0, -0.6, t), lerp(0.1, 1.6, t), 0};
      } else if (phase < 0.6) {  // strike
        const double t = smooth((phase - 0.35) / 0.25);
        k = {lerp(-0.6, 0.95, t), lerp(1.6, 0.0, t), lerp(0, 0.35, t)};
      } else {  // follow through and settle
        const double t = smooth((phase - 0.6) / 0.4);
        k = {lerp(0.95, 0.08, t), lerp(0.0, 0.08, t), lerp(0.35, 0, t)};
      }
      return {k, {-0.12, 0.12, 0}};
    }
    default: return {{0.07, 0.04, 0}, {-0.07, 0.03, 0}};
  }
}

struct Pt {
  double x, y;
};
Pt along(Pt from, double angle, double len) { return {from.x + len * std::sin(angle), from.y + len * std::cos(angle)}; }

void strokeLimb(cairo_t* cr, const Pt* pts, int n, double width, Rgba fill, Rgba ink, double inkWidth) {
  cairo_new_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  if (inkWidth > 0) {
    setColor(cr, ink);
    cairo_set_line_width(cr, width + 2 * inkWidth);
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// One leg below the shorts: sock over the knee and boot. Returns the top of the thigh tube.
void drawLowerLeg(const Canvas& c, Pt hip, const LegAngles& a, Rgba socks, int shoe, double dim) {
  cairo_t* cr = c.cr;
  const Pt knee = along(hip, a.thigh, kThigh);
  const double shinAngle = a.thigh - a.knee;
  const Pt ankle = along(knee, shinAngle, kShin);
  const Rgba sock = darker(socks, dim), ink = outlineOf(socks);
  const double ow = c.line(2.5, 1.0);

  // Boot first, so the sock's cuff sits over its collar.
  {
    Saved s(cr);
    const double scale = kBootLength / 200.0;
    cairo_translate(cr, ankle.x, ankle.y);
    cairo_rotate(cr, -shinAngle - a.toe);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kBootAnkleX, -kBootAnkleY);
    // In a group, so the far boot can be shaded without touching what is behind it.
    cairo_push_group(cr);
    drawShoe(Canvas{cr, c.px / scale}, shoe);
    if (dim > 0) {
      cairo_rectangle(cr, 0, 0, 200, 100);
      cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
      setColor(cr, hex(0x000000, dim));
      cairo_fill(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  }
  const Pt top = along(hip, a.thigh, kThigh * 0.72);
  const Pt pts[] = {top, knee, along(knee, shinAngle, kShin * 0.55), along(knee, shinAngle, kShin - 2)};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeLimb(cr, pts, 3, 15, sock, ink, ow);
  strokeLimb(cr, pts + 2, 2, 12.5, sock, ink, ow);
  // Cover the joint between the two widths, then a band at the top of the sock.
  strokeLimb(cr, pts + 1, 2, 13.5, sock, ink, 0);
  const Pt bandA = along(top, a.thigh, 3), bandB = along(top, a.thigh, 7.5);
  const Pt band[] = {bandA, bandB};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  strokeLimb(cr, band, 2, 15, luminance(sock) > 0.75 ? mix(sock, hex(0x1a1a1a), 0.7) : lighter(sock, 0.75), ink, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Shin highlight.
  cairo_new_path(cr);
  const Pt h0 = along(knee, shinAngle, 6), h1 = along(knee, shinAngle, kShin * 0.75);
  cairo_move_to(cr, h0.x + 3.5 * std::cos(shinAngle), h0.y - 3.5 * std::sin(shinAngle));
  cairo_line_to(cr, h1.x + 3 * std::cos(shinAngle), h1.y - 3 * std::sin(shinAngle));
  setColor(cr, hex(0xffffff, 0.25));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void shortsTube(cairo_t* cr, Pt hip, const LegAngles& a) {
  const Pt hem = along(hip, a.thigh, kThigh * 0.72);
  cairo_move_to(cr, hip.x, hip.y);
  cairo_line_to(cr, hem.x, hem.y);
}

// One leg of the shorts alone (the far one), or with the waist as one shape (the near one), so
// the near leg and the waist read as a single garment.
void drawShorts(const Canvas& c, Pt hip, const LegAngles& a, Rgba shorts, double dim, bool withWaist) {
  cairo_t* cr = c.cr;
  const Rgba fill = darker(shorts, dim), ink = outlineOf(shorts);
  const double ow = c.line(2.5, 1.0), tube = 26;
  auto waist = [&] { roundedRectPath(cr, kHipX - 20, 0, 40, kHipY + 12, 7); };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Outline pass.
  cairo_new_path(cr);
  shortsTube(cr, hip, a);
  setColor(cr, ink);
  cairo_set_line_width(cr, tube + 2 * ow);
  cairo_stroke(cr);
  if (withWaist) {
    waist();
    cairo_set_line_width(cr, 2 * ow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  // Fill pass, lit from the top.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kHipY + kThigh);
  addStop(p, 0, lighter(fill, 0.15));
  addStop(p, 1, darker(fill, 0.15));
  shortsTube(cr, hip, a);
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, tube);
  cairo_stroke(cr);
  if (withWaist) {
    waist();
    cairo_set_source(cr, p);
    cairo_fill(cr);
  }
  cairo_pattern_destroy(p);
  // The hem, a darker band round the bottom of the leg.
  const Pt h0 = along(hip, a.thigh, kThigh * 0.72), h1 = along(hip, a.thigh, kThigh * 0.72 + 3);
  cairo_move_to(cr, h0.x, h0.y);
  cairo_line_to(cr, h1.x, h1.y);
  setColor(cr, darker(fill, 0.25));
  cairo_set_line_width(cr, tube);
  cairo_stroke(cr);
}

}  // namespace

void drawLegs(cairo_t* cr, double w, double h, int pose, double phase, kick::Rgb shortsRgb, kick::Rgb socksRgb,
              bool facingRight, int shoe) {
  if (cr == nullptr || w <= 0 || h <= 0) return;
  Saved saved(cr);
  if (!facingRight) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_scale(cr, w / kDesignW, h / kDesignH);
  double ux = 1, uy = 0, vx = 0, vy = 1;
  cairo_user_to_device_distance(cr, &ux, &uy);
  cairo_user_to_device_distance(cr, &vx, &vy);
  const Canvas c{cr, 1.0 / std::max(1e-6, std::min(std::hypot(ux, uy), std::hypot(vx, vy)))};
  cairo_new_path(cr);

  const auto [nearLeg, farLeg] = poseAngles(pose, phase);
  const Rgba shorts = fromRgb(shortsRgb), socks = fromRgb(socksRgb);
  const Pt nearHip{kHipX + 5, kHipY}, farHip{kHipX - 5, kHipY};
  const int style = std::clamp(shoe, 0, 2);

  drawLowerLeg(c, farHip, farLeg, socks, style, 0.28);
  drawShorts(c, farHip, farLeg, shorts, 0.28, false);
  drawLowerLeg(c, nearHip, nearLeg, socks, style, 0.0);
  drawShorts(c, nearHip, nearLeg, shorts, 0.0, true);
  // A side stripe down the near leg of the shorts, in a colour that stands out from them.
  const Pt s0 = along(nearHip, nearLeg.thigh, 4), s1 = along(nearHip, nearLeg.thigh, kThigh * 0.66);
  cairo_move_to(cr, s0.x, s0.y);
  cairo_line_to(cr, s1.x, s1.y);
  const bool socksContrast = std::abs(luminance(socks) - luminance(shorts)) > 0.3;
  setColor(cr, socksContrast ? socks : (luminance(shorts) > 0.6 ? hex(0x1a1a1a) : hex(0xffffff)));
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
}

void drawKitLegs(cairo_t* cr, double w, double h, int pose, double phase, int kit, bool facingRight, int shoe) {
  const kick::TeamInfo& team = kick::kTeams[static_cast<std::size_t>(std::clamp(kit, 0, kick::kTeamCount - 1))];
  drawLegs(cr, w, h, pose, phase, team.shorts, team.shirt, facingRight, shoe);
}

}  // namespace art
