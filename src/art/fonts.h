#pragma once
// The game's two faces, DejaVu Sans and DejaVu Sans Bold (every Turkish letter), as bytes in
// memory: Debian's files where they are installed, else the cut of them the game carries inside
// itself (the letters its sources hold), so a machine without fonts still shows every label.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace art {

// Either bytes in memory (the built-in cut) or an open file read at offsets as the glyphs are
// wanted: FreeType then copies the few tables it keeps, and the file's pages stay in the
// system's cache instead of being mapped into the game (most of a face is never looked at).
struct FontFace {
  const unsigned char* data = nullptr;  // null for a file
  std::size_t size = 0;
  bool builtIn = false;  // the game's own cut, not a file of the system
  int fd = -1;           // the file's, when data is null

  // Copies up to n bytes from offset into out; how many it copied (0 past the end or on error).
  std::size_t read(std::size_t offset, void* out, std::size_t n) const;
};

class FontFiles {
 public:
  // Where Debian puts the faces (none in a page, which carries its own).
  static std::vector<std::filesystem::path> systemFolders();
  // The faces' file names: "DejaVuSans.ttf", "DejaVuSans-Bold.ttf".
  static const char* fileName(bool bold);

  // Looks for the files in folders, first to last, when a face is first asked for.
  explicit FontFiles(std::vector<std::filesystem::path> folders = systemFolders());
  ~FontFiles();
  FontFiles(const FontFiles&) = delete;
  FontFiles& operator=(const FontFiles&) = delete;

  // The face: always one, from a file or built in; kept (the file open) for this object's life.
  const FontFace& face(bool bold);
  // When either face is the built-in one, a sentence naming each file looked for, where, and
  // why it was not taken; "" when both came from files.
  std::string fallbackNote();

 private:
  void find();
  std::vector<std::filesystem::path> folders_;
  FontFace faces_[2];
  std::string note_;
  bool found_ = false;
};

}  // namespace art
