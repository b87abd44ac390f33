#include "desktop/texture_cache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "art/art.h"
#include "desktop/blend.h"
#include "desktop/layout.h"
#include "desktop/packed.h"

namespace kick::desktop {

namespace {
// Past this many textures, the ones unused for kIdleFrames frames are dropped.
constexpr std::size_t kSoftLimit = 384;
constexpr std::uint64_t kIdleFrames = 180;
// A name drawn at more sizes than this, made in as many frames each within kResizingFrames of
// the last, gets bucketed sizes from then on.
constexpr int kExactSizesPerName = 3;
constexpr std::uint64_t kResizingFrames = 10;
// Over the budget, a picture of at least this many bytes goes once a frame's look-ups pass it
// by; a smaller one once its screen is left.
constexpr std::size_t kLargePicture = 1u << 20;
// The names of the parts a large panel is kept as (slicePartRef).
constexpr std::string_view kSlicePrefix = "slice:";
// A picture painted in steps of at least this many pixels is finished (made straight alpha and
// uploaded) a band of rows at a time.
constexpr std::size_t kBandedFrom = 256u << 10;
// A packed picture is kept on disk as a picture of words this wide.
constexpr std::size_t kPackedRow = 4096;

std::size_t bytesOf(const TextureCache::Ref& r) {
  if (r.packed) return r.packed->bytes();
  return static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h) * 4;
}

void release(const TextureCache::Ref& r) {
  delete r.packed;
  if (r.texture) SDL_DestroyTexture(r.texture);
  if (r.surface) {
    dropBlendRuns(r.surface);
    SDL_FreeSurface(r.surface);
  }
}

// A picture that blends, kept to be blitted by desktop/blend.h, which skips its transparent
// pixels and copies its opaque ones.
SDL_Surface* blendedSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return s;
}

// A surface whose memory is not cleared first, for a painting that covers every pixel before
// anything else (a picture over a colour): clearing a full-screen one took a phone 20 ms.
cairo_surface_t* unclearedSurface(int w, int h) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
  auto* data = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h)));
  if (!data) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, stride);
  static cairo_user_data_key_t owned;
  if (cairo_surface_set_user_data(s, &owned, data, std::free) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    std::free(data);
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  }
  return s;
}

// The straight-alpha pixels of a surface, rows without gaps, as the picture cache keeps them.
art::CachedPicture pictureOf(cairo_surface_t* surface, int w, int h, bool opaque) {
  art::CachedPicture picture;
  picture.width = w;
  picture.height = h;
  picture.opaque = opaque;
  picture.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  const int stride = cairo_image_surface_get_stride(surface) / 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(picture.pixels.data() + static_cast<std::ptrdiff_t>(y) * w,
                data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(w) * 4);
  return picture;
}
}  // namespace

bool unpremultiply(std::uint32_t* pixels, int count) {
  bool opaque = true;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i];
    const std::uint32_t a = p >> 24;
    if (a == 255) continue;
    opaque = false;
    if (a == 0) {
      pixels[i] = 0;
      continue;
    }
    auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    pixels[i] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
  }
  return opaque;
}

// Writes pictures to the disk cache on its own thread, in the order handed over; started with
// the first picture, so a run that paints nothing new starts no thread. It also trims the
// folder once, before its first write.
class PictureWriter {
 public:
  PictureWriter(const art::PictureCache& disk, std::uintmax_t budget)
      : disk_(disk), budget_(budget), thread_([this] { run(); }) {}
  ~PictureWriter() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();  // what was handed over is written: the next start finds it
  }
  void store(std::string key, art::CachedPicture picture, bool byKeyAlone, std::string_view version) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({std::move(key), std::move(picture), byKeyAlone, version});
    }
    wake_.notify_all();
  }
  void flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void run() {
    disk_.trim(budget_);
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) {
        if (stop_) return;
        continue;
      }
      auto job = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      disk_.store(job.key, job.picture, job.byKeyAlone, job.version);
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }

  const art::PictureCache& disk_;
  std::uintmax_t budget_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  struct Job {
    std::string key;
    art::CachedPicture picture;
    bool byKeyAlone;
    std::string_view version;  // art::pictureVersion's, which lives as long as the program
  };
  std::deque<Job> queue_;
  bool stop_ = false, busy_ = false;
  std::thread thread_;
};

TextureCache::TextureCache(SDL_Renderer* renderer, Uint32 opaqueFormat, const std::filesystem::path& pictureFolder)
    : renderer_(renderer) {
  // Only formats with Cairo's memory layout (0xAARRGGBB words) take its pixels unconverted.
  opaqueFormat_ = opaqueFormat == SDL_PIXELFORMAT_RGB888 ? opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  if (!pictureFolder.empty()) disk_ = std::make_unique<art::PictureCache>(pictureFolder);
}

TextureCache::~TextureCache() {
  writer_.reset();
  writePending(false);  // what was handed over is written: the next start finds it
  clear();
  dropWholePicture();
}

void TextureCache::beginFrame() {
  ++frame_;
  spentMs_ = 0;
  // The page may have filled the folder meanwhile (from IndexedDB).
  if (disk_ && writeHere_) disk_->recheck();
  if (disk_ && arrived_ && arrived_()) disk_->forgetNames();
}

void TextureCache::writeInCaller(std::function<void()> written) {
  writeHere_ = std::move(written);
  if (disk_) disk_->keepIndex();
}

void TextureCache::flushDisk() {
  if (writer_) writer_->flush();
  writePending(false);
}

void TextureCache::writePending(bool withinBudget) {
  if (pending_.empty() || !disk_) return;
  const bool limited = withinBudget && budgetMs_ > 0;
  if (limited && spentMs_ >= budgetMs_) return;
  const Uint64 started = SDL_GetPerformanceCounter();
  const double tick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  const double left = budgetMs_ - spentMs_;
  auto elapsed = [started, tick] { return static_cast<double>(SDL_GetPerformanceCounter() - started) * tick; };
  const std::function<bool()> timeUp = [&] { return limited && elapsed() >= left; };
  if (!trimmed_) disk_->trim(diskBudget_);
  trimmed_ = true;
  bool wrote = false;
  while (!pending_.empty()) {
    PendingWrite& job = pending_.front();
    if (!job.writing) {
      const std::uint32_t* pixels =
          job.surface ? reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(job.surface))
                      : job.picture.pixels.data();
      job.writing = disk_->beginStore(job.key, pixels, job.picture.width, job.picture.height, job.picture.opaque,
                                      job.byKeyAlone, job.version);
    }
    if (job.writing && !job.writing->step(timeUp)) break;
    if (job.surface) cairo_surface_destroy(job.surface);
    pending_.pop_front();
    wrote = true;
    if (timeUp()) break;
  }
  spentMs_ += elapsed();
  if (wrote && writeHere_) writeHere_();
}

void TextureCache::keepSurfaceOnDisk(cairo_surface_t* surface, int w, int h, bool opaque, std::string_view version) {
  if (!writeHere_ || cairo_image_surface_get_stride(surface) != w * 4) {
    keepOnDisk(diskKey_, pictureOf(surface, w, h, opaque), false, version);
    cairo_surface_destroy(surface);
    return;
  }
  PendingWrite job;
  job.key = diskKey_;
  job.surface = surface;
  job.picture.width = w;
  job.picture.height = h;
  job.picture.opaque = opaque;
  job.version = version;
  pending_.push_back(std::move(job));
  writeBeforeTheFirstFrame();
}

void TextureCache::writeBeforeTheFirstFrame() {
  // Pictures made whole (before a page's first frame, under its loading screen) are written at
  // once, as they are made: the page's first copy to IndexedDB then holds every picture the
  // opening shows, and a second start reads them all.
  if (!inSteps_) writePending(false);
}

bool TextureCache::loadFromDisk(std::string_view key, int w, int h, art::CachedPicture& out,
                                std::string_view version) const {
  // A label still on its way into the folder is made anew: labels are never put off.
  if (!disk_ || (arriving_ && arriving_(disk_->fileFor(key, w, h), false))) return false;
  return disk_->load(key, w, h, out, version);
}

void TextureCache::keepOnDisk(std::string key, art::CachedPicture picture, bool byKeyAlone, std::string_view version) {
  if (!disk_) return;
  if (writeHere_) {
    // No threads (a page): written later, a piece at a time, in what frames leave of their
    // budget, to a folder in memory; the page copies it on.
    PendingWrite job;
    job.key = std::move(key);
    job.picture = std::move(picture);
    job.byKeyAlone = byKeyAlone;
    job.version = version;
    pending_.push_back(std::move(job));
    writeBeforeTheFirstFrame();
    return;
  }
  if (!writer_) writer_ = std::make_unique<PictureWriter>(*disk_, diskBudget_);
  writer_->store(std::move(key), std::move(picture), byKeyAlone, version);
}

void TextureCache::clear() {
  for (auto& [key, e] : entries_) release(e.ref);
  entries_.clear();
  for (auto& [key, p] : painting_) {
    cairo_surface_destroy(p.surface);
    release(p.texture);
  }
  painting_.clear();
  sizesPerName_.clear();
  resizing_.clear();
  bytes_ = 0;
}

TextureCache::Ref TextureCache::upload(const std::uint32_t* pixels, int stride, int w, int h, bool opaque, Look look,
                                       bool surface) {
  if (look == Look::Fading) opaque = false;
  if (opaque && packs(w, h, surface)) {
    Ref t{nullptr, nullptr, nextId_++, w, h, true};
    t.packed = PackedPicture::pack(pixels, stride / 4, w, h).release();
    return t.packed ? t : Ref{};
  }
  if (surface && !opaque) {
    SDL_Surface* s = blendedSurface(w, h);
    if (!s) return {};
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                  reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * stride,
                  static_cast<std::size_t>(w) * 4);
    return {nullptr, s, nextId_++, w, h, false};
  }
  const Ref t = makeTexture(w, h, opaque, look);
  if (t) SDL_UpdateTexture(t.texture, nullptr, pixels, stride);
  return t;
}

bool TextureCache::packs(int w, int h, bool surface) const {
  return packLarge_ && surface && PackedPicture::worthPacking(w, h);
}

TextureCache::Ref TextureCache::makeTexture(int w, int h, bool opaque, Look look) {
  if (look == Look::Fading) opaque = false;
  const Uint32 format = opaque ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return {};
  // Opaque pictures (stadiums) copy without blending: a plain copy on the software renderer.
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return {t, nullptr, nextId_++, w, h, opaque};
}

TextureCache::Ref TextureCache::loadStraight(std::string_view diskKey, int w, int h, Look look,
                                             std::string_view version, bool surface) {
  // The file's pixels go straight into the texture's own memory: no picture-sized buffer
  // between the disk and the texture (a full-window picture is 10 MB at 2400 x 1080).
  SDL_Texture* texture = nullptr;
  SDL_Surface* blended = nullptr;
  std::vector<std::uint32_t> toPack;  // a picture held packed is read whole once, then packed
  bool opaque = false, locked = false;
  const bool ok = disk_->loadInto(diskKey, w, h, version, [&](int pw, int ph, bool pixelsOpaque) -> std::uint32_t* {
    opaque = pixelsOpaque && look != Look::Fading;
    if (opaque && packs(pw, ph, surface)) {
      toPack.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph));
      return toPack.data();
    }
    if (surface && !opaque) {
      blended = blendedSurface(pw, ph);
      return blended && blended->pitch == pw * 4 ? static_cast<std::uint32_t*>(blended->pixels) : nullptr;
    }
    texture = SDL_CreateTexture(renderer_, opaque ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888),
                                SDL_TEXTUREACCESS_STREAMING, pw, ph);
    void* pixels = nullptr;
    int pitch = 0;
    locked = texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
    return locked && pitch == pw * 4 ? static_cast<std::uint32_t*>(pixels) : nullptr;
  });
  if (locked) SDL_UnlockTexture(texture);
  if (!ok) {
    release({texture, blended});
    return {};
  }
  if (blended) return {nullptr, blended, nextId_++, w, h, false};
  if (!toPack.empty()) return upload(toPack.data(), w * 4, w, h, true, look, surface);
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return {texture, nullptr, nextId_++, w, h, opaque};
}

bool TextureCache::loadUncleared(std::string_view diskKey, int w, int h, std::string_view version,
                                 std::unique_ptr<std::uint32_t[]>& pixels, bool& opaque) {
  // The file's pixels fill the buffer whole: clearing it first cost a phone's frame milliseconds.
  return disk_->loadInto(diskKey, w, h, version, [&](int pw, int ph, bool pixelsOpaque) {
    opaque = pixelsOpaque;
    pixels.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph)]);
    return pixels.get();
  });
}

void TextureCache::makeRoom(std::size_t bytes) {
  // Past the budget, the pictures this frame has not used go before a new one is made, least
  // recently used first, so two screens' backdrops are not held at once while one replaces the
  // other.
  if (bytes_ + bytes <= budget_) return;
  dropIdle(bytes);
}

void TextureCache::dropIdle(std::size_t bytes) {
  // A small picture this screen has used stays while the screen lasts: the ball's turns and the
  // footballers' poses come round again, some only every few seconds, and making them again
  // costs more than they hold. A large one goes as soon as a pass does without it (a panel
  // closed), and everything of the screens before this one. So do a panel's parts, each small
  // but together a large picture, once a whole pass did without them (this pass may not have
  // come to them yet: the score boards' are looked up last).
  std::vector<std::pair<std::uint64_t, const Key*>> idle;
  for (const auto& [key, e] : entries_)
    if (e.lastUsed < frame_ && (e.lastUsed < screenStart_ || bytesOf(e.ref) >= kLargePicture ||
                                (e.lastUsed + 1 < frame_ && key.name.starts_with(kSlicePrefix))))
      idle.emplace_back(e.lastUsed, &key);
  std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [used, key] : idle) {
    if (bytes_ + bytes <= budget_) break;
    drop(entries_.find(*key));
  }
}

std::unordered_map<TextureCache::Key, TextureCache::Entry, TextureCache::Hash, TextureCache::Eq>::iterator
TextureCache::drop(std::unordered_map<Key, Entry, Hash, Eq>::iterator it) {
  release(it->second.ref);
  bytes_ -= bytesOf(it->second.ref);
  if (auto n = sizesPerName_.find(it->first.name); n != sizesPerName_.end() && --n->second <= 0) sizesPerName_.erase(n);
  return entries_.erase(it);
}

SDL_Texture* TextureCache::get(std::string_view key, int w, int h, const Painter& paint, Look look) {
  return getRef(key, w, h, paint, look).texture;
}

TextureCache::Ref TextureCache::getRef(std::string_view key, int w, int h, const Painter& paint, Look look,
                                       std::string_view version, bool surface, bool trim) {
  return paintAndKeep(
      key, w, h, [&paint](cairo_t* cr, int pw, int ph, art::Steps*) { paint(cr, pw, ph); }, look, {}, version, surface,
      false, trim);
}

TextureCache::Ref TextureCache::trimmed(const Ref& t) {
  const SDL_Surface* s = t.surface;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  if (x1 < 0 || static_cast<long long>(w) * h * 10 > static_cast<long long>(s->w) * s->h * 9) return t;
  SDL_Surface* cut = blendedSurface(w, h);
  if (!cut) return t;
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<std::uint8_t*>(cut->pixels) + static_cast<std::ptrdiff_t>(y) * cut->pitch,
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y0 + y) * s->pitch + x0 * 4,
                static_cast<std::size_t>(w) * 4);
  release(t);
  Ref r{nullptr, cut, nextId_++, w, h, false};
  r.x = x0;
  r.y = y0;
  return r;
}

bool TextureCache::paintInSteps(Painting& p, int w, int h, Look look, bool surface, const SteppedPainter& paint,
                                Uint64 started) {
  // As many steps as the frame's time left allows, on a surface kept from one frame to the
  // next (a drawing without steps is painted whole by its first call); then its rows are made
  // straight alpha and uploaded a band at a time, so finishing a full-screen picture does not
  // hold a frame up either. The texture is handed out only once every row is in.
  const double left = budgetMs_ - spentMs_;
  const double tick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  auto timeUp = [started, left, tick] {
    return static_cast<double>(SDL_GetPerformanceCounter() - started) * tick >= left;
  };
  if (!p.surface)
    p.surface = p.coversAll ? unclearedSurface(w, h) : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (!p.painted) {
    p.steps.beginCall(timeUp);
    cairo_t* cr = cairo_create(p.surface);
    paint(cr, w, h, inSteps_ ? &p.steps : nullptr);
    cairo_destroy(cr);
    if (!p.steps.done()) return false;
    p.painted = true;
    cairo_surface_flush(p.surface);
  }
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(p.surface));
  const int stride = cairo_image_surface_get_stride(p.surface) / 4;
  constexpr int kRows = 16;
  // A small picture is finished with its painting: one look-up makes it whole, as ever.
  const bool banded = inSteps_ && static_cast<std::size_t>(w) * static_cast<std::size_t>(h) >= kBandedFrom;
  while (p.rows < h) {  // straight alpha, a band at a time
    if (banded && timeUp()) return false;
    for (const int end = std::min(h, p.rows + kRows); p.rows < end; ++p.rows)
      p.opaque = unpremultiply(data + static_cast<std::ptrdiff_t>(p.rows) * stride, w) && p.opaque;
  }
  if (surface && (!p.opaque || packs(w, h, surface))) {  // a surface to blend, or packed (see Ref): made at once
    p.texture = upload(data, stride * 4, w, h, p.opaque, look, true);
    return true;
  }
  if (!p.texture.texture) {
    p.texture = makeTexture(w, h, p.opaque, look);
    if (!p.texture.texture) return true;  // no texture: given up, as upload() would
  }
  while (p.uploaded < h) {  // uploaded a band at a time
    if (banded && timeUp()) return false;
    const SDL_Rect rows{0, p.uploaded, w, std::min(kRows, h - p.uploaded)};
    SDL_UpdateTexture(p.texture.texture, &rows, data + static_cast<std::ptrdiff_t>(p.uploaded) * stride, stride * 4);
    p.uploaded += rows.h;
  }
  return true;
}

TextureCache::Ref TextureCache::paintAndKeep(std::string_view key, int w, int h, const SteppedPainter& paint, Look look,
                                             std::string_view diskKey, std::string_view version, bool surface,
                                             bool coversAll, bool trim) {
  w = std::clamp(w, 1, art::kMaxPictureSide);
  h = std::clamp(h, 1, art::kMaxPictureSide);
  if (auto it = entries_.find(KeyView{key, w, h, look, surface}); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.ref;
  }
  // A picture that faded in is already held in a blendable copy: drawn at full alpha it shows
  // the same pixels, so no second copy is made (a still one is composed into the backdrop). And
  // one that is not opaque was blendable as drawn already: fading it needs no copy of its own.
  if (look == Look::AsDrawn)
    if (auto it = entries_.find(KeyView{key, w, h, Look::Fading, surface}); it != entries_.end()) {
      it->second.lastUsed = frame_;
      return it->second.ref;
    }
  if (look == Look::Fading)
    if (auto it = entries_.find(KeyView{key, w, h, Look::AsDrawn, surface});
        it != entries_.end() && !it->second.ref.opaque) {
      it->second.lastUsed = frame_;
      return it->second.ref;
    }
  // Kept on disk by an earlier run: read back instead of painted. Fading and as-drawn share
  // their pixels; only how they are uploaded differs.
  if (disk_) {
    diskKey_.assign(diskKey.empty() ? key : diskKey);
    diskKey_ += look == Look::OverColour ? "|over" : "|drawn";
  }
  if (overBudget()) {
    ++deferred_;
    return {};
  }
  if (arriving_ && disk_ && painting_.find(KeyView{key, w, h, look, surface}) == painting_.end() &&
      arriving_(disk_->fileFor(diskKey_, w, h), true)) {
    ++deferred_;
    return {};
  }
  // A new screen's first frame has spent its time building the screen: its large pictures begin
  // in the next one (they show only once whole anyway), so the two never add up in one frame.
  if (budgetMs_ > 0 && inSteps_ && frame_ == screenStart_ &&
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) >= kBandedFrom) {
    ++deferred_;
    return {};
  }
  const Uint64 started = SDL_GetPerformanceCounter();
  art::CachedPicture picture;
  std::unique_ptr<std::uint32_t[]> read;
  Ref t;
  bool pixelsOpaque = false;
  makeRoom(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // One being painted in steps is not on the disk (looked for when it was begun).
  const bool begun = painting_.find(KeyView{key, w, h, look, surface}) != painting_.end();
  // A picture held packed is kept on disk packed too (a sixth of the reading, and no
  // picture-sized buffer to pack it from).
  const bool packable = disk_ && !begun && look != Look::Fading && packs(w, h, surface);
  std::string packedKey;
  if (packable) {
    // Kept by its key alone, so the size is part of it.
    packedKey = diskKey_ + "|packed@" + std::to_string(w) + 'x' + std::to_string(h);
    if (disk_->load(packedKey, 0, 0, picture, version))
      if (auto packed = PackedPicture::fromWords(picture.pixels.data(), picture.pixels.size());
          packed && packed->width() == w && packed->height() == h) {
        t = Ref{nullptr, nullptr, nextId_++, w, h, true};
        t.packed = packed.release();
        pixelsOpaque = true;
        packedKey.clear();  // nothing to keep
      }
    picture = {};
  }
  if (disk_ && directPixels_ && !begun && !t) {
    t = loadStraight(diskKey_, w, h, look, version, surface);
    pixelsOpaque = t.opaque;
  }
  if (t) {
    ++loaded_;
  } else if (disk_ && !directPixels_ && !begun && loadUncleared(diskKey_, w, h, version, read, pixelsOpaque)) {
    t = upload(read.get(), w * 4, w, h, pixelsOpaque, look, surface);
    read.reset();
    ++loaded_;
  } else if (budgetMs_ > 0) {
    auto it = painting_.try_emplace(Key{std::string(key), w, h, look, surface}).first;
    Painting& p = it->second;
    p.lastUsed = frame_;
    p.coversAll = coversAll;
    if (!paintInSteps(p, w, h, look, surface, paint, started)) {  // the rest in the next frames
      spentMs_ += static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 /
                  static_cast<double>(SDL_GetPerformanceFrequency());
      ++deferred_;
      return {};
    }
    t = p.texture;
    pixelsOpaque = p.opaque;
    ++painted_;
    if (disk_ && t)
      keepSurfaceOnDisk(p.surface, w, h, p.opaque, version);
    else
      cairo_surface_destroy(p.surface);
    painting_.erase(it);
  } else {
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(canvas);
    paint(cr, w, h, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(canvas);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(canvas));
    const int stride = cairo_image_surface_get_stride(canvas);
    bool opaque = true;
    for (int y = 0; y < h; ++y)
      opaque = unpremultiply(data + static_cast<std::ptrdiff_t>(y) * (stride / 4), w) && opaque;
    t = upload(data, stride, w, h, opaque, look, surface);
    pixelsOpaque = opaque;
    ++painted_;
    if (disk_ && t) {
      picture.width = w;
      picture.height = h;
      picture.opaque = opaque;
      picture.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      for (int y = 0; y < h; ++y)
        std::memcpy(picture.pixels.data() + static_cast<std::ptrdiff_t>(y) * w,
                    data + static_cast<std::ptrdiff_t>(y) * (stride / 4), static_cast<std::size_t>(w) * 4);
      keepOnDisk(diskKey_, std::move(picture), false, version);
    }
    cairo_surface_destroy(canvas);
  }
  if (t.packed && !packedKey.empty()) {
    const std::vector<std::uint32_t> words = t.packed->words();
    art::CachedPicture kept;
    kept.width = static_cast<int>(std::min<std::size_t>(words.size(), kPackedRow));
    kept.height = static_cast<int>((words.size() + kPackedRow - 1) / kPackedRow);
    kept.pixels.assign(static_cast<std::size_t>(kept.width) * static_cast<std::size_t>(kept.height), 0);
    std::copy(words.begin(), words.end(), kept.pixels.begin());
    keepOnDisk(packedKey, std::move(kept), true, version);
  }
  if (t.surface && trim) t = trimmed(t);
  if (t && pixelsOpaque && look != Look::OverColour) opaqueNames_.emplace(key);
  if (t) bytes_ += bytesOf(t);
  spentMs_ += static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 /
              static_cast<double>(SDL_GetPerformanceFrequency());
  entries_.emplace(Key{std::string(key), w, h, look, surface}, Entry{t, frame_});
  ++sizesPerName_[std::string(key)];
  return t;
}

SDL_Texture* TextureCache::sprite(std::string_view name, float w, float h, Look look, SDL_Color under) {
  return spriteRef(name, w, h, look, under).texture;
}

TextureCache::Ref TextureCache::spriteRef(std::string_view name, float w, float h, Look look, SDL_Color under,
                                          bool surface) {
  if (name.empty()) return {};
  int pw = std::max(1, static_cast<int>(std::lround(w)));
  int ph = std::max(1, static_cast<int>(std::lround(h)));
  if (auto it = entries_.find(KeyView{name, pw, ph, look, surface}); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.ref;
  }
  // A name made at new sizes in frames close together keeps changing size (a pulsing banner):
  // from then on it gets bucketed sizes, drawn scaled. Panels of a few sizes that come up
  // together, or one after another, stay exact (a scaled copy is slower, and less sharp).
  bool newSize = true;
  for (Look held : {Look::AsDrawn, Look::OverColour, Look::Fading})
    for (bool kept : {false, true})
      if (entries_.find(KeyView{name, pw, ph, held, kept}) != entries_.end()) newSize = false;
  if (newSize && art::knowsSprite(name)) {
    Resizing& r = resizing_[std::string(name)];
    if (r.lastFrame != frame_) r.streak = r.streak > 0 && frame_ - r.lastFrame <= kResizingFrames ? r.streak + 1 : 1;
    r.lastFrame = frame_;
    if (auto it = sizesPerName_.find(std::string(name));
        r.streak >= kExactSizesPerName && it != sizesPerName_.end() && it->second >= kExactSizesPerName) {
      pw = bucketedSize(w);
      ph = bucketedSize(h);
      // Drawn scaled: a texture, which the renderer scales smoothly.
      surface = false;
    }
  }
  if (!art::knowsSprite(name)) return {};
  char disk[96];
  std::snprintf(disk, sizeof disk, "sprite:%.*s:%02x%02x%02x", static_cast<int>(name.size()), name.data(), under.r,
                under.g, under.b);
  return paintAndKeep(
      name, pw, ph,
      [name, look, under](cairo_t* cr, int cw, int ch, art::Steps* steps) {
        if (look == Look::OverColour && (!steps || steps->take())) {
          cairo_set_source_rgb(cr, under.r / 255.0, under.g / 255.0, under.b / 255.0);
          cairo_paint(cr);
        }
        art::drawSprite(name, cr, cw, ch, steps);
      },
      look, look == Look::OverColour ? std::string_view(disk) : std::string_view(disk, std::strlen(disk) - 7),
      art::pictureVersion(name), surface, look == Look::OverColour);
}

TextureCache::Ref TextureCache::spritePartRef(std::string_view name, int w, int h, SDL_Rect part, Look look,
                                              SDL_Color under, bool surface) {
  if (name.empty() || !art::knowsSprite(name) || part.w < 1 || part.h < 1) return {};
  char key[160];
  std::snprintf(key, sizeof key, "%.*s@%dx%d+%d+%d", static_cast<int>(name.size()), name.data(), w, h, part.x, part.y);
  char disk[192];
  std::snprintf(disk, sizeof disk, "part:%s:%02x%02x%02x", key, under.r, under.g, under.b);
  const Ref t = paintAndKeep(
      key, part.w, part.h,
      [name, look, under, w, h, part](cairo_t* cr, int, int, art::Steps* steps) {
        if (look == Look::OverColour && (!steps || steps->take())) {
          cairo_set_source_rgb(cr, under.r / 255.0, under.g / 255.0, under.b / 255.0);
          cairo_paint(cr);
        }
        cairo_translate(cr, -part.x, -part.y);
        art::drawSprite(name, cr, w, h, steps);
      },
      look, disk, art::pictureVersion(name), surface, look == Look::OverColour);
  if (t && knownOpaque(key)) opaqueNames_.emplace(name);
  return t;
}

TextureCache::Ref TextureCache::slicePartRef(std::string_view name, int w, int h, SDL_Rect part, Look look,
                                             SDL_Color under, bool surface) {
  if (name.empty() || part.w < 1 || part.h < 1) return {};
  // Asked for every frame, several times a panel: the key is written without a format string,
  // and the held picture found before anything else is made.
  auto number = [this](int v) {
    char digits[12];
    sliceKey_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
  };
  sliceKey_.assign(kSlicePrefix).append(name).append(1, '@');
  number(w);
  sliceKey_ += 'x';
  number(h);
  sliceKey_ += '+';
  number(part.x);
  sliceKey_ += '+';
  number(part.y);
  if (auto it = entries_.find(KeyView{sliceKey_, part.w, part.h, look, surface}); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.ref;
  }
  if (!art::knowsSprite(name)) return {};
  const std::string key = sliceKey_;
  char disk[192];
  std::snprintf(disk, sizeof disk, "%s:%02x%02x%02x", key.c_str(), under.r, under.g, under.b);
  return paintAndKeep(
      key, part.w, part.h,
      [this, name, look, under, w, h, part](cairo_t* cr, int, int, art::Steps*) {
        cairo_surface_t* whole = wholePicture(name, w, h, look, under);
        if (!whole) return;
        cairo_set_source_surface(cr, whole, -part.x, -part.y);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
      },
      look, disk, art::pictureVersion(name), surface);
}

cairo_surface_t* TextureCache::wholePicture(std::string_view name, int w, int h, Look look, SDL_Color under) {
  char key[128];
  const bool over = look == Look::OverColour;
  std::snprintf(key, sizeof key, "%.*s@%dx%d:%d:%02x%02x%02x", static_cast<int>(name.size()), name.data(), w, h, over,
                under.r, under.g, under.b);
  if (whole_ && wholeKey_ == key) return whole_;
  dropWholePicture();
  whole_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(whole_);
  if (over) {  // as spriteRef paints it
    cairo_set_source_rgb(cr, under.r / 255.0, under.g / 255.0, under.b / 255.0);
    cairo_paint(cr);
  }
  art::drawSprite(name, cr, w, h);
  cairo_destroy(cr);
  cairo_surface_flush(whole_);
  wholeKey_ = key;
  return whole_;
}

void TextureCache::dropWholePicture() {
  if (whole_) cairo_surface_destroy(whole_);
  whole_ = nullptr;
  wholeKey_.clear();
}

void TextureCache::endFrame() {
  dropWholePicture();
  // A picture half painted that no frame has asked for in a while (its screen was left).
  for (auto it = painting_.begin(); it != painting_.end();)
    if (frame_ - it->second.lastUsed > kIdleFrames) {
      cairo_surface_destroy(it->second.surface);
      release(it->second.texture);
      it = painting_.erase(it);
    } else {
      ++it;
    }
  if (entries_.size() > kSoftLimit)
    for (auto it = entries_.begin(); it != entries_.end();)
      it = frame_ - it->second.lastUsed > kIdleFrames ? drop(it) : std::next(it);
  // Past the memory budget, the pictures unused longest go first (the screens left behind);
  // nothing the last frame drew goes. A picture wanted again is read back from the disk.
  if (bytes_ > budget_) dropIdle(0);
}

}  // namespace kick::desktop
