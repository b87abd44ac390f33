#pragma once
// Painted pictures kept on disk between runs, so a second start paints nothing it painted
// before. An entry is one file per (key, width, height) holding the pixels as the front end
// uploads them; it names the art's version, so a build whose drawings changed never shows an
// old picture, and a checksum, so a damaged file is repainted rather than trusted. Files are
// written to a temporary name and renamed: a crash never leaves half a picture under a key.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace art {

// The largest side of a picture the game paints (the front end clamps to it); the cache keeps
// nothing larger and reads no entry whose header claims more.
inline constexpr int kMaxPictureSide = 8192;

// The version of all the drawings: a digest of src/art's sources made at build time, so it
// changes whenever any picture may have changed. Each picture has a version of its own too
// (art::pictureVersion), which changes only with what its drawing depends on.
std::string_view artVersion();

// One picture as kept: straight-alpha 0xAARRGGBB pixels, row-major, stride = width.
struct CachedPicture {
  int width = 0, height = 0;
  bool opaque = false;  // every pixel has alpha 255
  std::vector<std::uint32_t> pixels;
};

class PictureCache {
 public:
  // A cache in `folder` (made when first written); an empty path keeps nothing.
  explicit PictureCache(std::filesystem::path folder);
  // $XDG_CACHE_HOME/kickabout/pictures, else ~/.cache/kickabout/pictures; empty when neither
  // variable is set.
  static std::filesystem::path defaultFolder();

  bool enabled() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

  // The picture under key at w x h drawn by `version` of its drawing; false when there is none.
  // A stale entry (another version) or a damaged one (short, wrong header, bad checksum) is
  // removed and reads as none, and so is anything at the entry's name that is not a regular
  // file of the size its header claims (a pipe, a link, a folder): it is looked at without
  // blocking, before any allocation. w = h = 0 asks for the picture kept under the key alone,
  // whatever its size (a label's).
  bool load(std::string_view key, int w, int h, CachedPicture& out, std::string_view version = artVersion()) const;
  // As load, reading the pixels straight into memory the caller provides (a texture's own):
  // place(w, h, opaque) is asked, once the header holds, for room for w * h pixels in rows of
  // w with no gaps, or nullptr to give up. On false, what was placed may hold anything.
  using Place = std::function<std::uint32_t*(int w, int h, bool opaque)>;
  bool loadInto(std::string_view key, int w, int h, std::string_view version, const Place& place) const;
  // Keeps a picture under key (pixels as CachedPicture holds them), drawn by `version`; false
  // when it cannot be written (read-only or full disk: the game goes on without the cache).
  // byKeyAlone: found again by the key alone (load with w = h = 0).
  bool store(std::string_view key, const CachedPicture& picture, bool byKeyAlone = false,
             std::string_view version = artVersion()) const;

  // A picture being kept a piece at a time, for a caller with no thread to spare (a page, whose
  // one thread also runs the browser's frames): its checksum first, then the file, a piece per
  // step; the entry shows under its name only once whole, exactly as store() writes it.
  class Writing {
   public:
    ~Writing();  // unfinished: its temporary file goes
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
    // Goes on a piece at a time until timeUp() says so (asked after each piece); true once
    // finished, written or given up.
    bool step(const std::function<bool()>& timeUp);
    bool written() const { return stage_ == Stage::Written; }

   private:
    friend class PictureCache;
    enum class Stage { Checksum, Open, Pixels, Written, Failed };
    Writing(const PictureCache& cache, std::string_view key, const std::uint32_t* pixels, int w, int h, bool opaque,
            bool byKeyAlone, std::string_view version);
    bool finish();
    const PictureCache& cache_;
    std::string key_, version_;
    const std::uint32_t* pixels_;
    int w_, h_;
    bool opaque_;
    std::filesystem::path path_, temp_;
    Stage stage_ = Stage::Checksum;
    std::size_t done_ = 0;  // pixels summed or written so far
    std::uint64_t lanes_[4] = {};
    int fd_ = -1;
  };
  // pixels: w x h straight-alpha pixels, rows without gaps, held unchanged until the writing
  // ends. Nothing is written until its steps are taken; nullptr when it cannot be kept at all.
  std::unique_ptr<Writing> beginStore(std::string_view key, const std::uint32_t* pixels, int w, int h, bool opaque,
                                      bool byKeyAlone = false, std::string_view version = artVersion()) const;
  // Keeps the names of the folder's entries in memory (a folder only this game writes: a
  // page's), so a picture that is not there is known missing without asking the file system,
  // which on a page walks the path in JavaScript each time. recheck() looks once whether the
  // folder changed since (someone else wrote there: the page, filling it from IndexedDB) and
  // reads its names again if so.
  void keepIndex() { indexed_ = true; }
  void recheck() const;
  // Someone else put entries in the folder (the page, from IndexedDB): the names are read again
  // at the next look-up. (The folder's time alone can miss it: a page sees it in whole seconds,
  // and the game's own next write moves it again.)
  void forgetNames() const { names_.reset(); }
  // Removes the least recently written entries until the folder holds at most maxBytes.
  void trim(std::uintmax_t maxBytes) const;

  // The file an entry lives in (tests damage it on purpose).
  std::filesystem::path fileFor(std::string_view key, int w, int h) const;

 private:
  // False when the index knows the entry is not there (an index is read first if need be).
  bool mayHold(const std::filesystem::path& path) const;
  void noteEntry(const std::filesystem::path& path, bool present) const;
  // Removes an entry's file (never what a link there points at).
  void forget(const std::filesystem::path& path) const;
  // The folder changed by our own hand: the index still knows what it holds.
  void sawOwnChange() const;

  std::filesystem::path folder_;
  bool indexed_ = false;
  mutable std::optional<std::unordered_set<std::string>> names_;
  mutable std::optional<std::filesystem::file_time_type> stamp_;  // the folder's, as the index knows it
};

// A 64-bit checksum of the pixels (a word-at-a-time multiply-xor mix: fast enough to check a
// full-screen picture in well under a millisecond).
std::uint64_t pixelChecksum(const std::uint32_t* pixels, std::size_t count);

}  // namespace art
