// Where a sound's source sits left or right of the view, for the sound service.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "client/core/game.h"
#include "client/effects/effect_manager.h"
#include "client/render/screen_layout.h"

int EffectManager::pan_percent(int x) const {
  const int half = qm::shared::render::get_screen_layout().logical_width / 2;
  if (half <= 0) return 0;
  const int origin = game_ != nullptr ? game_->camera.x : 0;
  // Wide: server positions far off the view would overflow the product.
  const std::int64_t pan = (std::int64_t{x} - origin - half) * 100 / half;
  return static_cast<int>(std::clamp<std::int64_t>(pan, INT_MIN, INT_MAX));
}
