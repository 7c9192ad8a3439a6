// Lets a bitmap font draw its characters from the frames of a sprite sheet.
#pragma once

#include <cstdint>

#include "client/render/text/bitmap_font.h"

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::shared::text {

class SpriteGlyphSource final : public BitmapGlyphSource {
 public:
  // Not owned; null answers no frames and draws nothing.
  explicit SpriteGlyphSource(sprite::ISprite* sprite) : sprite_(sprite) {}

  int frame_count() const override;
  int frame_width(int frame) const override;
  void draw_frame(int x, int y, int frame, const GlyphDrawParams& params) override;
  sprite::ISprite* sprite() const { return sprite_; }

 private:
  sprite::ISprite* sprite_;
};

// Bitmap font slots registered straight from a sprite sheet: each slot keeps
// its own adapter, replaced with the font. Slots above 15 are ignored.
void register_bitmap_font(int index, sprite::ISprite* sprite, std::uint8_t first,
                          std::uint8_t last, int frame_offset, const BitmapFontMetrics& metrics);
void register_bitmap_font_fixed(int index, sprite::ISprite* sprite, std::uint8_t first,
                                std::uint8_t last, int frame_offset);

}  // namespace qm::shared::text
