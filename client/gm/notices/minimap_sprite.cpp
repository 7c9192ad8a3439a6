/*
 * Resolves a map's number to the first frame of its sprite, loading the sheet if need be, and
 * fills the result only after the last check has passed, so a false return leaves the caller's
 * struct untouched.
 */
#include "client/gm/notices/minimap_sprite.h"

#include <algorithm>

#include "client/assets/sfml_sprite.h"
#include "client/core/game.h"

namespace gm_notices {
namespace {

// Minimap sprites follow the map's index from here.
constexpr std::uint64_t kMinimapSpriteBase = 421;
constexpr float kMinSpriteRatio = 0.6f;
constexpr float kMaxSpriteRatio = 1.7f;

}  // namespace

bool minimap_sprite_source(CGame& game, std::int32_t minimap_index, MinimapSpriteSource& out) {
  if (minimap_index < 0) return false;
  auto* sprite = dynamic_cast<qm::shared::sprite::SFMLSprite*>(
      game.sprites.get(kMinimapSpriteBase + static_cast<std::uint64_t>(minimap_index)));
  if (sprite == nullptr) return false;
  sprite->ensure_loaded();
  const auto frame = sprite->frame_rect(0);
  if (frame.width == 0) return false;
  // A frame without height gets ratio 0, which the lower bound then rejects, so nothing is divided
  // by zero. A 200 by 100 frame gives 2.0 and is refused, 150 by 100 gives 1.5 and passes.
  const float ratio = frame.height == 0 ? 0.0f : static_cast<float>(frame.width) / frame.height;
  if (ratio < kMinSpriteRatio || ratio > kMaxSpriteRatio) return false;
  sprite->touch();
  sprite->set_filter_mode(0);
  // A sheet that failed to load has no texture to draw from.
  if (sprite->texture() == nullptr) return false;
  const float s = static_cast<float>(std::max(sprite->hd_scale(), 1));
  out.texture = sprite->texture();
  out.left = frame.x;
  out.top = frame.y;
  out.width = frame.width * s;
  out.height = frame.height * s;
  return true;
}

}  // namespace gm_notices
