/*
 * Resolves a caller's draw record against the process-wide override, then fades the result by the
 * interface opacity. When it returns false, `out` has not been written, so check the result first.
 */
#include "client/assets/sprite_draw_params.h"

#include "client/render/color_rules.h"

namespace qm::shared::sprite {

SpriteDrawOverride sprite_draw_override;

bool resolve_draw_params(const SpriteDrawParams& caller, SpriteDrawParams& out) {
  if (sprite_draw_override.active) {
    if (caller.shadow || caller.skip_under_override || caller.blend_mode != 0) return false;
    out = sprite_draw_override.params;
    out.scale = caller.scale;
    out.ignore_pivot = caller.ignore_pivot;
    out.keep_filter = caller.keep_filter;
    out.smooth = caller.smooth;
  } else {
    out = caller;
  }
  // Opacities multiply: alpha 0.8 under interface opacity 0.5 gives 0.4.
  if (render::ui_opacity < 1.0f) out.alpha *= render::ui_opacity;
  return true;
}

}  // namespace qm::shared::sprite
