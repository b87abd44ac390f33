#include "desktop/text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "art/art.h"
#include "platform/core/log.h"

namespace kick::desktop {

namespace {
constexpr std::size_t kSoftLimit = 256;
// What the labels' textures may take before the least recently used go; the labels the last
// frame drew always stay (the season's team chooser shows about 1.3 MB of them at 2400 x 1080).
constexpr std::size_t kBudget = 1u << 20;
constexpr std::uint64_t kIdleFrames = 120;
// The smallest a label shrinks to, as a share of its asked size.
constexpr float kMinShrink = 0.45f;

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    lines.emplace_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// A face as a stream of its own (each font has its place in it): a built-in face from memory,
// a file read at offsets, so none of the file is mapped into the game.
SDL_RWops* fontStream(const art::FontFace& face) {
  if (face.data) return SDL_RWFromConstMem(face.data, static_cast<int>(face.size));
  struct Place {
    const art::FontFace* face;
    Sint64 at = 0;
  };
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = new Place{&face};
  rw->size = [](SDL_RWops* r) { return static_cast<Sint64>(static_cast<Place*>(r->hidden.unknown.data1)->face->size); };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    auto* p = static_cast<Place*>(r->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? p->at : static_cast<Sint64>(p->face->size);
    if (base + offset < 0) return SDL_SetError("seek before the start of a font");
    return p->at = base + offset;
  };
  rw->read = [](SDL_RWops* r, void* out, std::size_t size, std::size_t count) -> std::size_t {
    auto* p = static_cast<Place*>(r->hidden.unknown.data1);
    if (size == 0) return 0;
    const std::size_t got = p->face->read(static_cast<std::size_t>(p->at), out, size * count);
    p->at += static_cast<Sint64>(got);
    return got / size;
  };
  rw->write = [](SDL_RWops*, const void*, std::size_t, std::size_t) -> std::size_t { return 0; };
  rw->close = [](SDL_RWops* r) {
    delete static_cast<Place*>(r->hidden.unknown.data1);
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

int widthOf(TTF_Font* f, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}
}  // namespace

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = c;
    if ((c & 0xe0) == 0xc0) {
      extra = 1, cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2, cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3, cp = c & 0x07;
    } else if (c >= 0x80) {
      extra = -1;
    }
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      ok = (cc & 0xc0) == 0x80;
      cp = (cp << 6) | (cc & 0x3f);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

TextCache::TextCache(SDL_Renderer* renderer, Log& log, TextureCache* pictures,
                     std::vector<std::filesystem::path> fontFolders)
    : renderer_(renderer), log_(log), pictures_(pictures), files_(std::move(fontFolders)) {
  ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ttfReady_) log_.line(std::string("desktop: text is off, SDL_ttf failed: ") + TTF_GetError());
}

TextCache::~TextCache() {
  clear();
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
  // TTF_Init is counted: this undoes ours only.
  if (ttfReady_) TTF_Quit();
}

void TextCache::clear() {
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.image.texture);
  entries_.clear();
  bytes_ = 0;
}

TTF_Font* TextCache::font(int pixelSize, bool bold, int outline) {
  if (!ttfReady_) return nullptr;
  const auto key = std::make_tuple(pixelSize, bold, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!warned_) {
    if (const std::string note = files_.fallbackNote(); !note.empty()) log_.line("desktop: " + note);
  }
  const art::FontFace& file = files_.face(bold);
  TTF_Font* f = TTF_OpenFontRW(fontStream(file), 1, pixelSize);
  if (!f) {
    if (!warned_) log_.line(std::string("desktop: cannot open the font, labels are skipped: ") + TTF_GetError());
  } else {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  warned_ = true;  // whatever the first open had to say is said once
  fonts_[key] = f;
  return f;
}

bool TextCache::covers(std::string_view utf8, bool bold) {
  TTF_Font* f = font(24, bold, 0);
  if (!f) return false;
  for (char32_t cp : decodeUtf8(utf8))
    if (cp != U'\n' && !TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return false;
  return true;
}

std::vector<std::string> TextCache::layout(std::string_view text, TTF_Font* f, int boxW, int boxH) const {
  std::vector<std::string> lines = splitLines(text);
  const int skip = TTF_FontLineSkip(f);
  const int room = skip > 0 ? boxH / skip : 1;
  if (boxW <= 0 || room < 2) return lines;
  // The box has room for more lines: break long lines between words.
  std::vector<std::string> wrapped;
  for (const std::string& line : lines) {
    if (widthOf(f, line) <= boxW || line.find(' ') == std::string::npos) {
      wrapped.push_back(line);
      continue;
    }
    std::string current;
    std::size_t pos = 0;
    while (pos <= line.size()) {
      std::size_t sp = line.find(' ', pos);
      if (sp == std::string::npos) sp = line.size();
      const std::string word = line.substr(pos, sp - pos);
      const std::string trial = current.empty() ? word : current + " " + word;
      if (!current.empty() && widthOf(f, trial) > boxW) {
        wrapped.push_back(current);
        current = word;
      } else {
        current = trial;
      }
      pos = sp + 1;
    }
    wrapped.push_back(current);
  }
  return wrapped;
}

TextImage TextCache::render(const std::vector<std::string>& lines, const TextStyle& style, int pixelSize,
                            art::CachedPicture* keep) {
  TTF_Font* fill = font(pixelSize, style.bold, 0);
  const int outline = style.outline ? std::max(1, static_cast<int>(std::lround(pixelSize / 14.0))) : 0;
  TTF_Font* edge = outline > 0 ? font(pixelSize, style.bold, outline) : nullptr;
  const int skip = TTF_FontLineSkip(fill);
  std::vector<SDL_Surface*> fills, edges;
  int width = 0;
  const SDL_Color colour{style.r, style.g, style.b, 255};
  // A dark edge that belongs to the text colour, so light and dark labels both read.
  const SDL_Color dark{static_cast<Uint8>(style.r / 6), static_cast<Uint8>(style.g / 6),
                       static_cast<Uint8>(style.b / 6), 255};
  for (const std::string& line : lines) {
    SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(fill, line.c_str(), colour);
    SDL_Surface* e = (line.empty() || !edge) ? nullptr : TTF_RenderUTF8_Blended(edge, line.c_str(), dark);
    fills.push_back(s);
    edges.push_back(e);
    width = std::max(width, e ? e->w : (s ? s->w + 2 * outline : 0));
  }
  TextImage image;
  const int height = skip * static_cast<int>(lines.size()) + 2 * outline;
  if (width > 0 && height > 0) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas) {
      SDL_FillRect(canvas, nullptr, 0);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineW = edges[i] ? edges[i]->w : (fills[i] ? fills[i]->w + 2 * outline : 0);
        const int x = style.align == TextAlign::Left    ? 0
                      : style.align == TextAlign::Right ? width - lineW
                                                        : (width - lineW) / 2;
        const int y = static_cast<int>(i) * skip;
        if (edges[i]) {
          SDL_SetSurfaceBlendMode(edges[i], SDL_BLENDMODE_NONE);
          SDL_Rect d{x, y, edges[i]->w, edges[i]->h};
          SDL_BlitSurface(edges[i], nullptr, canvas, &d);
        }
        if (fills[i]) {
          SDL_SetSurfaceBlendMode(fills[i], edges[i] ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
          SDL_Rect d{x + outline, y + outline, fills[i]->w, fills[i]->h};
          SDL_BlitSurface(fills[i], nullptr, canvas, &d);
        }
      }
      if (keep && canvas->pitch == width * 4) {
        const auto* px = static_cast<const std::uint32_t*>(canvas->pixels);
        keep->width = width;
        keep->height = height;
        keep->pixels.assign(px, px + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      }
      image.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
      if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
      image.w = width;
      image.h = height;
      image.id = nextId_++;
      SDL_FreeSurface(canvas);
    }
  }
  for (SDL_Surface* s : fills) SDL_FreeSurface(s);
  for (SDL_Surface* s : edges) SDL_FreeSurface(s);
  return image;
}

const TextImage* TextCache::get(std::string_view text, const TextStyle& style, int boxW, int boxH) {
  if (text.empty() || style.pixelSize < 1) return nullptr;
  key_.assign(text);
  key_.push_back('\x1f');
  const int fields[] = {style.pixelSize,
                        style.bold,
                        style.outline,
                        static_cast<int>(style.align),
                        (style.r << 16) | (style.g << 8) | style.b,
                        boxW,
                        boxH};
  key_.append(reinterpret_cast<const char*>(fields), sizeof fields);
  if (auto it = entries_.find(key_); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image.texture ? &it->second.image : nullptr;
  }
  // Rendered by an earlier run: no font is opened, no glyph laid out.
  const std::string diskKey = pictures_ ? "text:" + key_ : std::string();
  art::CachedPicture kept;
  if (pictures_ && pictures_->loadFromDisk(diskKey, 0, 0, kept, art::pictureVersion("label"))) {
    TextImage image;
    image.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kept.width, kept.height);
    if (image.texture) {
      SDL_UpdateTexture(image.texture, nullptr, kept.pixels.data(), kept.width * 4);
      SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
      image.w = kept.width;
      image.h = kept.height;
      image.id = nextId_++;
    }
    bytes_ += static_cast<std::size_t>(image.w) * static_cast<std::size_t>(image.h) * 4;
    auto [it, inserted] = entries_.emplace(key_, Entry{image, frame_});
    return it->second.image.texture ? &it->second.image : nullptr;
  }
  const Uint64 started = SDL_GetPerformanceCounter();
  struct Spent {  // the label's making counts against the frame's budget for pictures
    TextureCache* pictures;
    Uint64 started;
    ~Spent() {
      if (pictures)
        pictures->spend(static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 /
                        static_cast<double>(SDL_GetPerformanceFrequency()));
    }
  } spent{pictures_, started};
  TTF_Font* f = font(style.pixelSize, style.bold, 0);
  if (!f) return nullptr;
  // Shrink until the widest line fits the box (labels never spill into their neighbours).
  int size = style.pixelSize;
  std::vector<std::string> lines = layout(text, f, boxW, boxH);
  for (int tries = 0; tries < 6 && boxW > 0; ++tries) {
    int widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, widthOf(f, l));
    const int tall = TTF_FontLineSkip(f) * static_cast<int>(lines.size());
    const bool wide = widest > boxW;
    const bool high = lines.size() > 1 && boxH > 0 && tall > boxH * 1.2;
    if (!wide && !high) break;
    const float factor = std::min(wide ? static_cast<float>(boxW) / widest : 1.0f, high ? boxH * 1.2f / tall : 1.0f);
    const int next = std::max(static_cast<int>(style.pixelSize * kMinShrink), static_cast<int>(size * factor));
    if (next >= size) break;
    size = next;
    f = font(size, style.bold, 0);
    if (!f) return nullptr;
    lines = layout(text, f, boxW, boxH);
  }
  Entry e{render(lines, style, size, pictures_ ? &kept : nullptr), frame_};
  if (pictures_ && !kept.pixels.empty())
    pictures_->keepOnDisk(diskKey, std::move(kept), true, art::pictureVersion("label"));
  bytes_ += static_cast<std::size_t>(e.image.w) * static_cast<std::size_t>(e.image.h) * 4;
  auto [it, inserted] = entries_.emplace(key_, e);
  return it->second.image.texture ? &it->second.image : nullptr;
}

void TextCache::endFrame() {
  ++frame_;
  auto drop = [this](auto it) {
    SDL_DestroyTexture(it->second.image.texture);
    bytes_ -= static_cast<std::size_t>(it->second.image.w) * static_cast<std::size_t>(it->second.image.h) * 4;
    return entries_.erase(it);
  };
  if (entries_.size() > kSoftLimit)
    for (auto it = entries_.begin(); it != entries_.end();)
      it = frame_ - it->second.lastUsed > kIdleFrames ? drop(it) : std::next(it);
  // Past the memory budget, the labels unused longest go (never one the last frame drew): a
  // phone-sized window's labels are large, and the match clock makes a new one each second.
  if (bytes_ <= kBudget) return;
  std::vector<std::pair<std::uint64_t, std::string>> idle;
  for (const auto& [key, e] : entries_)
    if (e.lastUsed + 1 < frame_) idle.emplace_back(e.lastUsed, key);
  std::sort(idle.begin(), idle.end());
  for (const auto& [used, key] : idle) {
    if (bytes_ <= kBudget) break;
    drop(entries_.find(key));
  }
}

}  // namespace kick::desktop
