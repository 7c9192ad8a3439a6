#include "client/render/text/sprite_glyph_source.h"

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"

namespace qm::shared::text {

int SpriteGlyphSource::frame_count() const { return sprite_ ? sprite_->frame_count() : 0; }

int SpriteGlyphSource::frame_width(int frame) const {
  return sprite_ ? sprite_->frame_rect(frame).width : 0;
}

void SpriteGlyphSource::draw_frame(int x, int y, int frame, const GlyphDrawParams& params) {
  if (sprite_ == nullptr) return;
  sprite::SpriteDrawParams p;
  p.alpha = params.alpha;
  p.tint_r = params.tint_red;
  p.tint_g = params.tint_green;
  p.tint_b = params.tint_blue;
  p.tint = params.tint;
  p.keep_filter = params.keep_filter;
  p.blend_mode = static_cast<std::uint32_t>(params.blend_mode < 0 ? 0 : params.blend_mode);
  sprite_->draw(x, y, frame, &p);
}

}  // namespace qm::shared::text
