#pragma once
// Text labels rendered with SDL2_ttf (DejaVu Sans, which has every Turkish letter) from UTF-8,
// laid out into their box and kept as textures under (text, size, colour, bold, outline, box),
// so a label is rasterised once, not every frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "art/fonts.h"
#include "desktop/texture_cache.h"
#include "platform/ui/widgets.h"

namespace kick {
class Log;
}

namespace kick::desktop {

// How a label looks, in window pixels.
struct TextStyle {
  int pixelSize = 24;
  bool bold = false;
  bool outline = false;
  TextAlign align = TextAlign::Center;
  std::uint8_t r = 255, g = 255, b = 255;
};

// A rendered label: lines aligned inside a texture of w x h pixels.
struct TextImage {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  std::uint64_t id = 0;  // unique for the cache's life
};

class TextCache {
 public:
  // Opens the fonts lazily: the system's files, else the copy built into the game, saying once
  // in the log which files were looked for and where. pictures: where rendered labels are kept
  // between runs (its disk), or nullptr. fontFolders: where the font files are looked for.
  TextCache(SDL_Renderer* renderer, Log& log, TextureCache* pictures = nullptr,
            std::vector<std::filesystem::path> fontFolders = art::FontFiles::systemFolders());
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label laid out for a box of boxW x boxH pixels: broken into lines where the box has room
  // for several, shrunk when it would still not fit its width. nullptr for empty text or no font.
  const TextImage* get(std::string_view text, const TextStyle& style, int boxW, int boxH);
  // True when the font has a glyph for every character of the UTF-8 text.
  bool covers(std::string_view utf8, bool bold);
  // Ends a frame: labels unused for a while go once the cache grows large.
  void endFrame();
  void clear();
  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    TextImage image;
    std::uint64_t lastUsed = 0;
  };
  TTF_Font* font(int pixelSize, bool bold, int outline);
  std::vector<std::string> layout(std::string_view text, TTF_Font* f, int boxW, int boxH) const;
  // Renders the lines; keep, when given, receives the pixels for the disk.
  TextImage render(const std::vector<std::string>& lines, const TextStyle& style, int pixelSize,
                   art::CachedPicture* keep = nullptr);

  SDL_Renderer* renderer_;
  Log& log_;
  TextureCache* pictures_;
  // Each face, in memory once; every size and outline of it reads from there.
  art::FontFiles files_;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::string key_;  // reused so a lookup does not allocate
  std::uint64_t frame_ = 0;
  std::uint64_t nextId_ = 1;
  std::size_t bytes_ = 0;
  bool ttfReady_ = false;
  bool warned_ = false;
};

// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::u32string decodeUtf8(std::string_view s);

}  // namespace kick::desktop
