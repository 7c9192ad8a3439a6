// The ground plane under everything a 3D map draws: the map's rectangle (or
// the abyss layout) through the ground, ground-mask and shadow-overlay
// programs, as flat grids from the grid-quad cache.
#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>

#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniform_groups.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/render/grid_quads.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

// Tiles are 32 map pixels, centred on multiples of 32.
constexpr float kTileSize = 32.0f;
constexpr float kHalfTile = 16.0f;
// How far the ground reaches beyond the map (metres): past the farthest
// point the view can show, so its edge is never seen.
constexpr float kGroundMarginM = 420.0f;
// The shadow only needs to cover what stands near the map.
constexpr float kShadowMarginM = 30.0f;
// Lifts the shadow just above the ground it darkens (metres).
constexpr float kShadowLiftM = 0.01f;
constexpr float kAbyssFloorShade = 0.98f;

// Map pixels per metre; a scene that never read its scale uses the default.
float pixels_per_metre(const scene_t& scene) {
  return 1.0f / (scene.scale > 0.0f ? scene.scale : kDefaultScale);
}

// The height (metres) the abyss floor lies at: the ground's 0 taken through
// the abyss's relief rule (level subtracted, what stays above 0 scaled).
float abyss_floor_m(const scene_t& scene) {
  float d = -scene.ground.abyss_level;
  if (d > 0.0f) d *= scene.ground.abyss_scale;
  return d;
}

float map_right(const scene_t& scene) { return kTileSize * static_cast<float>(scene.grid_width) - kHalfTile; }
float map_bottom(const scene_t& scene) { return kTileSize * static_cast<float>(scene.grid_height) - kHalfTile; }

}  // namespace

void scene_t::draw_map_plane(float margin_m, float z_m, float u_scale, float v_scale) {
  const float e = pixels_per_metre(*this);
  const float m = e * margin_m;
  draw_grid_quad(-kHalfTile - m, -kHalfTile - m, map_right(*this) + m, map_bottom(*this) + m, e * z_m, u_scale,
                 v_scale);
}

void scene_t::draw_abyss_ground(sf::Shader& program, bool shaded) {
  const float e = pixels_per_metre(*this);
  if (shaded) {
    set_uniform(program, "shade", kAbyssFloorShade);
    sf::Shader::bind(&program);
  }
  const float right = map_right(*this);
  const float bottom = map_bottom(*this);
  draw_grid_quad(-kHalfTile, -kHalfTile, right, bottom, abyss_floor_m(*this) * e, 0.0f, 0.0f);
  if (shaded) set_uniform(program, "shade", 0.0f);
  set_uniform(program, "outside_hole", 0.0f);
  sf::Shader::bind(&program);

  const float h = kGroundMarginM * e;
  const float z = (ground.outside_level_on ? ground.outside_level : 0.0f) * e;
  const float left = -kHalfTile;
  const float top = -kHalfTile;
  draw_grid_quad(left - h, top - h, right + h, top, z, 0.0f, 0.0f);
  draw_grid_quad(left - h, bottom, right + h, bottom + h, z, 0.0f, 0.0f);
  draw_grid_quad(left - h, top, left, bottom, z, 0.0f, 0.0f);
  draw_grid_quad(right, top, right + h, bottom, z, 0.0f, 0.0f);
}

void scene_t::draw_flat_ground() {
  sf::Shader* program = shaders().get(kGround);
  if (program == nullptr) return;
  set_view_uniforms(*program, *this, false, -1.0f);
  set_ground_uniforms(*program, *this, false);
  set_uniform(*program, "shade", 0.0f);
  sf::Shader::bind(program);
  bind_ground_textures();
  if (ground.abyss_on) {
    draw_abyss_ground(*program, true);
  } else {
    draw_map_plane(kGroundMarginM, 0.0f, 0.0f, 0.0f);
  }
}

void scene_t::draw_ground_depth() {
  sf::Shader* program = shaders().get(kGroundMask);
  if (program == nullptr) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Pushed back a little, so ground drawn again in colour at the same depth
  // still passes the test.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 2.0f);
  set_tile_ground_uniforms(*program, *this, false);
  sf::Shader::bind(program);
  bind_ground_textures();
  if (ground.abyss_on) {
    draw_abyss_ground(*program, false);
  } else {
    draw_map_plane(kGroundMarginM, 0.0f, 0.0f, 0.0f);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void scene_t::draw_shadow_overlay() {
  // The lean build while the packed map is not read.
  sf::Shader* lean = shaders().shadow_overlay_lean.get();
  sf::Shader* program = lean != nullptr && shadows_skip_packed_map(*this) ? lean : shaders().get(kShadowOverlay);
  if (program == nullptr) return;
  set_view_uniforms(*program, *this, false, -1.0f);
  set_shadow_uniforms(*program, *this, true);
  if (sf::Texture* plat = lava_mask_texture()) {
    set_uniform(*program, "use_plat", 1.0f);
    set_uniform(*program, "plat", *plat);
    set_uniform(*program, "map_size",
                sf::Glsl::Vec2(static_cast<float>(grid_width), static_cast<float>(grid_height)));
  } else {
    set_uniform(*program, "use_plat", 0.0f);
  }
  sf::Shader::bind(program);
  const float z = ground.abyss_on ? abyss_floor_m(*this) : 0.0f;
  draw_map_plane(kShadowMarginM, z + kShadowLiftM, 0.0f, 0.0f);
}

}  // namespace map3d
