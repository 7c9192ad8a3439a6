// The shock shader and its per-draw uniforms.
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <memory>

#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/character_canvas.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/effects/sprite_fx/sprite_shader_state.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

namespace {

// Works in whole texels: S() returns transparent black outside the texture and undoes a vertical
// flip. The body is tinted and flickered, then bright veins are added where a texel is lighter
// than the average of eight neighbours, 45 degrees apart. During a flash the body turns towards
// white and transparent texels near it gain a halo, found by sampling twelve directions at three
// distances. The result is multiplied by alpha, so it needs a matching blend mode. u_straight
// tells whether the input colours must first be divided by their alpha.
constexpr const char* kShockFragment = R"GLSL(
#version 120
uniform sampler2D texture;
uniform vec2 u_size;
uniform vec2 u_anchor;
uniform float u_hd;
uniform float u_straight;
uniform float u_k;
uniform float u_flash;
uniform float u_flick;
uniform float u_time;
uniform float u_tint;
uniform vec3 u_tintColor;
uniform float u_crawl;
uniform vec3 u_crawlColor;
uniform float u_glowPx;
uniform vec3 u_rimColor;

bool flipped() { return gl_TextureMatrix[0][1][1] < 0.0; }

vec4 S(vec2 t) {
  t = floor(t);
  if (t.x < 0.0 || t.y < 0.0 || t.x >= u_size.x || t.y >= u_size.y) return vec4(0.0);
  vec2 uv = (t + 0.5) / u_size;
  if (flipped()) uv.y = 1.0 - uv.y;
  return texture2D(texture, uv);
}

vec3 colour_of(vec4 s) {
  if (u_straight > 0.5) return s.rgb;
  return s.a > 0.0 ? s.rgb / s.a : vec3(0.0);
}

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

float hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 w = f * f * (3.0 - 2.0 * f);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, w.x), mix(c, d, w.x), w.y);
}

void main() {
  vec2 tc = gl_TexCoord[0].xy;
  if (flipped()) tc.y = 1.0 - tc.y;
  vec2 t = floor(tc * u_size);
  vec4 s = S(t);
  vec3 col = colour_of(s);
  float k = u_k;
  float lum = luma(col);
  col = mix(col, u_tintColor * (1.5 * lum + 0.08), u_tint * k);
  col = mix(col, vec3(0.85, 0.93, 1.0) * (0.55 + lum), clamp(u_flick * k, 0.0, 1.0) * 0.6);
  if (u_crawl > 0.0 && s.a > 0.0) {
    float sum = 0.0;
    float n = 0.0;
    for (int i = 0; i < 8; ++i) {
      float ang = float(i) * 0.785398;
      vec4 q = S(t + vec2(cos(ang), sin(ang)) * 1.5 * u_hd);
      if (q.a > 0.1) {
        sum += luma(colour_of(q));
        n += 1.0;
      }
    }
    float lb = n > 0.0 ? sum / n : lum;
    float rel = smoothstep(0.0, 0.07, lum - lb);
    vec2 w = (t - u_anchor) / u_hd;
    float tq = floor(u_time * 20.0);
    float nz = noise(w * 0.09 + vec2(1.7 * tq, 0.9 * tq));
    float vein = smoothstep(0.62, 0.7, nz) * (1.0 - smoothstep(0.78, 0.86, nz));
    col += u_crawlColor * rel * vein * u_crawl * k * 1.6 * s.a;
  }
  col = clamp(mix(col, vec3(1.0), clamp(u_flash, 0.0, 1.0) * 0.85), 0.0, 1.0);
  vec4 o = vec4(col * s.a, s.a);
  if (u_flash > 0.0) {
    float gp = u_glowPx * u_hd;
    float maxA = 0.0;
    for (int i = 0; i < 12; ++i) {
      float ang = float(i) * 0.523599;
      vec2 d = vec2(cos(ang), sin(ang));
      maxA = max(maxA, S(t + d * gp).a * 0.55);
      maxA = max(maxA, S(t + d * gp * 0.5).a * 0.85);
      maxA = max(maxA, S(t + d * gp * 0.25).a);
    }
    float halo = (1.0 - s.a) * maxA * u_flash * 0.6;
    o += vec4(u_rimColor * halo, halo);
  }
  gl_FragColor = o * gl_Color.a;
}
)GLSL";

// Compilation is attempted once per process: `tried` records the attempt and `given_up` its
// failure, so a machine without shader support does not pay for it on every draw. `forced_off` is
// separate and can be undone.
struct ShaderState {
  bool tried = false;
  bool given_up = false;
  bool forced_off = false;
  std::unique_ptr<sf::Shader> shader;
};

ShaderState& shader_state() {
  static ShaderState s;
  return s;
}

sf::Glsl::Vec3 rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f};
}

// Sets the uniforms that stay the same for every object; a shader keeps its values between draws,
// so set_uniforms only has to send the changing ones. The shader is stored only once it has
// compiled, so a failure leaves the pointer null.
bool compile(ShaderState& s) {
  s.tried = true;
  if (!sf::Shader::isAvailable()) return false;
  auto shader = std::make_unique<sf::Shader>();
  if (!shader->loadFromMemory(kShockFragment, sf::Shader::Fragment)) return false;
  // CurrentTexture makes the sampler follow the texture of whatever is being drawn, so a sheet and
  // a canvas can share this shader.
  shader->setUniform("texture", sf::Shader::CurrentTexture);
  shader->setUniform("u_tint", 0.35f);
  shader->setUniform("u_tintColor", rgb(159, 210, 255));
  shader->setUniform("u_crawl", 0.9f);
  shader->setUniform("u_crawlColor", rgb(207, 234, 255));
  shader->setUniform("u_glowPx", 2.0f);
  shader->setUniform("u_rimColor", rgb(127, 196, 255));
  s.shader = std::move(shader);
  return true;
}

}  // namespace

namespace shock_detail {



}  // namespace shock_detail

// Null tells callers to fall back to the plain draw. The first call that is not forced off
// compiles the shader, so it needs a usable graphics context.
sf::Shader* SpriteShaderFx::shock_shader(CGame* game) {
  ShaderState& s = shader_state();
  if (s.forced_off || s.given_up) return nullptr;
  if (!s.tried && !compile(s)) s.given_up = true;
  if (s.given_up) return nullptr;
  // The looks share one canvas; without it this one cannot draw either.
  if (qm::shared::render::SFMLRenderer* renderer = qm::effects::sfml_renderer(game)) {
    // Checked on each call and not remembered, so the look returns as soon as the canvas is
    // available. With no renderer found the check is skipped.
    if (qm::effects::character_canvas(*renderer).texture == nullptr) return nullptr;
  }
  return s.shader.get();
}

// Must run right before the object's draw, because all objects share one shader and the last
// values sent win. It does nothing when no shader was compiled.
void SpriteShaderFx::set_uniforms(ShockState& state, std::int64_t now, float size_x, float size_y,
                                  float anchor_x, float anchor_y, float hd, bool straight) {
  sf::Shader* shader = shader_state().shader.get();
  if (shader == nullptr) return;
  // The flicker has to be advanced before state.flicker is read for u_flick below.
  state.update_flicker(now);
  shader->setUniform("u_size", sf::Glsl::Vec2(size_x, size_y));
  shader->setUniform("u_anchor", sf::Glsl::Vec2(anchor_x, anchor_y));
  // Halves the texel ratio: an hd of 2 gives 1, so the 2-pixel glow reaches 2 texels, and an hd of
  // 4 makes it reach 4.
  shader->setUniform("u_hd", hd * 0.5f);
  shader->setUniform("u_straight", straight ? 1.0f : 0.0f);
  shader->setUniform("u_k", state.intensity(now));
  shader->setUniform("u_flash", state.flash(now));
  shader->setUniform("u_flick", state.flicker * 0.55f);
  // Time wraps every 100 seconds, which keeps the float precise enough for the animation: 123456
  // ms becomes 23.456.
  shader->setUniform("u_time", static_cast<float>(now % 100000) / 1000.0f);
}

// Leaves the compiled shader in place, so switching this off again brings the look back without a
// new compile.
void SpriteShaderFx::force_unavailable_for_tests(bool on) { shader_state().forced_off = on; }
