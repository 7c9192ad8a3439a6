// Lets a bitmap font draw its characters from the frames of a sprite sheet.
#pragma once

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

}  // namespace qm::shared::text
