/*
 * Builds the shader program and its lights texture once, then on each draw refreshes what changes
 * and hands the program to the renderer's scene pass. World lights travel from the shared list
 * through NightLightsBuffer into the texture, which the shader samples over the whole screen. The
 * view mode decides the beam direction and the stretch of ground from which fog zones are
 * collected. A draw that returns false has put nothing on screen, so the caller can choose another
 * way to darken the scene.
 */
#include "client/effects/lighting/night_composite.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/lighting/fog_zones.h"
#include "client/effects/lighting/ground_casting.h"
#include "client/effects/lighting/lighting_directions.h"
#include "client/effects/lighting/lighting_shaders.h"
#include "client/effects/lighting/night_lights_buffer.h"
#include "client/effects/lighting/world_lights.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

// The shader refers to lights_texture without owning it, so both live in one object that stays in
// place for the whole run.
struct NightCompositeState {
  bool ready = false;
  sf::Shader shader;
  sf::Texture lights_texture;
  NightLightsBuffer lights;
};

namespace {

// Joined behind kLightingFragmentPrefix, which has to supply the names used but not declared here,
// such as vLogical, CENTER, ground, luma, vnoise and fbm. The steps build on each other: moonlit
// colour, shafts, the clearer area round the centre, world lights, then fog over all of it. Fog
// stops at 0.95, so a trace of the scene remains. The dusk tint follows a sine of amount, so it is
// nil at 0 and 1 and strongest at 0.5. The zone array and its loops hold eight entries, which
// kFogZonesMax must not exceed.
const char* const kNightCompositeFrag = R"(
uniform sampler2D texture;
uniform sampler2D lights;
uniform float time;
uniform float amount;
uniform float zones;
uniform vec2 beamDirS;
uniform vec2 beamPerW;
uniform vec4 zone[8];
uniform float beamExposure, beamDesat, beamSide, beamStrength, beamWidth, beamSpeed;
uniform float beamPlayerRadius, beamPlayer, mistFog, mistScale, mistSpeed, mistClear;
uniform float mistClearCut, beamFogGlow, zoneRagged, duskStrength;
uniform vec3 beamTint, beamColor, mistFogColor, duskTint;
float falloff(float t) {
  if (t >= 1.0) return 0.0;
  float u = 1.0 - t * t;
  return u * u;
}
float zone_amt(vec2 W) {
  float dmin = 1000.0;
  for (int i = 0; i < 8; ++i) {
    if (float(i) >= zones) break;
    dmin = min(dmin, length(W - zone[i].xy) / zone[i].z);
  }
  if (dmin >= 1.0 + 0.5 * zoneRagged) return 0.0;
  float rag = (fbm(W / 140.0 + 11.3) - 0.5) * zoneRagged;
  float best = 0.0;
  for (int i = 0; i < 8; ++i) {
    if (float(i) >= zones) break;
    float d = length(W - zone[i].xy) / zone[i].z + rag;
    best = max(best, (1.0 - smoothstep(0.45, 1.0, d)) * zone[i].w);
  }
  return best;
}
void main() {
  vec2 L = vLogical;
  vec3 s = texture2D(texture, gl_TexCoord[0].xy).rgb;
  vec2 W = ground(L);
  float y = luma(s);
  vec2 q = (L - CENTER) / vec2(400.0, 300.0);
  float side = clamp(1.0 - beamSide * 0.5 * dot(q, beamDirS), 0.0, 2.0);
  vec3 c = mix(s, vec3(y), beamDesat) * beamTint * beamExposure * side;
  float u = dot(W, beamPerW) / beamWidth;
  float n = 0.7 * vnoise(vec2(u + time * beamSpeed * 0.15, 3.7)) +
            0.3 * vnoise(vec2(u * 0.35, time * beamSpeed * 0.2));
  float shaft = smoothstep(0.45, 0.8, n) * clamp(0.6 - 0.45 * dot(q, beamDirS), 0.0, 1.0);
  c += (s * 0.7 + 0.08) * beamColor * shaft * beamStrength;
  c = mix(c, s * 0.95, falloff(length(L - CENTER) / beamPlayerRadius) * beamPlayer);
  vec3 wl = texture2D(lights, L / vec2(800.0, 600.0)).rgb;
  c += s * wl;
  float zn = zones > 0.5 ? zone_amt(W) : 0.0;
  if (zn > 0.0) {
    vec2 p = W / mistScale + vec2(time * mistSpeed, time * mistSpeed * 0.35);
    float nb = 0.6 * fbm(p) + 0.4 * fbm(p * 0.5 - vec2(time * mistSpeed * 0.6, 0.0) + 7.3);
    float clear = falloff(length(L - CENTER) / max(mistClear, 1.0)) * mistClearCut;
    float fog = mistFog * zn * (0.35 + 0.65 * smoothstep(0.25, 0.85, nb)) * (1.0 - clear);
    vec3 fogColor = mistFogColor + beamColor * shaft * beamFogGlow * 0.5 + wl * 0.35;
    c = mix(c, fogColor, clamp(fog, 0.0, 0.95));
  }
  vec3 r = mix(s, clamp(c, 0.0, 1.0), amount);
  r *= mix(vec3(1.0), duskTint, sin(3.14159 * amount) * duskStrength);
  gl_FragColor = vec4(r, 1.0);
}
)";

// Fixed settings, uploaded once in build; the names must match the uniforms in the shader text.
// beamWidth, beamPlayerRadius and mistScale are divisors there and must not be 0. With zoneRagged
// at 0.5, zone_amt gives up beyond 1.25 radii before it computes any noise for the ragged edge.
constexpr FloatUniform kNightFloats[] = {
    {"beamExposure", 0.7f}, {"beamDesat", 0.55f},     {"beamSide", 0.6f},
    {"beamStrength", 0.75f}, {"beamWidth", 90.0f},     {"beamSpeed", 0.4f},
    {"beamPlayerRadius", 170.0f}, {"beamPlayer", 0.4f}, {"mistFog", 0.75f},
    {"mistScale", 150.0f},  {"mistSpeed", 0.1f},      {"mistClear", 130.0f},
    {"mistClearCut", 0.6f}, {"beamFogGlow", 0.6f},    {"zoneRagged", 0.5f},
    {"duskStrength", 0.35f},
};
constexpr ColorUniform kNightColors[] = {
    {"beamTint", 128, 149, 219},
    {"beamColor", 185, 205, 255},
    {"mistFogColor", 79, 79, 79},
    {"duskTint", 255, 170, 110},
};

// Each failure leaves ready false and returns, so a half-built program is not used for drawing.
void build(NightCompositeState& state) {
  if (!sf::Shader::isAvailable()) return;
  const std::string fragment = std::string(kLightingFragmentPrefix) + kNightCompositeFrag;
  if (!state.shader.loadFromMemory(kLightingVertexShader, fragment)) return;
  if (!state.lights_texture.create(NightLightsBuffer::kWidth, NightLightsBuffer::kHeight)) return;
  // The picture has half the logical resolution, and smoothing hides its pixels when it is
  // stretched over the scene.
  state.lights_texture.setSmooth(true);
  // A new texture has undefined contents. Without this upload of zeros a map with no lights would
  // show them, because update reports no change while the list is still empty.
  state.lights_texture.update(state.lights.pixels());
  sf::Shader& s = state.shader;
  s.setUniform("texture", sf::Shader::CurrentTexture);
  s.setUniform("lights", state.lights_texture);
  // A unit vector across the shafts: the noise varies along it, so the shafts run at right angles
  // to it over the ground.
  s.setUniform("beamPerW", sf::Glsl::Vec2(-0.8660254f, 0.5f));
  set_float_uniforms(s, kNightFloats, std::size(kNightFloats));
  set_color_uniforms(s, kNightColors, std::size(kNightColors));
  state.ready = true;
}

}  // namespace

NightCompositeState& get_night_composite() {
  static NightCompositeState state;
  // The initialiser of a static runs once, which makes this the single build attempt. It always
  // yields true, and success is told by state.ready alone.
  static const bool built = (build(state), true);
  (void)built;
  return state;
}

bool night_composite_ready() { return get_night_composite().ready; }

bool draw_night_composite(CGame* game, float amount) {
  NightCompositeState& state = get_night_composite();
  if (!state.ready) return false;
  // Uploading is the costly part, so it happens only when the light list differs from the one last
  // drawn.
  if (state.lights.update(world_lights())) state.lights_texture.update(state.lights.pixels());

  sf::Shader& s = state.shader;
  s.setUniform("toLogical", scene_to_logical(game));
  // Taken modulo one day to keep the float precise enough for smooth motion: near 86400 seconds
  // its steps are still about 8 ms.
  s.setUniform("time",
               static_cast<float>(qm::shared::get_time_ms() % 86400000) / 1000.0f);
  s.setUniform("amount", amount);

  GroundPoint beam = default_beam_direction();
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f, focus_x = 0.0f, focus_y = 0.0f;
  const bool view3d = lighting_uses_world_turn_view();
  set_view_uniforms(s, game, view3d);
  if (view3d) {
    const WorldTurnView& view = world_turn_view();
    beam = moon_beam_direction(view);
    const auto corners = project_view3d(view, 0.0f, 0.0f, view.view_width, view.view_height, 4000.0f);
    // The turned view shows a slanted patch of ground, so the fog search uses the box around its
    // corners. They are relative to the view origin, which is added afterwards to get world
    // coordinates.
    left = right = corners[0].x;
    top = bottom = corners[0].y;
    for (const GroundPoint& c : corners) {
      left = std::min(left, c.x);
      right = std::max(right, c.x);
      top = std::min(top, c.y);
      bottom = std::max(bottom, c.y);
    }
    left += view.origin_x;
    right += view.origin_x;
    top += view.origin_y;
    bottom += view.origin_y;
    focus_x = view.origin_x + view.focus_x;
    focus_y = view.origin_y + view.focus_y;
  } else {
    // The flat view covers 800 by 600 from the camera: with the camera at (1000, 2000) the box
    // reaches to (1800, 2600) and the focus is (1400, 2300).
    const float vx = game != nullptr ? static_cast<float>(game->camera.x) : 0.0f;
    const float vy = game != nullptr ? static_cast<float>(game->camera.y) : 0.0f;
    left = vx;
    top = vy;
    right = vx + 800.0f;
    bottom = vy + 600.0f;
    focus_x = vx + 400.0f;
    focus_y = vy + 300.0f;
  }
  s.setUniform("beamDirS", sf::Glsl::Vec2(beam.x, beam.y));

  std::array<FogZone, kFogZonesMax> zones{};
  const int n = collect_fog_zones(left, top, right, bottom, focus_x, focus_y, zones);
  if (n > 0) {
    sf::Glsl::Vec4 packed[kFogZonesMax];
    for (int i = 0; i < n; ++i)
      packed[i] = sf::Glsl::Vec4(zones[i].x, zones[i].y, zones[i].radius, zones[i].strength);
    // With no zones the array keeps its old contents, which does no harm because a zones value of
    // 0 makes the shader skip the fog.
    s.setUniformArray("zone", packed, static_cast<std::size_t>(n));
  }
  s.setUniform("zones", static_cast<float>(n));

  if (game == nullptr || game->renderer == nullptr) return false;
  qm::shared::render::SFMLRenderer* impl = game->renderer->get_impl();
  if (impl == nullptr) return false;
  return impl->apply_scene_shader(s);
}
