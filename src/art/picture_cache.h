#pragma once
// Painted pictures kept on disk between runs, so a second start paints nothing it painted
// before. An entry is one file per (key, width, height) holding the pixels as the front end
// uploads them; it names the art's version, so a build whose drawings changed never shows an
// old picture, and a checksum, so a damaged file is repainted rather than trusted. Files are
// written to a temporary name and renamed: a crash never leaves half a picture under a key.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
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
  // Removes the least recently written entries until the folder holds at most maxBytes.
  void trim(std::uintmax_t maxBytes) const;

  // The file an entry lives in (tests damage it on purpose).
  std::filesystem::path fileFor(std::string_view key, int w, int h) const;

 private:
  std::filesystem::path folder_;
};

// A 64-bit checksum of the pixels (a word-at-a-time multiply-xor mix: fast enough to check a
// full-screen picture in well under a millisecond).
std::uint64_t pixelChecksum(const std::uint32_t* pixels, std::size_t count);

}  // namespace art
