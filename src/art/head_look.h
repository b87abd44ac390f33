#pragma once
// What a footballer's head looks like, and the pieces that draw it. All share one 200 x 200
// design box with the head facing right: skull centre (96, 100), face towards +x, ear at (72, 112).
#include "art/paint.h"

namespace art {

enum class Hair {
  Short,
  Curly,
  Bald,
  Long,
  Mohawk,
  Buzz,
  Afro,
  SidePart,  // the team looks
  Spiky,
  Ponytail,
  Bun,
  Dreads,
  Quiff,
  Mop,
  Flattop,
  Cornrows
};

enum class Facial { None, Beard, Moustache, Goatee, Stubble };

// Things worn or painted on, combined as bits.
enum Extra : unsigned {
  kNoExtra = 0,
  kGlasses = 1u << 0,
  kShades = 1u << 1,
  kCap = 1u << 2,
  kHeadband = 1u << 3,
  kBeanie = 1u << 4,
  kEarring = 1u << 5,
  kFacePaint = 1u << 6,
  kFreckles = 1u << 7,
  kBandana = 1u << 8,
};

struct HeadLook {
  Rgba skin, hair;
  Hair style = Hair::Short;
  Facial facial = Facial::None;
  unsigned extras = kNoExtra;
  Rgba extraColor = hex(0xd62828);  // cap, band, frames, paint
  Rgba eyes = hex(0x5a3a1e);
  Rgba beardColor{-1, 0, 0, 1};  // r < 0: same as the hair
};

// Draws the whole head (hair, face, facial hair, things worn), facing right.
void drawHead(const Canvas& c, const HeadLook& look);

// Hair behind the skull (long hair, afro, ponytail ...), drawn before the head.
void drawHairBack(const Canvas& c, const HeadLook& look);
// Hair over the skull, drawn after the face.
void drawHairFront(const Canvas& c, const HeadLook& look);
// Beard, moustache, goatee or stubble.
void drawFacialHair(const Canvas& c, const HeadLook& look);
// Caps, bands, glasses, earrings, paint and freckles.
void drawHeadwear(const Canvas& c, const HeadLook& look);

// The colour used to fill hair at (x, y) of the design box: lit from above.
void fillHair(cairo_t* cr, Rgba hair);

}  // namespace art
