// The footballers' big cartoon heads: the computer's per team, and the 36 heads of the shop.
#include <array>

#include "art/head_look.h"
#include "art/pictures.h"

namespace art {

namespace {

// The skin and hair constants feed the shop table alone; team heads take their colours from
// TeamInfo.
constexpr Rgba kSkinPale = hex(0xf8dcc4), kSkinLight = hex(0xf1c8a7), kSkinFair = hex(0xe8b894),
               kSkinOlive = hex(0xcb986e), kSkinTan = hex(0xb07a53), kSkinBrown = hex(0x845838),
               kSkinDark = hex(0x5c3c26), kSkinDeep = hex(0x4a2e1e);
constexpr Rgba kBlack = hex(0x1e1814), kBrown = hex(0x5a3a22), kBlond = hex(0xdeba68), kRed = hex(0xa84e26),
               kDark = hex(0x34241a), kGrey = hex(0xb4b2ae), kPlatinum = hex(0xf3e7bf), kBlue = hex(0x2f7de1),
               kPink = hex(0xff5fa2), kGreen = hex(0x35c060), kPurple = hex(0x8a4fd0), kGold = hex(0xf5c542),
               kWhiteHair = hex(0xeeeeea);
// Used by the shop table, by look()'s default and by teamLook, so a change here also recolours the
// eyes of team heads.
constexpr Rgba kEyesBrown = hex(0x5a3a1e), kEyesBlue = hex(0x3d7fc4), kEyesGreen = hex(0x4f8f3a),
               kEyesDark = hex(0x2a1a10), kEyesHazel = hex(0x8a6a2a);

// Builds a look with every field filled, so HeadLook's own defaults do not apply to it; the two
// defaults repeated here must be kept in step with the struct. The table passes {} as the extra
// colour where there are no extras or just freckles, which take their colour from the skin.
HeadLook look(Rgba skin, Rgba hair, Hair style, Facial facial = Facial::None, unsigned extras = kNoExtra,
              Rgba extraColor = hex(0xd62828), Rgba eyes = kEyesBrown) {
  // Positional, so the order must follow HeadLook's fields. The last value's red of -1 marks the
  // beard as sharing the hair colour.
  return HeadLook{skin, hair, style, facial, extras, extraColor, eyes, {-1, 0, 0, 1}};
}

// The shop, in order. Head 1 is the plain default look; the rest each differ in several ways.
const std::array<HeadLook, 36> kShopHeads{{
    look(kSkinFair, kBrown, Hair::Short),
    look(kSkinLight, kBlond, Hair::SidePart, Facial::None, kNoExtra, {}, kEyesBlue),
    look(kSkinDark, kBlack, Hair::Afro, Facial::None, kNoExtra, {}, kEyesDark),
    look(kSkinOlive, kBlack, Hair::Short, Facial::Beard),
    look(kSkinTan, kBlack, Hair::Curly, Facial::None, kHeadband, hex(0xe63946)),
    look(kSkinLight, kRed, Hair::Spiky, Facial::None, kFreckles, {}, kEyesGreen),
    look(kSkinBrown, kBlack, Hair::Buzz, Facial::Goatee, kNoExtra, {}, kEyesDark),
    look(kSkinFair, kDark, Hair::Long, Facial::None, kHeadband, hex(0xffffff), kEyesHazel),
    look(kSkinOlive, kBlack, Hair::Quiff, Facial::Stubble),
    look(kSkinDark, kBlack, Hair::Dreads, Facial::None, kNoExtra, {}, kEyesDark),
    look(kSkinLight, kGrey, Hair::Bald, Facial::Moustache, kGlasses, hex(0x3a2a20), kEyesBlue),
    look(kSkinFair, kBrown, Hair::Ponytail, Facial::None, kNoExtra, {}, kEyesGreen),
    look(kSkinTan, kBlack, Hair::Mohawk, Facial::None, kEarring),
    look(kSkinBrown, kBlack, Hair::Short, Facial::None, kCap, hex(0x1d4fd8), kEyesDark),
    look(kSkinLight, kBlond, Hair::Long, Facial::Beard, kNoExtra, {}, kEyesBlue),
    look(kSkinOlive, kDark, Hair::Bun, Facial::Beard, kNoExtra, {}, kEyesHazel),
    look(kSkinFair, kBlond, Hair::Buzz, Facial::None, kShades, hex(0x202020)),
    look(kSkinDeep, kBlack, Hair::Cornrows, Facial::Goatee, kNoExtra, {}, kEyesDark),
    look(kSkinPale, kPlatinum, Hair::Mop, Facial::None, kNoExtra, {}, kEyesBlue),
    look(kSkinTan, kBrown, Hair::SidePart, Facial::None, kGlasses, hex(0xb0302a)),
    look(kSkinBrown, kBlack, Hair::Flattop, Facial::None, kNoExtra, {}, kEyesDark),
    look(kSkinLight, kRed, Hair::Curly, Facial::Beard, kNoExtra, {}, kEyesGreen),
    look(kSkinOlive, kBlack, Hair::Bald, Facial::Beard, kEarring),
    look(kSkinFair, kBlack, Hair::Short, Facial::None, kBeanie, hex(0xff7a1a), kEyesBlue),
    look(kSkinDark, kBlue, Hair::Spiky, Facial::None, kNoExtra, {}, kEyesDark),
    look(kSkinLight, kPink, Hair::Mohawk, Facial::None, kFreckles, {}, kEyesBlue),
    look(kSkinTan, kBlack, Hair::Long, Facial::Stubble, kBandana, hex(0xc81d25)),
    look(kSkinFair, kBrown, Hair::Short, Facial::Moustache, kFacePaint, hex(0xe30a17), kEyesHazel),
    look(kSkinBrown, kGrey, Hair::Afro, Facial::Beard, kGlasses, hex(0x222222), kEyesDark),
    look(kSkinOlive, kGreen, Hair::Quiff, Facial::None, kEarring),
    look(kSkinLight, kDark, Hair::Ponytail, Facial::None, kHeadband, hex(0x22b14c), kEyesBlue),
    look(kSkinDark, kBlack, Hair::Bald, Facial::Goatee, kShades, hex(0xc0a040), kEyesDark),
    look(kSkinFair, kBlond, Hair::Mop, Facial::None, kFreckles, {}, kEyesGreen),
    look(kSkinTan, kPurple, Hair::Dreads, Facial::None, kHeadband, hex(0xffd23f)),
    look(kSkinOlive, kWhiteHair, Hair::SidePart, Facial::Beard, kGlasses, hex(0x4a4a4a), kEyesHazel),
    look(kSkinLight, kGold, Hair::Mohawk, Facial::Stubble, kShades | kEarring, hex(0x101010), kEyesBlue),
}};

// Turns a team's stored traits into a look without extras, so drawHeadwear adds nothing to team
// heads. Eye colour tests the hair first: light hair gives blue eyes whatever the skin.
HeadLook teamLook(const kick::TeamInfo& t) {
  // Same order as the first eight entries of Hair. The modulo wraps larger values: style 9 gives
  // index 1, Curly.
  constexpr Hair kStyles[] = {Hair::Short,  Hair::Curly, Hair::Bald, Hair::Long,
                              Hair::Mohawk, Hair::Buzz,  Hair::Afro, Hair::SidePart};
  HeadLook l = look(fromRgb(t.skin), fromRgb(t.hair), kStyles[static_cast<int>(t.hairStyle) % 8],
                    t.beard ? Facial::Beard : Facial::None);
  // Light hair tends to come with light eyes; dark with dark.
  l.eyes = luminance(l.hair) > 0.5 ? kEyesBlue : (luminance(l.skin) < 0.35 ? kEyesDark : kEyesBrown);
  return l;
}

// Runs from the crown down the face, round the chin to the nape at (38, 142) and up the back. The
// last two curves use the same points as skullEdge in hair.cpp, which pushes them outwards for
// volume, so reshaping the back or top here means changing them there too.
void headPath(cairo_t* cr) {
  cairo_move_to(cr, 96, 24);
  cairo_curve_to(cr, 132, 24, 156, 40, 162, 66);
  cairo_curve_to(cr, 166, 80, 168, 96, 166, 110);
  cairo_curve_to(cr, 166, 134, 164, 152, 148, 164);
  cairo_curve_to(cr, 136, 176, 120, 180, 104, 176);
  cairo_curve_to(cr, 80, 172, 50, 162, 38, 142);
  cairo_curve_to(cr, 26, 128, 22, 110, 24, 96);
  cairo_curve_to(cr, 26, 52, 56, 24, 96, 24);
  cairo_close_path(cr);
}

// Paints white, iris, pupil, highlight and lid shadow in that order, all sized from rx and ry. The
// iris is meant to overrun the white: with x = 124 and rx = 11.5 its centre is 127.68 and its
// radius 8.28, so it reaches 135.96, past the edge at 135.5, and the clip trims it.
void eye(const Canvas& c, double x, double y, double rx, double ry, Rgba iris, Rgba ink) {
  cairo_t* cr = c.cr;
  ellipsePath(cr, x, y, rx, ry);
  fillVertical(cr, y - ry, y + ry, hex(0xffffff), hex(0xe4e8ee));
  {
    Saved clip(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Looking ahead, to the right.
    const double ix = x + rx * 0.32, iy = y + ry * 0.08, ir = rx * 0.72;
    cairo_arc(cr, ix, iy, ir, 0, 6.2832);
    fillRadial(cr, ix, iy - ir * 0.3, ir, lighter(iris, 0.35), darker(iris, 0.3));
    // The iris must be off the path before the pupil is added, or the pupil's dark fill would
    // cover it as well.
    cairo_new_path(cr);
    cairo_arc(cr, ix + ir * 0.1, iy, ir * 0.48, 0, 6.2832);
    setColor(cr, hex(0x0c0a0a));
    cairo_fill(cr);
    cairo_arc(cr, ix + ir * 0.3, iy - ir * 0.35, ir * 0.26, 0, 6.2832);
    setColor(cr, hex(0xffffff, 0.95));
    cairo_fill(cr);
    // The upper lid's shadow.
    ellipsePath(cr, x, y - ry * 1.1, rx * 1.3, ry * 0.5);
    // The ellipse sits mostly above the eye and dips to y - 0.6 * ry, so just the top of the eye
    // darkens: 82 to 87.6 for the near one.
    setColor(cr, hex(0x000000, 0.12));
    cairo_fill(cr);
  }
  strokeKeep(cr, ink, c.line(3));
  cairo_new_path(cr);
}

// The arch grows with the thickness, as both control points are lifted by a share of it. For the
// near brow, 6.5 thick, the ends lie at y 79.3 and 75.65 and the controls at 72.15 and 69.8.
void brow(cairo_t* cr, double x0, double y0, double x1, double y1, double thick, Rgba colour) {
  cairo_move_to(cr, x0, y0 + thick * 0.2);
  cairo_curve_to(cr, x0 + (x1 - x0) * 0.4, y0 - thick * 0.9, x1 - (x1 - x0) * 0.2, y1 - thick * 0.8, x1,
                 y1 + thick * 0.1);
  setColor(cr, colour);
  cairo_set_line_width(cr, thick);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

}  // namespace

// Paints back to front, each layer covering the one before, so the order of the calls is what
// hides the neck's top edge under the jaw and the hair roots under a hat. The context should
// arrive with an empty path, because the Bun case of drawHairBack opens with cairo_arc, which
// would draw a line from any current point.
void drawHead(const Canvas& c, const HeadLook& l) {
  cairo_t* cr = c.cr;
  const Rgba skin = l.skin, ink = mix(darker(skin, 0.62), hex(0x1a0e08), 0.3);
  const Rgba shade = darker(skin, 0.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The dreads in drawHairBack set no cap of their own and get their round rope ends from this.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  drawHairBack(c, l);

  // Neck, in the shadow of the jaw.
  cairo_new_path(cr);
  cairo_move_to(cr, 76, 150);
  cairo_line_to(cr, 116, 150);
  cairo_curve_to(cr, 116, 172, 118, 186, 122, 198);
  cairo_line_to(cr, 72, 198);
  cairo_curve_to(cr, 76, 186, 76, 172, 76, 150);
  cairo_close_path(cr);
  // Darkest at the top, where the jaw overhangs; the edge at y = 150 itself disappears under the
  // skull.
  fillVertical(cr, 150, 198, darker(skin, 0.4), darker(skin, 0.18));
  strokeKeep(cr, ink, c.line(4));
  cairo_new_path(cr);

  // The skull and face, lit from the upper right.
  headPath(cr);
  // The light's centre is up and to the right of the skull centre. The nape at (38, 142) is about
  // 112 away from it, close to the radius of 118, and so gets nearly the full dark tone.
  fillRadial(cr, 124, 70, 118, lighter(skin, 0.16), darker(skin, 0.12));
  {
    // The shading ellipses spill far over the outline (the first reaches x = -22), and without the
    // clip they would tint the back hair and neck.
    Saved clip(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Back of the head and under the jaw fall into shade.
    ellipsePath(cr, 22, 120, 44, 80);
    setColor(cr, withAlpha(darker(skin, 0.35), 0.35));
    cairo_fill(cr);
    ellipsePath(cr, 110, 196, 70, 26);
    setColor(cr, withAlpha(darker(skin, 0.35), 0.35));
    cairo_fill(cr);
    // Cheek.
    ellipsePath(cr, 136, 124, 13, 8);
    setColor(cr, hex(0xff6a6a, 0.22));
    cairo_fill(cr);
  }
  strokeKeep(cr, ink, c.line(4.5, 1.1));
  cairo_new_path(cr);

  // Ear.
  ellipsePath(cr, 72, 112, 11, 16);
  // The hairline in hair.cpp bends round this spot, and the earring and the glasses' arm are
  // placed to meet it, so the ear can't be moved alone.
  fillRadial(cr, 74, 106, 18, skin, shade);
  strokeKeep(cr, ink, c.line(3.5));
  cairo_new_path(cr);
  cairo_move_to(cr, 76, 104);
  cairo_curve_to(cr, 68, 102, 66, 114, 72, 118);
  setColor(cr, withAlpha(ink, 0.7));
  cairo_set_line_width(cr, c.line(2.5));
  cairo_stroke(cr);

  // Goes before the mouth and nose so that the smile stays visible on top of a beard.
  drawFacialHair(c, l);

  // Eyes and brows.
  const Rgba browColour = mix(darker(l.hair, 0.35), ink, luminance(l.hair) > 0.6 ? 0.25 : 0.0);
  // The far eye is narrower, which turns the face slightly. lensPaths in headwear.cpp is fitted to
  // these positions.
  eye(c, 124, 96, 11.5, 14, l.eyes, ink);
  eye(c, 156, 95, 7, 12.5, l.eyes, ink);
  brow(cr, 110, 78, 136, 75, 6.5, browColour);
  brow(cr, 148, 76, 164, 77, 5.5, browColour);

  // Nose, over the face line.
  cairo_move_to(cr, 162, 96);
  cairo_curve_to(cr, 170, 104, 181, 112, 179, 120);
  cairo_curve_to(cr, 177, 127, 168, 127, 161, 124);
  cairo_line_to(cr, 160, 100);
  cairo_close_path(cr);
  // The fill covers the stretch of face outline behind the nose, joining the two into one patch of
  // skin.
  fillRadial(cr, 172, 110, 14, lighter(skin, 0.1), skin);
  cairo_new_path(cr);
  // Traced again without the back edge, so no ink line separates nose from cheek.
  cairo_move_to(cr, 163, 96);
  cairo_curve_to(cr, 170, 104, 181, 112, 179, 120);
  cairo_curve_to(cr, 177, 127, 168, 127, 161, 124);
  setColor(cr, ink);
  cairo_set_line_width(cr, c.line(3.5));
  cairo_stroke(cr);
  cairo_arc(cr, 168, 121, 2.2, 0, 6.2832);
  setColor(cr, withAlpha(ink, 0.6));
  cairo_fill(cr);

  // A confident smile.
  cairo_move_to(cr, 134, 140);
  cairo_curve_to(cr, 142, 150, 154, 148, 160, 138);
  setColor(cr, mix(ink, hex(0x7a1f1f), 0.5));
  cairo_set_line_width(cr, c.line(4));
  cairo_stroke(cr);
  cairo_move_to(cr, 142, 151);
  cairo_curve_to(cr, 146, 153, 151, 153, 154, 151);
  setColor(cr, withAlpha(ink, 0.35));
  cairo_set_line_width(cr, c.line(2.5));
  cairo_stroke(cr);

  // Hair goes over the finished forehead, then hats and bands go over the hair.
  drawHairFront(c, l);
  drawHeadwear(c, l);
}

// Any team number gives a valid entry: the cast to unsigned comes before the modulo, so a negative
// number can't produce a negative index.
void drawTeamHead(const Canvas& c, int team) {
  drawHead(c, teamLook(kick::kTeams[static_cast<unsigned>(team) % kick::kTeamCount]));
}

void drawShopHead(const Canvas& c, int index) {
  // The human plays on the right and faces left: the same drawing, mirrored.
  Saved s(c.cr);
  // Maps x to 200 - x, so the ear at 72 lands at 128. The translation has to come first; after the
  // flip it would move the head out of the box.
  cairo_translate(c.cr, 200, 0);
  cairo_scale(c.cr, -1, 1);
  // Wraps like the team index: 36 gives entry 0, and -1 gives entry 3 with a 32-bit unsigned.
  drawHead(c, kShopHeads[static_cast<unsigned>(index) % kShopHeads.size()]);
}

}  // namespace art
