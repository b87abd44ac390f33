#pragma once
// Pictures painted with Cairo once per (name, pixel size) and kept as SDL textures, so a frame
// only copies textures. Sprites are rendered at the size they are drawn at: exact while a name
// has few sizes, bucketed once it keeps changing size (a pulsing banner), so the cache stays small.
#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "art/art.h"
#include "art/picture_cache.h"

namespace kick::desktop {

class PictureWriter;
class PackedPicture;

class TextureCache {
 public:
  // Paints a picture into a transparent w x h Cairo context.
  using Painter = std::function<void(cairo_t*, int w, int h)>;
  // The same, a few steps a call when `steps` is given (art::Steps): painted again on the same
  // surface until every step is painted.
  using SteppedPainter = std::function<void(cairo_t*, int w, int h, art::Steps* steps)>;

  // Opaque pictures are kept in opaqueFormat (the window's own, where it is a 32-bit RGB one) so
  // that copying them is a plain copy of memory on the software renderer.
  // pictureFolder: where painted pictures are kept between runs (art::PictureCache); empty keeps
  // none. Pictures found there are not painted again; new ones are written there off the game
  // thread.
  explicit TextureCache(SDL_Renderer* renderer, Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888,
                        const std::filesystem::path& pictureFolder = {});
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // How a texture is kept: as drawn (opaque ones in the window's format, copied without
  // blending), painted over an opaque colour (a background), or always blendable (an opaque
  // picture being faded: the software renderer blends window-format textures very slowly).
  enum class Look { AsDrawn, OverColour, Fading };

  // A picture and what the renderer needs to know of it: a texture, or (asked for with
  // `surface`, and only for a picture that blends) an SDL surface to blit straight into the
  // window's own pixels.
  struct Ref {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    std::uint64_t id = 0;  // unique for the cache's life: a new picture is a new id
    int w = 0, h = 0;
    bool opaque = false;  // copied without blending
    // Instead of a texture: a large opaque picture held packed (desktop/packed.h), copied into
    // the window's own pixels.
    PackedPicture* packed = nullptr;
    // Where its pixels sit in the picture asked for: a trimmed surface (see getRef) keeps only
    // the box round its pixels that show, w x h of them.
    int x = 0, y = 0;
    explicit operator bool() const { return texture != nullptr || surface != nullptr || packed != nullptr; }
  };
  // As sprite() and get(), with the texture's id, size and opacity. surface: a picture that
  // blends is kept as a surface instead of a texture (see Ref), blitted by desktop/blend.h,
  // which skips its transparent pixels and copies its opaque ones where SDL's software renderer
  // blends every pixel of a texture. Opaque pictures, and pictures drawn scaled (bucketed
  // sizes), stay textures either way.
  Ref spriteRef(std::string_view name, float w, float h, Look look = Look::AsDrawn, SDL_Color under = {},
                bool surface = false);
  // version: the version of the painter's drawing, under which the picture is kept on disk.
  // trim: a surface keeps only the box round its pixels that are not transparent (a turned
  // ball's corners are; the rest is given by Ref::x, y, w, h).
  Ref getRef(std::string_view key, int w, int h, const Painter& paint, Look look = Look::AsDrawn,
             std::string_view version = art::artVersion(), bool surface = false, bool trim = false);
  // Only the part `part` (in the picture's own pixels) of the sprite drawn at w x h: a backdrop
  // larger than the window keeps just what the window shows.
  Ref spritePartRef(std::string_view name, int w, int h, SDL_Rect part, Look look = Look::AsDrawn, SDL_Color under = {},
                    bool surface = false);
  // One of the parts a picture is kept as (a panel's ends and a strip of its middle): the pixels
  // of that part of the sprite drawn whole at w x h, cut from it (a part drawn on its own may
  // come out a little different where its curves are). The whole one is painted once for all
  // its parts asked within a frame, and only where they are not on the disk.
  Ref slicePartRef(std::string_view name, int w, int h, SDL_Rect part, Look look, SDL_Color under,
                   bool surface = false);

  // The art module's sprite `name` for drawing at w x h pixels (nullptr for an unknown name).
  // The texture may be a little larger than asked; draw it scaled into the destination.
  // OverColour paints it over `under`.
  SDL_Texture* sprite(std::string_view name, float w, float h, Look look = Look::AsDrawn, SDL_Color under = {});
  // A texture of exactly w x h pixels under `key`, painted by `paint` the first time.
  SDL_Texture* get(std::string_view key, int w, int h, const Painter& paint, Look look = Look::AsDrawn);
  // Writes pictures in the caller instead of on a thread of their own (a page has no threads):
  // a picture handed to the disk waits for writeWithinBudget(), and `written` is called after
  // those calls that wrote some. The folder is then the game's alone: the names of its entries
  // are kept in memory (art::PictureCache::keepIndex).
  void writeInCaller(std::function<void()> written);
  // Writes pictures handed to the disk, a piece at a time, in what is left of this frame's
  // budget for making pictures (all of them when there is no budget): writing a full-screen
  // picture held a phone's frame for tens of milliseconds.
  void writeWithinBudget() { writePending(true); }
  void setDiskBudget(std::uintmax_t bytes) { diskBudget_ = bytes; }
  // On: pictures read from the disk go straight into the textures' own memory (a streaming
  // texture of SDL's software renderer is plain memory; a GL one would keep a second copy).
  void setDirectPixels(bool on) { directPixels_ = on; }
  // On: a large opaque picture asked for with `surface` (a backdrop at a phone's size: at least
  // 6 MB) is held packed (see Ref::packed), in about half its memory.
  void setPackLarge(bool on) { packLarge_ = on; }
  // A page copies the folder in from its own storage while the game runs: `arriving(file,
  // canWait)` is asked before a picture is looked for on the disk, and answers true while that
  // file is still on its way. Such a picture is left for a later frame, as one over the frame's
  // budget is, instead of being painted again (a label, which is never put off and is asked with
  // canWait false, is made anew). `arrived()`, asked as each frame begins, answers true when
  // files came in since it was last asked.
  using Arriving = std::function<bool(const std::filesystem::path& file, bool canWait)>;
  void waitForArrivals(Arriving arriving, std::function<bool()> arrived) {
    arriving_ = std::move(arriving);
    arrived_ = std::move(arrived);
  }
  // Begins a frame's look-ups: a texture not looked up since counts as unused by this frame, and
  // the frame's budget for making pictures starts afresh (a frame found unchanged ends early).
  void beginFrame();
  // The frame just begun is a new screen's first: pictures of the screens before it no longer
  // count as recently used.
  void beginScreen() { screenStart_ = frame_; }
  // Ends a drawn frame: textures unused for a while go once the cache grows large.
  void endFrame();
  // The memory the textures may take before the least recently used go (at the end of a frame;
  // never one the last frame drew).
  void setBudget(std::size_t bytes) { budget_ = bytes; }
  std::size_t bytes() const { return bytes_; }
  // Drops every texture (the renderer is about to go, or a test wants a cold cache).
  void clear();
  std::size_t size() const { return entries_.size(); }
  // True when a picture under this name (any size) is held.
  bool holds(std::string_view name) const { return sizesPerName_.find(std::string(name)) != sizesPerName_.end(); }
  // True once a picture of this sprite, drawn as it is, turned out opaque at some size (a
  // backdrop covering the window hides everything under it).
  bool knownOpaque(std::string_view name) const { return opaqueNames_.find(name) != opaqueNames_.end(); }
  // Textures painted so far (a frame that paints none only copies), and read from the pictures
  // kept on disk instead.
  std::uint64_t painted() const { return painted_; }
  std::uint64_t loaded() const { return loaded_; }
  // At most about `ms` of painting and reading back a frame (0: no limit), so a screen shown
  // for the first time never holds a frame up for all its pictures: once a frame has spent
  // that much, a picture not held yet is left for the next frame (its reference is empty and
  // nothing is drawn for it; the frame after tries again). At least one is made each frame.
  // A sprite whose drawing comes in steps (art::Steps, the stadiums and the crowd) is painted
  // a few steps a frame within the same budget, on a surface kept until it is whole; only then
  // is it a texture, so no frame ever shows it half painted.
  void setFrameBudget(double ms) { budgetMs_ = ms; }
  double frameBudget() const { return budgetMs_; }
  // Off: within the budget, each picture is still painted and finished whole by one look-up
  // (before a page's first frame, when the steps would only put it off).
  void setPaintInSteps(bool on) { inSteps_ = on; }
  // Pictures left for a later frame since the start (a frame that paints some steps of one
  // counts it too); true while this frame's budget is spent.
  std::uint64_t deferred() const { return deferred_; }
  // Pictures being painted in steps just now.
  std::size_t paintingNow() const { return painting_.size(); }
  bool overBudget() const { return budgetMs_ > 0 && spentMs_ >= budgetMs_; }
  // Other work of the frame's kind that counts against the budget (the labels': they are never
  // put off, as a label that changes would blink).
  void spend(double ms) { spentMs_ += ms; }
  // Waits until every picture handed to the disk has been written, or writes them (in the
  // caller): tests, the end of a run, a page going to the background.
  void flushDisk();
  // The pictures kept on disk, for other caches of this front end (labels): false when there is
  // no such picture or no disk; keeping hands the picture to the writer thread.
  // version: the drawing's (art::pictureVersion), a string that lives as long as the program.
  bool loadFromDisk(std::string_view key, int w, int h, art::CachedPicture& out, std::string_view version) const;
  void keepOnDisk(std::string key, art::CachedPicture picture, bool byKeyAlone, std::string_view version);

 private:
  struct Key {
    std::string name;
    int w, h;
    Look look;
    bool surface;
  };
  struct KeyView {
    std::string_view name;
    int w, h;
    Look look;
    bool surface;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const {
      return std::hash<std::string_view>{}(k.name) ^ (std::size_t(k.w) * 73856093u) ^ (std::size_t(k.h) * 19349663u) ^
             (std::size_t(k.look) * 83492791u) ^ (std::size_t(k.surface) * 2654435761u);
    }
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.name, k.w, k.h, k.look, k.surface}); }
  };
  struct Eq {
    using is_transparent = void;
    static KeyView view(const Key& k) { return {k.name, k.w, k.h, k.look, k.surface}; }
    static KeyView view(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = view(a), y = view(b);
      return x.w == y.w && x.h == y.h && x.look == y.look && x.surface == y.surface && x.name == y.name;
    }
  };
  struct Entry {
    Ref ref;
    std::uint64_t lastUsed = 0;
  };
  // A picture painted in steps, until it is whole and uploaded.
  struct Painting {
    cairo_surface_t* surface = nullptr;
    art::Steps steps;
    bool painted = false;    // every step is painted
    int rows = 0;            // rows made straight alpha
    bool opaque = true;      // so far
    Ref texture;             // made once every row is straight alpha
    int uploaded = 0;        // rows uploaded
    bool coversAll = false;  // see paintAndKeep
    std::uint64_t lastUsed = 0;
  };

  // A picture handed to the disk in the caller's thread, until it is written.
  struct PendingWrite {
    std::string key;
    art::CachedPicture picture;          // its pixels, or
    cairo_surface_t* surface = nullptr;  // the painted surface itself, made straight alpha
    bool byKeyAlone = false;
    std::string_view version;
    std::unique_ptr<art::PictureCache::Writing> writing;
  };
  void writePending(bool withinBudget);
  void writeBeforeTheFirstFrame();
  // Hands a painted surface (straight alpha already) to the disk: on a page, the surface itself
  // waits to be written, not a copy of it.
  void keepSurfaceOnDisk(cairo_surface_t* surface, int w, int h, bool opaque, std::string_view version);

  Ref upload(const std::uint32_t* pixels, int stride, int w, int h, bool opaque, Look look, bool surface);
  Ref loadStraight(std::string_view diskKey, int w, int h, Look look, std::string_view version, bool surface);
  bool loadUncleared(std::string_view diskKey, int w, int h, std::string_view version,
                     std::unique_ptr<std::uint32_t[]>& pixels, bool& opaque);
  void makeRoom(std::size_t bytes);
  // Drops idle pictures, least recently used first, until `bytes` more fit the budget.
  void dropIdle(std::size_t bytes);
  std::unordered_map<Key, Entry, Hash, Eq>::iterator drop(std::unordered_map<Key, Entry, Hash, Eq>::iterator it);
  // coversAll: the painting's first step paints every pixel opaque (a picture over a colour), so
  // its surface need not be cleared first.
  Ref paintAndKeep(std::string_view key, int w, int h, const SteppedPainter& paint, Look look, std::string_view diskKey,
                   std::string_view version, bool surface, bool coversAll = false, bool trim = false);
  // The surface of t cut down to the box round its pixels that show (t itself when that saves
  // little).
  Ref trimmed(const Ref& t);
  // The sprite painted whole for slicePartRef, kept until the frame ends.
  cairo_surface_t* wholePicture(std::string_view name, int w, int h, Look look, SDL_Color under);
  void dropWholePicture();
  // Goes on with a picture painted in steps within the frame's budget; true once it is whole
  // and uploaded (p.texture, empty when no texture could be made).
  bool paintInSteps(Painting& p, int w, int h, Look look, bool surface, const SteppedPainter& paint, Uint64 started);
  Ref makeTexture(int w, int h, bool opaque, Look look);
  // True when an opaque picture of w x h asked for with `surface` is held packed.
  bool packs(int w, int h, bool surface) const;

  SDL_Renderer* renderer_;
  Uint32 opaqueFormat_;
  std::unordered_map<Key, Entry, Hash, Eq> entries_;
  std::unordered_map<Key, Painting, Hash, Eq> painting_;
  std::unordered_map<std::string, int> sizesPerName_;
  // When a name was last made at a new size, and in how many frames close together it was.
  struct Resizing {
    std::uint64_t lastFrame = 0;
    int streak = 0;
  };
  std::unordered_map<std::string, Resizing> resizing_;
  std::set<std::string, std::less<>> opaqueNames_;
  std::uint64_t frame_ = 0, screenStart_ = 0;
  std::uint64_t painted_ = 0, loaded_ = 0, deferred_ = 0;
  double budgetMs_ = 0, spentMs_ = 0;  // the frame's budget for making pictures, and what it spent
  std::size_t bytes_ = 0, budget_ = std::size_t(-1);
  std::uint64_t nextId_ = 1;
  bool directPixels_ = false;
  bool packLarge_ = false;
  bool inSteps_ = true;
  std::function<void()> writeHere_;
  Arriving arriving_;
  std::function<bool()> arrived_;
  bool trimmed_ = false;
  std::uintmax_t diskBudget_ = 192u << 20;
  std::unique_ptr<art::PictureCache> disk_;
  std::unique_ptr<PictureWriter> writer_;
  std::deque<PendingWrite> pending_;
  std::string diskKey_;  // reused
  cairo_surface_t* whole_ = nullptr;
  std::string wholeKey_, sliceKey_;
};

// Converts Cairo's premultiplied ARGB32 pixels to straight alpha in place (SDL's blend modes,
// the software renderer's included, expect straight alpha). True when every pixel is opaque.
bool unpremultiply(std::uint32_t* pixels, int count);

}  // namespace kick::desktop
