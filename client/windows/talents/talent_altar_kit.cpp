/*
 * Draws sprite frames centred on a point with a tint and opacity, and fills circles row by row.
 * Both sprite functions skip a null sprite or a frame out of range, then work back from the centre
 * to the top left corner, ignoring the sprite's pivot. One takes a packed colour and whole pixels,
 * the other separate colour bytes and a scale.
 */
#include "client/windows/talents/talent_altar_kit.h"

#include <cmath>

#include "client/assets/frame_rect.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/render/renderer.h"

void draw_sprite_tinted(qm::shared::sprite::ISprite* sprite, int frame, int centre_x, int centre_y,
                        std::uint32_t argb) {
  if (sprite == nullptr || frame < 0 || frame >= sprite->frame_count()) return;
  const auto rect = sprite->frame_rect(frame);
  qm::shared::sprite::SpriteDrawParams params;
  params.tint = true;
  params.tint_r = static_cast<std::int16_t>((argb >> 16) & 0xFF);
  params.tint_g = static_cast<std::int16_t>((argb >> 8) & 0xFF);
  params.tint_b = static_cast<std::int16_t>(argb & 0xFF);
  params.alpha = static_cast<float>(argb >> 24) / 255.0f;
  params.ignore_pivot = true;
  sprite->draw(centre_x - rect.width / 2, centre_y - rect.height / 2, frame, &params);
}

void fill_circle(qm::shared::render::IRenderer* renderer, int centre_x, int centre_y, int radius,
                 const qm::shared::render::RgbaColor& colour) {
  if (renderer == nullptr || radius < 0) return;
  // Each row is as wide as the circle at that height: radius 5 at row 3 gives half = 4, so 9
  // pixels. Radius 0 draws a single pixel.
  for (int i = -radius; i <= radius; ++i) {
    const int half = static_cast<int>(std::sqrt(static_cast<double>(radius * radius - i * i)));
    renderer->fill_rect(centre_x - half, centre_y + i, 2 * half + 1, 1, &colour);
  }
}

// The narrowing casts keep just the low byte of each shift: 0x80FF4020 becomes red 255, green 64,
// blue 32, alpha 128.
qm::shared::render::RgbaColor argb_colour(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
          static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

void draw_sprite_scaled(qm::shared::sprite::ISprite* sprite, int frame, float centre_x, float centre_y,
                        const qm::shared::render::RgbaColor& tint, float scale) {
  if (sprite == nullptr || tint.a == 0 || frame < 0 || frame >= sprite->frame_count()) return;
  const auto rect = sprite->frame_rect(frame);
  qm::shared::sprite::SpriteDrawParams params;
  params.tint = true;
  params.tint_r = tint.r;
  params.tint_g = tint.g;
  params.tint_b = tint.b;
  params.alpha = static_cast<float>(tint.a) / 255.0f;
  params.ignore_pivot = true;
  params.scale = scale;
  // Smoothing is left off at scale 1, where no resampling is needed.
  params.smooth = scale != 1.0f;
  // Rounds once, after scaling: a frame 33 wide at scale 0.5 centred on 100 starts at 91.75, so
  // 92.
  const auto left = static_cast<int>(std::lround(centre_x - static_cast<float>(rect.width) * scale / 2.0f));
  const auto top = static_cast<int>(std::lround(centre_y - static_cast<float>(rect.height) * scale / 2.0f));
  sprite->draw(left, top, frame, &params);
}
