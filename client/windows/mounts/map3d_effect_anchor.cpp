// The client has no rotating 3D map view yet: effects are anchored, drawn and
// tested for visibility as on the flat map.
#include "client/windows/mounts/map3d_effect_anchor.h"

#include "client/effects/engine/effect.h"

void map3d_effect_set_current(const CEffect&) {}

void map3d_effect_clear_current() {}

void map3d_effect_anchor_new(CEffect& effect, int, int) {
  effect.height3d = 0;
  effect.anchored3d = 0;
  effect.anchor_x = 0;
  effect.anchor_y = 0;
}

void map3d_effect_transform(Map3dEffectScope& scope, CGame*, const CEffect&, bool) {
  scope.point_saved = false;
  scope.line_saved = false;
  scope.screen_space = false;
}

void map3d_effect_restore(Map3dEffectScope& scope) {
  if (scope.screen_space) --qm::shared::render::view_projection_state().suspension_count;
  if (scope.line_saved) qm::shared::render::restore_sprite_draw_state(scope.line_copy);
  if (scope.point_saved) qm::shared::render::restore_sprite_draw_state(scope.point_copy);
  scope = Map3dEffectScope{};
}

bool map3d_effect_visible(const CGame*, const CEffect&) { return false; }
