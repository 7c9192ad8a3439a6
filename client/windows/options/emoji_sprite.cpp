/*
 * Keeps the one sheet pointer that emoji drawing reads, and draws a frame of it scaled to a pixel
 * size.
 */
#include "client/windows/options/emoji_sprite.h"

#include <algorithm>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"

namespace qm::options {

namespace {
qm::shared::sprite::ISprite* g_emoji_sprite = nullptr;
}

void set_emoji_sprite(qm::shared::sprite::ISprite* sprite) { g_emoji_sprite = sprite; }
qm::shared::sprite::ISprite* emoji_sprite() { return g_emoji_sprite; }

bool draw_emoji(int index, int x, int y, int size) {
  qm::shared::sprite::ISprite* sheet = g_emoji_sprite;
  if (sheet == nullptr || index < 0 || index >= sheet->frame_count() || size <= 0) return false;
  const qm::shared::sprite::FrameRect frame = sheet->frame_rect(index);
  const int side = std::max<int>(frame.width, frame.height);
  if (side <= 0) return false;
  qm::shared::sprite::SpriteDrawParams params;
  // One factor for both axes keeps the proportions: a 64 x 32 frame at size 16 is scaled by 0.25
  // to 16 x 8.
  params.scale = static_cast<float>(size) / static_cast<float>(side);
  // Otherwise the frame's own pivot would shift it away from (x, y).
  params.ignore_pivot = true;
  params.smooth = true;
  sheet->draw(x, y, index, &params);
  return true;
}

}  // namespace qm::options
