// The 3D map view's camera as the 2D drawing code sees it: the process-wide
// record the 3D map renderer fills each frame, and the projection of 2D world
// points (map pixels) into that view with a depth for the depth test.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::shared::render {

// The per-call options: drawing paths save the whole block, change it for a
// while and give it back with restore_view_options.
struct ViewOptions {
  bool anchor_locked = false;
  bool anchor_lock_request = false;
  bool depth_refinement = false;
  bool ground_aligned = false;
  bool scale_override = false;
  bool terrain_lift = false;
  float anchor_x = 0.0f;
  float anchor_y = 0.0f;
  // Kept for the callers that set them; the projection does not read them.
  float scale_reference_x = 0.0f;
  float scale_reference_y = 0.0f;
  bool height_ramp = false;
  float ramp_start_x = 0.0f;
  float ramp_start_y = 0.0f;
  float ramp_start_height = 0.0f;
  float ramp_end_x = 0.0f;
  float ramp_end_y = 0.0f;
  float ramp_end_height = 0.0f;
  float raised_height = 0.0f;
  float point_offset_x = 0.0f;
  float point_offset_y = 0.0f;
  // Map pixels the depth-tested draw is pulled toward the eye.
  float depth_bias = 0.0f;

  bool operator==(const ViewOptions&) const = default;
};

// What render passes save and put back as one value: the options block and
// the switches of the 3D sprite path.
struct SpriteDrawState {
  ViewOptions options;
  bool view_active = false;
  bool drawing_in_view = false;
  std::int32_t suspension_count = 0;

  bool operator==(const SpriteDrawState&) const = default;
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct TerrainLiftMemo {
  float x = 0.0f, y = 0.0f, height = 0.0f;
  float eye_x = 0.0f, eye_y = 0.0f, eye_z = 0.0f;
  float result = 0.0f;
  bool valid = false;
};

// The camera alone, as far as placing a point on the screen needs it.
struct ProjectionCamera {
  float eye_x = 0.0f, eye_y = 0.0f, eye_z = 0.0f;
  Vec3 right{1.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, -1.0f, 0.0f};
  Vec3 forward{0.0f, 0.0f, -1.0f};
  float focal_length = 724.0f;
  float screen_centre_x = 400.0f;
  // The row of the view axis.
  float screen_centre_y = 300.0f;
  // Vertical stretch about the pivot row, so the tilted ground keeps the
  // proportions of the flat tiles.
  float squash_factor = 1.0f;
  float squash_pivot_y = 300.0f;
};

struct ViewProjectionState : SpriteDrawState, ProjectionCamera {
  // World x, y -> terrain height.
  std::function<float(float, float)> terrain_height;
  std::function<bool(float, float)> raised_surface_test;
  float raised_surface_height = 0.0f;
  float eye_sample_distance = 0.0f;
  TerrainLiftMemo terrain_lift_memo;
  // World x, y -> the y displacement of the ground there.
  std::function<float(float, float)> ground_displacement;
  float world_origin_x = 0.0f;
  float world_origin_y = 0.0f;
  // The ground height the camera was built for: screen rays are cast onto
  // this plane.
  float ground_z = 0.0f;
  // The map point the camera looks at (map pixels); casts that reach too far
  // are held at a distance from it.
  float focus_point_x = 0.0f;
  float focus_point_y = 0.0f;
  float scale_override_factor = 1.0f;
  // The view's turn about the vertical (degrees); cast shadows lean with it.
  float rotation_degrees = 0.0f;
  // World position of the screen's top-left corner, set by the map's label
  // pass for labels drawn without the 3D view.
  float label_view_origin_x = 0.0f;
  float label_view_origin_y = 0.0f;
};

// The one record; main thread only.
ViewProjectionState& view_projection_state();

// 2D drawing over the world: the 3D projection is suspended for one scope.
class ProjectionSuspension {
 public:
  ProjectionSuspension() { ++view_projection_state().suspension_count; }
  ~ProjectionSuspension() { --view_projection_state().suspension_count; }
  ProjectionSuspension(const ProjectionSuspension&) = delete;
  ProjectionSuspension& operator=(const ProjectionSuspension&) = delete;
};

// The answer of project_world_point: screen x = a*x + b*y + c,
// screen y = d*x + e*y + f, and a depth in 0..1 (-1 when none is produced).
struct ViewProjection {
  float a = 1.f, b = 0.f, c = 0.f;
  float d = 0.f, e = 1.f, f = 0.f;
  float depth = -1.0f;
  bool valid = false;

  float map_x(float x, float y) const { return a * x + b * y + c; }
  float map_y(float x, float y) const { return d * x + e * y + f; }
};
// The name the drawing paths that only use the map know it by.
using AffineMap = ViewProjection;

struct ScreenPoint {
  float x = 0.0f;
  float y = 0.0f;
  float depth = 0.0f;  // view depth along the camera's forward axis
};

// Nearest view depth that projects; nearer points land at -100000.
inline constexpr float kNearDepth = 16.0f;

// The view is on, its 2D world pass runs and nobody suspended it.
bool hd_sprites_enabled();

// Perspective projection of a world point; false when it lies nearer than
// kNearDepth (behind the eye included), both screen values then -100000. The
// depth is given back either way. Every projection of the view comes here.
bool project_to_screen(const ProjectionCamera& camera, float x, float y, float z,
                       ScreenPoint& out);

// Depth-buffer value (0..1) of a view depth, near plane 16, far plane 40000.
float normalize_depth(float view_depth);

// Height by which a point must be raised so that nearby terrain does not hide
// it (0 when nothing does, at most 96); remembers the last inputs.
float compute_terrain_lift(ViewProjectionState& state, float x, float y, float height);

// False (out untouched) when the view does not apply. A point the eye cannot
// see answers true with valid false and a map that sends the draw far off
// screen.
bool project_world_point(float x, float y, ViewProjection& out);

void restore_view_options(const ViewOptions& saved);

// Labels and lights: without the view the flat position relative to the
// label pass's origin (true); with it the plain perspective projection of
// (x, y, height), false when too near.
bool project_label_point(float x, float y, float height, float& screen_x, float& screen_y);

// The whole state that render passes put back after changing it.
SpriteDrawState save_sprite_draw_state();
void restore_sprite_draw_state(const SpriteDrawState& saved);

struct ViewProjectionFlags {
  bool active = false;
  bool height_ramp = false;
  bool anchor_locked = false;
};
ViewProjectionFlags view_projection_flags();

}  // namespace qm::shared::render
