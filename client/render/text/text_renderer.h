// The text interfaces: TrueType renderers, bitmap fonts and their factory.
// Operations stay in this order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::text {

using qm::shared::render::RgbaColor;

struct TextSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// One copy of a text drawn under a layered text: its offset and colour.
struct TextLayer {
  int dx = 0;
  int dy = 0;
  RgbaColor color;
};

// Alignment flags: bits 0-1 horizontal (1 centre, 2 right), bits 2-3 vertical
// (4 middle, 8 bottom).
class ITextRenderer {
 public:
  virtual ~ITextRenderer() = default;
  virtual bool load_font(const char* path) = 0;
  // A name without folder or extension.
  virtual bool load_font_by_name(const char* name) = 0;
  virtual void set_default_size(int size) = 0;
  virtual void set_hinting(bool on) = 0;
  virtual void set_hd_mode(bool on) = 0;
  virtual bool is_loaded() const = 0;
  virtual TextSize measure(const char* text, int size, bool bold) = 0;
  // Bytes of the text that fit `max_width`.
  virtual int fit_chars(const char* text, int max_width, int size) = 0;
  virtual int get_line_height(int size) = 0;
  virtual void draw(int x, int y, const char* text, const RgbaColor* color, int size,
                    bool bold) = 0;
  virtual void draw_in_rect(int x, int y, int width, int height, const char* text,
                            const RgbaColor* color, std::uint8_t flags, int size, bool bold) = 0;
  virtual void batch_begin() = 0;
  virtual void batch_end() = 0;
  // The text drawn once per layer, in order, the last on top, a quad a layer,
  // where that leaves every pixel as drawing each layer's glyphs would;
  // false, with nothing drawn, elsewhere.
  virtual bool draw_layered(int /*x*/, int /*y*/, const char* /*text*/, const TextLayer* /*layers*/,
                            std::size_t /*count*/, int /*size*/, bool /*bold*/) {
    return false;
  }
};

// Parameters of one bitmap-font draw.
struct BitmapGlyphParams {
  std::uint16_t red = 0;
  std::uint16_t green = 0;
  std::uint16_t blue = 0;
  float alpha = 1.0f;
  std::uint8_t shadow = 0;
  std::uint8_t tint_forced = 0;
  std::uint8_t additive = 0;
};

class IBitmapFont {
 public:
  virtual ~IBitmapFont() = default;
  virtual int text_width(const char* text) const = 0;
  virtual int char_width(char c) const = 0;
  virtual void draw(int x, int y, const char* text, const BitmapGlyphParams* params) = 0;
  virtual void draw_centered(int left, int right, int y, const char* text,
                             const BitmapGlyphParams* params) = 0;
};

struct BitmapFontMetrics {
  std::vector<std::int32_t> widths;  // from the first character on
  std::int32_t space_width = 5;
  bool use_frame_widths = true;
};

}  // namespace qm::shared::text
