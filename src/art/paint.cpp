#include "art/paint.h"

#include "art/art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

// The faces are read from DejaVu's files (else the cut of them the game carries, art/fonts.h)
// through FreeType, on the desktop as in the browser: finding a font by name goes through
// fontconfig, which reads every font and its settings on the machine first (a fifth of a first
// start's work), and a Cairo without it (the browser's) falls back to a built-in font without
// ı or Ş.
#if defined(CAIRO_HAS_FT_FONT)
#include <cairo-ft.h>

#include "art/fonts.h"
#define KICK_ART_FONT_FILES 1
#endif

namespace art {

#ifdef KICK_ART_FONT_FILES
namespace {
cairo_font_face_t* fontFromFile(bool bold) {
  static FT_Library library = nullptr;
  static cairo_font_face_t* faces[2] = {nullptr, nullptr};
  static bool tried[2] = {false, false};
  const int i = bold ? 1 : 0;
  if (tried[i]) return faces[i];
  tried[i] = true;
  if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
  static FontFiles files;  // kept for the run: the faces read from it
  const FontFace& file = files.face(bold);
  FT_Face face = nullptr;
  if (file.data) {
    if (FT_New_Memory_Face(library, file.data, static_cast<FT_Long>(file.size), 0, &face) != 0) return nullptr;
  } else {
    // A file is read as FreeType asks (count 0 is a seek, which always succeeds).
    static FT_StreamRec streams[2];
    FT_StreamRec& stream = streams[i];
    stream.size = static_cast<unsigned long>(file.size);
    stream.descriptor.pointer = const_cast<FontFace*>(&file);
    stream.read = [](FT_Stream s, unsigned long offset, unsigned char* buffer, unsigned long count) -> unsigned long {
      if (count == 0) return 0;
      return static_cast<const FontFace*>(s->descriptor.pointer)->read(offset, buffer, count);
    };
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;
    if (FT_Open_Face(library, &args, 0, &face) != 0) return nullptr;
  }
  faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);  // kept for the run, as the face
  return faces[i];
}
}  // namespace
#endif

Rgba darker(Rgba c, double amount) {
  const double k = 1.0 - amount;
  return {c.r * k, c.g * k, c.b * k, c.a};
}

Rgba lighter(Rgba c, double amount) {
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

Rgba mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba withAlpha(Rgba c, double a) { return {c.r, c.g, c.b, a}; }

double luminance(Rgba c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

Rgba outlineOf(Rgba c) {
  // Light colours get a cool grey outline; dark ones a deeper shade, so outlines never vanish.
  if (luminance(c) > 0.8) return hex(0x3a3f4a);
  return mix(darker(c, 0.65), hex(0x141018), 0.35);
}

double Canvas::line(double design, double minPixels) const { return std::max(design, minPixels * px); }

bool Canvas::step() const { return steps == nullptr || steps->take(); }

void fillRectInBands(const Canvas& c, double x, double y, double w, double h, int rows) {
  cairo_t* cr = c.cr;
  // Banded whether painted in steps or whole, so both paint the same (Cairo's compositing of
  // a whole fill and of bands can differ by one in a few pixels). The bands meet at whole
  // device rows, where neither covers part of a pixel.
  double dx = x, top = y, dx1 = x + w, bottom = y + h;
  cairo_user_to_device(cr, &dx, &top);
  cairo_user_to_device(cr, &dx1, &bottom);
  for (double from = top; from < bottom;) {
    const double to = std::min(bottom, std::floor(from) + std::max(1, rows));
    if (c.step()) {
      double ux = 0, uy0 = from, uy1 = to;
      cairo_device_to_user(cr, &ux, &uy0);
      ux = 0;
      cairo_device_to_user(cr, &ux, &uy1);
      cairo_rectangle(cr, x, uy0, w, uy1 - uy0);
      cairo_fill(cr);
    }
    from = to;
  }
}

void setColor(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void addStop(cairo_pattern_t* p, double offset, Rgba c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return;
  Saved s(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    const double a = rotation - pi / 2 + i * pi / points;
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  addStop(p, 0, top);
  addStop(p, 1, bottom);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double lx, double ly, double r, Rgba centre, Rgba edge) {
  cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 0, lx, ly, r);
  addStop(p, 0, centre);
  addStop(p, 1, edge);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void strokeKeep(cairo_t* cr, Rgba c, double width) {
  setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
}

void useFont(cairo_t* cr, double size, bool bold) {
#ifdef KICK_ART_FONT_FILES
  if (cairo_font_face_t* face = fontFromFile(bold)) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    // What the machine's font settings gave these faces through fontconfig: slight hinting,
    // grey antialiasing; so the pictures come out as before.
    static cairo_font_options_t* options = [] {
      cairo_font_options_t* o = cairo_font_options_create();
      cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
      cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
      return o;
    }();
    cairo_set_font_options(cr, options);
    return;
  }
#endif
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

void textPathCentered(cairo_t* cr, std::string_view text, double cx, double cy) {
  const std::string s(text);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
  cairo_text_path(cr, s.c_str());
}

void outlinedText(cairo_t* cr, std::string_view text, double cx, double cy, double size, double maxWidth, Rgba fill,
                  Rgba outline, double outlineWidth) {
  Saved saved(cr);
  const std::string s(text);
  useFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  if (e.x_advance > maxWidth && e.x_advance > 0) useFont(cr, size * maxWidth / e.x_advance);
  cairo_new_path(cr);
  textPathCentered(cr, text, cx, cy);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (outlineWidth > 0) strokeKeep(cr, outline, outlineWidth);
  setColor(cr, fill);
  cairo_fill(cr);
}

std::string upperTurkish(std::string_view text) {
  // Only the letters the team names and boards use need more than ASCII.
  static constexpr std::pair<std::string_view, std::string_view> kPairs[] = {
      {"i", "İ"}, {"ı", "I"}, {"ü", "Ü"}, {"ö", "Ö"}, {"ç", "Ç"}, {"ş", "Ş"}, {"ğ", "Ğ"}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool mapped = false;
    for (const auto& [lower, upper] : kPairs) {
      if (text.substr(i, lower.size()) == lower) {
        out += upper;
        i += lower.size();
        mapped = true;
        break;
      }
    }
    if (mapped) continue;
    const char ch = text[i++];
    out += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
  return out;
}

std::uint32_t Rng::next() {
  // xorshift32: enough for scattering crowd dots and clouds.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

double Rng::uniform() { return (next() >> 8) / 16777216.0; }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

}  // namespace art
