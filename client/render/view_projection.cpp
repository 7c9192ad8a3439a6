/*
 * Projects map points through the shared camera record and answers with an affine map for drawing
 * the sprite around that point, plus an optional depth value. A point is first anchored or moved
 * along the height ramp, then offset and placed on the terrain, then projected. Several nearer
 * sample points may pull its depth toward the eye without changing its place or scale on screen.
 * The camera and its height callbacks must be set before drawing, and callers that change the
 * options put them back afterwards.
 */
#include "client/render/view_projection.h"

#include <algorithm>
#include <cmath>

#include "client/base/static_reset.h"

namespace qm::shared::render {
namespace {

float dot(const Vec3& a, float x, float y, float z) { return a.x * x + a.y * y + a.z * z; }

// The depth of a world point along the camera's forward axis.
float view_depth(const ProjectionCamera& s, float x, float y, float z) {
  return dot(s.forward, x - s.eye_x, y - s.eye_y, z - s.eye_z);
}

// Projects and keeps only a view depth that the eye can see.
bool projected_depth(const ViewProjectionState& s, float x, float y, float z, float& depth) {
  ScreenPoint p;
  // On failure depth is left unwritten, so callers may read it only after a true result.
  if (!project_to_screen(s, x, y, z, p)) return false;
  depth = p.depth;
  return true;
}

}  // namespace

ViewProjectionState& view_projection_state() {
  static ViewProjectionState state;
  return state;
}

namespace {

// A fresh process starts with no 3D view, whatever a previous game left on.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { view_projection_state() = ViewProjectionState{}; });

}  // namespace

bool hd_sprites_enabled() {
  const ViewProjectionState& s = view_projection_state();
  return s.view_active && s.drawing_in_view && s.suspension_count == 0;
}

bool project_to_screen(const ProjectionCamera& s, float x, float y, float z,
                       ScreenPoint& out) {
  const float vx = x - s.eye_x;
  const float vy = y - s.eye_y;
  const float vz = z - s.eye_z;
  out.depth = dot(s.forward, vx, vy, vz);
  // Written as a negated comparison so that a NaN depth is rejected as well.
  if (!(out.depth >= kNearDepth)) {
    out.x = -100000.0f;
    out.y = -100000.0f;
    return false;
  }
  // Pixels per world unit at this depth: focal length 724 at depth 1448 gives 0.5, so a point 100
  // units to the right lands 50 pixels right of the centre.
  const float k = s.focal_length / out.depth;
  out.x = dot(s.right, vx, vy, vz) * k + s.screen_centre_x;
  const float flat_y = s.screen_centre_y - dot(s.up, vx, vy, vz) * k;
  out.y = (flat_y - s.squash_pivot_y) * s.squash_factor + s.squash_pivot_y;
  return true;
}

float normalize_depth(float d) {
  // Depth 16 maps to 0 and 40000 to 1, but not linearly: depth 32 already gives about 0.5, so most
  // of the range serves points close to the eye.
  const float v = (1.0008004f - 1280000.0f / (d * 39984.0f)) * 0.5f + 0.5f;
  return std::clamp(v, 0.0f, 1.0f);
}

float compute_terrain_lift(ViewProjectionState& s, float x, float y, float h) {
  TerrainLiftMemo& memo = s.terrain_lift_memo;
  if (memo.valid && memo.x == x && memo.y == y && memo.height == h && memo.eye_x == s.eye_x &&
      memo.eye_y == s.eye_y && memo.eye_z == s.eye_z) {
    return memo.result;
  }
  // The memo is valid with result 0 from here on, so the early returns below are remembered too.
  memo = TerrainLiftMemo{x, y, h, s.eye_x, s.eye_y, s.eye_z, 0.0f, true};

  const float gx = x - s.eye_x;
  const float gy = y - s.eye_y;
  const float ground = std::sqrt(gx * gx + gy * gy);
  // Closer than one unit to the eye on the ground, there is no stable direction to sample along.
  if (!s.terrain_height || ground < 1.0f) return 0.0f;

  float at_point = 0.0f;
  float above = 0.0f;
  if (!projected_depth(s, x, y, h, at_point) || !projected_depth(s, x, y, h + 64.0f, above)) {
    return 0.0f;
  }
  // Raising the point must bring it measurably nearer to the eye; otherwise the division by
  // per_unit below would blow up or change sign.
  if (at_point - above < 0.0001f) return 0.0f;
  const float per_unit = (at_point - above) / 64.0f;

  // The unit vector points away from the eye, so the samples lie beyond the point, at four
  // distances and three sideways offsets each.
  const float ux = gx / ground;
  const float uy = gy / ground;
  float lift = 0.0f;
  for (const float step : {10.0f, 22.0f, 36.0f, 54.0f}) {
    for (const float side : {-16.0f, 0.0f, 16.0f}) {
      const float sx = x + step * ux - side * uy;
      const float sy = y + step * uy + side * ux;
      const float terrain = s.terrain_height(sx, sy);
      if (!(terrain > h + 1.0f)) continue;
      const float f = view_depth(s, sx, sy, terrain);
      // Terrain nearer in view depth would cover the point. The gap becomes height: depth 500
      // against 490 at 0.5 per unit needs a lift of 20, which the margin below makes 24.
      if (f >= kNearDepth && f < at_point) lift = std::max(lift, (at_point - f) / per_unit);
    }
  }
  if (lift > 0.0f) memo.result = std::min(96.0f, lift + 4.0f);
  return memo.result;
}

bool project_world_point(float x, float y, ViewProjection& out) {
  if (!hd_sprites_enabled()) return false;
  ViewProjectionState& s = view_projection_state();
  ViewOptions& o = s.options;

  // The first point projected after a request becomes the anchor, and later calls reuse it until
  // the options are changed or restored.
  if (o.anchor_lock_request && !o.anchor_locked) {
    o.anchor_x = x;
    o.anchor_y = y;
    o.anchor_locked = true;
  }
  if (o.anchor_locked) {
    x = o.anchor_x;
    y = o.anchor_y;
  } else if (o.height_ramp) {
    const float dx = o.ramp_end_x - o.ramp_start_x;
    const float dy = o.ramp_end_y - o.ramp_start_y;
    const float length2 = dx * dx + dy * dy;
    float t = 0.0f;
    // The point is projected onto the ramp line to get its share t; a ramp no longer than one
    // pixel keeps t at 0 and so uses the start height.
    if (length2 > 1.0f) {
      t = std::clamp(((x - o.ramp_start_x) * dx + (y - o.ramp_start_y) * dy) / length2, 0.0f, 1.0f);
    }
    y += o.ramp_start_height + t * (o.ramp_end_height - o.ramp_start_height);
  }

  const float X = x + o.point_offset_x;
  float Y = y + o.point_offset_y;
  if (s.ground_displacement) Y += s.ground_displacement(X + s.world_origin_x, Y + s.world_origin_y);
  const float px = X + s.world_origin_x;
  const float py = Y + s.world_origin_y;
  const float H = s.terrain_height ? s.terrain_height(px, py) : 0.0f;

  ScreenPoint centre;
  // The result can be ignored because the depth is written even when the point is too near.
  project_to_screen(s, px, py, H, centre);
  const float B = centre.depth;
  const bool valid = B >= kNearDepth;

  float F = B;
  if (o.depth_refinement) {
    float d = 0.0f;
    if (s.raised_surface_height > 0.0f && s.raised_surface_test && s.raised_surface_test(px, py) &&
        projected_depth(s, px, py, H + s.raised_surface_height, d)) {
      // This sample replaces the depth outright, while the later ones only take a nearer value, so
      // it has to come first.
      F = d;
    }
    if (o.raised_height > 0.0f && projected_depth(s, px, py, H + o.raised_height, d)) {
      F = std::min(F, d);
    }
    if (s.eye_sample_distance > 0.0f) {
      const float ex = s.eye_x - px;
      const float ey = s.eye_y - py;
      const float ground = std::sqrt(ex * ex + ey * ey);
      if (ground > 1.0f) {
        // The sample is moved the set distance across the ground toward the eye, at the same
        // height.
        const float k = s.eye_sample_distance / ground;
        if (projected_depth(s, px + ex * k, py + ey * k, H, d)) F = std::min(F, d);
      }
    }
    if (o.terrain_lift && !o.ground_aligned && s.terrain_height) {
      const float lift = compute_terrain_lift(s, px, py, H);
      if (lift > 0.0f && projected_depth(s, px, py, H + lift, d)) F = std::min(F, d);
    }
  }

  if (!valid) {
    out = ViewProjection{1.0f, 0.0f, -100000.0f, 0.0f, 1.0f, -100000.0f, -1.0f, false};
    return true;
  }

  // The bias is in view depth, so it must be subtracted before the value is normalized.
  if (o.depth_refinement) F -= o.depth_bias;
  out.depth = o.depth_refinement ? std::clamp(normalize_depth(F), 0.0f, 1.0f) : -1.0f;
  if (o.ground_aligned) {
    ScreenPoint right_of;
    ScreenPoint below;
    project_to_screen(s, px + 8.0f, py, H, right_of);
    project_to_screen(s, px, py + 8.0f, H, below);
    // Projecting neighbours 8 pixels away gives the slopes of the map, so the sprite lies tilted
    // on the ground as the perspective has it at this point.
    out.a = (right_of.x - centre.x) / 8.0f;
    out.d = (right_of.y - centre.y) / 8.0f;
    out.b = (below.x - centre.x) / 8.0f;
    out.e = (below.y - centre.y) / 8.0f;
  } else {
    // An upright sprite keeps its shape under one uniform scale, taken from the unrefined depth B.
    float scale = s.focal_length / B;
    if (o.scale_override) scale *= s.scale_override_factor;
    out.a = out.e = scale;
    out.b = out.d = 0.0f;
  }
  // The translation makes the map send (x, y) exactly to the projected centre: with scale 0.5, x
  // 200 and centre 450, c is 350. These are the coordinates before the point offset, so that
  // offset shifts the drawn result.
  out.c = centre.x - out.a * x - out.b * y;
  out.f = centre.y - out.d * x - out.e * y;
  out.valid = true;
  return true;
}

void restore_view_options(const ViewOptions& saved) { view_projection_state().options = saved; }

bool project_label_point(float x, float y, float h, float& screen_x, float& screen_y) {
  const ViewProjectionState& s = view_projection_state();
  if (!hd_sprites_enabled()) {
    screen_x = x - s.label_view_origin_x;
    screen_y = y - s.label_view_origin_y - h;
    return true;
  }
  ScreenPoint p;
  const bool seen = project_to_screen(s, x, y, h, p);
  screen_x = p.x;
  screen_y = p.y;
  return seen;
}

SpriteDrawState save_sprite_draw_state() { return view_projection_state(); }

void restore_sprite_draw_state(const SpriteDrawState& saved) {
  // Only the options and switches are assigned; the camera, callbacks and lift memo of the record
  // stay as they are.
  static_cast<SpriteDrawState&>(view_projection_state()) = saved;
}

ViewProjectionFlags view_projection_flags() {
  const ViewProjectionState& s = view_projection_state();
  return {hd_sprites_enabled(), s.options.height_ramp, s.options.anchor_locked};
}

}  // namespace qm::shared::render
