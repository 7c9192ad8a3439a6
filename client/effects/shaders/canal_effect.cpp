// Canal water: streaks falling below the stone arches, foam where they meet
// the pool, the pool's picture wobbling under drifting reflections.
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

#include "client/base/log_fmt.h"
#include "client/base/static_reset.h"
#include "client/effects/shaders/ground_effects.h"
#include "client/effects/shaders/terrain_effect.h"
#include "client/effects/world_fx/world_fx_state.h"

namespace qm::client::canal_effect {
namespace {

namespace fx = terrain_effect;

// Everything the canal draw keeps between frames: the compiled shader, and the water masks that
// build_mask makes from the ground sheets.
struct State {
  fx::ShaderSlot gl;
  fx::MaskJobs<sf::Texture> masks;
};

// Created on the first draw and kept for the run.
State* g_state = nullptr;

// Nulling the pointer after the delete matters: draw tests it for null, so the first draw after a
// reset builds a fresh State instead of using freed memory.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  delete g_state;
  g_state = nullptr;
});

// The mask's green byte, times 255, is again the count of water pixels down from the stone. With
// c_fall_len 70, fall is 1 down to 42 pixels, 0.5 at 56 and 0 from 70 on. Streaks scale with fall,
// while wobble and ripples scale with 1 - fall, so each fades out where the other takes over. Foam
// peaks where fall is 0.4, just above the pool.
const char* const kColour = R"(
uniform vec2 u_tex_size;
uniform float c_time;
uniform float c_fall_len;
uniform float c_fall_speed;
uniform float c_streaks;
uniform float c_ripples;
uniform float c_wobble;
uniform vec2 c_dir;
uniform float c_foam;
uniform float c_sparkle;
uniform float c_bright;
uniform vec3 c_light;

// Shifted samples stay inside the texel's own 32-pixel tile of the sheet.
vec3 src(vec2 g, vec2 off) {
  vec2 o = floor(g / 32.0) * 32.0;
  return texture2D(texture, clamp(g + off, o + 0.5, o + 31.5) / u_tex_size).rgb;
}

vec3 effect_colour(vec2 w, vec2 uv, vec4 px, vec4 mk) {
  float m = mk.r;
  float below = mk.g * 255.0;
  vec2 g = uv * u_tex_size;
  float fall = 1.0 - smoothstep(0.6 * c_fall_len, c_fall_len, below);
  vec2 p = w / 70.0;
  vec2 fl = c_dir * (c_time * 0.12);
  vec2 off = vec2(noise(1.3 * p + fl), noise(1.3 * p + vec2(7.1, 3.7) - 0.8 * fl)) * 2.0 - 1.0;
  vec3 c = src(g, off * c_wobble * (1.0 - fall));
  float st = noise(vec2(w.x / 2.5, (w.y - c_time * c_fall_speed) / 26.0));
  c *= 1.0 - fall * c_streaks * 0.18 * (1.0 - st);
  c += c_light * smoothstep(0.55, 0.9, st) * fall * c_streaks * 0.5;
  float r = 1.0 - abs(2.0 * fbm(2.2 * p + 1.5 * fl + vec2(fbm(p + fl), 0.0)) - 1.0);
  c += c_light * pow(r, 12.0) * (1.0 - fall) * c_ripples * 0.6;
  float band = smoothstep(0.1, 0.4, fall) * (1.0 - smoothstep(0.4, 0.8, fall));
  float froth = smoothstep(0.45, 0.75, fbm(vec2(w.x / 6.0, (w.y - 0.3 * c_time * c_fall_speed) / 5.0)));
  c = mix(c, c_light, clamp(band * froth * c_foam, 0.0, 1.0) * 0.8);
  c += c_light * sparkle(w, c_time, 0.25 * c_sparkle) * m;
  return c * c_bright;
}
)";

// GLSL needs a function declared before its use, so the prelude and noise block go ahead of
// kColour, which calls noise, fbm and sparkle. The string is static, which keeps the pointer
// handed out by c_str() valid after the call.
const std::string& fragment() {
  static const std::string source =
      std::string(fx::kFragmentPrelude) + fx::kNoiseBlock + kColour + fx::kBlendMain;
  return source;
}

void constants(sf::Shader& shader) {
  // Length and speed count in pixels and pixels per second, as kColour compares the first with the
  // mask's pixel count and multiplies the second by seconds.
  shader.setUniform("c_fall_len", 70.0f);
  shader.setUniform("c_fall_speed", 33.0f);
  shader.setUniform("c_streaks", 0.4f);
  shader.setUniform("c_ripples", 0.44f);
  shader.setUniform("c_wobble", 2.0f);
  // A direction of length 1, so the drift speed comes from the 0.12 factor in kColour alone.
  shader.setUniform("c_dir", sf::Glsl::Vec2(-0.93969f, -0.34202f));
  shader.setUniform("c_foam", 0.32f);
  shader.setUniform("c_sparkle", 0.17f);
  shader.setUniform("c_bright", 1.07f);
  shader.setUniform("c_light", sf::Glsl::Vec3(1.0f, 1.0f, 1.0f));
}

bool ensure_shader(State& state) {
  return fx::ensure_shader(state.gl, fragment().c_str(),
                           {"[Canal] la GPU no tiene shaders: los canales quedan quietos",
                            "[Canal] el shader no compilo: los canales quedan quietos"},
                           constants);
}

// The result may be unusable for this sheet, so draw passes it through mask_fits before
// dereferencing it.
const sf::Texture* mask_for(State& state, const sf::Texture& sheet) {
  return fx::sheet_mask(state.masks, sheet, build_mask, 4,
                        "[Canal] no se pudo subir la mascara: esa hoja queda quieta");
}

}  // namespace

// Both ways to return false come before the batch is drawn, so the target is still untouched and
// the caller can draw the same vertices another way.
bool draw(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet, int view_x,
          int view_y) {
  if (g_state == nullptr) g_state = new State;
  State& state = *g_state;
  if (!ensure_shader(state)) return false;
  const sf::Texture* mask = mask_for(state, sheet);
  if (!fx::mask_fits(mask, sheet)) return false;
  sf::Shader& shader = *state.gl.shader;
  shader.setUniform("u_mask", *mask);
  // A float loses its small fractions as it grows, and the streaks and ripples move by such
  // fractions, so the running clock is wrapped before it becomes a uniform.
  shader.setUniform("c_time", fx::wrapped_seconds(qm::shared::effects::get_time_ms()));
  shader.setUniform("u_camera", sf::Glsl::Vec2(static_cast<float>(view_x), static_cast<float>(view_y)));
  // kColour multiplies uv by this size to get sheet pixels and to find the 32-pixel tile that
  // bounds its samples, so it has to follow the sheet of each batch.
  shader.setUniform("u_tex_size", sf::Glsl::Vec2(static_cast<float>(sheet.getSize().x),
                                                 static_cast<float>(sheet.getSize().y)));
  fx::draw_batch(target, vertices, sheet, shader);
  return true;
}

}  // namespace qm::client::canal_effect
