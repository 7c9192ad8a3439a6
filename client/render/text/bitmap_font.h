// Bitmap fonts: each character is one frame of an interface sprite sheet,
// drawn tinted through the sprite machinery.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/render/text/glyph_run_cache.h"
#include "client/render/text/text_renderer.h"

namespace qm::shared::text {

// What a bitmap font needs of a sprite sheet's draw parameters.
struct GlyphDrawParams {
  float alpha = 1.0f;
  std::int16_t tint_red = 0;
  std::int16_t tint_green = 0;
  std::int16_t tint_blue = 0;
  bool tint = false;
  // Keeps the sharp filtering even under additive blending.
  bool keep_filter = false;
  int blend_mode = 0;  // 0 normal, 1 additive
};

// The part of a sprite sheet a bitmap font uses: frame count, frame width and
// drawing one frame. The sprite side implements it over its sheets.
class BitmapGlyphSource {
 public:
  virtual ~BitmapGlyphSource() = default;
  virtual int frame_count() const = 0;
  virtual int frame_width(int frame) const = 0;
  virtual void draw_frame(int x, int y, int frame, const GlyphDrawParams& params) = 0;
};

class BitmapFontFactory {
 public:
  virtual ~BitmapFontFactory() = default;
  // Null when the sprite is null.
  virtual std::unique_ptr<IBitmapFont> create_font(BitmapGlyphSource* sprite, std::uint8_t first,
                                                   std::uint8_t last, int frame_offset,
                                                   const BitmapFontMetrics& metrics) = 0;
  virtual std::unique_ptr<IBitmapFont> create_font_fixed(BitmapGlyphSource* sprite,
                                                         std::uint8_t first, std::uint8_t last,
                                                         int frame_offset) = 0;
};

// The frames a text shows and where each stands from the text's left edge.
struct BitmapRun {
  struct Glyph {
    int frame = 0;
    int pen = 0;
  };
  std::vector<Glyph> glyphs;
  std::size_t byte_size() const { return glyphs.capacity() * sizeof(Glyph); }
};

class SFMLBitmapFont final : public IBitmapFont {
 public:
  // Numbers over hits and short notices: a screenful many times over.
  static constexpr GlyphRunLimits kRunLimits{256, 64u << 10};

  SFMLBitmapFont(BitmapGlyphSource* sprite, std::int8_t first, std::int8_t last, int frame_offset,
                 const BitmapFontMetrics& metrics);

  int text_width(const char* text) const override;
  int char_width(char c) const override;
  void draw(int x, int y, const char* text, const BitmapGlyphParams* params) override;
  void draw_centered(int left, int right, int y, const char* text,
                     const BitmapGlyphParams* params) override;
  const GlyphRunCache<BitmapRun, char>& runs() const { return runs_; }

 private:
  bool has_frame(std::int8_t c, int& frame) const;
  BitmapRun lay_out(const char* text) const;

  BitmapGlyphSource* sprite_;
  std::int8_t first_;
  std::int8_t last_;
  int frame_offset_;
  BitmapFontMetrics metrics_;
  GlyphRunCache<BitmapRun, char> runs_{kRunLimits};
};

class SFMLBitmapFontFactory final : public BitmapFontFactory {
 public:
  std::unique_ptr<IBitmapFont> create_font(BitmapGlyphSource* sprite, std::uint8_t first,
                                           std::uint8_t last, int frame_offset,
                                           const BitmapFontMetrics& metrics) override;
  std::unique_ptr<IBitmapFont> create_font_fixed(BitmapGlyphSource* sprite, std::uint8_t first,
                                                 std::uint8_t last, int frame_offset) override;
};

}  // namespace qm::shared::text
