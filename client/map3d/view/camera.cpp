// The 3D view's camera: yaw and zoom easing, the eased ground height under
// the view centre, and the one camera record, copied for the 2D renderer's
// sprite placement and for the lighting's world-turn view.
#include "client/map3d/view/camera.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/lighting/view_ground.h"
#include "client/map3d/map3d_view.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/game_target.h"
#include "client/map3d/view/switch_state.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/world/player/player_record.h"

namespace map3d {

namespace {

constexpr float kDegrees = 0.017453292f;
// Half the vertical field of view: 10 degrees.
constexpr float kHalfFov = 0.17453292f;
// The pitch the camera distance is measured for: 48 degrees.
constexpr float kReferencePitch = 0.83775806f;
// The camera looks at a point 1.1 metres above the ground (a figure's chest).
constexpr float kLookLiftMetres = 1.1f;
// The horizon row as a share of the view height.
constexpr float kHorizonShare = 0.4f;
// The zoom that shows the ground at the 2D view's scale.
constexpr float kFlatZoom = 1.5f;
// Stretch eases from 1/cos(60 degrees) at 60 degrees down to 1 at 75.
constexpr float kStretchFromPitch = 60.0f;
constexpr float kStretchSpan = 15.0f;
constexpr float kSixtyDegrees = 1.0471976f;

constexpr float kYawRate = 12.0f;
constexpr float kZoomRate = 12.0f;
constexpr float kGroundRate = 6.0f;
constexpr float kYawSnap = 0.05f;
constexpr float kZoomSnap = 0.0005f;
constexpr float kGroundSnap = 0.05f;
// A view centre that moved farther than this in one frame (a teleport) sets
// the ground at once.
constexpr float kGroundFollow = 256.0f;
constexpr float kMaxFrameDt = 0.1f;

constexpr int kZoomMin = 90;
constexpr int kZoomMax = 150;
constexpr float kEnterZoom = 1.9f;

// The HUD bar at the bottom of the logical screen is not part of the view.
constexpr int kHudBar = 53;
constexpr int kTile = 32;
constexpr float kFallbackWidth = 800.0f;
constexpr float kFallbackHeight = 600.0f;
constexpr float kViewAreaZoom = 1.5f;
constexpr float kViewAreaReach = 4000.0f;

view_state_t g_view;
camera_t g_camera;
view_area_t g_view_area;
map_point g_view_focus;

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  g_view = view_state_t{};
  g_camera = camera_t{};
  g_view_area = view_area_t{};
  g_view_focus = map_point{};
});

float frame_dt(float dt) { return dt > 0.0f ? std::min(dt, kMaxFrameDt) : 0.0f; }

float ease(float dt, float rate) { return 1.0f - std::exp(-rate * dt); }

int read_zoom_percent() {
  return std::clamp(ConfigManager::get().display.map3dZoom, kZoomMin, kZoomMax);
}

// The column and row (logical screen) the 2D view puts the player's tile at.
int focus_column(int screen_width) { return screen_width / 64 * kTile; }
int focus_row(int screen_height) { return (screen_height - kHudBar) / 64 * kTile; }

const qm::shared::render::ScreenLayout& layout() { return qm::shared::render::get_screen_layout(); }

float dot(const std::array<float, 3>& a, float x, float y, float z) {
  return a[0] * x + a[1] * y + a[2] * z;
}

qm::shared::render::Vec3 vec(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

qm::shared::render::ProjectionCamera projection_of(const camera_t& c) {
  qm::shared::render::ProjectionCamera p;
  p.eye_x = c.eye[0];
  p.eye_y = c.eye[1];
  p.eye_z = c.eye[2];
  p.right = vec(c.right);
  p.up = vec(c.up);
  p.forward = vec(c.forward);
  p.focal_length = c.focal;
  p.screen_centre_x = c.half_width;
  p.screen_centre_y = c.horizon;
  p.squash_factor = c.stretch;
  p.squash_pivot_y = c.focus_line;
  return p;
}

// The 2D renderer and the lighting read their own copies of the camera.
void publish(const camera_t& c) {
  qm::shared::render::ViewProjectionState& s = qm::shared::render::view_projection_state();
  static_cast<qm::shared::render::ProjectionCamera&>(s) = projection_of(c);
  s.world_origin_x = c.view_x;
  s.world_origin_y = c.view_y;
  s.rotation_degrees = c.yaw;
  s.ground_z = c.ground_z;
  s.focus_point_x = c.view_x + c.focus_x;
  s.focus_point_y = c.view_y + c.focus_y;

  WorldTurnView& w = world_turn_view();
  w.origin_x = c.view_x;
  w.origin_y = c.view_y;
  w.focus_x = c.focus_x;
  w.focus_y = c.focus_y;
  w.view_width = c.view_width;
  w.view_height = c.view_height;
  w.cx = c.half_width;
  w.cy = c.horizon;
  w.f = c.focal;
  w.pivot_row = c.focus_line;
  w.stretch = c.stretch;
  w.eye_x = c.eye[0];
  w.eye_y = c.eye[1];
  w.eye_height = c.eye[2];
  for (int i = 0; i < 3; ++i) {
    w.forward[i] = c.forward[static_cast<std::size_t>(i)];
    w.right[i] = c.right[static_cast<std::size_t>(i)];
    w.up[i] = c.up[static_cast<std::size_t>(i)];
  }
  w.ground_height = c.ground_z;
}

float stretch_for(float pitch) {
  if (pitch <= kStretchFromPitch) return 1.0f / std::cos(pitch * kDegrees);
  const float t = std::clamp((pitch - kStretchFromPitch) / kStretchSpan, 0.0f, 1.0f);
  const float flat = 1.0f / std::cos(kSixtyDegrees);
  return (3.0f - 2.0f * t) * t * t * (1.0f - flat) + flat;
}

// The ground height the view centre should have: flat on abyss maps and on
// maps whose ground has no relief.
float ground_target(float x, float y) {
  if (has_abyss()) return 0.0f;
  float high = 0.0f;
  float low = 0.0f;
  if (!camera_height_range(high, low)) return 0.0f;
  const float g = ground_height(x, y);
  return std::isfinite(g) ? g : 0.0f;
}

void ease_ground(float cx, float cy, float dt) {
  view_state_t& v = g_view;
  const float g = ground_target(cx, cy);
  const std::string& map = state().name;
  const float dx = cx - v.ground_x;
  const float dy = cy - v.ground_y;
  if (v.ground_map == map && dx * dx + dy * dy <= kGroundFollow * kGroundFollow) {
    v.ground += ease(dt, kGroundRate) * (g - v.ground);
  } else {
    v.ground = g;
  }
  if (!(std::fabs(g - v.ground) >= kGroundSnap)) v.ground = g;
  v.ground_map = map;
  v.ground_x = cx;
  v.ground_y = cy;
}

// The ground under the view's corners at the 2D view's scale, so 2D things
// outside it can be left out.
void update_view_area(float ox, float oy, float w, float h) {
  setup_view_camera(ox, oy, w, h, kViewAreaZoom);
  float xs[4] = {};
  float ys[4] = {};
  // A broken camera keeps the last good area rather than one at the origin.
  if (!project_view3d(0.0f, 0.0f, w, h, xs, ys, kViewAreaReach)) return;
  for (std::size_t i = 0; i < 4; ++i) g_view_area.view_quad[i] = {xs[i] + ox, ys[i] + oy};
  g_view_area.view_area_valid = true;
}

}  // namespace

view_state_t& view_state() { return g_view; }

const camera_t& camera() { return g_camera; }

void set_camera_yaw(float yaw) {
  g_camera.yaw = yaw;
  g_camera.cos_yaw = std::cos(yaw * kDegrees);
  g_camera.sin_yaw = std::sin(yaw * kDegrees);
}

const view_area_t& view_area() { return g_view_area; }

map_point view_focus() { return g_view_focus; }

void advance_view(float dt) {
  dt = frame_dt(dt);
  view_state_t& v = g_view;
  if (v.rotating) {
    const float d = std::remainder(v.target_yaw - v.yaw, 360.0f);
    if (std::fabs(d) < kYawSnap) {
      v.yaw = std::remainder(v.target_yaw, 360.0f);
      v.rotating = false;
    } else {
      v.yaw = std::remainder(v.yaw + ease(dt, kYawRate) * d, 360.0f);
    }
  }
  float start = v.zoom;
  if (v.zoom_percent == 0) {
    v.zoom_percent = read_zoom_percent();
    start = static_cast<float>(v.zoom_percent) / 100.0f;
  }
  const float target = static_cast<float>(v.zoom_percent) / 100.0f;
  if (std::fabs(target - start) < kZoomSnap) {
    v.zoom = target;
  } else {
    v.zoom = start + ease(dt, kZoomRate) * (target - start);
  }
}

void update_camera(CGame& game, float dt) {
  dt = frame_dt(dt);
  float w = kFallbackWidth;
  float h = kFallbackHeight;
  sf::RenderTarget* target = current_target_of(game);
  // A back buffer that was never made (no pixels) counts as no target.
  if (target != nullptr && target->getSize().x > 0 && target->getSize().y > 0) {
    const sf::Vector2f size = target->getView().getSize();
    if (size.x > 0.0f && size.y > 0.0f) {
      w = size.x;
      h = size.y;
    }
  }
  const float ox = static_cast<float>(game.camera.x);
  const float oy = static_cast<float>(game.camera.y);
  const int sw = layout().logical_width;
  const int sh = layout().logical_height;
  const float column = static_cast<float>(focus_column(sw));
  const float below_row = static_cast<float>(focus_row(sh) + kTile);

  const float half_tile = static_cast<float>(kTile) / 2.0f;
  ease_ground(column + ox + half_tile, below_row + oy + half_tile, dt);
  update_view_area(ox, oy, w, h);

  if (game.player != nullptr) {
    g_view_focus = {static_cast<float>(kTile * game.player->tile_x),
                    static_cast<float>(kTile * game.player->tile_y)};
  } else {
    g_view_focus = {column + ox, below_row + oy};
  }
  setup_view_camera(ox, oy, w, h, g_view.zoom);
}

void setup_view_camera(float view_x, float view_y, float width, float height, float zoom) {
  const view_state_t& v = g_view;
  const float half_tile = static_cast<float>(kTile) / 2.0f;
  const float fx =
      static_cast<float>(focus_column(layout().logical_width)) + half_tile + v.focus_dx;
  const float fy =
      static_cast<float>(focus_row(layout().logical_height)) + 3.0f * half_tile + v.focus_dy;
  setup_camera(view_x, view_y, fx, fy, v.yaw, width, height, scale(), v.pitch, zoom, v.ground);
}

void setup_camera(float view_x, float view_y, float focus_x, float focus_y, float yaw, float width,
                  float height, float scale, float pitch, float zoom, float ground) {
  // Either would put the eye at infinity.
  if (!(scale > 0.0f)) scale = kDefaultScale;
  if (!(zoom > 0.0f)) zoom = 1.0f;

  camera_t& c = g_camera;
  c.yaw = yaw;
  c.cos_yaw = std::cos(yaw * kDegrees);
  c.sin_yaw = std::sin(yaw * kDegrees);
  c.pitch = pitch;
  c.view_x = view_x;
  c.view_y = view_y;
  c.focus_x = focus_x;
  c.focus_y = focus_y;
  c.view_width = width;
  c.view_height = height;
  c.ground_z = ground;
  c.half_width = 0.5f * width;
  c.horizon = kHorizonShare * height;
  c.focal = 0.5f * height / std::tan(kHalfFov);

  const float lift = kLookLiftMetres / scale;
  const float tx = view_x + focus_x;
  const float ty = view_y + focus_y;
  const float tz = ground + lift;
  const float distance = (c.focal - std::cos(kReferencePitch) * lift) * kFlatZoom / zoom;
  const float p = pitch * kDegrees;
  c.eye = {tx + distance * std::sin(p) * c.sin_yaw, ty + distance * std::sin(p) * c.cos_yaw,
           tz + distance * std::cos(p)};

  const float fx = tx - c.eye[0];
  const float fy = ty - c.eye[1];
  const float fz = tz - c.eye[2];
  const float length = std::sqrt(fx * fx + fy * fy + fz * fz);
  c.forward = length > 0.0f ? std::array<float, 3>{fx / length, fy / length, fz / length}
                            : std::array<float, 3>{0.0f, 0.0f, -1.0f};
  const float flat = std::hypot(c.forward[0], c.forward[1]);
  // Looking straight down the yaw alone says where right is.
  c.right = flat > 1e-6f ? std::array<float, 3>{-c.forward[1] / flat, c.forward[0] / flat, 0.0f}
                         : std::array<float, 3>{c.cos_yaw, -c.sin_yaw, 0.0f};
  c.up = {-c.forward[2] * c.right[1], c.forward[2] * c.right[0],
          c.forward[0] * c.right[1] - c.forward[1] * c.right[0]};

  const float vx = tx - c.eye[0];
  const float vy = ty - c.eye[1];
  const float vz = ground - c.eye[2];
  const float depth = dot(c.forward, vx, vy, vz);
  c.focus_line = depth > 0.001f ? c.horizon - dot(c.up, vx, vy, vz) * c.focal / depth : c.horizon;
  c.stretch = stretch_for(pitch);

  publish(c);
}

bool project_point(float x, float y, float z, float& screen_x, float& screen_y, float& depth) {
  qm::shared::render::ScreenPoint p;
  const bool seen = qm::shared::render::project_to_screen(projection_of(g_camera), x, y, z, p);
  screen_x = p.x;
  screen_y = p.y;
  depth = p.depth;
  return seen;
}

void screen_ray(float screen_x, float screen_y, std::array<float, 3>& origin,
                std::array<float, 3>& direction) {
  const camera_t& c = g_camera;
  const float focal = c.focal != 0.0f ? c.focal : 1.0f;
  const float stretch = c.stretch != 0.0f ? c.stretch : 1.0f;
  const float px = (screen_x - c.half_width) / focal;
  const float py = -(((screen_y - c.focus_line) / stretch + c.focus_line) - c.horizon) / focal;
  origin = c.eye;
  for (std::size_t i = 0; i < 3; ++i) direction[i] = c.forward[i] + px * c.right[i] + py * c.up[i];
}

void set_focus_offset(float dx, float dy) {
  g_view.focus_dx = dx;
  g_view.focus_dy = dy;
}

void focus_offset(float& dx, float& dy) {
  dx = g_view.focus_dx;
  dy = g_view.focus_dy;
}

float zoom_factor() {
  if (g_view.zoom_percent == 0) g_view.zoom_percent = read_zoom_percent();
  return static_cast<float>(g_view.zoom_percent) / 100.0f;
}

void start_enter_zoom() {
  if (g_view.zoom_percent == 0) g_view.zoom_percent = read_zoom_percent();
  g_view.zoom = kEnterZoom;
}

float floating_text_scale() {
  if (!is_on()) return 1.0f;
  const float t = std::clamp((g_view.zoom - 0.9f) / 0.2f, 0.0f, 1.0f);
  return 0.8f + 0.2f * t;
}

void reset_view_for_new_map() {
  g_view.yaw = 0.0f;
  g_view.pitch = 48.0f;
  g_view.rotating = false;
}

}  // namespace map3d
