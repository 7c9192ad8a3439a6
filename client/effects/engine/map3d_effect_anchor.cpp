/*
 * Turns an effect's type and position into an anchor on the 3D map and applies it to the shared
 * projection state while that effect is drawn. A table built at compile time gives each type a
 * rule, anchor_of turns the rule into a point, a segment or a hidden mark in map pixels, and apply
 * writes it into the view options relative to the camera. A scope remembers what was changed, so a
 * restore must follow the transform before the next effect is drawn. During updates one static
 * anchor holds the parent's place, from which inherit_effect_anchor fills newly created effects.
 */
#include "client/effects/engine/map3d_effect_anchor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/switch_state.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"

namespace {

namespace render = qm::shared::render;

// How a type group is placed. "pos" is the current position, "h" the
// effect's height offset, "src"/"dst" its creation arguments.
enum class Rule : std::uint8_t {
  // No anchor: the projection is left as it is, and the hidden test uses the effect's own
  // position.
  kNone,
  kCreature,          // point (pos x, pos y + the owner's label height)
  kCreatureMissile,   // segment from the caster's label to 40 above the target tile
  kOwnPos,            // own point (pos x, pos y + h)
  kOwnSourceRow,      // own point (pos x, src y + h)
  kRaisedTileToPixel, // segment from 40 above the source tile to the target pixel
  kPosHeight,         // point (pos x, pos y + h)
  kLevel40,           // segment at 0, both ends 40 high
  kPosLift,           // point (pos x, pos y + lift)
  kSourcePixel,       // point (src x, src y)
  kTargetPixel,       // point (dst x, dst y)
  // Raises the suspension count, so the projection is held off while the effect is drawn; the
  // effect itself is not skipped.
  kHidden,
  kRaisedTileToTile,  // segment from 40 above the source tile to the target tile
  kTargetTile,        // point at the target tile
  kTileOrRaised50,    // point at the source tile when it is the target, else a segment 50 high
  kFading,            // segment at 0, both ends (1 - progress) x 40 high
  kPlayerCell,        // point at the local player's cell, else at pos
};

// Types first to last, both included, share one rule; lift is read by kPosLift alone.
struct Row {
  std::int16_t first;
  std::int16_t last;
  Rule rule;
  std::int16_t lift;
};

constexpr Row kRows[] = {
    {1, 1, Rule::kCreature, 0},
    {2, 2, Rule::kCreatureMissile, 0},

    {4, 8, Rule::kOwnPos, 0},
    {10, 10, Rule::kOwnPos, 0},
    {12, 12, Rule::kOwnPos, 0},
    {15, 15, Rule::kOwnPos, 0},
    {18, 18, Rule::kOwnPos, 0},
    {30, 33, Rule::kOwnPos, 0},
    {35, 36, Rule::kOwnPos, 0},
    {40, 40, Rule::kOwnPos, 0},
    {50, 53, Rule::kOwnPos, 0},
    {56, 57, Rule::kOwnPos, 0},
    {61, 64, Rule::kOwnPos, 0},
    {66, 70, Rule::kOwnPos, 0},
    {72, 77, Rule::kOwnPos, 0},
    {80, 80, Rule::kOwnPos, 0},
    {212, 214, Rule::kOwnPos, 0},
    {216, 219, Rule::kOwnPos, 0},
    {221, 221, Rule::kOwnPos, 0},
    {244, 245, Rule::kOwnPos, 0},
    {252, 252, Rule::kOwnPos, 0},
    {255, 256, Rule::kOwnPos, 0},

    {9, 9, Rule::kOwnSourceRow, 0},
    {11, 11, Rule::kOwnSourceRow, 0},
    {13, 14, Rule::kOwnSourceRow, 0},
    {41, 49, Rule::kOwnSourceRow, 0},
    {65, 65, Rule::kOwnSourceRow, 0},
    {215, 215, Rule::kOwnSourceRow, 0},

    {16, 16, Rule::kRaisedTileToPixel, 0},
    {34, 34, Rule::kRaisedTileToPixel, 0},

    {17, 17, Rule::kPosHeight, 0},
    {81, 81, Rule::kPosHeight, 0},
    {179, 179, Rule::kPosHeight, 0},
    {192, 193, Rule::kPosHeight, 0},
    {196, 196, Rule::kPosHeight, 0},
    {198, 199, Rule::kPosHeight, 0},

    {20, 27, Rule::kLevel40, 0},
    {250, 250, Rule::kLevel40, 0},
    {253, 253, Rule::kLevel40, 0},

    {54, 54, Rule::kPosLift, 30},
    {55, 55, Rule::kPosLift, 54},
    {257, 257, Rule::kPosLift, 35},

    {60, 60, Rule::kSourcePixel, 0},
    {209, 211, Rule::kTargetPixel, 0},
    {220, 220, Rule::kTargetPixel, 0},

    {82, 82, Rule::kHidden, 0},
    {200, 206, Rule::kHidden, 0},

    {100, 100, Rule::kRaisedTileToTile, 0},
    {110, 110, Rule::kRaisedTileToTile, 0},
    {120, 120, Rule::kRaisedTileToTile, 0},
    {130, 130, Rule::kRaisedTileToTile, 0},
    {137, 137, Rule::kRaisedTileToTile, 0},
    {161, 161, Rule::kRaisedTileToTile, 0},
    {182, 182, Rule::kRaisedTileToTile, 0},
    {251, 251, Rule::kRaisedTileToTile, 0},

    {101, 102, Rule::kTargetTile, 0},
    {107, 107, Rule::kTargetTile, 0},
    {111, 113, Rule::kTargetTile, 0},
    {121, 121, Rule::kTargetTile, 0},
    {123, 128, Rule::kTargetTile, 0},
    {131, 136, Rule::kTargetTile, 0},
    {142, 144, Rule::kTargetTile, 0},
    {150, 150, Rule::kTargetTile, 0},
    {152, 153, Rule::kTargetTile, 0},
    {158, 158, Rule::kTargetTile, 0},
    {162, 162, Rule::kTargetTile, 0},
    {165, 166, Rule::kTargetTile, 0},
    {169, 169, Rule::kTargetTile, 0},
    {171, 171, Rule::kTargetTile, 0},
    {176, 177, Rule::kTargetTile, 0},
    {180, 181, Rule::kTargetTile, 0},
    {183, 183, Rule::kTargetTile, 0},
    {186, 187, Rule::kTargetTile, 0},
    {190, 190, Rule::kTargetTile, 0},
    {194, 195, Rule::kTargetTile, 0},
    {242, 243, Rule::kTargetTile, 0},
    {246, 249, Rule::kTargetTile, 0},

    {151, 151, Rule::kTileOrRaised50, 0},
    {222, 223, Rule::kFading, 0},
    {254, 254, Rule::kPlayerCell, 0},
};

// One past the highest listed type, 257. A row reaching beyond it would index outside the array
// during constant evaluation and stop the build.
constexpr int kTableSize = 258;

struct Entry {
  Rule rule = Rule::kNone;
  std::int16_t lift = 0;
};

// One entry per type, so a frame's lookups do not walk the rows.
constexpr std::array<Entry, kTableSize> build_table() {
  std::array<Entry, kTableSize> table{};
  for (const Row& row : kRows) {
    // Types in no row, such as 3 or 19, keep kNone; a type in two rows would take the later one.
    for (int t = row.first; t <= row.last; ++t) table[static_cast<std::size_t>(t)] = {row.rule, row.lift};
  }
  return table;
}

constexpr std::array<Entry, kTableSize> kTable = build_table();

Entry entry_of(int type) {
  if (type < 0 || type >= kTableSize) return {};
  return kTable[static_cast<std::size_t>(type)];
}

float f(std::int32_t v) { return static_cast<float>(v); }
float tile(std::int32_t v) { return static_cast<float>(v) * 32.0f; }

// Written in place: the drawing passes read the anchor back field by field.
void point(EffectAnchor& a, float x, float y) {
  a.kind = EffectAnchor::kPoint;
  a.point_x = x;
  a.point_y = y;
}

// An inherited anchor wins over the effect's own coordinates, so a follow-up effect stays tied to
// its parent's ground point while it moves.
void own_point(EffectAnchor& a, const CEffect& effect, float x, float y) {
  if (effect.anchored3d != 0) return point(a, f(effect.anchor_x), f(effect.anchor_y));
  point(a, x, y);
}

// A start or end row is where the effect is drawn, and its height is how far the ground lies
// below: row 120 with height 40 stands on ground row 160.
void segment(EffectAnchor& a, float sx, float sy, float sh, float ex, float ey, float eh) {
  a.kind = EffectAnchor::kSegment;
  a.start_x = sx;
  a.start_y = sy;
  a.start_height = sh;
  a.end_x = ex;
  a.end_y = ey;
  a.end_height = eh;
}

// How far through its frames the effect is, 0..1; all the way without frames.
float progress(const CEffect& e) {
  if (e.frame_max <= 0) return 1.0f;
  return std::clamp(static_cast<float>(e.frame) / static_cast<float>(e.frame_max), 0.0f, 1.0f);
}

std::int32_t round_to_i32(float v) {
  if (!(v == v)) return 0;
  // Clamped as double because float cannot hold 2147483647 exactly; it would round up to
  // 2147483648 and overflow the cast.
  const double held = std::clamp(static_cast<double>(v),
                                 static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                 static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  return static_cast<std::int32_t>(std::lround(held));
}

// Heights stay within 0 to 800 pixels, so -12 gives 0 and 950 gives 800.
std::int32_t held_height(float v) {
  if (!(v == v)) return 0;
  return round_to_i32(std::clamp(v, 0.0f, 800.0f));
}

struct CurrentAnchor {
  EffectAnchor anchor;
  bool set = false;
};

// A single slot, not a stack: a new parent replaces the old one, and clearing does not bring an
// earlier one back.
CurrentAnchor& current() {
  static CurrentAnchor c;
  return c;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { current() = CurrentAnchor{}; });

// Keeps the state from before the scope's first change. A second transform through the same scope
// must not overwrite it, or restore would bring back an already altered state.
void save_once(Map3dEffectScope& scope, render::ViewProjectionState& s) {
  if (scope.saved) return;
  scope.saved_state = s;
  scope.saved = true;
  scope.state = &s;
}

// Point and ramp modes exclude each other, so each override switches the other off. Coordinates
// here are relative to the camera.
void set_point_override(render::ViewOptions& o, float x, float y) {
  o.anchor_lock_request = false;
  o.height_ramp = false;
  o.anchor_locked = true;
  o.anchor_x = x;
  o.anchor_y = y;
  o.point_offset_x = 0.0f;
  o.point_offset_y = 0.0f;
}

void set_segment_override(render::ViewOptions& o, const EffectAnchor& a, float vx, float vy) {
  o.anchor_lock_request = false;
  o.anchor_locked = false;
  o.height_ramp = true;
  // Positions shift with the camera; heights do not, being measured from the ground.
  o.ramp_start_x = a.start_x - vx;
  o.ramp_start_y = a.start_y - vy;
  o.ramp_start_height = a.start_height;
  o.ramp_end_x = a.end_x - vx;
  o.ramp_end_y = a.end_y - vy;
  o.ramp_end_height = a.end_height;
  o.point_offset_x = 0.0f;
  o.point_offset_y = 0.0f;
}

}  // namespace

EffectAnchor effect_own_point(const CEffect& effect, float x, float y) {
  EffectAnchor a;
  own_point(a, effect, x, y);
  return a;
}

float segment_height_at(const EffectAnchor& a, float x, float y) {
  const float dx = a.end_x - a.start_x;
  const float dy = a.end_y - a.start_y;
  const float length2 = dx * dx + dy * dy;
  float t = 0.0f;
  // Ends at most a pixel apart have no usable direction and could divide by zero, so the start
  // height applies; kLevel40 and kFading rely on this with both ends at (0, 0).
  if (length2 > 1.0f) {
    t = ((x - a.start_x) * dx + (y - a.start_y) * dy) / length2;
    t = t >= 0.0f ? std::min(t, 1.0f) : 0.0f;  // NaN lands at the start too
  }
  // From height 40 at (0, 0) to 0 at (100, 0), the point (25, 10) gives t = 0.25 and height 30.
  return a.start_height + (a.end_height - a.start_height) * t;
}

namespace {

// The whole rule table in one place, shared by the public entry, the
// placement of the drawing passes and the parent anchor.
inline void anchor_of(const CGame* game, const CEffect& e, EffectAnchor& a) {
  // Writes nothing for kNone, so the caller must hand in a freshly built anchor or an old kind
  // would survive.
  const Entry entry = entry_of(e.type);
  const float h = f(e.height3d);
  switch (entry.rule) {
    case Rule::kNone:
      return;
    case Rule::kCreature:
      return point(a, f(e.x), f(e.y) + f(npc_label_height(e.value)));
    case Rule::kCreatureMissile: {
      const float label = f(npc_label_height(e.value));
      return segment(a, tile(e.src_x), tile(e.src_y) - label, label, tile(e.dst_x), tile(e.dst_y) - 40.0f,
                     40.0f);
    }
    case Rule::kOwnPos:
      return own_point(a, e, f(e.x), f(e.y) + h);
    case Rule::kOwnSourceRow:
      return own_point(a, e, f(e.x), f(e.src_y) + h);
    case Rule::kRaisedTileToPixel:
      return segment(a, tile(e.src_x), tile(e.src_y) - 40.0f, 40.0f, f(e.dst_x), f(e.dst_y), 0.0f);
    case Rule::kPosHeight:
      return point(a, f(e.x), f(e.y) + h);
    case Rule::kLevel40:
      return segment(a, 0.0f, 0.0f, 40.0f, 0.0f, 0.0f, 40.0f);
    case Rule::kPosLift:
      return point(a, f(e.x), f(e.y) + static_cast<float>(entry.lift));
    case Rule::kSourcePixel:
      return point(a, f(e.src_x), f(e.src_y));
    case Rule::kTargetPixel:
      return point(a, f(e.dst_x), f(e.dst_y));
    case Rule::kHidden:
      a.kind = EffectAnchor::kHidden;
      return;
    case Rule::kRaisedTileToTile:
      return segment(a, tile(e.src_x), tile(e.src_y) - 40.0f, 40.0f, tile(e.dst_x), tile(e.dst_y), 0.0f);
    case Rule::kTargetTile:
      return point(a, tile(e.dst_x), tile(e.dst_y));
    case Rule::kTileOrRaised50:
      if (e.src_x == e.dst_x && e.src_y == e.dst_y) return point(a, tile(e.src_x), tile(e.src_y));
      return segment(a, tile(e.src_x), tile(e.src_y) - 50.0f, 50.0f, tile(e.dst_x), tile(e.dst_y), 0.0f);
    case Rule::kFading: {
      // Frame 5 of 20 gives progress 0.25 and height 30; at the last frame, or without frames, the
      // height is 0.
      const float height = (1.0f - progress(e)) * 40.0f;
      return segment(a, 0.0f, 0.0f, height, 0.0f, 0.0f, height);
    }
    case Rule::kPlayerCell:
      if (game != nullptr && game->player != nullptr) {
        return point(a, tile(game->player->tile_x), tile(game->player->tile_y));
      }
      return point(a, f(e.x), f(e.y));
  }
  return;
}

// The view is on, its world pass runs and no scope hides or flattens it.
inline bool placing(const render::ViewProjectionState& s) {
  return s.view_active && s.drawing_in_view && s.suspension_count == 0;
}

}  // namespace

EffectAnchor effect_anchor_of(const CGame* game, const CEffect& e) {
  EffectAnchor a;
  anchor_of(game, e, a);
  return a;
}

namespace {

void apply(Map3dEffectScope& scope, render::ViewProjectionState& s, const CGame* game, const CEffect& effect,
           const EffectAnchor& a, bool as_point) {
  const float vx = game != nullptr ? f(game->camera.x) : 0.0f;
  const float vy = game != nullptr ? f(game->camera.y) : 0.0f;
  switch (a.kind) {
    case EffectAnchor::kPoint:
      save_once(scope, s);
      set_point_override(s.options, a.point_x - vx, a.point_y - vy);
      break;
    case EffectAnchor::kSegment:
      save_once(scope, s);
      if (as_point) {
        const float x = f(effect.x);
        const float y = f(effect.y);
        // The ground point under the effect: at row 140, halfway along a segment falling from 40
        // to 0, the height is 20 and the anchor row 160 before the camera is subtracted.
        set_point_override(s.options, x - vx, segment_height_at(a, x, y) + y - vy);
      } else {
        set_segment_override(s.options, a, vx, vy);
      }
      break;
    case EffectAnchor::kHidden:
      // A scope owes at most one step, since restore takes back one; a step still held is returned
      // before a new one is taken.
      if (scope.hidden_step) --s.suspension_count;
      ++s.suspension_count;
      scope.hidden_step = true;
      scope.state = &s;
      break;
    case EffectAnchor::kNone:
      break;
  }
}

bool hidden_by(const CEffect& effect, const EffectAnchor& a) {
  switch (a.kind) {
    case EffectAnchor::kPoint:
      return map3d::hides_point(a.point_x, a.point_y);
    case EffectAnchor::kSegment: {
      const float x = f(effect.x);
      const float y = f(effect.y);
      return map3d::hides_point(x, segment_height_at(a, x, y) + y);
    }
    case EffectAnchor::kHidden:
      // Scenery is not consulted: such an effect is drawn with the projection suspended.
      return false;
    case EffectAnchor::kNone:
      return map3d::hides_point(f(effect.x), f(effect.y));
  }
  return false;
}

}  // namespace

void map3d_effect_transform(Map3dEffectScope& scope, const CGame* game, const CEffect& effect,
                            bool as_point) {
  render::ViewProjectionState& s = render::view_projection_state();
  // Leaves the scope untouched, so restoring a fresh one does nothing.
  if (!placing(s)) return;
  EffectAnchor a;
  anchor_of(game, effect, a);
  apply(scope, s, game, effect, a, as_point);
}

void map3d_effect_transform(Map3dEffectScope& scope, const Map3dEffectPlacement& placement, bool as_point) {
  if (!placement.placing()) return;
  render::ViewProjectionState& s = placement.state();
  // An earlier scope of the same pass may have hidden or flattened the view.
  if (!placing(s)) return;
  apply(scope, s, placement.game(), placement.effect(), placement.anchor(), as_point);
}

void map3d_effect_restore(Map3dEffectScope& scope) {
  if (scope.state == nullptr) return;
  // The hidden-nesting count is kept apart from the saved record: the scope
  // gives back its own step, whenever it took it.
  render::ViewProjectionState& s = *scope.state;
  // Read before the saved record is copied back, so steps taken by other scopes since the save
  // survive; this scope's own step comes off afterwards.
  const std::int32_t count = s.suspension_count;
  if (scope.saved) {
    static_cast<render::SpriteDrawState&>(s) = scope.saved_state;
    s.suspension_count = count;
  }
  if (scope.hidden_step) --s.suspension_count;
  // An emptied scope can be used again, and restoring it twice changes nothing.
  scope.saved = false;
  scope.hidden_step = false;
  scope.state = nullptr;
}

bool map3d_effect_hidden(const CGame* game, const CEffect& effect) {
  if (!placing(render::view_projection_state())) return false;
  EffectAnchor a;
  anchor_of(game, effect, a);
  return hidden_by(effect, a);
}

// The effect is kept by reference and must outlive the placement. Its anchor is a snapshot:
// movement after construction does not update it, so build a new placement for each pass. The
// global qualifier picks the free placing function over the member of the same name.
Map3dEffectPlacement::Map3dEffectPlacement(const CGame* game, const CEffect& effect)
    : game_(game), effect_(effect), state_(&render::view_projection_state()), placing_(::placing(*state_)) {
  if (placing_) anchor_of(game, effect, anchor_);
}

bool Map3dEffectPlacement::hidden() const { return placing_ && hidden_by(effect_, anchor_); }

void set_current_effect_anchor(const CEffect& effect) {
  if (!map3d::is_on()) return;
  // Cleared first because a type without a rule writes nothing and would otherwise keep the
  // previous parent's anchor.
  current().anchor = EffectAnchor{};
  // With no game passed, a parent of type 254 is anchored at its own position, not at the player's
  // cell.
  anchor_of(nullptr, effect, current().anchor);
  current().set = true;
}

void clear_current_effect_anchor() { current().set = false; }

void inherit_effect_anchor(CEffect& effect, int source_x, int source_y) {
  // Zeroed before anything else so that a reused record keeps no earlier parent's place, even when
  // no anchor is set.
  effect.anchored3d = 0;
  effect.anchor_x = 0;
  effect.anchor_y = 0;
  effect.height3d = 0;
  if (!current().set) return;
  const EffectAnchor& parent = current().anchor;
  if (parent.kind == EffectAnchor::kPoint) {
    effect.anchored3d = 1;
    effect.anchor_x = round_to_i32(parent.point_x);
    effect.anchor_y = round_to_i32(parent.point_y);
    // With the parent's ground row at 300 and the source at 260, the child starts 40 high; a
    // source below that row gives 0.
    effect.height3d = held_height(parent.point_y - f(source_y));
  } else if (parent.kind == EffectAnchor::kSegment) {
    // A segment passes on its height at the source point but no anchor, so the child keeps
    // following its own coordinates.
    effect.height3d = held_height(segment_height_at(parent, f(source_x), f(source_y)));
  }
}
