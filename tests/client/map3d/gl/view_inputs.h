// The uniforms of the view, shadow, light and cut pieces as the body probes
// set them: no fog within reach, shadows off, a flat light that a table
// case can turn into a known factor.
#pragma once

#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "client/map3d/gl/uniforms.h"

namespace map3d_test {

inline constexpr float kPi = 3.14159265f;

struct view_inputs {
  sf::Glsl::Vec3 sun_dir{0, 0, 1};
  sf::Glsl::Vec3 eye{0, 0, 10000};
  sf::Glsl::Vec3 fwd{0, 0, -1};
  float pxm = 0.05f;
  float time = 0;
  sf::Glsl::Vec3 fog_color{1, 0, 1};
  sf::Glsl::Vec2 fog_range{1e6f, 2e6f};
  void apply(sf::Shader& p) const {
    map3d::set_uniform(p, "sun_dir", sun_dir);
    map3d::set_uniform(p, "eye", eye);
    map3d::set_uniform(p, "fwd", fwd);
    map3d::set_uniform(p, "pxm", pxm);
    map3d::set_uniform(p, "time", time);
    map3d::set_uniform(p, "fog_color", fog_color);
    map3d::set_uniform(p, "fog_range", fog_range);
  }
};

// Shadows on with `smap` set fully shadows every point: the shadow matrix
// sends all of them to the map's middle at half depth, over texels of depth 0.
struct shadow_inputs {
  float shadows = 0;
  const sf::Texture* smap = nullptr;
  void apply(sf::Shader& p) const {
    map3d::set_uniform(p, "shadows", shadows);
    map3d::set_uniform(p, "shadow_hw", 0.0f);
    map3d::set_uniform(p, "ssize", 4.0f);
    const float everywhere_mid[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 1};
    map3d::set_uniform(p, "smat", sf::Glsl::Mat4(everywhere_mid));
    if (smap != nullptr) map3d::set_uniform(p, "smap", *smap);
  }
};

// With the defaults lambert() gives `light` on an upward face seen from
// above: the hemisphere both ways at light x pi, no sun.
struct light_inputs {
  float light = 1;
  sf::Glsl::Vec3 sun_col{0, 0, 0};
  void apply(sf::Shader& p) const {
    map3d::set_uniform(p, "hemi_sky", sf::Glsl::Vec3(light * kPi, light * kPi, light * kPi));
    map3d::set_uniform(p, "hemi_gnd", sf::Glsl::Vec3(light * kPi, light * kPi, light * kPi));
    map3d::set_uniform(p, "sun_col", sun_col);
  }
};

struct cut_inputs {
  float cut_on = 0;
  sf::Glsl::Vec3 cut_p{0, 0, 0};
  float cut_floor = -100;
  float cut_r = 0;
  float cut_pass = 0;
  float cut_alpha = 1;
  void apply(sf::Shader& p) const {
    map3d::set_uniform(p, "cut_on", cut_on);
    map3d::set_uniform(p, "cut_p", cut_p);
    map3d::set_uniform(p, "cut_floor", cut_floor);
    map3d::set_uniform(p, "cut_r", cut_r);
    map3d::set_uniform(p, "cut_pass", cut_pass);
    map3d::set_uniform(p, "cut_alpha", cut_alpha);
  }
};

}  // namespace map3d_test
