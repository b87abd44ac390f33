#include "art/picture_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "art/art_version.h"  // generated at build time: kArtSourceDigest

namespace art {

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'K', 'I', 'C', 'K', 'P', 'I', 'C', '1'};
constexpr std::uint32_t kOpaque = 1;
constexpr int kMaxSide = kMaxPictureSide;
constexpr std::size_t kMaxKey = 512;

// The fixed part of an entry's header; the key and the art version follow it, then the pixels.
struct Header {
  char magic[8];
  std::int32_t width, height;
  std::uint32_t flags;
  std::uint32_t keyLength, versionLength;
  std::uint32_t reserved;
  std::uint64_t checksum;
};
static_assert(sizeof(Header) == 40);

// The bytes of a whole entry: the header, its key and version, then the pixels.
constexpr std::uintmax_t entryBytes(const Header& hd, int w, int h) {
  return sizeof(Header) + hd.keyLength + hd.versionLength +
         static_cast<std::uintmax_t>(w) * static_cast<std::uintmax_t>(h) * sizeof(std::uint32_t);
}
constexpr std::uintmax_t kMaxEntryBytes =
    sizeof(Header) + 2 * kMaxKey + std::uintmax_t{kMaxSide} * kMaxSide * sizeof(std::uint32_t);

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

// FNV-1a over the key: a stable file name for (key, w, h).
std::uint64_t keyHash(std::string_view key, int w, int h) {
  std::uint64_t x = 0xcbf29ce484222325ULL;
  for (unsigned char c : key) x = (x ^ c) * 0x100000001b3ULL;
  return mix(x ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(w)) << 32) ^ static_cast<std::uint32_t>(h));
}

std::uint64_t headerChecksum(const Header& hd, std::uint64_t pixels) {
  return mix(pixels ^ mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(hd.width)) << 32) ^
                          static_cast<std::uint32_t>(hd.height) ^ (static_cast<std::uint64_t>(hd.flags) << 48)));
}

void removeQuietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// The checksum in four independent lanes, so the multiplies overlap; a picture may be summed in
// pieces of any multiple of 8 pixels, the last piece taking what is left.
constexpr std::uint64_t kLaneMul = 0x9fb21c651e98df25ULL;
void startLanes(std::uint64_t (&l)[4], std::size_t count) {
  l[0] = 0x9e3779b97f4a7c15ULL;
  l[1] = 0xc2b2ae3d27d4eb4fULL;
  l[2] = 0x165667b19e3779f9ULL;
  l[3] = 0x27d4eb2f165667c5ULL ^ count;
}
void sumPixels(std::uint64_t (&l)[4], const std::uint32_t* pixels, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w[4];
    std::memcpy(w, pixels + i, sizeof w);
    for (int k = 0; k < 4; ++k) {
      l[k] = (l[k] ^ w[k]) * kLaneMul;
      l[k] ^= l[k] >> 29;
    }
  }
  for (; i < n; ++i) l[0] = (l[0] ^ pixels[i]) * kLaneMul, l[0] ^= l[0] >> 29;
}
std::uint64_t endLanes(const std::uint64_t (&l)[4]) { return mix(l[0] ^ mix(l[1] ^ mix(l[2] ^ mix(l[3])))); }

// Writes all of it, whatever the system takes per call.
bool writeAll(int fd, const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// Pixels summed or written per step of a Writing: a quarter of a megabyte.
constexpr std::size_t kPiece = std::size_t{1} << 16;
}  // namespace

std::string_view artVersion() { return kArtSourceDigest; }

std::uint64_t pixelChecksum(const std::uint32_t* pixels, std::size_t count) {
  std::uint64_t lanes[4];
  startLanes(lanes, count);
  sumPixels(lanes, pixels, count);
  return endLanes(lanes);
}

PictureCache::PictureCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path PictureCache::defaultFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return fs::path(cache) / "kickabout" / "pictures";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return fs::path(home) / ".cache" / "kickabout" / "pictures";
  return {};
}

fs::path PictureCache::fileFor(std::string_view key, int w, int h) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.pic", static_cast<unsigned long long>(keyHash(key, w, h)));
  return folder_ / name;
}

bool PictureCache::load(std::string_view key, int w, int h, CachedPicture& out, std::string_view version) const {
  const bool good = loadInto(key, w, h, version, [&out](int pw, int ph, bool opaque) {
    out.width = pw;
    out.height = ph;
    out.opaque = opaque;
    out.pixels.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph));
    return out.pixels.data();
  });
  if (!good) out.pixels.clear();
  return good;
}

bool PictureCache::loadInto(std::string_view key, int w, int h, std::string_view version, const Place& place) const {
  const bool anySize = w == 0 && h == 0;
  if (!enabled() || (!anySize && (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide))) return false;
  const fs::path path = fileFor(key, w, h);
  if (!mayHold(path)) return false;
  // Whatever sits at the name is looked at before it is read: a named pipe would block a plain
  // open for good, a link may lead anywhere. Neither is an entry this cache wrote.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) forget(path);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(sizeof(Header)) ||
      static_cast<std::uintmax_t>(st.st_size) > kMaxEntryBytes) {
    ::close(fd);
    forget(path);
    return false;
  }
  File f(::fdopen(fd, "rb"));
  if (!f) {
    ::close(fd);
    return false;
  }
  const auto fileBytes = static_cast<std::uintmax_t>(st.st_size);
  Header hd{};
  std::string storedKey, storedVersion;
  bool good = std::fread(&hd, sizeof hd, 1, f.get()) == 1 && std::memcmp(hd.magic, kMagic, sizeof kMagic) == 0 &&
              hd.keyLength <= kMaxKey && hd.versionLength <= kMaxKey;
  if (good && anySize) {
    good = hd.width > 0 && hd.height > 0 && hd.width <= kMaxSide && hd.height <= kMaxSide;
    w = hd.width;
    h = hd.height;
  }
  // The header's size must be the file's before anything is allocated for it.
  good = good && entryBytes(hd, w, h) == fileBytes;
  const std::size_t count = good ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) : 0;
  if (good) {
    storedKey.resize(hd.keyLength);
    storedVersion.resize(hd.versionLength);
    good = std::fread(storedKey.data(), 1, hd.keyLength, f.get()) == hd.keyLength &&
           std::fread(storedVersion.data(), 1, hd.versionLength, f.get()) == hd.versionLength;
  }
  // A header naming another key or size at this file name is damage (a 64-bit name collision
  // would cost only a repaint).
  good = good && storedKey == key && hd.width == w && hd.height == h;
  if (good && storedVersion == version) {
    std::uint32_t* pixels = place(w, h, (hd.flags & kOpaque) != 0);
    if (!pixels) return false;  // no room for it: the entry itself is fine
    good = std::fread(pixels, sizeof(std::uint32_t), count, f.get()) == count && std::fgetc(f.get()) == EOF &&
           headerChecksum(hd, pixelChecksum(pixels, count)) == hd.checksum;
    if (good) return true;
  }
  // Stale (drawn by another version of the art) or damaged: never shown, repainted instead.
  f.reset();
  forget(path);
  return false;
}

bool PictureCache::store(std::string_view key, const CachedPicture& p, bool byKeyAlone,
                         std::string_view version) const {
  if (p.pixels.size() <
      static_cast<std::size_t>(std::max(0, p.width)) * static_cast<std::size_t>(std::max(0, p.height)))
    return false;
  const auto writing = beginStore(key, p.pixels.data(), p.width, p.height, p.opaque, byKeyAlone, version);
  return writing && writing->step([] { return false; }) && writing->written();
}

std::unique_ptr<PictureCache::Writing> PictureCache::beginStore(std::string_view key, const std::uint32_t* pixels,
                                                                int w, int h, bool opaque, bool byKeyAlone,
                                                                std::string_view version) const {
  if (!enabled() || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || key.size() > kMaxKey ||
      version.size() > kMaxKey)
    return nullptr;
  return std::unique_ptr<Writing>(new Writing(*this, key, pixels, w, h, opaque, byKeyAlone, version));
}

PictureCache::Writing::Writing(const PictureCache& cache, std::string_view key, const std::uint32_t* pixels, int w,
                               int h, bool opaque, bool byKeyAlone, std::string_view version)
    : cache_(cache), key_(key), version_(version), pixels_(pixels), w_(w), h_(h), opaque_(opaque) {
  path_ = byKeyAlone ? cache.fileFor(key, 0, 0) : cache.fileFor(key, w, h);
  // A name of our own process and writing: two writers never share a temporary file.
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".tmp%ld-%p", static_cast<long>(getpid()), static_cast<const void*>(this));
  temp_ = path_;
  temp_ += suffix;
  startLanes(lanes_, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
}

PictureCache::Writing::~Writing() {
  if (fd_ >= 0) ::close(fd_);
  if (stage_ == Stage::Pixels) removeQuietly(temp_);
}

bool PictureCache::Writing::step(const std::function<bool()>& timeUp) {
  const std::size_t count = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
  while (stage_ != Stage::Written && stage_ != Stage::Failed) {
    switch (stage_) {
      case Stage::Checksum: {
        const std::size_t n = std::min(kPiece, count - done_);
        sumPixels(lanes_, pixels_ + done_, n);
        done_ += n;
        if (done_ == count) stage_ = Stage::Open, done_ = 0;
        break;
      }
      case Stage::Open: {
        Header hd{};
        std::memcpy(hd.magic, kMagic, sizeof kMagic);
        hd.width = w_;
        hd.height = h_;
        hd.flags = opaque_ ? kOpaque : 0;
        hd.keyLength = static_cast<std::uint32_t>(key_.size());
        hd.versionLength = static_cast<std::uint32_t>(version_.size());
        hd.checksum = headerChecksum(hd, endLanes(lanes_));
        std::error_code ec;
        fs::create_directories(cache_.folder_, ec);
        // A name of our own, made here: never a file or link someone left under it.
        removeQuietly(temp_);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        cache_.sawOwnChange();
        stage_ = Stage::Pixels;
        // Its whole size at once: a file in memory (a page's) then never grows piece by piece,
        // copied each time.
        if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(entryBytes(hd, w_, h_))) != 0 ||
            !writeAll(fd_, &hd, sizeof hd) || !writeAll(fd_, key_.data(), key_.size()) ||
            !writeAll(fd_, version_.data(), version_.size()))
          stage_ = Stage::Failed;
        break;
      }
      case Stage::Pixels: {
        const std::size_t n = std::min(kPiece, count - done_);
        if (!writeAll(fd_, pixels_ + done_, n * sizeof(std::uint32_t))) {
          stage_ = Stage::Failed;
          break;
        }
        done_ += n;
        if (done_ == count) stage_ = finish() ? Stage::Written : Stage::Failed;
        break;
      }
      case Stage::Written:
      case Stage::Failed: break;
    }
    if (stage_ == Stage::Failed) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = -1;
      removeQuietly(temp_);
      cache_.sawOwnChange();
    }
    if (stage_ != Stage::Written && stage_ != Stage::Failed && timeUp()) return false;
  }
  return true;
}

bool PictureCache::Writing::finish() {
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return false;
  std::error_code ec;
  fs::rename(temp_, path_, ec);
  if (ec) return false;
  cache_.noteEntry(path_, true);
  return true;
}

bool PictureCache::mayHold(const fs::path& path) const {
  if (!indexed_) return true;
  if (!names_) {
    names_.emplace();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder_, ec))
      if (e.path().extension() == ".pic") names_->insert(e.path().filename().string());
    std::error_code ec2;
    const auto stamp = fs::last_write_time(folder_, ec2);
    stamp_ = ec2 ? std::nullopt : std::optional(stamp);
  }
  return names_->count(path.filename().string()) != 0;
}

void PictureCache::noteEntry(const fs::path& path, bool present) const {
  if (!indexed_ || !names_) return;
  if (present)
    names_->insert(path.filename().string());
  else
    names_->erase(path.filename().string());
  sawOwnChange();
}

void PictureCache::sawOwnChange() const {
  if (!indexed_ || !names_) return;
  std::error_code ec;
  const auto stamp = fs::last_write_time(folder_, ec);
  stamp_ = ec ? std::nullopt : std::optional(stamp);
}

void PictureCache::forget(const fs::path& path) const {
  removeQuietly(path);
  noteEntry(path, false);
}

void PictureCache::recheck() const {
  if (!indexed_ || !names_) return;
  std::error_code ec;
  const auto stamp = fs::last_write_time(folder_, ec);
  if (ec || !stamp_ || stamp != *stamp_) names_.reset();
}

void PictureCache::trim(std::uintmax_t maxBytes) const {
  if (!enabled()) return;
  struct Entry {
    fs::file_time_type written;
    std::uintmax_t bytes;
    fs::path path;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    std::error_code ec2;
    if (!e.is_regular_file(ec2)) continue;
    const fs::path& p = e.path();
    const auto written = e.last_write_time(ec2);
    if (ec2) continue;
    // A temporary file an hour old was left by a run that died while writing.
    if (p.filename().string().find(".tmp") != std::string::npos) {
      if (now - written > std::chrono::hours(1)) removeQuietly(p);
      continue;
    }
    if (p.extension() != ".pic") continue;
    const std::uintmax_t bytes = e.file_size(ec2);
    if (ec2) continue;
    entries.push_back({written, bytes, p});
    total += bytes;
  }
  if (total <= maxBytes) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.written < b.written; });
  for (const Entry& e : entries) {
    if (total <= maxBytes) break;
    forget(e.path);
    total -= e.bytes;
  }
}

}  // namespace art
