// Which roofed buildings cover the player's figure on screen, and whether
// the figure stands behind the scene's depth: an occlusion query issued each
// frame and read when the driver has it, never waited for.
#include "client/map3d/render/player_visibility.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/render/sphere_visible.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/world_turn_view.h"

namespace map3d {

namespace {

// Nearer than the projection's near distance nothing lands on the screen.
constexpr float kNearDepth = 16.0f;
// The player's figure: 1.6 m tall, 0.6 m wide.
constexpr float kFigureHeightM = 1.6f;
constexpr float kFigureHalfWidthM = 0.3f;
// The two probe points above the view centre (map pixels): chest and head
// of a figure as the 2D sprites draw it.
constexpr float kProbeLow = 38.0f;
constexpr float kProbeHigh = 70.0f;
// A stalled frame moves the fade no more than a tenth of a second would;
// the whole way takes a quarter of a second.
constexpr float kMaxFadeStep = 0.1f;
constexpr float kFadeRate = 4.0f;

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { hidden_player() = hidden_player_t{}; });

bool has_height_grid(const scene_t& scene) { return !scene.height_grid.samples.empty() && scene.scale > 0.0f; }

bool has_roof_variant(const scene_t& scene, std::uint32_t model) {
  return model < scene.roof_variants.size() && scene.roof_variants[model] >= 0;
}

float depth_of(const camera_t& cam, float x, float y, float z) {
  return (x - cam.eye[0]) * cam.forward[0] + (y - cam.eye[1]) * cam.forward[1] + (z - cam.eye[2]) * cam.forward[2];
}

struct screen_box {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

// The rectangle the instance's bounding box spans on screen; false when a
// corner lies nearer than the near distance (its projection means nothing).
bool instance_box(const instance_t& instance, screen_box& box) {
  box = {1.0e30f, -1.0e30f, 1.0e30f, -1.0e30f};
  for (int corner = 0; corner < 8; ++corner) {
    const float x = (corner & 1) != 0 ? instance.bounds_max[0] : instance.bounds_min[0];
    const float y = (corner & 2) != 0 ? instance.bounds_max[1] : instance.bounds_min[1];
    const float z = (corner & 4) != 0 ? instance.bounds_max[2] : instance.bounds_min[2];
    float sx = 0.0f;
    float sy = 0.0f;
    float depth = 0.0f;
    if (!project_point(x, y, z, sx, sy, depth)) return false;
    box.left = std::min(box.left, sx);
    box.right = std::max(box.right, sx);
    box.top = std::min(box.top, sy);
    box.bottom = std::max(box.bottom, sy);
  }
  return true;
}

}  // namespace

hidden_player_t& hidden_player() {
  static hidden_player_t record;
  return record;
}

void update_hidden_player_fade(const scene_t& scene, float time) {
  if (!has_height_grid(scene) || !std::isfinite(time)) return;
  hidden_player_t& record = hidden_player();
  if (record.map_name != scene.name || time < record.last_time) {
    record.map_name = scene.name;
    record.query_pending = false;
    record.hidden = false;
    record.fade = 0.0f;
    record.last_time = time;
  }
  float step = std::min(kMaxFadeStep, time - record.last_time) * kFadeRate;
  if (!record.hidden) step = -step;
  record.fade = std::clamp(record.fade + step, 0.0f, 1.0f);
  record.last_time = time;
}

float hidden_player_fade(const scene_t& scene) {
  const hidden_player_t& record = hidden_player();
  return has_height_grid(scene) && record.map_name == scene.name ? record.fade : 0.0f;
}

void scene_t::mark_player_occluders(float view_w, float view_h) {
  player_occluded = false;
  // Cleared first, so no pass reads last frame's flags after an early stop.
  occluder_flags.assign(instances.size(), 0);
  const focus_t& f = focus();
  if (roofs_hidden || !f.has_player || roof_variants.empty()) return;
  // Without a constant blend colour the pass cannot draw them half clear.
  if (gl_api().glBlendColor == nullptr) return;

  const float metre = 1.0f / (scale > 0.0f ? scale : kDefaultScale);
  const float g = ground_height(f.player_x, f.player_y);
  float feet_x = 0.0f;
  float feet_y = 0.0f;
  float player_depth = 0.0f;
  float head_x = 0.0f;
  float head_y = 0.0f;
  float head_depth = 0.0f;
  if (!project_point(f.player_x, f.player_y, g, feet_x, feet_y, player_depth)) return;
  if (!project_point(f.player_x, f.player_y, g + kFigureHeightM * metre, head_x, head_y, head_depth)) return;
  const camera_t& cam = camera();
  const float half_width = kFigureHalfWidthM * metre * cam.focal / player_depth;
  const screen_box figure{feet_x - half_width, feet_x + half_width, std::min(feet_y, head_y), std::max(feet_y, head_y)};

  for (const std::uint32_t i : view_instances(instance_grid, instances, view_w, view_h)) {
    const instance_t& instance = instances[i];
    if (!has_roof_variant(*this, instance.model)) continue;
    const float depth = depth_of(cam, instance.matrix[12], instance.matrix[13], instance.matrix[14]);
    if (!(depth >= kNearDepth && depth < player_depth)) continue;
    screen_box box;
    if (!instance_box(instance, box)) continue;
    if (figure.left >= box.left && figure.right <= box.right && figure.top >= box.top &&
        figure.bottom <= box.bottom) {
      occluder_flags[i] = 1;
      player_occluded = true;
    }
  }
}

void scene_t::query_player_hidden() {
  if (!has_height_grid(*this)) return;
  const gl_api_t& gl = gl_api();
  if (gl.glGenQueries == nullptr || gl.glBeginQuery == nullptr || gl.glEndQuery == nullptr ||
      gl.glGetQueryObjectuiv == nullptr) {
    return;
  }
  const std::uint64_t context = sf::Context::getActiveContextId();
  if (context == 0) return;
  hidden_player_t& record = hidden_player();
  // Query objects are not shared between contexts.
  if (context != record.query_context || record.query == 0u) {
    GLuint query = 0;
    gl.glGenQueries(1, &query);
    record.query = query;
    record.query_context = context;
    record.query_pending = false;
    if (query == 0u) return;
  }
  if (record.query_pending) {
    // The answer comes a frame or more late; waiting for it would stall.
    std::uint32_t samples = 0;
    if (!query_samples_if_ready(record.query, samples)) return;
    record.query_pending = false;
    record.hidden = samples != 0u;
  }

  const camera_t& cam = camera();
  const float cx = cam.view_x + cam.focus_x;
  const float cy = cam.view_y + cam.focus_y;
  const float g = ground_height(cx, cy);
  sf::Shader::bind(nullptr);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // A probe passes only where it lies behind the depth the scene left.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_GREATER);
  glPointSize(1.0f);
  gl.glBeginQuery(GL_SAMPLES_PASSED, record.query);
  glBegin(GL_POINTS);
  glVertex3f(cx, cy, g + kProbeLow);
  glVertex3f(cx, cy, g + kProbeHigh);
  glEnd();
  gl.glEndQuery(GL_SAMPLES_PASSED);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  record.query_pending = true;
}

}  // namespace map3d
