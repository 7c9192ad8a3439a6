// Where effects sit in the rotating 3D map view: each effect type's anchor (a
// creature's point, a missile's line with a height at each end, or none), the
// projection scope each drawn effect opens, the test for effects the scenery
// hides, and the anchor follow-up effects take from the effect that made them.
// Without that view every operation leaves the effect as it is drawn flat.
#pragma once

#include <cstdint>

#include "client/render/view_projection.h"

class CEffect;
class CGame;

// Map pixels; a segment's heights are pixels above the ground at its ends.
struct EffectAnchor {
  enum Kind : std::uint8_t { kNone = 0, kPoint = 1, kSegment = 2, kHidden = 3 };
  Kind kind = kNone;
  float point_x = 0.0f;
  float point_y = 0.0f;
  float start_x = 0.0f;
  float start_y = 0.0f;
  float start_height = 0.0f;
  float end_x = 0.0f;
  float end_y = 0.0f;
  float end_height = 0.0f;
};

// The anchor of the effect by its type; `game` may be null (the local
// player's cell is then unknown). Unknown types have none.
EffectAnchor effect_anchor_of(const CGame* game, const CEffect& effect);
// A point at the anchor the effect inherited, else at (x, y).
EffectAnchor effect_own_point(const CEffect& effect, float x, float y);
// The segment's height at the projection of (x, y) onto it, held to its ends.
float segment_height_at(const EffectAnchor& segment, float x, float y);

// One per drawn effect: the projection state before the transform changed it
// and the hidden-nesting step it took.
struct Map3dEffectScope {
  bool saved = false;
  bool hidden_step = false;
  // The record it changed, while it holds anything to give back.
  qm::shared::render::ViewProjectionState* state = nullptr;
  qm::shared::render::SpriteDrawState saved_state;
};

// Opens the scope: later draws appear at the effect's place in the 3D view.
// `as_point` projects a segment anchor as the one point under the effect.
void map3d_effect_transform(Map3dEffectScope& scope, const CGame* game, const CEffect& effect,
                            bool as_point);
// Closes it; the projection state is what it was before the transform.
void map3d_effect_restore(Map3dEffectScope& scope);
// True when the 3D view hides the effect: its drawing skips it.
bool map3d_effect_hidden(const CGame* game, const CEffect& effect);

// One effect's anchor for one drawing pass, worked out once for both the
// hidden test and the scope (only while the view places effects).
class Map3dEffectPlacement {
 public:
  Map3dEffectPlacement(const CGame* game, const CEffect& effect);
  // As map3d_effect_hidden.
  bool hidden() const;

  const CGame* game() const { return game_; }
  const CEffect& effect() const { return effect_; }
  bool placing() const { return placing_; }
  qm::shared::render::ViewProjectionState& state() const { return *state_; }
  const EffectAnchor& anchor() const { return anchor_; }

 private:
  const CGame* game_;
  const CEffect& effect_;
  qm::shared::render::ViewProjectionState* state_;
  bool placing_ = false;
  EffectAnchor anchor_;
};
// As map3d_effect_transform, with the anchor of the placement.
void map3d_effect_transform(Map3dEffectScope& scope, const Map3dEffectPlacement& placement, bool as_point);

// Around one effect's update: effects it creates meanwhile inherit its anchor.
void set_current_effect_anchor(const CEffect& effect);
void clear_current_effect_anchor();
// For a new effect whose type, source and destination are set: clears its
// inherited anchor and height, then takes them from the current anchor.
void inherit_effect_anchor(CEffect& effect, int source_x, int source_y);

// The anchor of effects created while it lives (the update's frame steps).
class Map3dCurrentAnchor {
 public:
  explicit Map3dCurrentAnchor(const CEffect& effect) { set_current_effect_anchor(effect); }
  ~Map3dCurrentAnchor() { clear_current_effect_anchor(); }
  Map3dCurrentAnchor(const Map3dCurrentAnchor&) = delete;
  Map3dCurrentAnchor& operator=(const Map3dCurrentAnchor&) = delete;
};

// Opens the projection scope of one effect and closes it on every way out.
class Map3dEffectDrawScope {
 public:
  Map3dEffectDrawScope(const CGame* game, const CEffect& effect, bool as_point) {
    map3d_effect_transform(scope_, game, effect, as_point);
  }
  Map3dEffectDrawScope(const Map3dEffectPlacement& placement, bool as_point) {
    map3d_effect_transform(scope_, placement, as_point);
  }
  ~Map3dEffectDrawScope() { map3d_effect_restore(scope_); }
  Map3dEffectDrawScope(const Map3dEffectDrawScope&) = delete;
  Map3dEffectDrawScope& operator=(const Map3dEffectDrawScope&) = delete;

 private:
  Map3dEffectScope scope_;
};
