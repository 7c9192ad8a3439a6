/*
 * Draws a monster's body frame through a fragment shader that maps its brightness to ice colours
 * and adds moving cracks, pale feet and a darkened edge. The shader and its fixed settings are
 * prepared once and kept in one shared State, which also remembers a failure until the static
 * reset. draw_body turns a sprite frame into a quad, projects it when the HD view is on and hands
 * it to draw, where uniforms_for works out the per-draw values. The two free functions at the end
 * classify maps and object types.
 */
#include "client/effects/shaders/mob_ice_effect.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <string>

#include "client/assets/sfml_sprite.h"
#include "client/base/log_fmt.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/shader_gate.h"
#include "client/effects/shaders/shader_noise.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/world/render/character_draw.h"

namespace MobIceEffect {
namespace {

// Four hours in milliseconds. The wrap keeps the shader time below 14400 s, where a float still
// resolves about 1 ms; a count growing without limit would make the motion jerky.
constexpr std::uint32_t kWrapMs = 14400000;

// Worked in frame coordinates so the veins stay on the body whichever pose or
// atlas position is drawn; the outline's neighbour reads stop at the frame's
// own rectangle so the next pose in the atlas never makes a false edge.
const char* const kFragmentHead = R"(
#version 110
uniform sampler2D texture;
uniform vec2 u_texSize;
uniform vec4 u_rect;
uniform float u_time;
uniform float u_speed;
uniform float u_warp;
uniform float u_pulse;
uniform float u_iceDeep;
uniform float u_iceLight;
uniform float u_rim;
uniform float u_rimKeep;
uniform float u_sat;
uniform float u_crackScale;
uniform float u_crackSharp;
uniform float u_crackThresh;
uniform float u_crackGlow;
uniform float u_crackFollow;
uniform float u_footTop;
uniform float u_footGlow;
uniform vec3 u_c0;
uniform vec3 u_c1;
uniform vec3 u_c2;
uniform vec3 u_c3;
uniform vec3 u_c4;

)";

// After the shared hash and noise.
const char* const kFragmentBody = R"(

float fbm(vec2 p) {
  float v = 0.0;
  float a = 0.5;
  for (int i = 0; i < 5; ++i) {
    v += a * noise(p);
    p *= 2.0;
    a *= 0.5;
  }
  return v;
}

vec3 ramp(float h) {
  h = clamp(h, 0.0, 1.0);
  if (h < 0.25) return mix(u_c0, u_c1, h / 0.25);
  if (h < 0.5) return mix(u_c1, u_c2, (h - 0.25) / 0.25);
  if (h < 0.75) return mix(u_c2, u_c3, (h - 0.5) / 0.25);
  return mix(u_c3, u_c4, (h - 0.75) / 0.25);
}

float alpha_in_frame(vec2 uv, vec2 lo, vec2 hi) {
  if (uv.x < lo.x || uv.y < lo.y || uv.x >= hi.x || uv.y >= hi.y) return 0.0;
  return texture2D(texture, uv).a;
}

void main() {
  vec2 uv = gl_TexCoord[0].xy;
  vec4 px = texture2D(texture, uv);
  if (px.a < 0.02) {
    gl_FragColor = vec4(0.0);
    return;
  }
  vec2 local = (uv * u_texSize - u_rect.xy) / u_rect.zw;
  vec2 body = local * u_rect.zw;
  float lum = dot(px.rgb, vec3(0.299, 0.587, 0.114));

  vec2 p = body / u_crackScale;
  float angle = radians(200.0);
  vec2 flow = vec2(cos(angle), sin(angle)) * (u_speed * u_time / u_crackScale);
  vec2 q = vec2(fbm(p + 0.5 * flow), fbm(p + vec2(5.2, 1.3) - 0.35 * flow));
  float ridge = 1.0 - abs(2.0 * fbm(p + u_warp * q - flow) - 1.0);
  float crack = pow(clamp(ridge, 0.0, 1.0), u_crackSharp);
  crack = smoothstep(u_crackThresh, 1.0, crack);

  float t = clamp((lum - u_iceDeep) / max(0.02, u_iceLight), 0.0, 1.0);
  vec3 colour = ramp(t);

  float d;
  if (lum <= 0.12) {
    d = 1.0;
  } else if (lum >= 0.70) {
    d = 0.0;
  } else {
    float k = (0.70 - lum) / 0.58;
    d = k * k * (3.0 - 2.0 * k);
  }
  crack *= mix(1.0, d, u_crackFollow);
  crack *= 1.0 + u_pulse * sin(2.1 * u_time + 0.08 * body.y);
  colour += u_crackGlow * crack * (u_c4 - colour) * 0.9;

  float foot = smoothstep(u_footTop, 1.0, local.y);
  colour = mix(colour, mix(u_c3, u_c4, 0.5), clamp(foot * u_footGlow, 0.0, 1.0));

  vec2 lo = u_rect.xy / u_texSize;
  vec2 hi = (u_rect.xy + u_rect.zw) / u_texSize;
  vec2 dx = vec2(1.0 / u_texSize.x, 0.0);
  vec2 dy = vec2(0.0, 1.0 / u_texSize.y);
  float ex = alpha_in_frame(uv + dx, lo, hi) - alpha_in_frame(uv - dx, lo, hi);
  float ey = alpha_in_frame(uv + dy, lo, hi) - alpha_in_frame(uv - dy, lo, hi);
  float edge = clamp(length(vec2(ex, ey)), 0.0, 1.0);
  colour *= mix(1.0, u_rimKeep, clamp(edge * u_rim, 0.0, 1.0));

  float g = dot(colour, vec3(0.299, 0.587, 0.114));
  colour = clamp(mix(vec3(g), colour, u_sat), 0.0, 1.0);
  gl_FragColor = vec4(colour, px.a) * gl_Color;
}
)";

// Joins the parts once. Their order matters: the head holds the #version line and the uniforms,
// and fbm in the body calls the noise function that the shared piece supplies.
const std::string& fragment_source() {
  static const std::string source = std::string(kFragmentHead) + qm::client::kGlslHashNoise + kFragmentBody;
  return source;
}

sf::Glsl::Vec3 rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

void set_constants(sf::Shader& s) {
  // CurrentTexture stands for the texture in the draw's render states, so one shader serves
  // different sheets.
  s.setUniform("texture", sf::Shader::CurrentTexture);
  s.setUniform("u_speed", 3.0f);
  s.setUniform("u_warp", 1.35f);
  s.setUniform("u_pulse", 0.15f);
  // The palette position is (brightness - 0.30) / 0.55, clamped: 0.30 or darker gives u_c0, 0.575
  // gives 0.5 and so u_c2, and 0.85 or brighter gives u_c4.
  s.setUniform("u_iceDeep", 0.30f);
  s.setUniform("u_iceLight", 0.55f);
  // At a full-strength edge the colour is multiplied by 1 - 0.85 * (1 - 0.72) = 0.762.
  s.setUniform("u_rim", 0.85f);
  s.setUniform("u_rimKeep", 0.72f);
  s.setUniform("u_sat", 1.36f);
  s.setUniform("u_crackScale", 18.0f);
  s.setUniform("u_crackSharp", 2.6f);
  s.setUniform("u_crackThresh", 0.0f);
  s.setUniform("u_crackGlow", 0.55f);
  // Cracks favour dark areas: brightness up to 0.12 keeps them whole, 0.41 gives d = 0.5 and a
  // factor of 0.15 + 0.85 * 0.5 = 0.575, and 0.70 or more leaves 0.15.
  s.setUniform("u_crackFollow", 0.85f);
  // The foot glow starts 40% down the frame and grows towards the bottom edge, where half of the
  // pale colour is mixed in.
  s.setUniform("u_footTop", 0.40f);
  s.setUniform("u_footGlow", 0.5f);
  s.setUniform("u_c0", rgb(10, 26, 46));
  s.setUniform("u_c1", rgb(21, 69, 110));
  s.setUniform("u_c2", rgb(59, 143, 196));
  s.setUniform("u_c3", rgb(159, 220, 245));
  s.setUniform("u_c4", rgb(234, 250, 255));
}

State& state_record() {
  static State state;
  return state;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  State& s = state_record();
  // The record owns the shader through a plain pointer, so it is deleted before the record is
  // overwritten. Clearing tried lets the next shader() call compile again.
  delete s.shader;
  s = State{};
});

}  // namespace

State& shader() {
  State& state = state_record();
  if (state.tried) return state;
  // Set before any check can fail, so an unsupported GPU or a failed compile is logged once and
  // not retried for the next monster.
  state.tried = true;
  if (!qm::client::shader_gate::supported()) {
    qm::logger::warn_fmt("MobIceEffect: la GPU no soporta shaders, se dibuja normal");
    return state;
  }
  state.shader = new sf::Shader();
  if (!qm::client::shader_gate::load(*state.shader, nullptr, fragment_source().c_str())) {
    qm::logger::warn_fmt("MobIceEffect: no compilo el shader, se dibuja normal");
    return state;
  }
  set_constants(*state.shader);
  // Comes last, so draw cannot use the shader before its constants are set. After a failed load
  // the object stays in the record with ready false, and the reset frees it.
  state.ready = true;
  return state;
}

// The texture size, left and top arrive in texels and are divided by the scale, while width and
// height are already logical. At scale 2, a 1024 x 512 sheet with a 40 x 50 frame at (128, 64)
// gives a size of 512 x 256 and a rect of (64, 32, 40, 50).
bool uniforms_for(unsigned texture_width, unsigned texture_height, int left, int top, int width,
                  int height, std::uint32_t now_ms, int hd_scale, Uniforms& out) {
  if (width <= 0 || height <= 0 || texture_width == 0 || texture_height == 0) return false;
  // A scale of zero or less counts as 1, which keeps the divisions valid.
  const float s = static_cast<float>(std::max(1, hd_scale));
  out.tex_size[0] = static_cast<float>(texture_width) / s;
  out.tex_size[1] = static_cast<float>(texture_height) / s;
  out.rect[0] = static_cast<float>(left) / s;
  out.rect[1] = static_cast<float>(top) / s;
  out.rect[2] = static_cast<float>(width);
  out.rect[3] = static_cast<float>(height);
  out.time = static_cast<float>(now_ms % kWrapMs) / 1000.0f;
  return true;
}

bool draw(sf::RenderTarget& target, const sf::Vertex* vertices, std::size_t count,
          const sf::Texture& texture, int left, int top, int width, int height,
          std::uint32_t now_ms, int hd_scale) {
  State& state = shader();
  if (!state.ready || vertices == nullptr || count == 0) return false;
  const sf::Vector2u size = texture.getSize();
  Uniforms u;
  if (!uniforms_for(size.x, size.y, left, top, width, height, now_ms, hd_scale, u)) return false;
  sf::Shader& sh = *state.shader;
  sh.setUniform("u_texSize", sf::Glsl::Vec2(u.tex_size[0], u.tex_size[1]));
  sh.setUniform("u_rect", sf::Glsl::Vec4(u.rect[0], u.rect[1], u.rect[2], u.rect[3]));
  sh.setUniform("u_time", u.time);
  sf::RenderStates states(sf::BlendAlpha);
  // The vertices already hold their final positions, so no transform may move them again.
  states.transform = sf::Transform::Identity;
  states.texture = &texture;
  states.shader = &sh;
  target.draw(vertices, count, sf::Triangles, states);
  return true;
}

bool draw_body(CGame& game, qm::shared::sprite::ISprite& sprite, int x, int y, int frame) {
  namespace render = qm::shared::render;
  // The cast gives null for a sprite of another class, which then takes the caller's plain path.
  auto* sheet = dynamic_cast<qm::shared::sprite::SFMLSprite*>(&sprite);
  render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  if (sheet == nullptr || renderer == nullptr) return false;
  if (frame < 0 || frame >= sheet->frame_count()) return false;
  sheet->ensure_loaded();
  const sf::Texture* texture = sheet->texture();
  if (texture == nullptr) return false;
  // Nothing compiles, and nothing is flushed, for a body the shader refuses.
  if (!shader().ready) return false;

  sf::VertexArray quad(sf::Triangles);
  sheet->append_frame_quad(quad, static_cast<float>(x), static_cast<float>(y), frame);
  if (quad.getVertexCount() == 0) return false;
  render::ViewProjection view;
  // The map is taken once at (x, y) and applied to the whole quad, so the body moves as one piece.
  // Without a projection the quad stays flat at its screen position.
  if (render::hd_sprites_enabled() && render::project_world_point(static_cast<float>(x),
                                                                  static_cast<float>(y), view)) {
    for (std::size_t i = 0; i < quad.getVertexCount(); ++i) {
      const sf::Vector2f p = quad[i].position;
      quad[i].position = {view.map_x(p.x, p.y), view.map_y(p.x, p.y)};
    }
  }
  const qm::shared::sprite::FrameRect rect = sheet->frame_rect(frame);
  // Sprites queued earlier have to reach the target first, or this direct draw would land beneath
  // them.
  renderer->flush_sprites();
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return false;
  sheet->set_filter_mode(0);
  return draw(*target, &quad[0], quad.getVertexCount(), *texture, rect.x, rect.y, rect.width,
              rect.height, game.now_ms, sheet->hd_scale());
}

}  // namespace MobIceEffect

bool is_icebound_map(std::string_view map_name) { return map_name == "icebound"; }

// Types below 10 are refused at once; from 10 up, the static object types are filtered out.
bool is_hostile_monster_type(int object_type) {
  return object_type >= 10 && !is_static_object_type(object_type);
}
