/*
 * Supplies the shader text and uniform setters that the lighting passes build on. The fragment
 * prefix declares the view uniforms, and set_view_uniforms fills them in the same packing, so the
 * two must change together. lighting_uses_world_turn_view decides whether the turned view is fit
 * to be passed as view3d.
 */
#include "client/effects/lighting/lighting_shaders.h"

#include <SFML/Graphics/Shader.hpp>
#include <algorithm>
#include <cmath>

#include "client/core/game.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

const char* const kLightingVertexShader = R"(#version 120
uniform float toLogical;
varying vec2 vLogical;
void main() {
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
  gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
  gl_FrontColor = gl_Color;
  vLogical = gl_Vertex.xy * toLogical;
}
)";

// The #version line must come first in a shader, so a body appended to this prefix must not carry
// its own. fbm divides by 0.9375, the sum of its four weights 0.5 + 0.25 + 0.125 + 0.0625, to stay
// within 0..1. ground returns world coordinates in both views; its ray follows the same formula as
// screen_ray in ground_casting.cpp, but it meets the plane at height 0, and a ray that does not
// fall yields a far-off point at -100000.
const char* const kLightingFragmentPrefix = R"(#version 120
varying vec2 vLogical;
const vec2 CENTER = vec2(400.0, 300.0);
uniform float view3d;
uniform vec2 cam;
uniform vec4 v0;
uniform vec4 v1;
uniform vec3 vF;
uniform vec3 vR;
uniform vec3 vU;
float luma(vec3 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
float hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
float vnoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
float fbm(vec2 p) {
  float sum = 0.0;
  float amp = 0.5;
  for (int k = 0; k < 4; ++k) {
    sum += amp * vnoise(p);
    p = p * 2.03 + vec2(1.7, 9.2);
    amp *= 0.5;
  }
  return sum / 0.9375;
}
vec2 ground(vec2 L) {
  if (view3d < 0.5) return L + cam;
  float sy0 = v0.w + (L.y - v0.w) / v1.x;
  vec3 d = vF + ((L.x - v0.x) / v0.z) * vR - ((sy0 - v0.y) / v0.z) * vU;
  if (d.z > -0.0001) return vec2(-100000.0, -100000.0);
  float t = -v1.w / d.z;
  return vec2(v1.y + d.x * t, v1.z + d.y * t);
}
)";

float scene_to_logical(const CGame* game) {
  if (game == nullptr || game->renderer == nullptr) return 1.0f;
  const qm::shared::render::SFMLRenderer* impl = game->renderer->get_impl();
  if (impl == nullptr) return 1.0f;
  // The lower bound of 1 prevents a division by zero; a render scale of 2 gives 0.5.
  return 1.0f / static_cast<float>(std::max(impl->render_scale(), 1));
}

bool world_turn_view_finite(const WorldTurnView& view) {
  // One NaN or infinity in these fields or in the three vectors rejects the whole view.
  const float scalars[] = {view.cx,    view.cy,    view.f,          view.pivot_row, view.stretch,
                           view.eye_x, view.eye_y, view.eye_height, view.origin_x,  view.origin_y,
                           view.focus_x, view.focus_y, view.view_width, view.view_height, view.ground_height};
  for (float v : scalars)
    if (!std::isfinite(v)) return false;
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(view.forward[i]) || !std::isfinite(view.right[i]) ||
        !std::isfinite(view.up[i]))
      return false;
  }
  return true;
}

bool lighting_uses_world_turn_view() {
  // The values are examined only when the view is in use.
  return world_turn_view_in_use() && world_turn_view_finite(world_turn_view());
}

void set_float_uniforms(sf::Shader& shader, const FloatUniform* uniforms, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) shader.setUniform(uniforms[i].name, uniforms[i].value);
}

void set_color_uniforms(sf::Shader& shader, const ColorUniform* uniforms, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const ColorUniform& u = uniforms[i];
    shader.setUniform(u.name, sf::Glsl::Vec3(u.r / 255.0f, u.g / 255.0f, u.b / 255.0f));
  }
}

void set_view_uniforms(sf::Shader& shader, const CGame* game, bool view3d) {
  // Sent as a float because ground compares it with 0.5.
  shader.setUniform("view3d", view3d ? 1.0f : 0.0f);
  if (view3d) {
    const WorldTurnView& v = world_turn_view();
    // The component order is what ground reads: v0.z is the focal value, v0.w the pivot row, v1.x
    // the stretch and v1.w the eye height.
    shader.setUniform("v0", sf::Glsl::Vec4(v.cx, v.cy, v.f, v.pivot_row));
    shader.setUniform("v1", sf::Glsl::Vec4(v.stretch, v.eye_x, v.eye_y, v.eye_height));
    shader.setUniform("vF", sf::Glsl::Vec3(v.forward[0], v.forward[1], v.forward[2]));
    shader.setUniform("vR", sf::Glsl::Vec3(v.right[0], v.right[1], v.right[2]));
    shader.setUniform("vU", sf::Glsl::Vec3(v.up[0], v.up[1], v.up[2]));
    // cam can keep its old value here, since ground reads it only in the flat branch.
    return;
  }
  // Without a game the flat view sits at the world origin.
  const float x = game != nullptr ? static_cast<float>(game->camera.x) : 0.0f;
  const float y = game != nullptr ? static_cast<float>(game->camera.y) : 0.0f;
  shader.setUniform("cam", sf::Glsl::Vec2(x, y));
}
