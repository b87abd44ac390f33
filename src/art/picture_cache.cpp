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
}  // namespace

std::string_view artVersion() { return kArtSourceDigest; }

std::uint64_t pixelChecksum(const std::uint32_t* pixels, std::size_t count) {
  // Four independent lanes so the multiplies overlap.
  std::uint64_t a = 0x9e3779b97f4a7c15ULL, b = 0xc2b2ae3d27d4eb4fULL, c = 0x165667b19e3779f9ULL,
                d = 0x27d4eb2f165667c5ULL ^ count;
  std::size_t i = 0;
  constexpr std::uint64_t k = 0x9fb21c651e98df25ULL;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t w[4];
    std::memcpy(w, pixels + i, sizeof w);
    a = (a ^ w[0]) * k;
    b = (b ^ w[1]) * k;
    c = (c ^ w[2]) * k;
    d = (d ^ w[3]) * k;
    a ^= a >> 29;
    b ^= b >> 29;
    c ^= c >> 29;
    d ^= d >> 29;
  }
  for (; i < count; ++i) a = (a ^ pixels[i]) * k, a ^= a >> 29;
  return mix(a ^ mix(b ^ mix(c ^ mix(d))));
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
  // Whatever sits at the name is looked at before it is read: a named pipe would block a plain
  // open for good, a link may lead anywhere. Neither is an entry this cache wrote.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) removeQuietly(path);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(sizeof(Header)) ||
      static_cast<std::uintmax_t>(st.st_size) > kMaxEntryBytes) {
    ::close(fd);
    removeQuietly(path);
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
  removeQuietly(path);
  return false;
}

bool PictureCache::store(std::string_view key, const CachedPicture& p, bool byKeyAlone,
                         std::string_view version) const {
  if (!enabled() || p.width <= 0 || p.height <= 0 || p.width > kMaxSide || p.height > kMaxSide || key.size() > kMaxKey)
    return false;
  const std::size_t count = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
  if (p.pixels.size() < count) return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path path = byKeyAlone ? fileFor(key, 0, 0) : fileFor(key, p.width, p.height);
  // A name of our own process and thread: two writers never share a temporary file.
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".tmp%ld-%p", static_cast<long>(getpid()), static_cast<const void*>(&p));
  fs::path temp = path;
  temp += suffix;
  Header hd{};
  std::memcpy(hd.magic, kMagic, sizeof kMagic);
  hd.width = p.width;
  hd.height = p.height;
  hd.flags = p.opaque ? kOpaque : 0;
  hd.keyLength = static_cast<std::uint32_t>(key.size());
  hd.versionLength = static_cast<std::uint32_t>(version.size());
  hd.checksum = headerChecksum(hd, pixelChecksum(p.pixels.data(), count));
  bool ok;
  {
    // A name of our own, made here: never a file or link someone left under it.
    removeQuietly(temp);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    File f(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
    if (fd >= 0 && !f) ::close(fd);
    ok = f && std::fwrite(&hd, sizeof hd, 1, f.get()) == 1 &&
         std::fwrite(key.data(), 1, key.size(), f.get()) == key.size() &&
         std::fwrite(version.data(), 1, version.size(), f.get()) == version.size() &&
         std::fwrite(p.pixels.data(), sizeof(std::uint32_t), count, f.get()) == count;
    if (f && std::fclose(f.release()) != 0) ok = false;
  }
  if (ok) {
    fs::rename(temp, path, ec);
    ok = !ec;
  }
  if (!ok) removeQuietly(temp);
  return ok;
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
    removeQuietly(e.path);
    total -= e.bytes;
  }
}

}  // namespace art
