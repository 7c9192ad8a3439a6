// Lava: a warped noise field flowing one way with bright veins, a dark crust
// where the heat is low and a slow pulse; the drawing still shows through.
// Its one mask follows the sheet it last drew, rebuilt on the main thread.
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

#include "client/base/log_fmt.h"
#include "client/base/static_reset.h"
#include "client/effects/shaders/ground_effects.h"
#include "client/effects/shaders/terrain_effect.h"
#include "client/effects/world_fx/world_fx_state.h"

namespace qm::client::lava_effect {
namespace {

namespace fx = terrain_effect;

// Holds a single mask, with the sheet and size it was built from as its key.
struct State {
  fx::ShaderSlot gl;
  sf::Texture mask;
  // Used only as an identity to compare addresses; it is never dereferenced.
  const sf::Texture* sheet = nullptr;
  fx::MaskSize size;
};

// Created on the first draw and kept for the run.
State* g_state = nullptr;

// Dropping the whole State also forgets the remembered sheet, so the next draw compiles the shader
// and builds the mask anew.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  delete g_state;
  g_state = nullptr;
});

// Brings its own main, because it also changes alpha. Noise q bends the coordinates of the next
// noise, and subtracting fl moves the pattern along u_dir. Heat is 65% noise and 35% the drawing's
// red, plus veins and pulse; anything below u_crust ends up as u_c0. The ramp has four equal
// steps: heat 0.6 gives x = 2.4, which is 40% of the way from u_c2 to u_c3, about (178, 46, 10).
// Adding u_camera to the whole screen pixel ties the pattern to the ground, so it does not slide
// when the view scrolls.
const char* const kLava = R"(
uniform float u_time;
uniform float u_speed;
uniform vec2 u_dir;
uniform float u_scale;
uniform float u_warp;
uniform float u_amount;
uniform float u_art;
uniform float u_veins;
uniform float u_crust;
uniform float u_heat;
uniform float u_pulse;
uniform vec3 u_c0;
uniform vec3 u_c1;
uniform vec3 u_c2;
uniform vec3 u_c3;
uniform vec3 u_c4;

vec3 ramp(float h) {
  float x = h * 4.0;
  if (x < 1.0) return mix(u_c0, u_c1, x);
  if (x < 2.0) return mix(u_c1, u_c2, x - 1.0);
  if (x < 3.0) return mix(u_c2, u_c3, x - 2.0);
  return mix(u_c3, u_c4, x - 3.0);
}

vec3 lava(vec2 w, vec4 orig) {
  vec2 p = w / u_scale;
  vec2 fl = u_dir * (u_speed * u_time / u_scale);
  vec2 q = vec2(fbm(p + 0.5 * fl), fbm(p + vec2(5.2, 1.3) - 0.35 * fl));
  float n = clamp((fbm(p + u_warp * q - fl) - 0.28) / 0.46, 0.0, 1.0);
  float ridge = 1.0 - abs(2.0 * fbm(1.8 * p + 1.4 * u_warp * q - 1.6 * fl) - 1.0);
  float art = clamp((orig.r - 0.08) / 0.32, 0.0, 1.0);
  float h = mix(n, art, u_art) + pow(ridge, 8.0) * u_veins;
  h += u_pulse * 0.15 * sin(1.6 * u_time + 8.0 * n);
  h = smoothstep(u_crust, 1.0, h);
  return ramp(clamp(h, 0.0, 1.0)) * u_heat;
}

// Lava is opaque where the mask is at least half on.
void main() {
  vec2 uv = gl_TexCoord[0].xy;
  vec4 px = texture2D(texture, uv);
  float m = texture2D(u_mask, uv).r;
  vec3 c = px.rgb;
  float a = px.a;
  if (m > 0.002) {
    c = mix(px.rgb, lava(floor(v_screen) + u_camera, px), m * u_amount);
    a = max(px.a, m >= 0.5 ? 1.0 : 0.0);
  }
  gl_FragColor = vec4(c, a) * gl_Color;
}
)";

// Ends with kLava and leaves out kBlendMain, since a program can have only one main.
const std::string& fragment() {
  static const std::string source = std::string(fx::kFragmentPrelude) + fx::kNoiseBlock + kLava;
  return source;
}

sf::Glsl::Vec3 rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// u_dir has length 1, so u_speed reads directly as 14 world pixels a second. Scaling u_dir would
// change the speed too. u_time, u_camera and u_mask are set elsewhere, as they change during the
// run.
void constants(sf::Shader& shader) {
  shader.setUniform("u_speed", 14.0f);
  shader.setUniform("u_dir", sf::Glsl::Vec2(-0.93969f, -0.34202f));
  shader.setUniform("u_scale", 95.0f);
  shader.setUniform("u_warp", 1.6f);
  shader.setUniform("u_amount", 1.0f);
  shader.setUniform("u_art", 0.35f);
  shader.setUniform("u_veins", 0.2f);
  shader.setUniform("u_crust", 0.18f);
  shader.setUniform("u_heat", 1.0f);
  shader.setUniform("u_pulse", 0.4f);
  shader.setUniform("u_c0", rgb(58, 0, 0));
  shader.setUniform("u_c1", rgb(101, 6, 2));
  shader.setUniform("u_c2", rgb(150, 33, 9));
  shader.setUniform("u_c3", rgb(221, 66, 11));
  shader.setUniform("u_c4", rgb(255, 196, 65));
}

bool ensure_shader(State& state) {
  return fx::ensure_shader(state.gl, fragment().c_str(),
                           {"[Lava] la GPU no tiene shaders: la lava queda quieta",
                            "[Lava] el shader no compilo: la lava queda quieta"},
                           constants);
}

// Keeps the one mask on the sheet being drawn: a new sheet or a resized one
// rebuilds it here, inside the frame.
bool update_mask(State& state, const sf::Texture& sheet) {
  // The size is part of the key, so a sheet that keeps its address but changes dimensions is
  // noticed.
  const fx::MaskSize now{sheet.getSize().x, sheet.getSize().y};
  if (state.sheet == &sheet && state.size == now) return true;
  fx::MaskSize size;
  const fx::SharedPixels pixels = fx::snapshot_texture_pixels(sheet, size);
  // A zero size means there are no pixels to work on, and it is tested before the snapshot is
  // dereferenced.
  if (size.width == 0 || size.height == 0) return false;
  const MaskBytes bytes =
      build_lava_mask(*pixels, static_cast<int>(size.width), static_cast<int>(size.height));
  if (!fx::upload_mask(state.mask, bytes, size, 1)) return false;
  // Needs a loaded shader, which is why draw calls ensure_shader first. Setting it here is enough:
  // SFML refers to the texture object, and state.mask stays the same object across rebuilds.
  state.gl.shader->setUniform("u_mask", state.mask);
  // The key is recorded only after the upload worked. Recorded earlier, a failed rebuild would
  // pass the test at the top on the next call and draw with the wrong mask.
  state.sheet = &sheet;
  state.size = size;
  return true;
}

}  // namespace

bool draw(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet, int view_x,
          int view_y) {
  if (g_state == nullptr) g_state = new State;
  State& state = *g_state;
  if (!ensure_shader(state)) return false;
  if (!update_mask(state, sheet)) {
    // A mask failure is noted in the shader slot's own flag, unlike in the ice effect, which
    // leaves its slot alone when a mask does not fit.
    state.gl.ok = false;
    qm::logger::warn_fmt("[Lava] no se pudo armar la mascara: la lava queda quieta");
    return false;
  }
  sf::Shader& shader = *state.gl.shader;
  shader.setUniform("u_time", fx::wrapped_seconds(qm::shared::effects::get_time_ms()));
  shader.setUniform("u_camera", sf::Glsl::Vec2(static_cast<float>(view_x), static_cast<float>(view_y)));
  fx::draw_batch(target, vertices, sheet, shader);
  return true;
}

}  // namespace qm::client::lava_effect
