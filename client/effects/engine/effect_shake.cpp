// Screen-shake requests of effects: the nearer the effect, the harder the
// camera step jitters the view.
#include <cstdint>

#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_support.h"

void request_screen_shake(CGame* game, int level, int multiplier) {
  if (game == nullptr) return;
  if (qm::effects::reduced_motion() || effects_suppressed() != 0) return;
  const int distance = static_cast<std::int16_t>(level);
  std::int64_t strength = distance < 5 ? 2 * (5 - static_cast<std::int64_t>(distance)) : 0;
  if (multiplier != 0) strength *= multiplier;
  // A request replaces the running strength, so a weaker one also lowers it.
  if (strength > 2) {
    game->camera.jitter = qm::effects::clamp_to_i32(strength);
  }
}
