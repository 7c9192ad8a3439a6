/*
 * Draws the scene behind the front-end screens in layers: the painting, then, on the default
 * painting, the fire emitters and a band of shader smoke. One random pick is held until a reset,
 * and painting_path turns it into the file in use, from which the readiness test, the texture and
 * the choice to draw effects start. draw_login_background works out one cover transform and uses
 * it for painting and fire, so they stay aligned. Glow and smoke read the shared fire clock, so
 * the fire is advanced first.
 */
#include "client/ui/frontend/login_look/login_background.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/render/screen_layout.h"
#include "client/ui/frontend/login_look/login_fire.h"
#include "client/ui/frontend/login_look/login_quads.h"
#include "client/ui/frontend/login_look/login_random.h"
#include "client/ui/frontend/login_look/login_shader_noise.h"
#include "client/ui/frontend/login_look/login_textures.h"

namespace {

constexpr const char* kVariants[kLoginBackgroundVariantCount] = {
    kLoginBackgroundPath, "sprites/login/background_login_2.png",
    "sprites/login/background_login_3.png"};
constexpr char kFireSheet[] = "sprites/login/fx_fire.png";
constexpr char kGlow[] = "sprites/login/fx_glow.png";

int g_variant = -1;

const sf::BlendMode kAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add);
// The smoke shader already multiplies its colour by its alpha, so the source factor is One;
// SrcAlpha would apply alpha twice.
const sf::BlendMode kPremultiplied(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha,
                                   sf::BlendMode::Add);

// The painting in use: the pick when it decodes, else the default.
const char* painting_path() {
  const int v = login_background_variant();
  if (v != 0 && login_scene_image(kVariants[v]) != nullptr) return kVariants[v];
  return kLoginBackgroundPath;
}

// Clamps first, so values outside 0..1 can't wrap, then rounds to the nearest step: 0.68 gives
// 173.
sf::Uint8 byte_of(float v) {
  return static_cast<sf::Uint8>(std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
}

constexpr char kSmokeVertex[] = R"(
varying vec2 v_uv;
void main() {
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
  gl_FrontColor = gl_Color;
  v_uv = gl_MultiTexCoord0.xy;
}
)";

// Stacks three noise layers, each warped by more noise, the middle one drifting the other way.
// With dens 0.65 the thresholds lo and hi are 0.412 and 0.752. Each layer fills only part of what
// is still open, with weights 0.75, 0.6 and 0.45, so the sum peaks at 0.945 before the top fade
// and alpha. m_fbm comes from the noise source, which must stand in front of this text.
constexpr char kSmokeFragmentBody[] = R"(
varying vec2 v_uv;
uniform float time;
uniform vec2 size;
uniform float scale;
uniform float speed;
uniform float alpha;
uniform float dens;
uniform float soft;
uniform vec3 color;
void main() {
  vec2 p = v_uv * size;
  float near = mix(0.55, 1.0, v_uv.y);
  float lo = mix(0.62, 0.30, dens);
  float hi = lo + 0.34;
  float a = 0.0;
  for (int i = 0; i < 3; ++i) {
    float fi = float(i);
    float g = 0.011 * (1.0 + 0.55 * fi) / (scale * near);
    float dir = (i == 1) ? -0.7 : 1.0;
    vec2 q = vec2(p.x * g, p.y * g * 2.2)
           + vec2(dir * time * speed * (0.09 + 0.05 * fi) * near, time * 0.015) + fi * 13.7;
    vec2 wv = vec2(m_fbm(q * 0.5 + vec2(time * 0.05 * speed, 0.0)),
                   m_fbm(q * 0.5 - vec2(0.0, time * 0.04 * speed) + 7.3));
    float d = smoothstep(lo, hi, m_fbm(q + 2.0 * wv));
    a += (1.0 - a) * d * (0.75 - 0.15 * fi);
  }
  a *= smoothstep(0.0, soft, v_uv.y) * alpha;
  gl_FragColor = vec4(color * a, a);
}
)";

struct SmokeProgram {
  bool tried = false;
  std::unique_ptr<sf::Shader> shader;
};
SmokeProgram& smoke() {
  // Allocated once and never deleted, so the shader is not destroyed with the static objects at
  // exit.
  static SmokeProgram* s = new SmokeProgram;
  return *s;
}

sf::Shader* smoke_shader() {
  SmokeProgram& s = smoke();
  if (s.tried) return s.shader.get();
  // Set before any return below, so a failed build leaves a null shader that later frames get at
  // once.
  s.tried = true;
  if (!sf::Shader::isAvailable()) return nullptr;
  auto shader = std::make_unique<sf::Shader>();
  const std::string fragment = std::string(kLoginNoiseGlsl) + kSmokeFragmentBody;
  if (!shader->loadFromMemory(kSmokeVertex, fragment)) {
    qm::logger::write(0, qm::logger::warn, "[login] el humo no compila: sin humo");
    return nullptr;
  }
  s.shader = std::move(shader);
  return s.shader.get();
}

void draw_smoke(sf::RenderTarget& target, float w, float h) {
  // At or below this height the band would have no height or a negative one; at 600 it is 145
  // high.
  if (h <= static_cast<float>(kLoginSmokeTop)) return;
  sf::Shader* shader = smoke_shader();
  if (shader == nullptr) return;
  shader->setUniform("time", login_fire_clock().scene_seconds);
  shader->setUniform("size", sf::Glsl::Vec2(w, h - kLoginSmokeTop));
  shader->setUniform("scale", 1.0f);
  shader->setUniform("speed", 1.0f);
  shader->setUniform("alpha", 0.75f);
  shader->setUniform("dens", 0.65f);
  shader->setUniform("soft", 0.6f);
  shader->setUniform("color", sf::Glsl::Vec3(1.0f, 1.0f, 1.0f));
  std::vector<sf::Vertex> quad;
  append_quad(quad, 0, kLoginSmokeTop, w, h - kLoginSmokeTop, 0, 0, 1, 1, sf::Color::White);
  sf::RenderStates states(kPremultiplied);
  states.shader = shader;
  target.draw(quad.data(), quad.size(), sf::Triangles, states);
}

// The order matters, as later layers cover earlier ones: patch, flames, a strip of painting over
// the flames, glow, sparks. The emitter's points are in painting pixels and go through the cover
// transform, while flames and sparks are used as screen positions directly.
void draw_fire_emitter(sf::RenderTarget& target, const CoverTransform& cover,
                       const sf::Texture& painting, int i) {
  const LoginFireEmitter& e = login_fire_emitter(i);
  const LoginFireState& s = login_fire_state(i);
  const float fx = cover.scale * e.flame_x + cover.offset_x;
  const float fy = cover.scale * e.flame_y + cover.offset_y;
  if (const sf::Texture* patch = login_scene_texture(e.patch)) {
    sf::Sprite sprite(*patch);
    sprite.setScale(cover.scale, cover.scale);
    sprite.setPosition(cover.scale * e.patch_x + cover.offset_x,
                       cover.scale * e.patch_y + cover.offset_y);
    target.draw(sprite, sf::RenderStates(sf::BlendAlpha));
  }
  if (const sf::Texture* fire = login_scene_texture(kFireSheet)) {
    const float cw = static_cast<float>(fire->getSize().x) / 8.0f;
    const float ch = static_cast<float>(fire->getSize().y) / 8.0f;
    std::vector<sf::Vertex> list;
    list.reserve(s.flames.size() * 6);
    for (const FireFlame& f : s.flames) {
      const float life_part = f.life > 0.0f ? std::min(f.age / f.life, 1.0f) : 1.0f;
      const float a = flame_alpha_curve(life_part) * 0.7f;
      if (a <= 0.003f) continue;
      // This is the quad's width; the corners below make it 4.4 times as high. Size 1 at a curve
      // value of 1 gives about 30 x 132 pixels.
      const float sz = flame_size_curve(life_part) * f.size * 41.5f * 0.5f * 1.45f;
      const float c = std::cos(f.rotation);
      const float sn = std::sin(f.rotation);
      const sf::Vector2f local[4] = {
          {-sz / 2, -2.2f * sz}, {sz / 2, -2.2f * sz}, {sz / 2, 2.2f * sz}, {-sz / 2, 2.2f * sz}};
      sf::Vector2f corners[4];
      for (int k = 0; k < 4; ++k) {
        corners[k] = {f.x + local[k].x * c - local[k].y * sn, f.y + local[k].x * sn + local[k].y * c};
      }
      // Runs through the 64 frames twice in a lifetime, from the flame's own offset. At half life
      // with offset 10 that is 74, so frame 10: column 2, row 1 of the 8 x 8 sheet.
      const int frame = static_cast<int>(std::floor(life_part * 128.0f + f.frame_offset)) % 64;
      const float tx = static_cast<float>(frame % 8) * cw;
      const float ty = static_cast<float>(frame / 8) * ch;
      const sf::Vector2f tex[4] = {{tx, ty}, {tx + cw, ty}, {tx + cw, ty + ch}, {tx, ty + ch}};
      const sf::Color colour(byte_of(1.0f), byte_of(0.68f - 0.4f * life_part),
                             byte_of(0.4f - 0.35f * life_part), byte_of(a));
      append_corners(list, corners, tex, colour);
    }
    if (!list.empty()) {
      sf::RenderStates states(kAdditive);
      states.texture = fire;
      target.draw(list.data(), list.size(), sf::Triangles, states);
    }
  }
  {
    std::vector<sf::Vertex> base;
    // Puts the same piece of painting back over the flames, hiding what they cover there. The
    // source is the inverse of the cover transform: with scale 0.5, offset -80 and fx 200, x is
    // (178 + 80) / 0.5 = 516 and the width 88.
    append_quad(base, fx - 22, fy, 44, 14, (fx - 22 - cover.offset_x) / cover.scale,
                (fy - cover.offset_y) / cover.scale, 44 / cover.scale, 14 / cover.scale,
                sf::Color::White);
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = &painting;
    target.draw(base.data(), base.size(), sf::Triangles, states);
  }
  const float t = login_fire_clock().scene_seconds;
  if (const sf::Texture* glow = login_scene_texture(kGlow)) {
    const float fi = static_cast<float>(i);
    // The sine product stays within -1..1, so the alpha flickers between 0.39 and 0.6; fi shifts
    // the phase, so the emitters don't flicker in step.
    const float a =
        (1.0f - (0.5f * std::sin(2.1f * fi + 17.0f * t) * std::sin(7.3f * t + fi) + 0.5f) * 0.35f) *
        0.6f;
    std::vector<sf::Vertex> quad;
    append_quad(quad, fx - 45, fy - 57, 90, 90, 0, 0, static_cast<float>(glow->getSize().x),
                static_cast<float>(glow->getSize().y), sf::Color(255, 255, 255, byte_of(a)));
    sf::RenderStates states(kAdditive);
    states.texture = glow;
    target.draw(quad.data(), quad.size(), sf::Triangles, states);
  }
  if (!s.sparks.empty()) {
    std::vector<sf::Vertex> list;
    list.reserve(s.sparks.size() * 6);
    for (const FireSpark& p : s.sparks) {
      // The twinkle factor runs from 0.2 to 1 and fades with age. The 1e-6 floor guards a zero
      // lifetime, and byte_of turns a negative result past the end into 0.
      const float a =
          (0.4f * std::sin(2.0f * p.phase) + 0.6f) * (1.0f - p.age / std::max(p.life, 1e-6f)) * 0.9f;
      append_quad(list, std::round(2.0f * p.x) / 2.0f, std::round(2.0f * p.y) / 2.0f, 1, 1, 0, 0, 0,
                  0, sf::Color(255, byte_of(0.85f), byte_of(0.55f), byte_of(a)));
    }
    target.draw(list.data(), list.size(), sf::Triangles, sf::RenderStates(kAdditive));
  }
}

}  // namespace

const char* login_background_variant_path(int index) {
  return kVariants[std::clamp(index, 0, kLoginBackgroundVariantCount - 1)];
}

int login_background_variant() {
  if (g_variant < 0) g_variant = static_cast<int>(login_entropy() % kLoginBackgroundVariantCount);
  return g_variant;
}

bool login_background_is_default() {
  // Follows the file in use, not the pick, so a pick that fails to decode still gets fire and
  // smoke.
  return std::string(painting_path()) == kLoginBackgroundPath;
}

const sf::Texture* login_background_texture() {
  if (const sf::Texture* t = login_scene_texture(painting_path())) return t;
  return login_scene_texture(kLoginBackgroundPath);
}

bool login_background_ready() { return login_scene_image(painting_path()) != nullptr; }

bool login_smoke_shader_ready() { return smoke_shader() != nullptr; }

bool draw_login_background() {
  if (!login_background_ready()) return false;
  sf::RenderTarget* target = login_draw_target();
  if (target == nullptr) return false;
  const sf::Texture* painting = login_background_texture();
  if (painting == nullptr) return false;
  const auto& screen = qm::shared::render::get_screen_layout();
  const float w = static_cast<float>(screen.logical_width);
  const float h = static_cast<float>(screen.logical_height);
  const sf::Vector2u size = painting->getSize();
  const CoverTransform cover =
      cover_transform(static_cast<float>(size.x), static_cast<float>(size.y), w, h);
  sf::Sprite sprite(*painting);
  sprite.setScale(cover.scale, cover.scale);
  sprite.setPosition(cover.offset_x, cover.offset_y);
  target->draw(sprite, sf::RenderStates(sf::BlendAlpha));
  // Must come before the emitters and the smoke, which read the fire's state and clock. It also
  // runs for the other paintings, though they return just below.
  advance_login_fire(cover, qm::shared::get_time_ms());
  if (!login_background_is_default()) return true;
  for (int i = 0; i < kLoginFireEmitterCount; ++i) draw_fire_emitter(*target, cover, *painting, i);
  draw_smoke(*target, w, h);
  return true;
}

void reset_login_background() {
  // The next use picks again. The smoke program is not reset, so a failed build stays failed.
  g_variant = -1;
  reset_login_fire();
  reset_login_textures();
}
