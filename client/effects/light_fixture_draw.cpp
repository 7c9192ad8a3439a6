/*
 * Turns the queued fixture entries into glow sprites, moths, flame strip frames and particle quads
 * on the current render target. draw_pending_light_batches fetches the clocks, the darkness and
 * the torch sprites, then hands each list to its drawing function. Movement is computed from the
 * clock and the fixed particle tables, so no particle state is kept between frames. Entries are
 * drawn inside a DepthScope of their own; fires are first built as four triangle lists, then drawn
 * with the view's vertical stretch.
 */
#include "client/effects/light_fixture_draw.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/effects/light_particle_tables.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/torch_sprites.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"

namespace render = qm::shared::render;

namespace {

using qm::shared::sprite::alpha_byte;

// Size in texture pixels of one picture in the flame strip. Pictures start 15 pixels apart, the
// first at 1, so frame 2 covers x from 31 to 45.
constexpr float kFlameWidth = 14.0f;
constexpr float kFlameHeight = 30.0f;
// Just over one step of an 8-bit alpha (1/255 is about 0.0039); fainter parts are skipped, as they
// would hardly show.
constexpr float kMinAlpha = 0.004f;

sf::Uint8 channel(float value) {
  return static_cast<sf::Uint8>(std::clamp(std::lround(value), 0L, 255L));
}

bool finite(float v) { return std::isfinite(v); }

// The depth test around one fixture; a negative depth switches nothing.
class DepthScope {
 public:
  DepthScope(render::SFMLRenderer& renderer, float depth) : depth_(depth) {
    render::enable_depth(renderer, depth_);
  }
  ~DepthScope() { render::disable_depth(depth_); }
  // A copy would end the depth test a second time.
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  float depth_;
};

bool entry_ok(const LightFixtureEntry& e) {
  return finite(e.x) && finite(e.y) && finite(e.scale) && finite(e.depth) && finite(e.flicker);
}

// A wide warm halo and a small near-white core, both additive. The flicker f and the darkness n
// scale only the alpha; the radius follows s.
void glow_pair(sf::RenderTarget& target, const sf::Texture& glow, float x, float y, float s,
               float f, float n) {
  draw_glow_sprite(target, glow, x, y, 26.0f * s,
                   sf::Color(255, 206, 150, alpha_byte(0.675f * f * n)), sf::BlendAdd);
  draw_glow_sprite(target, glow, x, y, 6.0f * s,
                   sf::Color(255, 250, 235, alpha_byte(0.9f * f * n)), sf::BlendAdd);
}

// Places moth k straight from the clock. k must be 0..6, as moth_table() has seven rows.
void moth(sf::RenderTarget& target, int k, float x, float y, float s, std::uint32_t q, float t,
          float n) {
  const MothParams& m = moth_table()[static_cast<std::size_t>(k)];
  // Start angle of up to about a full turn, mixed from the fixture's hash and k to set the moths
  // apart.
  const float a = 6.28f * mix_unit(q + 7u * static_cast<std::uint32_t>(k));
  const float g = t * m.speed;
  // One shape serves all moths, so colour, scale, rotation and position must each be set again
  // before the draw, or the last moth's values remain.
  static sf::CircleShape shape = [] {
    sf::CircleShape c(1.0f, 8);
    c.setOrigin(1.0f, 1.0f);
    return c;
  }();
  shape.setFillColor(sf::Color(255, 240, 215, alpha_byte(0.85f * n)));
  shape.setScale(1.3f * s, 0.8f * s);
  shape.setRotation(static_cast<float>(k) + 9.0f * t);
  // A reach of 0..1 gives a half width of 12 to 21 world units, plus 4 of wobble, and a half
  // height of 9 to 15. The factors 1.3 and 2.3 keep the path from being a plain ellipse.
  shape.setPosition(x + std::cos(a + g) * (9.0f * m.reach_x + 12.0f) * s +
                        std::sin(2.3f * g + a) * 4.0f * s,
                    y + std::sin(1.3f * g + a) * (6.0f * m.reach_y + 9.0f) * s);
  target.draw(shape);
}

// fmod(time + phase, period) / period: how far one particle is through its loop.
float loop_position(float time, const ParticleTiming& p) {
  // Time 10, phase 1 and period 3 give 2 / 3. The period must not be zero, which the base lengths
  // in the tables ensure.
  return std::fmod(time + p.phase, p.period) / p.period;
}

}  // namespace

int flame_frame(double step) {
  if (!std::isfinite(step)) return 0;
  // fmod keeps the sign, so step -1 gives -1 and becomes frame 15; 37.8 is cut to 37 and gives 5.
  // Reducing before the cast keeps large steps within int.
  const double k = std::fmod(std::trunc(step), 16.0);
  return static_cast<int>(k < 0.0 ? k + 16.0 : k);
}

void draw_glow_sprite(sf::RenderTarget& target, const sf::Texture& texture, float x, float y,
                      float radius, sf::Color colour, const sf::BlendMode& blend) {
  // The negated test refuses a NaN radius too.
  if (!(radius > 0.0f) || colour.a == 0) return;
  const sf::Vector2u size = texture.getSize();
  if (size.x == 0 || size.y == 0) return;
  sf::Sprite sprite(texture);
  sprite.setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
  const float scale = 2.0f * radius / static_cast<float>(size.x);
  sprite.setScale(scale, scale);
  sprite.setPosition(x, y);
  sprite.setColor(colour);
  target.draw(sprite, sf::RenderStates(blend));
}

void append_textured_quad(std::vector<sf::Vertex>& vertices, float left, float top, float right,
                          float bottom, sf::Color colour, float texture_left, float texture_top,
                          float texture_right, float texture_bottom) {
  const sf::Vertex lt({left, top}, colour, {texture_left, texture_top});
  const sf::Vertex rt({right, top}, colour, {texture_right, texture_top});
  const sf::Vertex rb({right, bottom}, colour, {texture_right, texture_bottom});
  const sf::Vertex lb({left, bottom}, colour, {texture_left, texture_bottom});
  // Two triangles sharing the diagonal from left top to right bottom, six vertices for
  // sf::Triangles. They are appended, so one list can hold many quads.
  vertices.insert(vertices.end(), {lt, rt, rb, lt, rb, lb});
}

void draw_lamp_post_entries(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                            const sf::Texture& glow, const std::vector<LightFixtureEntry>& posts,
                            float t, float n) {
  for (const LightFixtureEntry& e : posts) {
    if (!entry_ok(e)) continue;
    const float s = e.scale;
    // The same offsets as lamp_post_offsets(), scaled to the screen; change both together.
    // Negative y is up.
    const float lamps[3][2] = {{e.x + 2.0f * s, e.y - 147.0f * s},
                               {e.x + 16.0f * s, e.y - 94.0f * s},
                               {e.x - 19.0f * s, e.y - 126.0f * s}};
    DepthScope depth(renderer, e.depth);
    for (const auto& lamp : lamps) glow_pair(target, glow, lamp[0], lamp[1], s, e.flicker, n);
    // Seven moths over three lamps: k % 3 gives the first lamp moths 0, 3 and 6, and the others
    // two each.
    for (int k = 0; k < 7; ++k) {
      moth(target, k, lamps[k % 3][0], lamps[k % 3][1], s, e.hash, t, n);
    }
  }
}

void draw_model_lamp_entries(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                             const sf::Texture& glow, const std::vector<LightFixtureEntry>& lamps,
                             float t, float n) {
  for (const LightFixtureEntry& e : lamps) {
    if (!entry_ok(e)) continue;
    DepthScope depth(renderer, e.depth);
    glow_pair(target, glow, e.x, e.y, e.scale, e.flicker, n);
    for (int k = 0; k < 3; ++k) moth(target, k, e.x, e.y, e.scale, e.hash, t, n);
  }
}

void draw_wall_lamp_entries(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                            const TorchSprites& sprites, const std::vector<WallLampEntry>& lamps,
                            float t, float n) {
  const std::vector<WallLampParticles>& particles = wall_lamp_particle_table();
  for (const WallLampEntry& e : lamps) {
    if (!finite(e.x) || !finite(e.y) || !finite(e.scale) || !finite(e.depth) ||
        !finite(e.facing) || !finite(e.flicker)) {
      continue;
    }
    // A row the table does not hold has no particles to animate it.
    if (e.lamp < 0 || static_cast<std::size_t>(e.lamp) >= particles.size()) continue;
    const WallLampParticles& p = particles[static_cast<std::size_t>(e.lamp)];
    const float s = e.scale;
    DepthScope depth(renderer, e.depth);

    const float d = 0.9f * s;
    sf::Sprite sconce(sprites.sconce);
    sconce.setScale(d, d);
    sconce.setPosition(e.x - 11.0f * d, e.y - 2.0f * d);
    // Darkness tints the sconce warm: white at n = 0, (215, 170, 140) at n = 1. A lower facing
    // makes it fainter.
    sconce.setColor(sf::Color(channel(255.0f - 40.0f * n), channel(255.0f - 85.0f * n),
                              channel(255.0f - 115.0f * n), alpha_byte(e.facing)));
    target.draw(sconce);

    const float l = n * e.facing;
    // The sconce is drawn by day as well; smoke, glow, flame and sparks need darkness and are
    // skipped without it.
    if (!(l > kMinAlpha)) continue;
    // Makes the 30 pixel flame 51.3 world units high, the number build_fire_quads divides by to
    // reuse these particle sizes.
    const float scale = 1.71f * s;
    const float height = 30.0f * scale;
    for (int j = 0; j < 5; ++j) {
      const ParticleTiming& puff = p.smoke[static_cast<std::size_t>(j)];
      const float u = loop_position(t, puff);
      // Fades in over the first fifth of the loop, then out: u = 0.1 gives 0.5 × 0.9 × 0.21 =
      // 0.0945 of l. Over the loop the puff rises 70 world units and its radius grows from 5 to
      // 22.5.
      const float alpha = std::min(5.0f * u, 1.0f) * (1.0f - u) * 0.21f * l;
      draw_glow_sprite(
          target, sprites.glow_a,
          e.x + std::sin(1.7f * j + 0.9f * t) * 6.0f * s * u + 4.0f * s * puff.offset,
          e.y - height - 70.0f * s * u, 1.25f * s * (14.0f * u + 4.0f),
          sf::Color(70, 70, 78, alpha_byte(alpha)), sf::BlendAlpha);
    }
    draw_glow_sprite(target, sprites.glow_a, e.x, e.y - 0.45f * height,
                     (1.0f + 0.08f * e.flicker) * 34.0f * s,
                     sf::Color(255, 140, 60, alpha_byte((1.0f + 0.006f * e.flicker) * 0.7f * l)),
                     sf::BlendAdd);

    // Five frames per row number set the lamps apart, at 16 frames a second: lamp 2 at t = 1.5 has
    // step 10 + 24 = 34, which is frame 2.
    const int k = flame_frame(5.0 * e.lamp + 16.0 * static_cast<double>(t));
    sf::Sprite flame(sprites.flame, sf::IntRect(15 * k + 1, 1, 14, 30));
    flame.setScale(scale, scale);
    flame.setPosition(e.x - 7.0f * scale, e.y - height);
    flame.setColor(sf::Color(255, 255, 255, alpha_byte(l)));
    target.draw(flame);

    for (int j = 0; j < 10; ++j) {
      const ParticleTiming& spark = p.sparks[static_cast<std::size_t>(j)];
      const float u = loop_position(t, spark);
      draw_glow_sprite(
          target, sprites.glow_a,
          e.x + std::sin(2.3f * j + 5.0f * t) * 4.0f * s * u + 10.0f * s * spark.offset,
          e.y - 0.6f * height - 55.0f * s * u, 2.2f * s,
          sf::Color(255, 170, 70, alpha_byte((1.0f - u) * 0.95f * l)), sf::BlendAdd);
    }
  }
}

void build_fire_quads(const FireModelEntry& fire, float h, float level, FireQuads& out) {
  // Cleared before the checks, so a refused entry cannot leave the last fire's quads in a reused
  // out.
  for (auto& list : out.lists) list.clear();
  const FireModelKind* kind = fire.kind;
  if (kind == nullptr || !(level > kMinAlpha) || !finite(h) || !finite(fire.x) ||
      !finite(fire.y) || !finite(fire.scale) || !finite(fire.phase)) {
    return;
  }
  const FireParticles& p = fire_particle_table();
  // The phase shifts this fire's whole clock, so fires with different phases do not move in step.
  const float x = h + fire.phase;
  const float g = fire.scale * kind->flame_height;
  const float r = fire.scale * kind->ring_radius;
  const float w = 1.0f + 0.06f * std::sin(9.0f * x) * std::sin(13.7f * x + 1.3f);
  // Screen pixels per wall lamp unit: a wall lamp flame is 51.3 units high, so a fire with g =
  // 102.6 gets L = 2 and its particles grow with it.
  const float L = g / 51.3f;
  const float Q = 14.0f * g / 30.0f;
  const float X = fire.x;
  const float Y = fire.y;
  const float c = level;
  const auto glow_size = static_cast<float>(kTorchGlowSize);
  auto square = [](std::vector<sf::Vertex>& list, float cx, float cy, float half, sf::Color colour,
                   float texture_size) {
    append_textured_quad(list, cx - half, cy - half, cx + half, cy + half, colour, 0.0f, 0.0f,
                         texture_size, texture_size);
  };

  // A smoke of 0.45 gives round(3.6) = 4 puffs; the upper bound matches the eight timings in the
  // table.
  const float smoke_count = std::clamp(std::round(8.0f * kind->smoke), 0.0f, 8.0f);
  for (int j = 0; j < static_cast<int>(smoke_count); ++j) {
    const ParticleTiming& puff = p.smoke[static_cast<std::size_t>(j)];
    const float u = loop_position(x, puff);
    const float size = 1.25f * L * (14.0f * u + 4.0f);
    if (!(size > 0.5f)) continue;
    const float alpha =
        kind->smoke * 0.35f * 1.6f * (1.0f - u) * std::min(5.0f * u, 1.0f) * c;
    if (!(alpha > kMinAlpha)) continue;
    square(out.lists[0],
           X + std::sin(1.7f * j + 0.9f * x) * 6.0f * L * u +
               4.0f * L * puff.offset * (r / 40.0f + 1.0f),
           Y - g - 70.0f * L * u, size, sf::Color(70, 70, 78, alpha_byte(alpha)), glow_size);
  }

  // Shares the smoke's list because both use the same texture, and follows the puffs so that it
  // lies over them.
  const float glow_half = (34.0f * L + r) * w * kind->glow;
  const float glow_alpha = kind->glow * 0.7f * c;
  if (glow_half > 0.5f && glow_alpha > kMinAlpha) {
    square(out.lists[0], X, Y - 0.45f * g, glow_half,
           sf::Color(255, 140, 60, alpha_byte(glow_alpha)), glow_size);
  }

  const int flames = std::clamp(fire.flame_count, 0, static_cast<int>(fire.flames.size()));
  for (int i = 0; i < flames; ++i) {
    const FlameEntry& f = fire.flames[static_cast<std::size_t>(i)];
    if (!finite(f.x) || !finite(f.y) || !finite(f.brightness)) continue;
    const auto a = static_cast<float>(f.index);
    const float sway = 0.3f * 4.0f * L * std::sin(2.1f * a + 5.4f * x);
    const int k = flame_frame(std::floor(static_cast<double>(kind->frames_per_second) * x +
                                         5.0 * f.index));
    // brightness sets the flame's size, not its alpha: 0.5 halves width and height. f.y stays the
    // foot, so swelling raises only the tip.
    const float half = f.brightness * Q * w * 0.5f;
    const auto left = static_cast<float>(15 * k + 1);
    append_textured_quad(out.lists[1], f.x - half + sway, f.y - f.brightness * g * w,
                         f.x + half + sway, f.y, sf::Color(255, 255, 255, alpha_byte(c)), left,
                         1.0f, left + kFlameWidth, 1.0f + kFlameHeight);
  }

  const int sparks = std::clamp(kind->sparks, 0, static_cast<int>(p.sparks.size()));
  // The floor keeps sparks of small fires visible: with L = 0.3 the half size is 1.2, not 0.66.
  const float spark_half = std::max(2.2f * L, 1.2f);
  for (int j = 0; j < sparks; ++j) {
    const ParticleTiming& spark = p.sparks[static_cast<std::size_t>(j)];
    const float u = loop_position(x, spark);
    const float alpha = (1.0f - u) * 0.95f * c;
    if (!(alpha > kMinAlpha)) continue;
    square(out.lists[2],
           X + std::sin(2.3f * j + 5.0f * x) * 4.0f * L * u +
               (1.6f * r + 10.0f * L) * spark.offset,
           Y - 0.6f * g - 55.0f * L * u, spark_half, sf::Color(255, 170, 70, alpha_byte(alpha)),
           glow_size);
  }

  const int embers = std::clamp(kind->embers, 0, static_cast<int>(p.embers.size()));
  for (int j = 0; j < embers; ++j) {
    const ParticleTiming& ember = p.embers[static_cast<std::size_t>(j)];
    const float drift = p.drift[static_cast<std::size_t>(j)];
    // The slower clock makes ember loops last 1.25 times the periods in the table.
    const float u = loop_position(0.8f * x, ember);
    // The colour turns from orange (255, 150, 60) to grey (175, 170, 165) by u = 0.625; the alpha
    // goes on falling until the loop ends.
    const float age = std::min(1.6f * u, 1.0f);
    const sf::Color colour(channel(255.0f - 80.0f * age), channel(150.0f + 20.0f * age),
                           channel(60.0f + 105.0f * age), alpha_byte((1.0f - u) * 0.9f * c));
    square(out.lists[3],
           X + std::sin(static_cast<float>(j) + 1.7f * x) * 3.0f * L * u +
               26.0f * L * u * drift + (1.8f * r + 8.0f * L) * ember.offset,
           Y - 0.35f * g - 85.0f * L * u,
           0.5f * std::max((1.0f - 0.4f * u) * 1.6f * L, 1.0f), colour, 0.0f);
  }
}

void draw_fire_model_entries(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                             const TorchSprites& sprites, const std::vector<FireModelEntry>& fires,
                             float h, float level, float stretch) {
  if (!finite(stretch)) return;
  // Kept between calls so the vectors reuse their memory; calls must therefore stay on one thread.
  static FireQuads quads;
  // Must keep the order of FireQuads::lists, which is also the drawing order from back to front.
  const sf::Texture* textures[4] = {&sprites.glow_b, &sprites.flame, &sprites.glow_b, nullptr};
  for (const FireModelEntry& fire : fires) {
    if (!finite(fire.depth)) continue;
    build_fire_quads(fire, h, level, quads);
    sf::Transform transform;
    // The last step applies first: the fire moves to the origin, is stretched, and moves back. At
    // a stretch of 1.2 a point 50 above fire.y ends 60 above it.
    transform.translate(fire.x, fire.y).scale(1.0f, stretch).translate(-fire.x, -fire.y);
    DepthScope depth(renderer, fire.depth);
    for (std::size_t i = 0; i < quads.lists.size(); ++i) {
      const std::vector<sf::Vertex>& list = quads.lists[i];
      if (list.empty()) continue;
      target.draw(list.data(), list.size(), sf::Triangles,
                  sf::RenderStates(sf::BlendAlpha, transform, textures[i], nullptr));
    }
  }
}

void draw_lamp_posts(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                     const sf::Texture& glow, float t, float n) {
  draw_lamp_post_entries(renderer, target, glow, lamp_post_batch(), t, n);
}

void draw_model_lamps(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                      const sf::Texture& glow, float t, float n) {
  draw_model_lamp_entries(renderer, target, glow, lamp_model_batch(), t, n);
}

void draw_wall_lamps(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                     const TorchSprites& sprites, float t, float n) {
  draw_wall_lamp_entries(renderer, target, sprites, wall_lamp_batch(), t, n);
}

void draw_fire_models(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                      const TorchSprites& sprites, float h) {
  draw_fire_model_entries(renderer, target, sprites, fire_model_batch(), h, batch_fire_level(),
                          world_turn_view().stretch);
}

void draw_pending_light_batches(const CGame* game) {
  // The destructor runs at each return below, so entries that were not drawn do not pile up into
  // the next frame.
  struct ClearOnExit {
    ~ClearOnExit() { clear_light_batches(); }
  } clear_on_exit;
  if (lamp_post_batch().empty() && wall_lamp_batch().empty() && lamp_model_batch().empty() &&
      fire_model_batch().empty()) {
    return;
  }
  // Asked even without a renderer, so the textures are ready by the first
  // drawn frame.
  if (torch_sprites_unavailable()) return;
  const TorchSprites& sprites = torch_sprites();
  render::IRenderer* renderer = game != nullptr ? game->renderer : nullptr;
  render::SFMLRenderer* impl = renderer != nullptr ? renderer->get_impl() : nullptr;
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr || !sprites.ok) return;
  const float t = seconds_of_day();
  const float n = smoothstep();
  // Lamp glows and moths vanish without darkness. Wall lamps are still drawn for their sconces,
  // and fires follow batch_fire_level() instead of n.
  if (n > 0.0f) {
    draw_lamp_posts(*impl, *target, sprites.glow_a, t, n);
    draw_model_lamps(*impl, *target, sprites.glow_a, t, n);
  }
  draw_wall_lamps(*impl, *target, sprites, t, n);
  draw_fire_models(*impl, *target, sprites, seconds_of_hour());
}
