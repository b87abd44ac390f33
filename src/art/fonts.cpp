#include "art/fonts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "art/builtin_fonts.h"  // generated at build time: the cut faces as bytes

namespace art {

namespace {
// A font file is a few hundred kilobytes; anything far larger is not one.
constexpr off_t kMaxFontBytes = 64 << 20;

// Opens the file for face; "" when it did, else why not.
std::string openFile(const std::filesystem::path& path, FontFace& face) {
  // Not blocking on a pipe left at the name; the size says whether it is a plain file at all.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::string why;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > kMaxFontBytes) {
    why = "not a font file";
  } else {
    face.fd = fd;
    face.size = static_cast<std::size_t>(st.st_size);
    return why;
  }
  ::close(fd);
  return why;
}
}  // namespace

std::size_t FontFace::read(std::size_t offset, void* out, std::size_t n) const {
  if (offset >= size) return 0;
  n = std::min(n, size - offset);
  if (data) {
    std::memcpy(out, data + offset, n);
    return n;
  }
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, static_cast<char*>(out) + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

std::vector<std::filesystem::path> FontFiles::systemFolders() {
#if defined(__EMSCRIPTEN__)
  return {};  // a page has no system fonts: the faces built into the game are its own
#else
  return {"/usr/share/fonts/truetype/dejavu"};
#endif
}

const char* FontFiles::fileName(bool bold) { return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

FontFiles::FontFiles(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

FontFiles::~FontFiles() {
  for (FontFace& f : faces_)
    if (f.fd >= 0) ::close(f.fd);
}

void FontFiles::find() {
  if (found_) return;
  found_ = true;
  if (folders_.empty()) {  // nowhere to look (a page): the built-in faces, and nothing to say
    faces_[0] = {kBuiltinRegular.data, kBuiltinRegular.size, true};
    faces_[1] = {kBuiltinBold.data, kBuiltinBold.size, true};
    return;
  }
  std::string missed;
  for (bool bold : {false, true}) {
    FontFace& face = faces_[bold ? 1 : 0];
    std::string tried;
    for (const auto& folder : folders_) {
      const std::string why = openFile(folder / fileName(bold), face);
      if (why.empty()) break;
      tried += (tried.empty() ? "" : ", ") + (folder / fileName(bold)).string() + " (" + why + ")";
    }
    if (face.fd >= 0) continue;
    const BuiltinFont& own = bold ? kBuiltinBold : kBuiltinRegular;
    face = {own.data, own.size, true};
    if (!missed.empty()) missed += "; ";
    missed += tried.empty() ? std::string(fileName(bold)) + " (no folder to look in)" : tried;
  }
  if (!missed.empty()) note_ = "no font file found: " + missed + "; using the copy built into the game";
}

const FontFace& FontFiles::face(bool bold) {
  find();
  return faces_[bold ? 1 : 0];
}

std::string FontFiles::fallbackNote() {
  find();
  return note_;
}

}  // namespace art
