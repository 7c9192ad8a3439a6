// Two drawing helpers of the talent altar: a sheet frame centred on a point
// under a tint, and a filled circle of horizontal lines.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

// `argb`'s alpha byte is the opacity; nothing without a sprite.
void draw_sprite_tinted(qm::shared::sprite::ISprite* sprite, int frame, int centre_x, int centre_y,
                        std::uint32_t argb);
void fill_circle(qm::shared::render::IRenderer* renderer, int centre_x, int centre_y, int radius,
                 const qm::shared::render::RgbaColor& colour);
// 0xAARRGGBB to the renderer's colour record.
qm::shared::render::RgbaColor argb_colour(std::uint32_t argb);
// A frame centred on a point at a scale, `tint` RGBA bytes; nothing without a
// sprite or at alpha 0.
void draw_sprite_scaled(qm::shared::sprite::ISprite* sprite, int frame, float centre_x, float centre_y,
                        const qm::shared::render::RgbaColor& tint, float scale);
