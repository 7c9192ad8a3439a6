// Where a sound's source sits left or right of the view, for the sound service.
#include <cstdint>

#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_support.h"
#include "client/render/screen_layout.h"

int EffectManager::pan_percent(int x) const {
  const int half = qm::shared::render::get_screen_layout().logical_width / 2;
  if (half <= 0) return 0;
  const int origin = game_ != nullptr ? game_->camera.x : 0;
  // Wide: positions far off screen give large pans, never an overflow.
  const std::int64_t pan = (static_cast<std::int64_t>(x) - origin - half) * 100 / half;
  return qm::effects::clamp_to_i32(pan);
}
