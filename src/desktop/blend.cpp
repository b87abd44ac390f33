#include "desktop/blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kick::desktop {

namespace {
// A picture's pixels that are not transparent, row by row: runs of opaque pixels and runs of
// partly covering ones. Found once, at the first blend; kept in the surface's userdata.
struct Runs {
  struct Run {
    std::uint16_t x, length;
    bool opaque;
  };
  std::vector<std::uint32_t> rowStart;  // the row's first run; one more for the end
  std::vector<Run> runs;
};

Runs* runsOf(SDL_Surface* s) {
  if (s->userdata) return static_cast<Runs*>(s->userdata);
  auto* r = new Runs;
  r->rowStart.reserve(static_cast<std::size_t>(s->h) + 1);
  for (int y = 0; y < s->h; ++y) {
    r->rowStart.push_back(static_cast<std::uint32_t>(r->runs.size()));
    const auto* p = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w;) {
      const std::uint32_t a = p[x] >> 24;
      int end = x + 1;
      if (a == 0) {
        while (end < s->w && (p[end] >> 24) == 0) ++end;
      } else {
        const bool opaque = a == 255;
        while (end < s->w && (p[end] >> 24) != 0 && ((p[end] >> 24) == 255) == opaque && end - x < 0xffff) ++end;
        r->runs.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end - x), opaque});
      }
      x = end;
    }
  }
  r->rowStart.push_back(static_cast<std::uint32_t>(r->runs.size()));
  s->userdata = r;
  return r;
}

// v / 255 rounded, for v up to 255 * 255; and for each 16-bit lane of a word at once.
inline std::uint32_t div255(std::uint32_t v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}
inline std::uint32_t div255Pair(std::uint32_t v) {
  v += 0x00800080u;
  return ((v + ((v >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

struct Modulation {
  std::uint32_t r, g, b, a;
  bool plain;  // none
};

// The sum for one pixel, red and blue side by side in one word: no lane's sum passes 255 * 255.
inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, const Modulation& m) {
  const std::uint32_t al = div255((s >> 24) * m.a), keep = 255 - al;
  const std::uint32_t rb = div255Pair(((s >> 16) & 0xff) * m.r << 16 | (s & 0xff) * m.b);
  const std::uint32_t g = div255(((s >> 8) & 0xff) * m.g);
  return 0xff000000u | div255Pair(rb * al + (d & 0x00ff00ffu) * keep) | div255(g * al + ((d >> 8) & 0xff) * keep) << 8;
}

#if defined(__SSE2__)
inline __m128i div255(__m128i v) {
  v = _mm_add_epi16(v, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Two pixels as eight 16-bit channels (b g r a b g r a): the same sum as blendPixel.
inline __m128i blendTwo(__m128i s, __m128i d, __m128i mod, __m128i ma) {
  s = div255(_mm_mullo_epi16(s, mod));  // alpha times 255 / 255 stays itself
  __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
  al = div255(_mm_mullo_epi16(al, ma));
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), al);
  return div255(_mm_add_epi16(_mm_mullo_epi16(s, al), _mm_mullo_epi16(d, keep)));
}
#endif

// Blends n pixels of s over d.
void blendSpan(const std::uint32_t* s, std::uint32_t* d, int n, const Modulation& m) {
  int i = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    const short mr = static_cast<short>(m.r), mg = static_cast<short>(m.g), mb = static_cast<short>(m.b);
    const __m128i mod = _mm_setr_epi16(mb, mg, mr, 255, mb, mg, mr, 255);
    const __m128i alphaMod = _mm_set1_epi16(static_cast<short>(m.a));
    const __m128i zero = _mm_setzero_si128(), alphas = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
      const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      const __m128i lo = blendTwo(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), mod, alphaMod);
      const __m128i hi = blendTwo(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), mod, alphaMod);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alphas));
    }
  }
#endif
  for (; i < n; ++i) d[i] = blendPixel(s[i], d[i], m);
}
}  // namespace

bool blendModulated(SDL_Surface* src, const SDL_Rect* from, SDL_Surface* dst, int x, int y, Uint8 r, Uint8 g, Uint8 b,
                    Uint8 a) {
  if (!src || !dst || !src->pixels || !dst->pixels || (src->flags & SDL_RLEACCEL) || SDL_MUSTLOCK(dst) ||
      src->format->format != SDL_PIXELFORMAT_ARGB8888 || dst->format->BytesPerPixel != 4 ||
      dst->format->Rmask != 0xff0000u || dst->format->Gmask != 0xff00u || dst->format->Bmask != 0xffu)
    return false;
  const SDL_Rect whole{0, 0, src->w, src->h};
  SDL_Rect part = whole;
  if (from && !SDL_IntersectRect(from, &whole, &part)) return true;
  const SDL_Rect to{x, y, part.w, part.h};
  SDL_Rect shown;
  if (!SDL_IntersectRect(&to, &dst->clip_rect, &shown)) return true;
  // The picture's columns shown, and where its first lands.
  const int sx0 = part.x + shown.x - x, sx1 = sx0 + shown.w, sy = part.y + shown.y - y;
  const Modulation m{r, g, b, a, (r & g & b & a) == 255};
  const Runs& runs = *runsOf(src);
  for (int row = 0; row < shown.h; ++row) {
    const auto* s = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                           static_cast<std::ptrdiff_t>(sy + row) * src->pitch);
    auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                               static_cast<std::ptrdiff_t>(shown.y + row) * dst->pitch) +
              (shown.x - sx0);
    const std::size_t end = runs.rowStart[static_cast<std::size_t>(sy + row) + 1];
    for (std::size_t k = runs.rowStart[static_cast<std::size_t>(sy + row)]; k < end; ++k) {
      const Runs::Run& run = runs.runs[k];
      const int x0 = std::max<int>(run.x, sx0), x1 = std::min<int>(run.x + run.length, sx1);
      if (x0 >= x1) continue;
      // Unmodulated, an opaque pixel is itself (the sum gives it exactly): copied.
      if (run.opaque && m.plain)
        std::memcpy(d + x0, s + x0, static_cast<std::size_t>(x1 - x0) * 4);
      else
        blendSpan(s + x0, d + x0, x1 - x0, m);
    }
  }
  return true;
}

void dropBlendRuns(SDL_Surface* surface) {
  if (!surface || !surface->userdata) return;
  delete static_cast<Runs*>(surface->userdata);
  surface->userdata = nullptr;
}

}  // namespace kick::desktop
