// The ice particles drawn over a frozen character, once per frame.
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/shaders/freeze_fx_resources.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"

namespace freeze_fx {
namespace {

using qm::shared::sprite::ISprite;
using qm::shared::sprite::SFMLSprite;

// Advances an entry's particles and draws them at most once per frame, however often draw_overlay
// is called for the object. Particles are stored in world coordinates, so the view origin is
// subtracted before each goes to draw_particle, which turns age into size, frame and alpha
// according to kind. Sprite sheets, generated discs and star triangles are all drawn with the same
// placement transform.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegrees = 180.0f / kPi;
constexpr int kIceSprite = 21;     // flash frames 24..31, shards 32..47
constexpr int kBreathSprite = 78;  // puffs on the even frames 4..14

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
sf::Uint8 to_alpha(float a) { return static_cast<sf::Uint8>(clamp01(a) * 255.0f); }

void draw_frame(sf::RenderTarget& target, ISprite* sprite, int frame, float x, float y, float scale,
                float rotation, const sf::Color& colour, const sf::BlendMode& blend,
                const sf::Transform& transform) {
  // The cast gives null both for a missing sprite and for one of another implementation, and
  // either draws nothing.
  auto* sheet = dynamic_cast<SFMLSprite*>(sprite);
  if (sheet == nullptr) return;
  if (!sheet->is_loaded()) sheet->ensure_loaded();
  // Loading may fail, so the state is tested again before the frame count is used.
  if (!sheet->is_loaded() || frame < 0 || frame >= sheet->frame_count()) return;
  const qm::shared::sprite::FrameRect rect = sheet->frame_rect(frame);
  if (rect.width == 0 || rect.height == 0) return;
  sheet->set_filter_mode(0);
  const sf::Texture* texture = sheet->texture();
  if (texture == nullptr) return;
  const int f = std::max(sheet->hd_scale(), 1);
  const int w = rect.width * f;
  const int h = rect.height * f;
  sf::Sprite quad(*texture, sf::IntRect(rect.x, rect.y, w, h));
  quad.setOrigin(static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f);
  quad.setPosition(x, y);
  quad.setRotation(rotation * kDegrees);
  // The sheet may hold f times the logical resolution; dividing by f cancels that. A 32 pixel
  // frame at f 2 covers 64 texels and is drawn at half scale.
  quad.setScale(scale / static_cast<float>(f), scale / static_cast<float>(f));
  quad.setColor(colour);
  sf::RenderStates states(blend);
  states.transform = transform;
  target.draw(quad, states);
  sheet->touch();
}

void draw_texture(sf::RenderTarget& target, const sf::Texture& texture, float x, float y, float scale_x,
                  float scale_y, float rotation, const sf::Color& colour, const sf::BlendMode& blend,
                  const sf::Transform& transform) {
  sf::Sprite quad(texture);
  const sf::Vector2u size = texture.getSize();
  quad.setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
  quad.setPosition(x, y);
  quad.setRotation(rotation * kDegrees);
  quad.setScale(scale_x, scale_y);
  quad.setColor(colour);
  sf::RenderStates states(blend);
  states.transform = transform;
  target.draw(quad, states);
}

// Four triangles: the long arm v to both sides along n, the short arm 0.7 v
// along d.
void draw_star(sf::RenderTarget& target, sf::Vector2f c, float v, float rotation, const sf::Color& colour,
               const sf::Transform& transform) {
  const sf::Vector2f d(std::cos(rotation), std::sin(rotation));
  // n is d turned by a quarter circle, so the two arms always cross at right angles.
  const sf::Vector2f n(-d.y, d.x);
  sf::VertexArray tris(sf::PrimitiveType::Triangles);
  const auto add = [&](sf::Vector2f a, sf::Vector2f b, sf::Vector2f e) {
    tris.append(sf::Vertex(a, colour));
    tris.append(sf::Vertex(b, colour));
    tris.append(sf::Vertex(e, colour));
  };
  add(c - v * n, c + 0.12f * v * d, c + v * n);
  add(c - v * n, c + v * n, c - 0.12f * v * d);
  add(c - 0.7f * v * d, c + 0.1f * v * n, c + 0.7f * v * d);
  add(c - 0.7f * v * d, c + 0.7f * v * d, c - 0.1f * v * n);
  sf::RenderStates states(additive_blend());
  states.transform = transform;
  target.draw(tris, states);
}

void draw_particle(sf::RenderTarget& target, CGame& game, const resources_t& res, const particle_t& p,
                   float x, float y, const sf::Transform& transform) {
  // l is the share of life spent; a particle without a lifetime counts as finished, which also
  // avoids dividing by zero.
  const float l = p.life_ms > 0.0f ? p.age_ms / p.life_ms : 1.0f;
  // Fade-in over the first tenth of life, used by snow and breath.
  const float t = std::min(l / 0.1f, 1.0f);
  switch (p.kind) {
    case 0: {
      // The sine is 0 at birth and at the end and 1 at half life, so a glint swells and shrinks
      // without a jump.
      const float u = std::sin(kPi * l);
      const float v = 3.5f * u;
      // 32 is the side of the image build_disc_texture makes. At the peak v is 3.5, s is about
      // 0.131 and the disc is 4.2 pixels wide.
      const float s = 1.2f * v / 32.0f;
      draw_texture(target, res.glow_disc, x, y, s, s, 0.0f, sf::Color(255, 255, 255, to_alpha(u)),
                   additive_blend(), transform);
      draw_star(target, {x, y}, v, p.rotation, sf::Color(235, 250, 255, to_alpha(0.9f * u)), transform);
      break;
    }
    case 1: {
      // Full until 0.8 of life, then down to 0: at l 0.9 the alpha is 0.45.
      const float a = clamp01(0.9f * t * (1.0f - std::max(l - 0.8f, 0.0f) / 0.2f));
      const float width = static_cast<float>(std::max(res.snow_disc.getSize().x, 1u));
      // For snow, scale is a radius in pixels, so a scale of 1 gives a flake 2 pixels wide.
      const float s = 2.0f * p.scale / width;
      // The sway is added only while drawing; the stored x keeps its plain drift and no error
      // builds up from frame to frame.
      draw_texture(target, res.snow_disc, x + 3.0f * std::sin(p.age_ms / 400.0f + p.phase), y, s, s, 0.0f,
                   sf::Color(244, 251, 255, to_alpha(a)), sf::BlendAlpha, transform);
      break;
    }
    case 2: {
      const float a = clamp01(t * p.alpha * (1.0f - l));
      // Doubling keeps to even frames: l 0 gives 4, l 0.5 gives 10, and the cap holds the end at
      // 14.
      const int frame = 2 * std::min(2 + static_cast<int>(6.0f * l), 7);
      draw_frame(target, game.effect_sprites.get(kBreathSprite), frame, x, y, (1.0f + 1.6f * l) * p.scale, 0.0f,
                 sf::Color(232, 246, 255, to_alpha(a)), additive_blend(), transform);
      break;
    }
    case 3: {
      const float a = clamp01((1.0f - 0.5f * l) * p.alpha);
      const int step = static_cast<int>(8.0f * l);
      // Eight steps over the life, held at 31: l 0.5 gives frame 28.
      draw_frame(target, game.effect_sprites.get(kIceSprite), step < 7 ? 24 + step : 31, x, y - 5.0f, 2.0f, 0.0f,
                 sf::Color(255, 255, 255, to_alpha(a)), sf::BlendAlpha, transform);
      break;
    }
    case 4: {
      // Shards stay at their own alpha until the last 30 percent of life; at l 0.85 half of it is
      // left.
      const float a = clamp01(std::min((1.0f - l) / 0.3f, 1.0f) * p.alpha);
      draw_frame(target, game.effect_sprites.get(kIceSprite), p.frame, x, y, p.scale, p.rotation,
                 sf::Color(255, 255, 255, to_alpha(a)), sf::BlendAlpha, transform);
      break;
    }
    default:
      break;  // frost steps are ground marks, drawn by the tick
  }
}

}  // namespace

// Does nothing for an object without an entry. The x and y given here serve only the HD placement;
// the particles carry their own positions.
void draw_overlay(CGame& game, std::uint16_t object_id, int x, int y) {
  const auto found = registry().find(object_id);
  if (found == registry().end()) return;
  state_t& st = found->second;
  if (st.overlay_frame == frame_counter()) return;
  // Stamped before the update, so a second call in the same frame neither ages the particles twice
  // nor draws them again, even if this call returns early below.
  st.overlay_frame = frame_counter();
  update(st, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  // Tested after the update, which can both emit particles and remove the last one.
  if (st.particles.empty()) return;
  qm::shared::render::SFMLRenderer* renderer = game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  resources_t* res = resources(renderer);
  if (res == nullptr || renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;

  sf::RenderStates placed;
  float depth = -1.0f;
  bool non_affine = false;
  if (!qm::shared::render::try_draw_hd(*renderer, *target, static_cast<float>(x), static_cast<float>(y), placed,
                                       depth, false, non_affine)) {
    // Without HD placement the particles are drawn untransformed with depth -1, whatever the call
    // left in its outputs.
    placed.transform = sf::Transform::Identity;
    depth = -1.0f;
  }
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(&game, vx, vy);
  qm::shared::render::enable_depth(*renderer, depth);
  for (const particle_t& p : st.particles) {
    draw_particle(*target, game, *res, p, p.x - static_cast<float>(vx), p.y - static_cast<float>(vy),
                  placed.transform);
  }
  // Must follow every enable_depth with the same value; the loop between them has no early exit.
  qm::shared::render::disable_depth(depth);
}

}  // namespace freeze_fx
