#pragma once
// A large opaque picture (a stadium, a screen's backdrop: 8-10 MB at 2400 x 1080) held packed:
// in tiles of 64 x 64 pixels, each row of a tile a list of runs of pixels as they are, as the
// one before them or as the ones above them (our stadiums pack to about a sixth). On the
// software renderer the window keeps its still pixels, so a frame copies the picture only
// under what moved: the tiles it copies from are unpacked into slots and kept there, the least
// recently used giving theirs up; a copy of more tiles than the slots hold (a frame drawn
// whole) unpacks its whole tiles straight into the window. Every copy is the picture's exact
// pixels.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kick::desktop {

class PackedPicture {
 public:
  // True for a picture large enough to pay for its slots: at least twice as many tiles.
  static bool worthPacking(int w, int h) {
    return static_cast<long long>((w + kTile - 1) / kTile) * ((h + kTile - 1) / kTile) >= 2 * kSlots;
  }
  // Packs w x h pixels (rows `stride` pixels apart).
  static std::unique_ptr<PackedPicture> pack(const std::uint32_t* pixels, int stride, int w, int h);
  // The packed picture as words to keep (a picture cache entry), and back: nullptr unless the
  // words begin with a whole packed picture whose every run stays inside its tile (words after
  // it are ignored).
  std::vector<std::uint32_t> words() const;
  static std::unique_ptr<PackedPicture> fromWords(const std::uint32_t* words, std::size_t count);

  int width() const { return w_; }
  int height() const { return h_; }
  // What it holds at most: the packed tiles and every slot.
  std::size_t bytes() const;

  // Copies `from` (the picture's own pixels) one to one to (x, y) of a 32-bit surface, within
  // the surface's clip rectangle.
  void copyTo(SDL_Surface* dst, const SDL_Rect& from, int x, int y);
  // Writes `from` into out, rows `stride` pixels apart.
  void read(const SDL_Rect& from, std::uint32_t* out, std::ptrdiff_t stride);

  // Tiles unpacked so far (into a slot or straight where they go).
  std::uint64_t unpacked() const { return unpacked_; }

  // The tiles' side, and how many are kept unpacked at most: the stadium under a match's
  // moving pictures (the crowd, the banners, the footballers, the ball) comes to well over a
  // hundred tiles within a few seconds, and a tile unpacked again costs 20 times its copy.
  static constexpr int kTile = 64;
  static constexpr int kSlots = 160;

 private:
  PackedPicture() = default;
  void setSize(int w, int h);
  // True when tile t's runs cover its rows exactly, within its bytes.
  bool runsHold(int t) const;
  // The unpacked pixels of tile t, in rows of the tile's width.
  const std::uint32_t* slotFor(int t);
  void unpack(int t, std::uint32_t* out, std::ptrdiff_t stride);
  int tileW(int tx) const { return std::min(kTile, w_ - tx * kTile); }
  int tileH(int ty) const { return std::min(kTile, h_ - ty * kTile); }

  int w_ = 0, h_ = 0, tilesX_ = 0, tilesY_ = 0;
  std::vector<std::uint8_t> data_;
  std::vector<std::uint32_t> start_;  // each tile's first byte in data_, and one past the last
  struct Slot {
    int tile = -1;
    std::uint64_t used = 0;
    std::vector<std::uint32_t> pixels;
  };
  std::vector<Slot> slots_;
  std::vector<std::int16_t> slotOf_;  // per tile, its slot or -1
  std::uint64_t clock_ = 0, unpacked_ = 0;
};

}  // namespace kick::desktop
