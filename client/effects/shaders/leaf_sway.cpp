/*
 * Draws one tree frame as a four-corner strip whose fragment shader shifts the sampled pixels by
 * noise and gusts. draw_swaying_tree checks the renderer, sprite, frame and shader, flushes the
 * pending batch and hands over to LeafSway::draw. That asks place for all the geometry, sets the
 * per-tree uniforms and draws. The shader and its status sit in one static record, filled on the
 * first request and emptied by the static reset. Every refusal comes back as false with no tree
 * drawn.
 */
#include "client/effects/shaders/leaf_sway.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <algorithm>
#include <string>
#include <cmath>

#include "client/assets/sfml_sprite.h"
#include "client/base/log_fmt.h"
#include "client/base/static_reset.h"
#include "client/effects/shaders/shader_clock.h"
#include "client/effects/shaders/shader_gate.h"
#include "client/effects/shaders/shader_noise.h"
#include "client/render/sfml_renderer.h"

namespace {

namespace sprite = qm::shared::sprite;

constexpr std::uint32_t kWrapMs = 3600000;
// The centre of the 32-pixel tile the tree stands on, from the frame's pivot.
constexpr float kTileCentre = 16.0f;
// About 70% of full brightness, applied as the vertex colour.
constexpr std::uint8_t kDimGrey = 178;
constexpr std::uint8_t kHalfAlpha = 127;

// Whole-pixel sampling inside the frame: the pixel art is moved, never blurred,
// and what moves past the frame's edge reads transparent.
const char* const kFragmentHead = R"(
#version 110
uniform sampler2D texture;
uniform vec2 u_tex_size;
uniform vec4 u_frame;
uniform vec2 u_base;
uniform vec2 u_world;
uniform float l_time;
uniform float l_amp;
uniform float l_scale;
uniform float l_speed;
uniform float l_shimmer;
uniform float l_gust;
uniform float l_gust_speed;
uniform float l_gust_len;
uniform vec2 l_dir;
uniform float l_trunk;
uniform float l_lean;

)";

// After the shared hash and noise.
const char* const kFragmentBody = R"(

void main() {
  vec2 p = gl_TexCoord[0].xy * u_tex_size - u_frame.xy;
  vec2 world = u_world + p;

  float h = clamp((u_base.y - p.y) / max(u_base.y, 1.0), 0.0, 1.0);
  float wv = smoothstep(l_trunk, l_trunk + 0.30, h);
  float wh = smoothstep(6.0, 34.0, abs(p.x - u_base.x)) * smoothstep(0.0, 0.10, h);
  float w = max(wv, wh);

  float gw = 0.5 + 0.5 * sin(6.28318531 * (dot(world, l_dir) - l_time * l_gust_speed) / l_gust_len);
  gw = gw * gw * (3.0 - 2.0 * gw);
  float g = 1.0 - l_gust * 0.85 * (1.0 - gw);

  vec2 q = world / l_scale;
  float t = l_time * l_speed;
  vec2 d = vec2(noise(q + vec2(t, 0.37 * t)),
                noise(q + vec2(17.3, 5.1) + vec2(-0.53 * t, 0.81 * t))) * 2.0 - 1.0;
  vec2 q2 = 2.3 * q + vec2(3.7, 9.2);
  d += 0.45 * (vec2(noise(q2 + vec2(1.7 * t, 0.0)),
                    noise(q2 + vec2(11.0, 11.0 + 1.9 * t))) * 2.0 - 1.0);
  d.y *= 0.55;

  vec2 off = d * (l_amp * w * g) - l_dir * (l_lean * w * h * gw);
  vec2 s = floor(p + off);
  if (s.x < 0.0 || s.y < 0.0 || s.x >= u_frame.z || s.y >= u_frame.w) {
    gl_FragColor = vec4(0.0);
    return;
  }
  vec4 c = texture2D(texture, (u_frame.xy + s + 0.5) / u_tex_size);

  float n = noise(1.6 * q + vec2(40.0 - 1.2 * t, 0.9 * t)) * 2.0 - 1.0;
  float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  c.rgb = clamp(c.rgb * (1.0 + l_shimmer * 0.35 * n * w * g * (0.5 + lum)), 0.0, 1.0);
  gl_FragColor = c * gl_Color;
}
)";

// The shared noise goes between the two halves: #version has to come before any code, and main
// needs noise declared ahead of it.
const std::string& fragment_source() {
  static const std::string source = std::string(kFragmentHead) + qm::client::kGlslHashNoise + kFragmentBody;
  return source;
}

// Assigning a fresh State also clears tried, so the next call to shader() compiles again. Deleting
// a null shader does nothing.
void release(LeafSway::State& state) {
  delete state.shader;
  state = LeafSway::State{};
}

// Values that are the same for all trees, set once after compiling. The wind blows along 20
// degrees, and a gust returns to the same spot every 640 / 120, about 5.3 seconds.
void set_constants(sf::Shader& shader) {
  constexpr float kDirRadians = 20.0f * 3.14159265f / 180.0f;
  shader.setUniform("texture", sf::Shader::CurrentTexture);
  shader.setUniform("l_amp", 1.4f);
  shader.setUniform("l_scale", 14.0f);
  shader.setUniform("l_speed", 0.9f);
  shader.setUniform("l_shimmer", 0.35f);
  shader.setUniform("l_gust", 0.6f);
  shader.setUniform("l_gust_speed", 120.0f);
  shader.setUniform("l_gust_len", 640.0f);
  shader.setUniform("l_dir", sf::Glsl::Vec2(std::cos(kDirRadians), std::sin(kDirRadians)));
  shader.setUniform("l_trunk", 0.22f);
  shader.setUniform("l_lean", 0.6f);
}

// A function-level static is built on first use, so it does not depend on the order in which files
// are initialised.
LeafSway::State& state_record() {
  static LeafSway::State state;
  return state;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { release(state_record()); });

}  // namespace

LeafSway::State& LeafSway::shader() {
  State& state = state_record();
  if (state.tried) return state;
  // Set before anything can fail, so a missing or broken shader is tried and logged once rather
  // than for every tree in every frame. After a failed compile the shader object stays allocated
  // until release; callers must go by ready, not by the pointer.
  state.tried = true;
  if (!qm::client::shader_gate::supported()) {
    qm::logger::warn_fmt("[Leaf] la GPU no tiene shaders: los arboles quedan quietos");
    return state;
  }
  state.shader = new sf::Shader();
  if (!qm::client::shader_gate::load(*state.shader, nullptr, fragment_source().c_str())) {
    qm::logger::warn_fmt("[Leaf] el shader no compilo: los arboles quedan quietos");
    return state;
  }
  set_constants(*state.shader);
  state.ready = true;
  return state;
}

// The remainder is taken on the integer, before the conversion. A float just under 3600 still
// resolves about 0.00024 seconds, while an unwrapped clock would grow coarser and make the motion
// jerky.
float LeafSway::time_seconds(std::uint32_t since_start_ms) {
  return static_cast<float>(since_start_ms % kWrapMs) / 1000.0f;
}

LeafSway::Placement LeafSway::place(const sprite::FrameRect& rect, int hd_scale,
                                    unsigned texture_width, unsigned texture_height, int x, int y,
                                    int camera_x, int camera_y, std::uint8_t sprite_mode,
                                    bool dim_mark, std::uint32_t translucent) {
  // At least 1, because the sizes below are divided by it.
  const float s = static_cast<float>(std::max(1, hd_scale));
  const float w = rect.width;
  const float h = rect.height;
  Placement out;
  out.tex_size[0] = static_cast<float>(texture_width) / s;
  out.tex_size[1] = static_cast<float>(texture_height) / s;
  out.frame[0] = rect.x / s;
  out.frame[1] = rect.y / s;
  out.frame[2] = w;
  out.frame[3] = h;
  // The tile's centre measured from the frame's own corner, the origin the shader uses for p. A
  // pivot_x of -24 gives 16 + 24 = 40.
  out.base[0] = kTileCentre - static_cast<float>(rect.pivot_x);
  out.base[1] = kTileCentre - static_cast<float>(rect.pivot_y);
  const float cx = static_cast<float>(x + rect.pivot_x);
  const float cy = static_cast<float>(y + rect.pivot_y);
  // Wind is sampled at world positions, so a tree's motion does not change as the camera scrolls
  // and a gust reaches neighbouring trees in turn.
  out.world[0] = cx + static_cast<float>(camera_x);
  out.world[1] = cy + static_cast<float>(camera_y);

  // The margin has to exceed the largest shift. With noise within 0 to 1 that is 1.45 * 1.4 plus a
  // lean of 0.6, about 2.6 pixels, so 6 leaves room. Raising l_amp or l_lean far enough would cut
  // the crown at the quad's edge.
  const float m = static_cast<float>(kMargin);
  const float x0 = cx - m;
  const float y0 = cy - m;
  const float x1 = cx + w + m;
  const float y1 = cy + h + m;
  // The texture side is in texels: the margin and size grow by the scale.
  const float u0 = static_cast<float>(rect.x) - m * s;
  // With scale 2, rect.y 64 and height 48, the rows run from 64 - 12 = 52 to 64 + 54 * 2 = 172:
  // 120 texels over a quad 60 pixels high.
  const float v0 = static_cast<float>(rect.y) - m * s;
  const float u1 = static_cast<float>(rect.x) + (w + m) * s;
  const float v1 = static_cast<float>(rect.y) + (h + m) * s;
  // Top left, bottom left, top right, bottom right: the order a triangle strip needs to cover the
  // rectangle.
  out.corners = {Corner{x0, y0, u0, v0}, Corner{x0, y1, u0, v1}, Corner{x1, y0, u1, v0},
                 Corner{x1, y1, u1, v1}};
  out.grey = sprite_mode == 2 && dim_mark ? kDimGrey : 255;
  // Only the lowest bit of translucent is looked at.
  out.alpha = (translucent & 1u) != 0 ? kHalfAlpha : 255;
  return out;
}

bool LeafSway::draw(sf::RenderTarget& target, sprite::SFMLSprite& sprite, int x, int y,
                    int frame, int camera_x, int camera_y, std::uint8_t sprite_mode,
                    std::uint32_t translucent) {
  const sf::Texture* texture = sprite.texture();
  if (!sprite.is_loaded() || texture == nullptr) return false;
  if (frame < 0 || frame >= sprite.frame_count()) return false;
  State& state = shader();
  // All refusals are settled before the sprite or the target is changed.
  if (!state.ready) return false;

  sprite.touch();
  const sprite::FrameRect rect = sprite.frame_rect(frame);
  sprite.set_filter_mode(0);
  const sf::Vector2u size = texture->getSize();
  const Placement pl = place(rect, sprite.hd_scale(), size.x, size.y, x, y, camera_x, camera_y,
                             sprite_mode, sprite.follows_quality(), translucent);

  sf::Shader& sh = *state.shader;
  // These differ from tree to tree while the shader is shared, so they are set again for each
  // draw.
  sh.setUniform("u_tex_size", sf::Glsl::Vec2(pl.tex_size[0], pl.tex_size[1]));
  sh.setUniform("u_frame", sf::Glsl::Vec4(pl.frame[0], pl.frame[1], pl.frame[2], pl.frame[3]));
  sh.setUniform("u_base", sf::Glsl::Vec2(pl.base[0], pl.base[1]));
  sh.setUniform("u_world", sf::Glsl::Vec2(pl.world[0], pl.world[1]));
  sh.setUniform("l_time", time_seconds(qm::client::shader_clock::since_start_ms()));

  // The shader multiplies its result by gl_Color, which is how the dimming and the half
  // transparency reach the pixels.
  const sf::Color colour(pl.grey, pl.grey, pl.grey, pl.alpha);
  sf::Vertex strip[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const Corner& c = pl.corners[i];
    strip[i] = sf::Vertex({c.x, c.y}, colour, {c.u, c.v});
  }
  sf::RenderStates states(sf::BlendAlpha);
  // The corners are already screen positions, so no further transform applies.
  states.transform = sf::Transform::Identity;
  states.texture = texture;
  states.shader = &sh;
  target.draw(strip, 4, sf::TriangleStrip, states);
  return true;
}

bool draw_swaying_tree(qm::shared::render::IRenderer* renderer, sprite::ISprite& sprite, int x,
                       int y, int frame, int camera_x, int camera_y, std::uint8_t sprite_quality,
                       bool see_through) {
  // The interface types may hide other implementations; a failed cast gives null and the caller
  // falls back to the still tree.
  auto* sfml = dynamic_cast<qm::shared::render::SFMLRenderer*>(renderer);
  auto* sheet = dynamic_cast<sprite::SFMLSprite*>(&sprite);
  if (sfml == nullptr || sheet == nullptr) return false;
  // Only a tree the shader will take may flush the batch.
  if (!sheet->is_loaded() || frame < 0 || frame >= sheet->frame_count()) return false;
  if (!LeafSway::shader().ready) return false;
  // Sprites queued earlier must reach the target before this direct draw, or they would appear on
  // top of a tree that should cover them.
  sfml->flush_sprites();
  sf::RenderTarget* target = sfml->current_target();
  if (target == nullptr) return false;
  return LeafSway::draw(*target, *sheet, x, y, frame, camera_x, camera_y, sprite_quality,
                        see_through ? 1u : 0u);
}
