/*
 * Draws, measures and wraps text for a font number, through a TrueType renderer when one resolves
 * and a bitmap font otherwise; with neither, nothing is drawn. Drawing passes the style through
 * the colour hook, draws the effect's offset copies, then the text itself on top. Wrapped drawing
 * and wrapped height share one line breaker, which keeps recent results in a static cache tied to
 * the font generation.
 */
#include "client/render/text/styled_text.h"

#include <algorithm>
#include <array>
#include <span>

#include "client/render/color_rules.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/render/text/utf8_text.h"

namespace qm::shared::text {
namespace {

using render::RgbaColor;

// One extra drawing of a text, shifted by dx and dy pixels; `bright` picks the lightened text
// colour, otherwise the copy is black.
struct Copy {
  int dx;
  int dy;
  bool bright;
};

constexpr RgbaColor kBlack{0, 0, 0, 255};

constexpr Copy kBrightCopy[] = {{1, 0, true}};
constexpr Copy kDropShadow[] = {{0, 1, false}, {1, 1, false}};
constexpr Copy kOutline[] = {{1, 1, false}, {0, 1, false}, {1, 0, false}};
constexpr Copy kHeavyOutline[] = {{0, 1, false}, {1, 1, false}, {1, 0, false}, {2, 1, false}};
constexpr Copy kShadow[] = {{1, 1, false}};

// The copies drawn before the text for each effect, in order.
std::span<const Copy> effect_copies(int effect, bool in_rect) {
  // Effect 2 has no copies in a rectangle, and so none in wrapped text, which is drawn through
  // draw_text_in_rect. Effect 6 has none at all: bitmap text gets it as a shadow flag in
  // make_bitmap_text_color.
  switch (effect) {
    case 1: return kBrightCopy;
    case 2: return in_rect ? std::span<const Copy>{} : std::span<const Copy>{kDropShadow};
    case 3: return kOutline;
    case 4: return kHeavyOutline;
    case 5: return kShadow;
    default: return {};
  }
}

// A shadow or glow fades with its text: a fading line must not leave an
// opaque black copy behind.
RgbaColor copy_colour(const RgbaColor& text, bool bright) {
  RgbaColor colour = bright ? brightened(text) : kBlack;
  // Both base colours are opaque, so the result is the text's own alpha: 255 * 128 / 255 = 128.
  colour.a = static_cast<std::uint8_t>(colour.a * text.a / 255);
  return colour;
}

// A null style becomes the default one. The work is done on a copy, so the caller's style is not
// changed.
TextStyle hooked(const TextStyle* style) {
  TextStyle copy = style != nullptr ? *style : TextStyle{};
  if (render::color_hook != nullptr) {
    RgbaColor out;
    // A null answer keeps the colour. Any other is copied at once, since it may point at `out`,
    // which ends with this block.
    if (const RgbaColor* mapped = render::color_hook(&out, &copy.color)) copy.color = *mapped;
  }
  return copy;
}

BitmapGlyphParams copy_params(const TextStyle& style, bool bright) {
  BitmapGlyphParams p;
  if (bright) {
    const RgbaColor b = brightened(style.color);
    p.red = b.r;
    p.green = b.g;
    p.blue = b.b;
  }
  p.alpha = 1.0f;
  p.shadow = 0;
  p.tint_forced = 1;
  p.additive = 0;
  return p;
}

// The leading bytes whose widths add up to no more than max_width. Summed
// once from the start and stopped at the first byte past it, so a text of
// any length is fitted by its own widths (not only its first 511 bytes) in
// the time its fitting part takes.
int bitmap_fit(const IBitmapFont& font, const char* text, int max_width) {
  int width = 0;
  int n = 0;
  for (const char* p = text; *p != '\0'; ++p, ++n) {
    width += font.char_width(*p);
    // The byte that goes past the limit is not counted: with 6-pixel characters and a limit of 20
    // the sums run 6, 12, 18, 24 and the answer is 3.
    if (width > max_width) break;
  }
  return n;
}

// Whether the rest of a text fits in one line. A rest of more characters
// than the line has pixels cannot (each moves the pen a pixel or more), and
// is not measured whole for every line of a long text.
bool rest_fits(ITextRenderer* tt, IBitmapFont* bm, const char* rest, int width) {
  // Bitmap text fits when bitmap_fit reaches the terminator. Without a bitmap font `tt` must not
  // be null; wrap_text_lines checks that first.
  if (bm != nullptr) return rest[bitmap_fit(*bm, rest, width)] == '\0';
  std::size_t characters = 0;
  for (const char* p = rest; *p != '\0'; ++p) {
    // Continuation bytes are not counted, so a multi-byte character counts once. At width 10 the
    // twelfth character ends the scan.
    if (!is_utf8_continuation(static_cast<unsigned char>(*p)) && ++characters > static_cast<std::size_t>(width) + 1) {
      return false;
    }
  }
  return tt->measure(rest, 0, false).width <= width;
}

// One finished wrap with the inputs it was made from. An unused entry cannot match a lookup: its
// text is empty, and empty text returns before the cache is read.
struct WrapEntry {
  std::string text;
  int font = -1;
  int width = 0;
  std::uint64_t generation = 0;
  std::vector<std::string> lines;
};

struct WrapCache {
  std::array<WrapEntry, kWrapCacheEntries> entries;
  std::size_t next = 0;
};

WrapCache& wrap_cache() {
  static WrapCache cache;
  return cache;
}

// Size 0 is also what the wrapping measures TrueType text with, so line breaks and line height
// belong to the same size.
int wrapped_line_height(int font) {
  if (font >= 1) return kBitmapLineHeight;
  ITextRenderer* r = resolve_truetype(font);
  return r != nullptr ? r->get_line_height(0) : 0;
}

}  // namespace

// Each threshold is where the addition reaches 255, so no channel wraps round: {100, 220, 10}
// gives {190, 255, 60}. Alpha comes back as 255 whatever it was; copy_colour puts the text's alpha
// back in.
RgbaColor brightened(const RgbaColor& c) {
  return {static_cast<std::uint8_t>(c.r < 165 ? c.r + 90 : 255),
          static_cast<std::uint8_t>(c.g < 200 ? c.g + 55 : 255),
          static_cast<std::uint8_t>(c.b < 205 ? c.b + 50 : 255), 255};
}

BitmapGlyphParams* make_bitmap_text_color(BitmapGlyphParams* out, const TextStyle* style) {
  if (out == nullptr || style == nullptr) return out;
  out->red = style->color.r;
  out->green = style->color.g;
  out->blue = style->color.b;
  out->alpha = style->opacity < 1.0f ? style->opacity : 1.0f;
  // The shadow is dropped as soon as the text is translucent: effect 6 at opacity 0.5 gives 0, at
  // 1.0 it gives 1.
  out->shadow = style->effect == 6 && !(style->opacity < 1.0f) ? 1 : 0;
  out->tint_forced = 1;
  out->additive = style->additive;
  return out;
}

int draw_text(int font, int x, int y, const char* text, const TextStyle* style) {
  const TextStyle s = hooked(style);
  if (text == nullptr || *text == '\0') return 0;
  if (ITextRenderer* r = resolve_truetype(font)) {
    const std::span<const Copy> copies = effect_copies(s.effect, false);
    if (!copies.empty()) {
      // Text and copies as one picture where the renderer can: a quad a line.
      TextLayer layers[8];
      std::size_t n = 0;
      for (const Copy& c : copies) layers[n++] = {c.dx, c.dy, copy_colour(s.color, c.bright)};
      layers[n++] = {0, 0, s.color};
      // When the renderer declines, the same copies and text are drawn one by one below, in the
      // same order.
      if (r->draw_layered(x, y, text, layers, n, s.size, s.bold != 0)) return 0;
    }
    for (const Copy& c : copies) {
      const RgbaColor color = copy_colour(s.color, c.bright);
      r->draw(x + c.dx, y + c.dy, text, &color, s.size, s.bold != 0);
    }
    r->draw(x, y, text, &s.color, s.size, s.bold != 0);
  } else if (IBitmapFont* b = resolve_bitmap(font)) {
    for (const Copy& c : effect_copies(s.effect, false)) {
      const BitmapGlyphParams p = copy_params(s, c.bright);
      b->draw(x + c.dx, y + c.dy, text, &p);
    }
    BitmapGlyphParams p;
    b->draw(x, y, text, make_bitmap_text_color(&p, &s));
  }
  return 0;
}

void draw_text_in_rect(int font, int x, int y, int width, int height, const char* text,
                       const TextStyle* style, std::uint8_t flags) {
  const TextStyle s = hooked(style);
  if (text == nullptr || *text == '\0') return;
  if (ITextRenderer* r = resolve_truetype(font)) {
    for (const Copy& c : effect_copies(s.effect, true)) {
      const RgbaColor color = copy_colour(s.color, c.bright);
      r->draw_in_rect(x + c.dx, y + c.dy, width, height, text, &color, flags, s.size, s.bold != 0);
    }
    r->draw_in_rect(x, y, width, height, text, &s.color, flags, s.size, s.bold != 0);
  } else if (IBitmapFont* b = resolve_bitmap(font)) {
    const int w = b->text_width(text);
    // The low two bits place the text across (1 centre, 2 right), the next two down (4 middle, 8
    // bottom). A 40-pixel text centred in 100 moves right by 30; one of 140 moves left by 20, so
    // it sticks out evenly on both sides.
    if ((flags & 3) == 1) x += (width - w) / 2;
    if ((flags & 3) == 2) x += width - w;
    if ((flags & 12) == 4) y += (height - kBitmapLineHeight) / 2;
    if ((flags & 12) == 8) y += height - kBitmapLineHeight;
    for (const Copy& c : effect_copies(s.effect, true)) {
      const BitmapGlyphParams p = copy_params(s, c.bright);
      b->draw(x + c.dx, y + c.dy, text, &p);
    }
    BitmapGlyphParams p;
    b->draw(x, y, text, make_bitmap_text_color(&p, &s));
  }
}

void wrap_text_lines(int font, const char* text, int width, std::vector<std::string>& lines) {
  if (text == nullptr || *text == '\0') {
    lines.emplace_back();
    return;
  }
  WrapCache& cache = wrap_cache();
  for (const WrapEntry& e : cache.entries) {
    // Wraps made with other font metrics would break lines in the wrong places.
    if (e.font == font && e.width == width && e.generation == font_generation() &&
        e.text == text) {
      lines = e.lines;
      return;
    }
  }
  std::vector<std::string> result;
  ITextRenderer* tt = resolve_truetype(font);
  IBitmapFont* bm = tt == nullptr ? resolve_bitmap(font) : nullptr;
  // The order of the tests matters: rest_fits needs a font and turns the width into an unsigned
  // number, so a width of 0 or less and a missing font are settled first, as one unbroken line.
  if (width <= 0 || (tt == nullptr && bm == nullptr) || rest_fits(tt, bm, text, width)) {
    result.emplace_back(text);
  } else {
    const char* p = text;
    while (*p != '\0') {
      if (tt == nullptr && bm == nullptr) {
        result.emplace_back(p);
        break;
      }
      if (rest_fits(tt, bm, p, width)) {
        result.emplace_back(p);
        break;
      }
      int n = tt != nullptr ? tt->fit_chars(p, width, 0) : bitmap_fit(*bm, p, width);
      if (n <= 0) {
        // Nothing fits: still move on by one character, and for TrueType text a
        // character is a whole UTF-8 sequence, never a lone byte of it.
        n = 1;
        while (tt != nullptr && p[n] != '\0' && is_utf8_continuation(static_cast<unsigned char>(p[n]))) ++n;
      }
      int blank = -1;
      // Looks back from the end of the fitting bytes for the last blank, so that a word is not
      // split when an earlier break exists.
      for (int j = n - 1; j >= 0; --j) {
        if (p[j] == ' ') {
          blank = j;
          break;
        }
      }
      // The blank itself is dropped. For "hello big world" with 11 bytes fitting, the last blank
      // is at 9: the line is "hello big" and the next starts at "world". A blank at 0 does not
      // count, as it would give an empty line.
      if (blank >= 1) {
        result.emplace_back(p, static_cast<std::size_t>(blank));
        p += blank + 1;
      } else {
        result.emplace_back(p, static_cast<std::size_t>(n));
        p += n;
      }
    }
    if (result.empty()) result.emplace_back();
  }
  // Entries are overwritten in turn, oldest first; a lookup that hits does not renew its entry.
  WrapEntry& slot = cache.entries[cache.next];
  slot.text = text;
  slot.font = font;
  slot.width = width;
  slot.generation = font_generation();
  slot.lines = result;
  cache.next = (cache.next + 1) % kWrapCacheEntries;
  lines.insert(lines.end(), result.begin(), result.end());
}

void draw_text_wrapped(int font, int x, int y, int width, int height, const char* text,
                       const TextStyle* style, std::uint8_t flags) {
  if (text == nullptr || *text == '\0') return;
  // Translation comes before wrapping, since the breaks depend on the words shown. A null answer
  // means the text is used as it is.
  const char* shown = translate_text(text);
  if (shown == nullptr) shown = text;
  std::vector<std::string> lines;
  wrap_text_lines(font, shown, width, lines);
  // A single line gets the whole rectangle and all flags, so draw_text_in_rect does the vertical
  // placing.
  if (lines.size() <= 1) {
    draw_text_in_rect(font, x, y, width, height, shown, style, flags);
    return;
  }
  const int h = wrapped_line_height(font);
  // The lines are placed down the rectangle as one block: three of 12 pixels in a height of 60
  // start 12 lower when centred. A block taller than the rectangle starts above it.
  const int block = h * static_cast<int>(lines.size());
  if ((flags & 12) == 4) y += (height - block) / 2;
  if ((flags & 12) == 8) y += height - block;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only the horizontal bits are passed on, because the vertical ones were already used for the
    // block.
    draw_text_in_rect(font, x, y + h * static_cast<int>(i), width, h, lines[i].c_str(), style,
                      static_cast<std::uint8_t>(flags & 3));
  }
}

// Packs the width into the low 32 bits and the height into the high 32. Both go through uint32_t
// first, so a negative width could not spread its sign into the height.
std::uint64_t measure_text(int font, const char* text, int size, bool bold) {
  if (text == nullptr || *text == '\0') return 0;
  if (ITextRenderer* r = resolve_truetype(font)) {
    const TextSize s = r->measure(text, size, bold);
    return static_cast<std::uint32_t>(s.width) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.height)) << 32;
  }
  if (IBitmapFont* b = resolve_bitmap(font)) {
    return static_cast<std::uint32_t>(b->text_width(text)) |
           static_cast<std::uint64_t>(kBitmapLineHeight) << 32;
  }
  return 0;
}

int measure_advance(int font, const char* text, int size, bool bold) {
  if (text == nullptr || *text == '\0') return 0;
  if (ITextRenderer* r = resolve_truetype(font)) {
    // A box that starts and ends with a blank runs from the pen's start to
    // its end; the two blanks' own advance is taken off again.
    const std::string padded = std::string(" ") + text + " ";
    const int both = r->measure(padded.c_str(), size, bold).width;
    const int blanks = r->measure("  ", size, bold).width;
    // If the padded text measures 46 and the two blanks 6, the advance is 40.
    return std::max(both - blanks, 0);
  }
  if (IBitmapFont* b = resolve_bitmap(font)) return b->text_width(text);
  return 0;
}

// For a bitmap font the answer is a count of bytes and `size` plays no part.
int fit_text(int font, const char* text, int max_width, int size) {
  if (text == nullptr || *text == '\0') return 0;
  if (ITextRenderer* r = resolve_truetype(font)) return r->fit_chars(text, max_width, size);
  if (IBitmapFont* b = resolve_bitmap(font)) return bitmap_fit(*b, text, max_width);
  return 0;
}

int get_line_height(int font, int size) {
  // Any font number from 1 up gets the bitmap height, whether or not a font is registered there.
  if (font >= 1) return kBitmapLineHeight;
  if (ITextRenderer* r = resolve_truetype(font)) return r->get_line_height(size);
  return 0;
}

// Takes the same translation and wrapping steps as draw_text_wrapped, so both count the same
// lines. Empty text has height 0, although wrap_text_lines would give it one empty line.
int measure_wrapped_height(int font, const char* text, int width) {
  if (text == nullptr || *text == '\0') return 0;
  const char* shown = translate_text(text);
  if (shown == nullptr) shown = text;
  std::vector<std::string> lines;
  wrap_text_lines(font, shown, width, lines);
  return static_cast<int>(lines.size()) * wrapped_line_height(font);
}

}  // namespace qm::shared::text
