/*
 * Grades the finished scene with sunlight in two shader steps that share one state, built on first
 * use. The first step fills a small texture with three masks: cloud shade in red, rays in green
 * and glow in blue. The second reads that texture while the renderer applies it to the scene, so
 * the masks must be complete before it runs. Both steps get the same time, view and sun direction
 * in each draw, which keeps masks and grading aligned. If a shader or the texture cannot be built,
 * drawing does nothing.
 */
#include "client/effects/lighting/sun_pass.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/lighting/lighting_directions.h"
#include "client/effects/lighting/lighting_shaders.h"
#include "client/effects/lighting/sun_pass_uniforms.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

struct SunPassState {
  bool ready = false;
  sf::Shader light;
  sf::Shader composite;
  sf::RenderTexture masks;
  sf::RectangleShape cover;
};

namespace {

// A quarter of the 800×600 logical screen on each axis. toLogical in kLightFloats is the matching
// factor and must change with it: 200 × 4 = 800 and 150 × 4 = 600.
constexpr unsigned kMaskWidth = 200;
constexpr unsigned kMaskHeight = 150;
constexpr float kDegree = 3.14159265f / 180.0f;

// Cloud shade ramps from 0 at a noise value of 0.55 to 1 at 0.55 + 0.18 = 0.73. Full shade dims
// the rays to 1 - 0.28 × 1.6 = 0.552, while the glow ignores the clouds.
const char* const kSunLightFrag = R"(
uniform float time;
uniform vec2 sunDirS;
uniform vec2 rayPerW;
uniform vec2 cloudWind;
uniform float sunDistance, sunGlowRadius, rayWidth, rayLength, raySpeed;
uniform float cloudShadow, cloudCover, cloudSoft, cloudScale, cloudSpeed;
void main() {
  vec2 L = vLogical;
  vec2 W = ground(L);
  vec2 p = W / cloudScale + cloudWind * time * cloudSpeed;
  float cl = 0.65 * fbm(p) + 0.35 * fbm(p * 0.5 + vec2(3.1, 7.7));
  float shade = smoothstep(cloudCover, cloudCover + cloudSoft, cl);
  float lit = 1.0 - shade * min(1.0, cloudShadow * 1.6);
  float dist = length(L - (CENTER - sunDirS * sunDistance));
  float u = dot(W, rayPerW) / rayWidth;
  float n = 0.6 * vnoise(vec2(u, time * raySpeed)) +
            0.4 * vnoise(vec2(u * 2.3 + 5.0, time * raySpeed * 1.7));
  float shaft = smoothstep(0.45, 0.85, n) * exp(-max(dist - sunDistance * 0.45, 0.0) / rayLength);
  gl_FragColor = vec4(shade, shaft * lit, exp(-dist / sunGlowRadius), 1.0);
}
)";

// The flare spots lie on the line from the sun through the screen centre, with 1.0 at the centre
// itself. The 66 pixel test skips them early, so it must stay above the largest outer radius, 64,
// and its range of 0.4 to 1.7 must span the four positions. The last mix returns the scene colour
// unchanged when amount is 0.
const char* const kSunCompositeFrag = R"(
uniform sampler2D texture;
uniform sampler2D light;
uniform float time;
uniform float amount;
uniform vec2 sunDirS;
uniform float sunExposure, sunSaturation, sunContrast, sunTintAmount, sunSide, sunVignette;
uniform float sunDistance, sunGlow, rayStrength, litK, motes, moteSize, moteSpeed, flare;
uniform vec3 sunTintHue, cloudShade, sunGlowColor, rayColor;
vec3 screen_add(vec3 a, vec3 b) { return 1.0 - (1.0 - a) * (1.0 - clamp(b, 0.0, 1.0)); }
vec3 flare_spot(vec2 rel, vec2 ax, vec3 color, float weight, float inner, float outer, float at) {
  return color * flare * weight * (1.0 - smoothstep(inner, outer, length(rel - ax * at)));
}
void main() {
  vec2 L = vLogical;
  vec3 s = texture2D(texture, gl_TexCoord[0].xy).rgb;
  vec3 lt = texture2D(light, vec2(L.x / 800.0, 1.0 - L.y / 600.0)).rgb;
  vec2 q = (L - CENTER) / vec2(400.0, 300.0);
  float y = luma(s);
  vec3 c = mix(vec3(y), s, sunSaturation);
  c = (c - 0.5) * sunContrast + 0.5;
  c *= sunExposure;
  c = mix(c, c * sunTintHue, sunTintAmount);
  c *= clamp(1.0 - sunSide * 0.5 * dot(q, sunDirS), 0.0, 2.0);
  c *= mix(vec3(1.0), cloudShade, lt.r);
  c = screen_add(c, rayColor * (lt.g * rayStrength * (0.55 + 0.45 * y)));
  c = screen_add(c, sunGlowColor * (sunGlow * lt.b));
  if (motes > 0.0) {
    vec2 m = (ground(L) + vec2(9.0, -5.0) * time * moteSpeed) / 34.0;
    vec2 ci = floor(m);
    float h3 = hash(ci + 41.9);
    if (h3 >= 0.55) {
      float h1 = hash(ci);
      float h2 = hash(ci + 17.3);
      vec2 pos = vec2(h1, h2) * 0.8 + 0.1 +
                 0.08 * vec2(sin(time * (0.6 + h3) + h1 * 6.28), cos(time * (0.5 + h1) + h2 * 6.28));
      float dm = length((fract(m) - pos) * 34.0);
      if (dm < moteSize) {
        float tw = 0.5 + 0.5 * sin(time * (1.5 + 2.0 * h3) + h3 * 20.0);
        float mote = (1.0 - smoothstep(moteSize * 0.3, moteSize, dm)) * tw;
        c += rayColor * mote * motes * (0.25 * (1.0 - lt.r * litK) + 1.2 * lt.g);
      }
    }
  }
  if (flare > 0.0) {
    vec2 S = CENTER - sunDirS * sunDistance;
    vec2 ax = CENTER - S;
    vec2 rel = L - S;
    if (length(rel - ax * clamp(dot(rel, ax) / dot(ax, ax), 0.4, 1.7)) < 66.0) {
      c = screen_add(c, flare_spot(rel, ax, vec3(1.00, 0.85, 0.55), 0.22, 14.0, 38.0, 0.55));
      c = screen_add(c, flare_spot(rel, ax, vec3(0.55, 0.90, 1.00), 0.18, 6.0, 18.0, 0.85));
      c = screen_add(c, flare_spot(rel, ax, vec3(0.95, 0.80, 1.00), 0.12, 30.0, 64.0, 1.25));
      c = screen_add(c, flare_spot(rel, ax, vec3(1.00, 0.70, 0.45), 0.16, 10.0, 26.0, 1.60));
    }
  }
  c *= 1.0 - sunVignette * 0.35 * dot(q, q);
  gl_FragColor = vec4(mix(s, clamp(c, 0.0, 1.0), amount), 1.0);
}
)";

constexpr FloatUniform kLightFloats[] = {
    {"toLogical", 4.0f},   {"sunDistance", 620.0f}, {"sunGlowRadius", 330.0f},
    {"rayWidth", 140.0f},  {"rayLength", 520.0f},   {"raySpeed", 0.18f},
    {"cloudShadow", 0.28f}, {"cloudCover", 0.55f},  {"cloudSoft", 0.18f},
    {"cloudScale", 420.0f}, {"cloudSpeed", 0.04f},
};
// sunDistance must equal the value in kLightFloats, or the flare would start away from the glow.
// litK is cloudShadow × 1.6, here 0.28 × 1.6 = 0.448, so the motes dim under clouds as the rays
// do.
constexpr FloatUniform kCompositeFloats[] = {
    {"sunExposure", 1.04f}, {"sunSaturation", 1.08f}, {"sunContrast", 1.05f},
    {"sunTintAmount", 0.3f}, {"sunSide", 0.3f},       {"sunVignette", 0.15f},
    {"sunDistance", 620.0f}, {"sunGlow", 0.4f},       {"rayStrength", 0.6f},
    {"litK", 0.448f},       {"motes", 0.2f},          {"moteSize", 2.2f},
    {"moteSpeed", 1.0f},    {"flare", 0.15f},
};
constexpr ColorUniform kCompositeColors[] = {
    {"sunGlowColor", 255, 214, 150},
    {"rayColor", 255, 226, 170},
};

sf::Glsl::Vec3 vec3_of(const std::array<float, 3>& c) { return sf::Glsl::Vec3(c[0], c[1], c[2]); }

// Each early return leaves ready false, and get_sun_pass runs this only once, so a failure is not
// retried.
void build(SunPassState& state) {
  if (!sf::Shader::isAvailable()) return;
  // Both sources use names they do not declare, such as vLogical, ground and CENTER, so the shared
  // prefix has to come first.
  const std::string prefix = kLightingFragmentPrefix;
  if (!state.light.loadFromMemory(kLightingVertexShader, prefix + kSunLightFrag)) return;
  if (!state.composite.loadFromMemory(kLightingVertexShader, prefix + kSunCompositeFrag)) return;
  if (!state.masks.create(kMaskWidth, kMaskHeight)) return;
  // Blends the coarse mask pixels when they are stretched over the scene; without it they would
  // show as blocks.
  state.masks.setSmooth(true);
  state.cover.setSize(sf::Vector2f(static_cast<float>(kMaskWidth), static_cast<float>(kMaskHeight)));

  sf::Shader& l = state.light;
  set_float_uniforms(l, kLightFloats, std::size(kLightFloats));
  l.setUniform("cloudWind", sf::Glsl::Vec2(std::cos(20.0f * kDegree), std::sin(20.0f * kDegree)));

  sf::Shader& c = state.composite;
  c.setUniform("texture", sf::Shader::CurrentTexture);
  // sf::Shader keeps a pointer to the texture and no copy, so masks must live as long as
  // composite, and each redraw is seen without binding again.
  c.setUniform("light", state.masks.getTexture());
  set_float_uniforms(c, kCompositeFloats, std::size(kCompositeFloats));
  set_color_uniforms(c, kCompositeColors, std::size(kCompositeColors));
  c.setUniform("sunTintHue", vec3_of(luma_normalised(255, 236, 205)));
  // With the scale, full cloud shade multiplies the scene by about (0.64, 0.73, 0.90), a luma of
  // 0.72 with a blue cast.
  c.setUniform("cloudShade", vec3_of(luma_normalised(150, 170, 210, 0.72f)));
  state.ready = true;
}

}  // namespace

// Dividing by the luma gives a tint that shifts the hue but keeps the luma of a grey: (255, 236,
// 205) has luma 0.934 and becomes about (1.071, 0.991, 0.861). The floor of 0.001 keeps black from
// dividing by zero.
std::array<float, 3> luma_normalised(float r, float g, float b, float scale) {
  const float rn = r / 255.0f, gn = g / 255.0f, bn = b / 255.0f;
  const float luma = std::max(0.299f * rn + 0.587f * gn + 0.114f * bn, 0.001f);
  return {rn / luma * scale, gn / luma * scale, bn / luma * scale};
}

SunPassState& get_sun_pass() {
  static SunPassState state;
  static const bool built = (build(state), true);
  (void)built;
  return state;
}

bool sun_pass_ready() { return get_sun_pass().ready; }

void draw_sun_pass(CGame* game, float amount) {
  SunPassState& state = get_sun_pass();
  if (!state.ready) return;
  // Wrapping every hour keeps the float small enough for fine time steps; at 3600500 ms the
  // shaders get 0.5.
  const float time = static_cast<float>(qm::shared::get_time_ms() % 3600000) / 1000.0f;

  const bool view3d = lighting_uses_world_turn_view();
  const SunDirections dirs = view3d ? sun_directions(world_turn_view()) : default_sun_directions();
  for (sf::Shader* s : {&state.light, &state.composite}) {
    s->setUniform("time", time);
    set_view_uniforms(*s, game, view3d);
    s->setUniform("sunDirS", sf::Glsl::Vec2(dirs.screen.x, dirs.screen.y));
  }

  state.light.setUniform("rayPerW", sf::Glsl::Vec2(dirs.rays.x, dirs.rays.y));
  // BlendNone overwrites the whole mask texture, so it needs no clear and the previous frame does
  // not mix in.
  sf::RenderStates through(sf::BlendNone);
  through.shader = &state.light;
  state.masks.setView(state.masks.getDefaultView());
  state.masks.draw(state.cover, through);
  // Finishes the render texture; the composite must not sample it earlier.
  state.masks.display();

  // The light shader keeps its fixed factor from build, but the composite runs at the scene's own
  // scale and needs it set for each draw.
  state.composite.setUniform("toLogical", scene_to_logical(game));
  state.composite.setUniform("amount", amount);
  if (game == nullptr || game->renderer == nullptr) return;
  qm::shared::render::SFMLRenderer* impl = game->renderer->get_impl();
  if (impl == nullptr) return;
  (void)impl->apply_scene_shader(state.composite);
}
