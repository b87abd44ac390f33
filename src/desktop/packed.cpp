#include "desktop/packed.h"

#include <cstring>

namespace kick::desktop {

namespace {
// A tile row is a list of runs, each one byte: its kind in the top two bits, its length less
// one in the low six; pixels as they are follow their byte.
enum Run : std::uint8_t { kAsThey = 0, kAsBefore = 1, kAsAbove = 2 };
// A run shorter than this is kept as the pixels themselves (short runs unpack slowly and
// save little).
constexpr int kShortest = 2;

int runAsBefore(const std::uint32_t* row, int x, int w) {
  if (x == 0) return 0;
  int n = 0;
  while (x + n < w && row[x + n] == row[x - 1]) ++n;
  return n;
}

int runAsAbove(const std::uint32_t* row, const std::uint32_t* above, int x, int w) {
  if (!above) return 0;
  int n = 0;
  while (x + n < w && row[x + n] == above[x + n]) ++n;
  return n;
}

void packRow(const std::uint32_t* row, const std::uint32_t* above, int w, std::vector<std::uint8_t>& out) {
  for (int x = 0; x < w;) {
    const int up = runAsAbove(row, above, x, w), before = runAsBefore(row, x, w);
    if (const int n = std::max(up, before); n >= kShortest) {
      out.push_back(static_cast<std::uint8_t>((up >= before ? kAsAbove : kAsBefore) << 6 | (n - 1)));
      x += n;
      continue;
    }
    int n = 1;
    while (x + n < w && runAsAbove(row, above, x + n, w) < kShortest && runAsBefore(row, x + n, w) < kShortest) ++n;
    out.push_back(static_cast<std::uint8_t>(kAsThey << 6 | (n - 1)));
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(n) * 4);
    std::memcpy(out.data() + at, row + x, static_cast<std::size_t>(n) * 4);
    x += n;
  }
}

constexpr std::uint32_t kMagic = 0x4b434150;  // "PACK"
constexpr std::size_t kHead = 4;              // magic, width, height, bytes of runs
constexpr std::uint32_t kLargestSide = 1u << 14;
}  // namespace

void PackedPicture::setSize(int w, int h) {
  w_ = w;
  h_ = h;
  tilesX_ = (w + kTile - 1) / kTile;
  tilesY_ = (h + kTile - 1) / kTile;
  slotOf_.assign(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_), -1);
}

std::unique_ptr<PackedPicture> PackedPicture::pack(const std::uint32_t* pixels, int stride, int w, int h) {
  if (w < 1 || h < 1) return nullptr;
  std::unique_ptr<PackedPicture> p(new PackedPicture());
  p->setSize(w, h);
  p->start_.reserve(p->slotOf_.size() + 1);
  p->data_.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int ty = 0; ty < p->tilesY_; ++ty)
    for (int tx = 0; tx < p->tilesX_; ++tx) {
      p->start_.push_back(static_cast<std::uint32_t>(p->data_.size()));
      const std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(ty) * kTile * stride + tx * kTile;
      for (int y = 0; y < p->tileH(ty); ++y)
        packRow(first + static_cast<std::ptrdiff_t>(y) * stride,
                y ? first + static_cast<std::ptrdiff_t>(y - 1) * stride : nullptr, p->tileW(tx), p->data_);
    }
  p->start_.push_back(static_cast<std::uint32_t>(p->data_.size()));
  p->data_.shrink_to_fit();
  return p;
}

std::size_t PackedPicture::bytes() const {
  return data_.capacity() + start_.capacity() * 4 + slotOf_.capacity() * 2 +
         static_cast<std::size_t>(kSlots) * kTile * kTile * 4;
}

std::vector<std::uint32_t> PackedPicture::words() const {
  std::vector<std::uint32_t> out(kHead + start_.size() + (data_.size() + 3) / 4, 0);
  out[0] = kMagic;
  out[1] = static_cast<std::uint32_t>(w_);
  out[2] = static_cast<std::uint32_t>(h_);
  out[3] = static_cast<std::uint32_t>(data_.size());
  std::copy(start_.begin(), start_.end(), out.begin() + kHead);
  std::memcpy(out.data() + kHead + start_.size(), data_.data(), data_.size());
  return out;
}

std::unique_ptr<PackedPicture> PackedPicture::fromWords(const std::uint32_t* words, std::size_t count) {
  if (count < kHead || words[0] != kMagic || words[1] < 1 || words[2] < 1 || words[1] > kLargestSide ||
      words[2] > kLargestSide)
    return nullptr;
  std::unique_ptr<PackedPicture> p(new PackedPicture());
  p->setSize(static_cast<int>(words[1]), static_cast<int>(words[2]));
  const std::size_t starts = p->slotOf_.size() + 1, bytes = words[3];
  if (count - kHead < starts || count - kHead - starts < (bytes + 3) / 4) return nullptr;  // the rest: padding
  p->start_.assign(words + kHead, words + kHead + starts);
  p->data_.resize(bytes);
  std::memcpy(p->data_.data(), words + kHead + starts, bytes);
  if (p->start_.front() != 0 || p->start_.back() != bytes) return nullptr;
  for (std::size_t t = 0; t + 1 < starts; ++t)
    if (p->start_[t] > p->start_[t + 1] || !p->runsHold(static_cast<int>(t))) return nullptr;
  return p;
}

bool PackedPicture::runsHold(int t) const {
  const int tw = tileW(t % tilesX_), th = tileH(t / tilesX_);
  std::size_t at = start_[static_cast<std::size_t>(t)];
  const std::size_t end = start_[static_cast<std::size_t>(t) + 1];
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw;) {
      if (at >= end) return false;
      const std::uint8_t run = data_[at++];
      const int n = (run & 63) + 1, kind = run >> 6;
      if (x + n > tw || kind > kAsAbove || (kind == kAsBefore && x == 0) || (kind == kAsAbove && y == 0)) return false;
      if (kind == kAsThey) {
        if (end - at < static_cast<std::size_t>(n) * 4) return false;
        at += static_cast<std::size_t>(n) * 4;
      }
      x += n;
    }
  return at == end;
}

void PackedPicture::unpack(int t, std::uint32_t* out, std::ptrdiff_t stride) {
  const int tw = tileW(t % tilesX_), th = tileH(t / tilesX_);
  const std::uint8_t* in = data_.data() + start_[static_cast<std::size_t>(t)];
  for (int y = 0; y < th; ++y, out += stride)
    for (int x = 0; x < tw;) {
      const std::uint8_t run = *in++;
      const int n = (run & 63) + 1;
      switch (run >> 6) {
        case kAsThey:
          std::memcpy(out + x, in, static_cast<std::size_t>(n) * 4);
          in += n * 4;
          break;
        case kAsBefore: std::fill(out + x, out + x + n, out[x - 1]); break;
        default: std::memcpy(out + x, out + x - stride, static_cast<std::size_t>(n) * 4); break;
      }
      x += n;
    }
  ++unpacked_;
}

const std::uint32_t* PackedPicture::slotFor(int t) {
  ++clock_;
  if (const int s = slotOf_[static_cast<std::size_t>(t)]; s >= 0) {
    slots_[static_cast<std::size_t>(s)].used = clock_;
    return slots_[static_cast<std::size_t>(s)].pixels.data();
  }
  std::size_t s = slots_.size();
  if (slots_.size() < static_cast<std::size_t>(kSlots)) {
    slots_.emplace_back();
    slots_.back().pixels.resize(static_cast<std::size_t>(kTile) * kTile);
  } else {
    s = 0;  // the least recently used gives its slot up
    for (std::size_t i = 1; i < slots_.size(); ++i)
      if (slots_[i].used < slots_[s].used) s = i;
    slotOf_[static_cast<std::size_t>(slots_[s].tile)] = -1;
  }
  Slot& slot = slots_[s];
  slot.tile = t;
  slot.used = clock_;
  slotOf_[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(s);
  unpack(t, slot.pixels.data(), tileW(t % tilesX_));
  return slot.pixels.data();
}

void PackedPicture::read(const SDL_Rect& from, std::uint32_t* out, std::ptrdiff_t stride) {
  SDL_Rect r;
  const SDL_Rect all{0, 0, w_, h_};
  if (!SDL_IntersectRect(&from, &all, &r)) return;
  out += static_cast<std::ptrdiff_t>(r.y - from.y) * stride + (r.x - from.x);
  // More tiles than the slots hold (a frame drawn whole): the whole ones go straight where they
  // are wanted, rather than push out every tile the moving pictures keep coming back to.
  const int tx0 = r.x / kTile, tx1 = (r.x + r.w - 1) / kTile, ty0 = r.y / kTile, ty1 = (r.y + r.h - 1) / kTile;
  const bool straight = (tx1 - tx0 + 1) * (ty1 - ty0 + 1) > kSlots;
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      const SDL_Rect tile{tx * kTile, ty * kTile, tileW(tx), tileH(ty)};
      SDL_Rect part;
      SDL_IntersectRect(&tile, &r, &part);
      std::uint32_t* at = out + static_cast<std::ptrdiff_t>(part.y - r.y) * stride + (part.x - r.x);
      const int t = ty * tilesX_ + tx;
      if (straight && SDL_RectEquals(&part, &tile) && slotOf_[static_cast<std::size_t>(t)] < 0) {
        unpack(t, at, stride);
        continue;
      }
      const std::uint32_t* src = slotFor(t) + static_cast<std::ptrdiff_t>(part.y - tile.y) * tile.w + (part.x - tile.x);
      for (int y = 0; y < part.h; ++y)
        std::memcpy(at + static_cast<std::ptrdiff_t>(y) * stride, src + static_cast<std::ptrdiff_t>(y) * tile.w,
                    static_cast<std::size_t>(part.w) * 4);
    }
}

void PackedPicture::copyTo(SDL_Surface* dst, const SDL_Rect& from, int x, int y) {
  SDL_Rect to{x, y, from.w, from.h}, clipped;
  if (!SDL_IntersectRect(&to, &dst->clip_rect, &clipped)) return;
  const SDL_Rect part{from.x + clipped.x - x, from.y + clipped.y - y, clipped.w, clipped.h};
  auto* at = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                              static_cast<std::ptrdiff_t>(clipped.y) * dst->pitch) +
             clipped.x;
  read(part, at, dst->pitch / 4);
}

}  // namespace kick::desktop
