// Where effects sit in the rotating 3D map view: their anchors at creation,
// the projection scope each drawn effect opens, and the visibility test.
// Without that view every operation leaves the effect as it is drawn flat.
#pragma once

#include "client/render/view_projection.h"

class CEffect;
class CGame;

// One per drawn effect: what map3d_effect_transform changed and saved.
struct Map3dEffectScope {
  bool point_saved = false;
  bool line_saved = false;
  bool screen_space = false;
  qm::shared::render::SpriteDrawState point_copy;
  qm::shared::render::SpriteDrawState line_copy;
};

// The direction as the turned 3D camera sees it is
// world_layers::camera_relative_direction (client/world/render).

void map3d_effect_set_current(const CEffect& effect);
void map3d_effect_clear_current();
// Clears the effect's 3D fields and fills them from the current anchor.
void map3d_effect_anchor_new(CEffect& effect, int source_x, int source_y);
// Opens the scope: later draws appear at the effect's place in the 3D view.
void map3d_effect_transform(Map3dEffectScope& scope, CGame* game, const CEffect& effect,
                            bool point_mode);
// Closes it; the projection state is what it was before the transform.
void map3d_effect_restore(Map3dEffectScope& scope);
// True when the 3D view hides the effect.
bool map3d_effect_visible(const CGame* game, const CEffect& effect);

// The anchor of effects created while it lives (the update's frame steps).
class Map3dCurrentAnchor {
 public:
  explicit Map3dCurrentAnchor(const CEffect& effect) { map3d_effect_set_current(effect); }
  ~Map3dCurrentAnchor() { map3d_effect_clear_current(); }
  Map3dCurrentAnchor(const Map3dCurrentAnchor&) = delete;
  Map3dCurrentAnchor& operator=(const Map3dCurrentAnchor&) = delete;
};

// Opens the projection scope of one effect and closes it on every way out.
class Map3dEffectDrawScope {
 public:
  Map3dEffectDrawScope(CGame* game, const CEffect& effect, bool point_mode) {
    map3d_effect_transform(scope_, game, effect, point_mode);
  }
  ~Map3dEffectDrawScope() { map3d_effect_restore(scope_); }
  Map3dEffectDrawScope(const Map3dEffectDrawScope&) = delete;
  Map3dEffectDrawScope& operator=(const Map3dEffectDrawScope&) = delete;

 private:
  Map3dEffectScope scope_;
};
