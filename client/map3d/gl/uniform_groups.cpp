// The shared uniform groups, written from the current scene and the
// published camera through the renderer's uniform writers.
#include "client/map3d/gl/uniform_groups.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <cmath>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/render/player_visibility.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/world_turn_view.h"

namespace map3d {

namespace {

constexpr float kPi = 3.14159265358979f;
// The sun keeps this offset from the camera's yaw, so the light turns with
// the view and faces stay readable whichever way the player looks.
constexpr float kSunYawOffsetDeg = 72.0f;
constexpr float kSunElevation = 0.7679449f;  // 44 degrees
// The capsule through which walls between the camera and the player open,
// in metres: its axis one metre above the ground, nothing cut below two.
constexpr float kCutAxisHeightM = 1.0f;
constexpr float kCutFloorM = 2.0f;
constexpr float kCutRadiusM = 9.0f;
constexpr float kCutAlphaDrop = 0.69f;
constexpr float kGrassDarkening = 0.6f;
constexpr int kGrassGroundDarkening = 3;  // index in the grass settings

sf::Glsl::Vec3 vec3(const std::array<float, 3>& v) { return {v[0], v[1], v[2]}; }

float sample_ground(float x, float y) { return ground_height(x, y); }

}  // namespace

void set_view_uniforms(sf::Shader& program, const scene_t& scene, bool set_sun, float time) {
  const camera_t& cam = camera();
  if (set_sun) {
    const float az = (cam.yaw + kSunYawOffsetDeg) * kPi / 180.0f;
    const float el = kSunElevation;
    set_uniform(program, "sun_dir",
                sf::Glsl::Vec3(std::sin(az) * std::cos(el), std::cos(az) * std::cos(el), std::sin(el)));
  }
  set_uniform(program, "eye", vec3(cam.eye));
  set_uniform(program, "fwd", vec3(cam.forward));
  set_uniform(program, "pxm", scene.scale);
  if (time >= 0.0f) set_uniform(program, "time", time);
  set_uniform(program, "fog_color", vec3(scene.ambient.fog_colour));
  set_uniform(program, "fog_range", sf::Glsl::Vec2(scene.ambient.fog_start, scene.ambient.fog_end));
}

bool set_cut_uniforms(sf::Shader& program, const scene_t& scene) {
  // The cut opens while the player stands hidden behind the scene.
  const float fade = hidden_player_fade(scene);
  if (!(fade > 0.0f)) {
    set_uniform(program, "cut_on", 0.0f);
    return false;
  }
  const camera_t& cam = camera();
  const float pxm = scene.scale;
  // The camera keeps its focus relative to the view's corner.
  const float x = cam.view_x + cam.focus_x;
  const float y = cam.view_y + cam.focus_y;
  const float g = sample_ground(x, y);
  set_uniform(program, "cut_on", 1.0f);
  set_uniform(program, "cut_p", sf::Glsl::Vec3(x, y, g + kCutAxisHeightM / pxm));
  set_uniform(program, "cut_floor", g + kCutFloorM / pxm);
  set_uniform(program, "cut_r", kCutRadiusM / pxm);
  set_uniform(program, "cut_pass", 0.0f);
  set_uniform(program, "cut_alpha", 1.0f - kCutAlphaDrop * fade);
  return true;
}

void set_tile_ground_uniforms(sf::Shader& program, const scene_t& scene, bool fill_outside) {
  if (scene.cell_map_texture) set_uniform(program, "idx", *scene.cell_map_texture);
  const bool hole = (scene.lava.outside || scene.ground.outside_level_on) && !fill_outside;
  set_uniform(program, "outside_hole", hole ? 1.0f : 0.0f);
  if (scene.water_mask_tex) {
    set_uniform(program, "wmask", *scene.water_mask_tex);
    set_uniform(program, "has_wmask", 1.0f);
  } else {
    set_uniform(program, "has_wmask", 0.0f);
  }
  set_uniform(program, "layers", static_cast<float>(scene.layers_per_array));
  set_uniform_array(program, "outside", scene.outside_layers.data(), scene.outside_layers.size());
  set_uniform(program, "map_size",
              sf::Glsl::Vec2(static_cast<float>(scene.grid_width), static_cast<float>(scene.grid_height)));
  set_uniform(program, "t0", std::int32_t{kGroundArrayUnit});
  set_uniform(program, "t1", std::int32_t{kGroundArrayUnit + 1});
  set_uniform(program, "t2", std::int32_t{kGroundArrayUnit + 2});
  set_uniform(program, "t3", std::int32_t{kGroundArrayUnit + 3});
}

void set_ground_uniforms(sf::Shader& program, scene_t& scene, bool fill_outside) {
  set_tile_ground_uniforms(program, scene, fill_outside);
  // The real-texture ground goes to the card the first time a ground is
  // drawn with it; its pictures leave memory then, whatever the outcome.
  const bool on = scene.prepare_real_ground();
  set_uniform(program, "piso_on", on ? 1.0f : 0.0f);
  set_uniform(program, "piso_t", std::int32_t{kMaterialArrayUnit});
  if (!on) {
    // Unused while off, but every sampler needs something bound.
    if (scene.cell_map_texture) {
      set_uniform(program, "piso_a", *scene.cell_map_texture);
      set_uniform(program, "piso_b", *scene.cell_map_texture);
    }
    return;
  }
  const piso_t& piso = scene.piso;
  set_uniform(program, "piso_a", *piso.weight_a);
  set_uniform(program, "piso_b", *piso.weight_b);
  set_uniform(program, "piso_pal", piso.values[0]);
  set_uniform(program, "piso_tint", piso.values[1]);
  set_uniform(program, "piso_sharp", piso.values[2]);
  set_uniform(program, "piso_anti", piso.values[3]);
  set_uniform(program, "piso_con", piso.values[4]);
  set_uniform(program, "piso_bright", piso.values[5]);
  set_uniform(program, "piso_amt", piso.values[6]);
  const float dark =
      scene.grass.present ? 1.0f - kGrassDarkening * scene.grass.settings[kGrassGroundDarkening] : 1.0f;
  set_uniform(program, "piso_dark", dark);
  std::array<float, kPisoLayers> scales{};
  std::array<sf::Glsl::Vec3, kPisoLayers> gains;
  std::array<sf::Glsl::Vec3, kPisoLayers> means;
  for (std::size_t i = 0; i < kPisoLayers; ++i) {
    scales[i] = piso.layers[i].scale;
    gains[i] = vec3(piso.layers[i].gain);
    means[i] = vec3(piso.layers[i].mean);
  }
  set_uniform_array(program, "piso_sc", scales.data(), scales.size());
  set_uniform_array(program, "piso_gain", gains.data(), gains.size());
  set_uniform_array(program, "piso_mean", means.data(), means.size());
}

void set_light_uniforms(sf::Shader& program, const scene_t& scene) {
  set_uniform(program, "hemi_sky", vec3(scene.ambient.hemi_sky));
  set_uniform(program, "hemi_gnd", vec3(scene.ambient.hemi_ground));
  set_uniform(program, "sun_col", vec3(scene.ambient.sun_colour));
}

bool shadows_skip_packed_map(const scene_t& scene) {
  return !scene.shadow_target || render_options().shadow_level <= 0 || scene.depth_texture != 0u;
}

void set_shadow_uniforms(sf::Shader& program, const scene_t& scene, bool bind_hw) {
  if (!scene.shadow_target || render_options().shadow_level <= 0) {
    set_uniform(program, "shadows", 0.0f);
    return;
  }
  const std::uint32_t depth = scene.depth_texture;
  set_uniform(program, "smap", scene.shadow_target->getTexture());
  set_uniform(program, "smat", sf::Glsl::Mat4(scene.sun_matrices.data() + 16));
  set_uniform(program, "ssize", static_cast<float>(scene.shadow_size));
  set_uniform(program, "shadows", 1.0f);
  set_uniform(program, "shadow_hw", depth != 0u ? 1.0f : 0.0f);
  const gl_api_t& gl = gl_api();
  if (depth != 0u && bind_hw && gl.glActiveTexture != nullptr) {
    gl.glActiveTexture(GL_TEXTURE0 + kShadowDepthUnit);
    glBindTexture(GL_TEXTURE_2D, depth);
    gl.glActiveTexture(GL_TEXTURE0);
  }
}

}  // namespace map3d
