/*
 * Draws and measures text whose characters are frames of a sprite sheet. A character maps to a
 * frame by its distance from the first one, and char_width supplies the advance for both measuring
 * and layout, so the two agree. draw takes a text's frames and pens from the run cache, which
 * calls lay_out when it needs a new run, then adds the position and colours. The factory makes
 * fonts that borrow their sheet, which must outlive them.
 */
#include "client/render/text/bitmap_font.h"

namespace qm::shared::text {

SFMLBitmapFont::SFMLBitmapFont(BitmapGlyphSource* sprite, std::int8_t first, std::int8_t last,
                               int frame_offset, const BitmapFontMetrics& metrics)
    : sprite_(sprite), first_(first), last_(last), frame_offset_(frame_offset), metrics_(metrics) {}

// With first_ 32 and an offset of 100, 'A' (65) gives frame 133. The frame must also exist in the
// sheet; on false, frame may still have been written.
bool SFMLBitmapFont::has_frame(std::int8_t c, int& frame) const {
  if (c < first_ || c > last_ || sprite_ == nullptr) return false;
  frame = frame_offset_ + (c - first_);
  return frame >= 0 && frame < sprite_->frame_count();
}

int SFMLBitmapFont::char_width(char ch) const {
  // Signed like first_ and last_, whatever the platform's char: byte 0xE9 compares as -23.
  const auto c = static_cast<std::int8_t>(ch);
  if (c == ' ' || c < first_ || c > last_) return metrics_.space_width;
  const int i = c - first_;
  int frame = 0;
  // The sheet's own width wins, then the width table, then the width of a space.
  if (metrics_.use_frame_widths && has_frame(c, frame)) return sprite_->frame_width(frame);
  if (i < static_cast<int>(metrics_.widths.size())) return metrics_.widths[static_cast<std::size_t>(i)];
  return metrics_.space_width;
}

int SFMLBitmapFont::text_width(const char* text) const {
  if (text == nullptr) return 0;
  int width = 0;
  for (const char* p = text; *p != '\0'; ++p) width += char_width(*p);
  return width;
}

void SFMLBitmapFont::draw(int x, int y, const char* text, const BitmapGlyphParams* params) {
  if (text == nullptr || sprite_ == nullptr) return;
  const BitmapGlyphParams defaults;
  const BitmapGlyphParams& p = params != nullptr ? *params : defaults;
  GlyphDrawParams glyph;
  glyph.alpha = p.alpha;
  glyph.tint_red = static_cast<std::int16_t>(p.red);
  glyph.tint_green = static_cast<std::int16_t>(p.green);
  glyph.tint_blue = static_cast<std::int16_t>(p.blue);
  // Black needs tint_forced, since all-zero colours otherwise mean no tint.
  glyph.tint = p.tint_forced != 0 || p.red != 0 || p.green != 0 || p.blue != 0;
  glyph.keep_filter = true;
  glyph.blend_mode = p.additive != 0 ? 1 : 0;

  GlyphDrawParams shadow;
  shadow.alpha = 1.0f;
  shadow.tint_red = shadow.tint_green = shadow.tint_blue = 1;
  shadow.tint = true;
  shadow.keep_filter = true;

  // A sheet still loading has no frames yet: its count is part of the key.
  const BitmapRun& run = *runs_.get(text, sprite_->frame_count(), 0, [&] { return lay_out(text); });
  for (const BitmapRun::Glyph& g : run.glyphs) {
    // The shadow is two copies, one pixel right and one pixel right and down, drawn before the
    // glyph so that it stays on top.
    if (p.shadow != 0) {
      sprite_->draw_frame(x + g.pen + 1, y, g.frame, shadow);
      sprite_->draw_frame(x + g.pen + 1, y + 1, g.frame, shadow);
    }
    sprite_->draw_frame(x + g.pen, y, g.frame, glyph);
  }
}

// Pens start at 0, so one run serves any position. Characters without a frame still advance: with
// 'A' 6 wide and a space 4, "A B" puts B at pen 10.
BitmapRun SFMLBitmapFont::lay_out(const char* text) const {
  BitmapRun run;
  int pen = 0;
  for (const char* s = text; *s != '\0'; ++s) {
    const auto c = static_cast<std::int8_t>(*s);
    int frame = 0;
    if (c != ' ' && has_frame(c, frame)) run.glyphs.push_back({frame, pen});
    pen += char_width(*s);
  }
  return run;
}

void SFMLBitmapFont::draw_centered(int left, int right, int y, const char* text,
                                   const BitmapGlyphParams* params) {
  if (text == nullptr) return;
  // Both halves are rounded separately: 10 to 110 with a text 25 wide starts at 60 - 12 = 48.
  draw((left + right) / 2 - text_width(text) / 2, y, text, params);
}

std::unique_ptr<IBitmapFont> SFMLBitmapFontFactory::create_font(BitmapGlyphSource* sprite,
                                                                std::uint8_t first,
                                                                std::uint8_t last,
                                                                int frame_offset,
                                                                const BitmapFontMetrics& metrics) {
  if (sprite == nullptr) return nullptr;
  return std::make_unique<SFMLBitmapFont>(sprite, static_cast<std::int8_t>(first),
                                          static_cast<std::int8_t>(last), frame_offset, metrics);
}

std::unique_ptr<IBitmapFont> SFMLBitmapFontFactory::create_font_fixed(BitmapGlyphSource* sprite,
                                                                      std::uint8_t first,
                                                                      std::uint8_t last,
                                                                      int frame_offset) {
  return create_font(sprite, first, last, frame_offset, BitmapFontMetrics{});
}

}  // namespace qm::shared::text
