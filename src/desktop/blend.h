#pragma once
// The software renderer's blend of a picture over the window, our own: SDL's renderer blends
// every pixel of a texture (about 20 instructions each, 75 when the picture is tinted or faded),
// where most pixels of a sprite are transparent or opaque. This keeps each picture's runs of
// opaque and of partly covering pixels, skips the transparent, copies the opaque and blends
// only the rest, four at a time.
#include <SDL.h>

namespace kick::desktop {

// Blends `from` of src (straight 32-bit ARGB; nullptr: all of it) over dst at (x, y), within
// dst's clip rectangle: each colour multiplied by (r, g, b) / 255 and each alpha by a / 255, then
// out = (colour * alpha + under * (255 - alpha)) / 255, rounded; dst stays opaque. False, with
// nothing drawn, when the surfaces are not of those formats (dst: 32-bit RGB with any or no
// alpha, red highest).
bool blendModulated(SDL_Surface* src, const SDL_Rect* from, SDL_Surface* dst, int x, int y, Uint8 r, Uint8 g, Uint8 b,
                    Uint8 a);
// Frees what blendModulated keeps of a picture (its runs of opaque and partly covering pixels,
// in its userdata, found at its first blend: its pixels must not change after): before the
// surface goes, or its pixels change.
void dropBlendRuns(SDL_Surface* surface);

}  // namespace kick::desktop
