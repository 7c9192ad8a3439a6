// Ice: dark water drifting under it, cracks glowing with a slow pulse, a
// band of sunlight sweeping across, twinkling frost and a creeping mist.
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

#include "client/base/log_fmt.h"
#include "client/base/static_reset.h"
#include "client/effects/shaders/ground_effects.h"
#include "client/effects/shaders/terrain_effect.h"
#include "client/effects/world_fx/world_fx_state.h"

namespace qm::client::ice_effect {
namespace {

namespace fx = terrain_effect;

struct State {
  fx::ShaderSlot gl;
  fx::MaskJobs<sf::Texture> masks;
};

// Created on the first draw and kept for the run.
State* g_state = nullptr;

// Exists only for its initialiser, which registers the reset. Clearing the pointer after the
// delete matters: draw tests it for null, so the next draw builds a new State, with its shader and
// masks, instead of using the deleted one.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  delete g_state;
  g_state = nullptr;
});

// Supplies the uniforms and effect_colour, with no main of its own. The layers go on in order, so
// mist covers the cracks, sunlight and frost, and i_bright scales the sum. The sunlight repeats
// every 1600 world pixels and is lit while ph is between 0 and 0.08, a strip 128 pixels wide. With
// i_period 7 it travels 1600 / 7, about 229 pixels a second, towards positive x. Frost lights at
// most one pixel in a 4 by 4 cell, and only in cells whose hash is at most 0.12 * 0.69, about
// 0.083.
const char* const kColour = R"(
uniform float i_time;
uniform float i_sweep;
uniform float i_period;
uniform vec2 i_dir;
uniform float i_frost;
uniform float i_under;
uniform float i_mist;
uniform float i_cracks;
uniform float i_bright;
uniform vec3 i_light;
uniform vec3 i_deep;

// Second-nearest minus nearest feature distance of a cellular pattern:
// near 0 along the cell borders.
float crack(vec2 p) {
  vec2 i = floor(p);
  float d1 = 8.0;
  float d2 = 8.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      vec2 cell = i + vec2(float(x), float(y));
      vec2 point = cell + vec2(hash(cell), hash(cell + 19.3));
      float d = length(p - point);
      if (d < d1) {
        d2 = d1;
        d1 = d;
      } else if (d < d2) {
        d2 = d;
      }
    }
  }
  return d2 - d1;
}

vec3 effect_colour(vec2 w, vec2 uv, vec4 px, vec4 mk) {
  vec3 c = px.rgb;
  float u = smoothstep(0.45, 0.8, fbm(w / 140.0 + vec2(0.012, 0.007) * i_time));
  c = mix(c, i_deep, u * i_under * 0.45);
  float cr = 1.0 - smoothstep(0.0, 0.035, crack(w / 46.0));
  float pulse = 0.55 + 0.45 * sin(1.3 * i_time + 6.28 * hash(floor(w / 46.0)));
  c += i_light * cr * pulse * i_cracks * 0.35;
  float ph = fract(dot(w, i_dir) / 1600.0 - i_time / i_period);
  float band = smoothstep(0.0, 0.03, ph) * (1.0 - smoothstep(0.03, 0.08, ph));
  float core = smoothstep(0.022, 0.03, ph) * (1.0 - smoothstep(0.03, 0.038, ph));
  float gloss = 0.6 + 0.4 * noise(w / 18.0);
  c += i_light * (0.35 * band + 0.4 * core) * gloss * i_sweep;
  vec2 cell = floor(w / 4.0);
  vec2 spot = floor(vec2(hash(cell + 3.1), hash(cell + 7.7)) * 4.0);
  vec2 d = abs(w - 4.0 * cell - spot);
  float tw = fract(i_time * (0.5 + 0.7 * hash(cell)) + 11.0 * hash(cell));
  float on = step(hash(cell + 17.0), 0.12 * i_frost) * smoothstep(0.0, 0.03, tw) *
             (1.0 - smoothstep(0.03, 0.15, tw));
  if (d.x + d.y < 0.5) c += i_light * on;
  float mist = smoothstep(0.55, 0.85, fbm(w / 110.0 + vec2(0.035, 0.012) * i_time));
  c = mix(c, i_light, mist * i_mist * 0.35);
  return c * i_bright;
}
)";

// GLSL needs a function declared before its use, so the order of the pieces counts: kColour calls
// hash, noise and fbm and has to follow the noise block. The string is static, so the pointer that
// ensure_shader takes from c_str() stays valid after the call.
const std::string& fragment() {
  static const std::string source =
      std::string(fx::kFragmentPrelude) + fx::kNoiseBlock + kColour + fx::kBlendMain;
  return source;
}

// Takes channels as 0 to 255 and gives the 0 to 1 range GLSL works in: 134 becomes about 0.525.
sf::Glsl::Vec3 rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// The look of the ice, passed to fx::ensure_shader as a callback. draw never sets these, only
// u_mask, i_time and u_camera. Each name must match a uniform in kColour exactly, as the compiler
// can't check the strings.
void constants(sf::Shader& shader) {
  shader.setUniform("i_sweep", 0.03f);
  shader.setUniform("i_period", 7.0f);
  shader.setUniform("i_dir", sf::Glsl::Vec2(1.0f, 0.0f));
  shader.setUniform("i_frost", 0.69f);
  shader.setUniform("i_under", 0.91f);
  shader.setUniform("i_mist", 0.67f);
  shader.setUniform("i_cracks", 0.89f);
  shader.setUniform("i_bright", 1.4f);
  shader.setUniform("i_light", rgb(242, 250, 255));
  shader.setUniform("i_deep", rgb(6, 134, 254));
}

bool ensure_shader(State& state) {
  return fx::ensure_shader(state.gl, fragment().c_str(),
                           {"[Ice] la GPU no tiene shaders: el hielo queda quieto",
                            "[Ice] el shader no compilo: el hielo queda quieto"},
                           constants);
}

// One State serves all ice sheets, so the mask is asked for by sheet, with build_mask as the
// function that makes it. The answer is a pointer that draw passes through mask_fits before
// dereferencing.
const sf::Texture* mask_for(State& state, const sf::Texture& sheet) {
  return fx::sheet_mask(state.masks, sheet, build_mask, 1,
                        "[Ice] no se pudo subir la mascara: esa hoja queda quieta");
}

}  // namespace

bool draw(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet, int view_x,
          int view_y) {
  // Made here rather than at start-up, because the SFML objects inside need a graphics context.
  if (g_state == nullptr) g_state = new State;
  State& state = *g_state;
  if (!ensure_shader(state)) return false;
  const sf::Texture* mask = mask_for(state, sheet);
  // Every return of false comes before draw_batch, so the caller's plain draw never lands on top
  // of a batch already drawn here.
  if (!fx::mask_fits(mask, sheet)) return false;
  sf::Shader& shader = *state.gl.shader;
  // Set on each draw because the same shader serves sheets with different masks. SFML keeps a
  // reference to the texture, not a copy, so the mask must stay alive until draw_batch is done.
  shader.setUniform("u_mask", *mask);
  shader.setUniform("i_time", fx::wrapped_seconds(qm::shared::effects::get_time_ms()));
  shader.setUniform("u_camera", sf::Glsl::Vec2(static_cast<float>(view_x), static_cast<float>(view_y)));
  fx::draw_batch(target, vertices, sheet, shader);
  return true;
}

}  // namespace qm::client::ice_effect
