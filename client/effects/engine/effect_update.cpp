// The per-frame effect update: each effect steps on its own clock, and
// catch-up types replay a few missed steps so fast animations keep pace.
#include <cstdint>

#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/engine/effect_update_steps.h"
#include "client/effects/engine/map3d_effect_anchor.h"

namespace {

constexpr int kMaxStepsPerFrame = 16;
// A catch-up effect lagging further than this jumps to the clock instead of
// replaying every missed step.
constexpr std::uint32_t kResyncLagMs = 200;

}  // namespace

void EffectManager::update() {
  if (game_ == nullptr || game_->map_data == nullptr) return;
  const std::uint32_t now = qm::effects::effect_clock_now(game_);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    for (int step = 0; step < kMaxStepsPerFrame; ++step) {
      CEffect* effect = slots[i].get();
      if (effect == nullptr) break;
      const std::uint32_t lag = now - effect->last_frame_time;
      if (std::int64_t{lag} <= std::int64_t{effect->frame_interval}) break;

      bool again = false;
      if (qm::effects::is_catch_up_type(effect->type) && lag <= kResyncLagMs) {
        effect->last_frame_time += static_cast<std::uint32_t>(effect->frame_interval) + 1u;
        again = true;
      } else {
        effect->last_frame_time = now;
      }
      effect->frame = static_cast<std::int8_t>(effect->frame + 1);
      effect->prev_x = effect->x;
      effect->prev_y = effect->y;

      bool over = false;
      {
        // Follow-ups created by this step sit where it sits in the 3D view
        // and inherit its suppression.
        Map3dCurrentAnchor anchor(*effect);
        EffectSuppressionScope quiet(effect->suppressed != 0);
        over = qm::effects::run_effect_step(*this, *effect);
      }
      if (over) {
        slots[i].reset();
        break;
      }
      if (!again) break;
    }
  }
}
