/*
 * Gives birth to fog, smoke and embers at random points of a boss's outline, ages them and turns
 * them into textured quads. A particle is assigned to the back or front layer at birth and stays
 * there. The update runs once per frame, after the outline pointer is set; the geometry step then
 * only reads the particles, so it can run once for each layer. Drawing sends six arrays in a fixed
 * order, mixing alpha and additive blending. The outline is borrowed, so it must stay alive while
 * the layers point to it.
 */
#include "client/effects/sprite_fx/viderid_fog.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/viderid_fire.h"
#include "client/effects/world_fx/world_fx_geometry.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"

namespace qm::client::viderid_fx {

namespace {

using qm::shared::rand_fraction;
using qm::shared::rand_value;

constexpr float kFrontShare = 0.23f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rounds to the nearest byte, so 0.5 gives 128. The clamp comes first because converting a float
// outside the byte's range is undefined.
std::uint8_t alpha_byte(float a) { return static_cast<std::uint8_t>(clamp01(a) * 255.0f + 0.5f); }

template <typename T>
void drop_finished(std::vector<T>& list) {
  // After this each remaining particle has age below life, so fade can divide by life.
  list.erase(std::remove_if(list.begin(), list.end(), [](const T& p) { return p.age >= p.life; }), list.end());
}

// Where a particle is born: a point of the outline, in front of or behind
// the body. The draws are made whether or not the list has room.
struct Birth {
  float x = 0.0f, y = 0.0f;
  bool front = false;
};

// The outline must not be empty, as its size is the divisor of the modulo; update_fog returns
// before this in that case.
Birth birth(const Polygon& outline, float spread_x) {
  const OutlinePoint& p = outline[static_cast<std::size_t>(rand_value()) % outline.size()];
  Birth b;
  b.front = rand_fraction() < kFrontShare;
  b.x = (rand_fraction() * 2.0f - 1.0f) * spread_x + p.x;
  // Front particles start 2 to 12 px below the outline point, those behind 4 to 16 px above it.
  b.y = (b.front ? rand_fraction() * 10.0f + 2.0f : rand_fraction() * 12.0f - 16.0f) + p.y;
  return b;
}

// Fade-in over the first 18 % of the life, fade-out over the last 30 %.
struct Fade {
  float t = 0.0f, in = 0.0f, out = 0.0f;
};

Fade fade(float age, float life) {
  Fade f;
  f.t = std::min(age / life, 1.0f);
  f.in = clamp01(f.t / 0.18f);
  f.out = clamp01((1.0f - f.t) / 0.3f);
  return f;
}

}  // namespace

void VideridFogLayers::update_fog(float dt) {
  for (FogParticle& p : fog) {
    p.age += dt;
    p.x += p.vx * dt;
  }
  for (FogParticle& p : smoke) {
    p.age += dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
  }
  for (EmberParticle& p : embers) {
    p.age += dt;
    // The phase drives a sideways sway through vx, and also the twinkle in build_fog_arrays.
    p.phase += 9.0f * dt;
    p.vx += std::sin(p.phase) * 50.0f * dt;
    p.x += p.vx * dt;
    // The climb is kept apart from y, which stays at the birth point; drawing subtracts height
    // from y.
    p.height += p.rise * dt;
  }
  drop_finished(fog);
  drop_finished(smoke);
  drop_finished(embers);

  // Comes after the ageing, so existing particles still fade out. Clearing the accumulators makes
  // births start afresh when an outline returns.
  if (outline == nullptr || outline->empty()) {
    fog_acc = smoke_acc = ember_acc = 0.0f;
    return;
  }
  const Polygon& points = *outline;

  // At 14 births a second and lives of at most 3.54 s, about 50 puffs are alive at once, well
  // under the cap.
  fog_acc += 14.0f * dt;
  while (fog_acc >= 1.0f) {
    fog_acc -= 1.0f;
    const Birth b = birth(points, 10.0f);
    if (fog.size() >= kFogCap) continue;
    FogParticle p;
    // Measured from the anchor, so the sign of x sets the side of the drift: a puff at 40 moves
    // right at 6 to 14 px/s, one at -40 moves left.
    p.x = b.x;
    p.y = b.y;
    p.front = b.front ? 1 : 0;
    // Drifts away from the centre line in proportion to its distance.
    p.vx = (rand_fraction() * 0.2f + 0.15f) * p.x;
    p.vy = 0.0f;
    p.life = (rand_fraction() * 0.4f + 0.8f) * 2.95f;
    p.size = (rand_fraction() * 0.4f + 0.8f) * 129.0f;
    p.first_cell = rand_fraction() * 10.0f + 10.0f;
    p.cell_speed = 1.0f;
    p.mirror = rand_fraction() < 0.5f ? 1 : 0;
    fog.push_back(p);
  }

  smoke_acc += 14.0f * dt;
  while (smoke_acc >= 1.0f) {
    smoke_acc -= 1.0f;
    const Birth b = birth(points, 5.0f);
    if (smoke.size() >= kSmokeCap) continue;
    FogParticle p;
    p.x = b.x;
    p.y = b.y;
    p.front = b.front ? 1 : 0;
    p.vx = rand_fraction() * 12.0f - 6.0f;
    // It stays 0; its draw is still made, so the draws after it keep their
    // order.
    static_cast<void>(rand_fraction());
    p.vy = 0.0f;
    p.life = (rand_fraction() * 0.4f + 0.8f) * 2.6f;
    p.size = (rand_fraction() * 0.5f + 0.75f) * 57.0f;
    // Front puffs play half of the cells left after first_cell: from 13 they end at 13 + 0.5 * 50
    // = 38, while those behind run on to 63.
    p.cell_speed = b.front ? 0.5f : 1.0f;
    p.first_cell = rand_fraction() * 10.0f + 12.0f;
    p.mirror = rand_fraction() < 0.5f ? 1 : 0;
    smoke.push_back(p);
  }

  ember_acc += 12.0f * dt;
  while (ember_acc >= 1.0f) {
    ember_acc -= 1.0f;
    const Birth b = birth(points, 5.0f);
    if (embers.size() >= kEmberCap) continue;
    EmberParticle p;
    p.x = b.x;
    p.y = b.y;
    p.front = b.front ? 1 : 0;
    p.height = rand_fraction() * 6.0f;
    p.vx = rand_fraction() * 20.0f - 10.0f;
    p.rise = rand_fraction() * 50.0f + 40.0f;
    p.life = rand_fraction() + 0.9f;
    p.phase = rand_fraction() * 6.0f;
    embers.push_back(p);
  }
}

// sf::VertexArray defaults to points, so each array is set to triangles here.
FogArrays::FogArrays()
    : glow(sf::Triangles),
      fog(sf::Triangles),
      fog_tint(sf::Triangles),
      smoke(sf::Triangles),
      smoke_tint(sf::Triangles),
      embers(sf::Triangles) {}

void append_cell_quad(sf::VertexArray& array, const sf::Vector2u& texture_size, int cell, float x, float y, float size,
                      float anchor_x, float anchor_y, bool mirror, const sf::Color& colour, const FogBand* band) {
  // Written as a negation so that NaN is rejected along with zero and negative sizes; size is a
  // divisor further down.
  if (!(size > 0.0f)) return;
  cell = std::clamp(cell, 0, 63);
  const float cw = static_cast<float>(texture_size.x) / 8.0f;
  const float ch = static_cast<float>(texture_size.y) / 8.0f;
  float u_left = static_cast<float>(cell % 8) * cw;
  float u_right = u_left + cw;
  // Swapping the texture edges flips the picture and leaves the square where it is.
  if (mirror) std::swap(u_left, u_right);
  const float v_top = static_cast<float>(cell / 8) * ch;

  const float left = x - size * anchor_x;
  // With size 100 and anchor_y 0.72 at y 200, the square runs from 128 to 228.
  const float top = y - size * anchor_y;
  const float right = left + size;
  const float bottom = top + size;

  // Strip edges in rising order, at most four. The cuts at the band's edges are needed because
  // alpha is interpolated linearly between vertices; a single quad would spread the ramp over its
  // full height. A square from 0 to 100 with a band from 30 to 70 gives the strips 0-30, 30-70 and
  // 70-100.
  float cuts[4] = {top};
  int count = 1;
  if (band != nullptr) {
    if (top < band->top && band->top < bottom) cuts[count++] = band->top;
    if (band->bottom > cuts[count - 1] && band->bottom < bottom) cuts[count++] = band->bottom;
  }
  cuts[count++] = bottom;

  const auto ramp = [band](float at) {
    if (band == nullptr) return 1.0f;
    // Goes from 0 at the band's top to 1 at its bottom; the minimum height of 1 prevents a
    // division by zero.
    return clamp01((at - band->top) / std::max(band->bottom - band->top, 1.0f));
  };
  for (int i = 0; i + 1 < count; ++i) {
    const float ya = cuts[i];
    const float yb = cuts[i + 1];
    const float fa = ramp(ya);
    const float fb = ramp(yb);
    // A strip that is transparent at both edges is left out, like 0-30 in that example.
    if (fa <= 0.0f && fb <= 0.0f) continue;
    // Maps the row back to the same fraction of the cell, so the cuts don't distort the picture.
    const float va = (ya - top) / size * ch + v_top;
    const float vb = (yb - top) / size * ch + v_top;
    sf::Color upper = colour;
    sf::Color lower = colour;
    upper.a = static_cast<std::uint8_t>(static_cast<float>(colour.a) * fa);
    lower.a = static_cast<std::uint8_t>(static_cast<float>(colour.a) * fb);
    const sf::Vertex v[4] = {
        {{left, ya}, upper, {u_left, va}},
        {{right, ya}, upper, {u_right, va}},
        {{right, yb}, lower, {u_right, vb}},
        {{left, yb}, lower, {u_left, vb}},
    };
    for (int k : {0, 1, 2, 0, 2, 3}) array.append(v[k]);
  }
}

FogArrays build_fog_arrays(const VideridFogLayers& layers, const BossAuraFrames& frames, const sf::Vector2u& fog_size,
                           const sf::Vector2u& smoke_size, int x, int y, std::uint8_t layer, std::int64_t time_ms) {
  FogArrays out;
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const Polygon* outline = layers.outline != nullptr && !layers.outline->empty() ? layers.outline : nullptr;

  // The front layer fades in below the top of the head, so it never covers the
  // face.
  FogBand band_rows;
  // Stays null for the back layer or without an outline, and the quads then keep their full alpha.
  const FogBand* band = nullptr;
  if (layer == 1 && outline != nullptr) {
    float top = (*outline)[0].y;
    for (const OutlinePoint& p : *outline) top = std::min(top, p.y);
    // With the outline's top at -120 and the anchor at 400, the band runs from 244 to 284: nothing
    // shows above 244 and the full alpha is reached at 284.
    band_rows.bottom = top + fy + 4.0f;
    band_rows.top = band_rows.bottom - 40.0f;
    band = &band_rows;
  }

  if (layer == 0 && outline != nullptr) {
    float min_x = (*outline)[0].x, max_x = min_x, max_y = (*outline)[0].y;
    for (const OutlinePoint& p : *outline) {
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
      max_y = std::max(max_y, p.y);
    }
    const float t = static_cast<float>(time_ms);
    const float alpha = (std::sin(t / 110.0f) * 0.15f * std::sin(t / 47.0f) + 0.85f) * 0.2025f;
    // The ground glow is centred under the outline's lowest point and follows its width: an
    // outline 80 px wide gives w = 90 and a height value of 28.8.
    const float w = (max_x - min_x) * 0.75f + 30.0f;
    qm::shared::effects::append_rotated_quad(out.glow, {(max_x + min_x) / 2.0f + fx, max_y + fy}, w, w * 0.32f, 0.0f,
                                             frames.glow, make_color_from_floats(1.0f, 0.55f, 0.25f, alpha));
  }

  for (const FogParticle& p : layers.fog) {
    if (p.front != layer) continue;
    const Fade f = fade(p.age, p.life);
    const float a = clamp01(f.out * f.in * 0.85f);
    // Plays from the puff's own first cell to 63 over its life: first_cell 15 at t 0.5 gives cell
    // 39.
    const int cell = static_cast<int>(p.first_cell + (63.0f - p.first_cell) * f.t);
    const float cx = fx + p.x;
    const float cy = fy + p.y;
    append_cell_quad(out.fog, fog_size, cell, cx, cy, p.size, 0.5f, 0.72f, p.mirror != 0,
                     sf::Color(92, 56, 49, alpha_byte(a)), band);
    // The tint repeats the same quad for the additive pass. The squared term cools it faster than
    // the fog fades: at t 0.5 a quarter of its strength is left.
    const float a2 = clamp01(f.out * f.in * 0.081f * (1.0f - f.t) * (1.0f - f.t));
    append_cell_quad(out.fog_tint, fog_size, cell, cx, cy, p.size, 0.5f, 0.72f, p.mirror != 0,
                     sf::Color(255, 80, 26, alpha_byte(a2)), band);
  }

  for (const FogParticle& p : layers.smoke) {
    if (p.front != layer) continue;
    const Fade f = fade(p.age, p.life);
    const float a = clamp01(f.out * f.in * 0.85f);
    const int cell = static_cast<int>(p.first_cell + f.t * p.cell_speed * (63.0f - p.first_cell));
    const float cx = fx + p.x;
    const float cy = fy + p.y;
    append_cell_quad(out.smoke, smoke_size, cell, cx, cy, p.size, 0.5f, 0.8f, p.mirror != 0,
                     sf::Color(92, 56, 49, alpha_byte(a)), band);
    // No fade-in: the tint glows hottest where the puff is born.
    const float a2 = clamp01(0.225f * (1.0f - f.t) * (1.0f - f.t));
    append_cell_quad(out.smoke_tint, smoke_size, cell, cx, cy, p.size, 0.5f, 0.8f, p.mirror != 0,
                     sf::Color(255, 96, 30, alpha_byte(a2)), band);
  }

  const sf::FloatRect texel(frames.spark.left + frames.spark.width / 2.0f - 1.0f,
                            frames.spark.top + frames.spark.height / 2.0f - 1.0f, 2.0f, 2.0f);
  for (const EmberParticle& p : layers.embers) {
    if (p.front != layer) continue;
    // The sine makes the ember twinkle between 0.2 and 1 while the last factor fades it evenly to
    // 0 over its life.
    const float alpha = (std::sin(2.0f * p.phase) * 0.4f + 0.6f) * (1.0f - std::min(p.age / p.life, 1.0f)) * 0.95f;
    const sf::Vector2f centre(std::round(fx + p.x) + 0.5f, std::round(fy + p.y - p.height) + 0.5f);
    qm::shared::effects::append_rotated_quad(out.embers, centre, 0.6f, 0.6f, 0.0f, texel,
                                             make_color_from_floats(1.0f, 0.84f, 0.55f, alpha));
  }
  return out;
}

void draw_fog_layer(CGame& game, VideridFireState& state, const BossAuraFrames& frames, const BossBaseResources& base,
                    int x, int y, std::uint8_t layer) {
  if (!base.loaded || base.fog == nullptr || base.smoke == nullptr || frames.atlas == nullptr) return;
  const FogArrays arrays = build_fog_arrays(state.fog_layers, frames, base.fog->getSize(), base.smoke->getSize(), x, y,
                                            layer, qm::shared::get_time_ms());
  const sf::BlendMode& alpha = sf::BlendAlpha;
  // Glow first, so that the fog and smoke cover it. Each tint follows its own alpha-blended puffs;
  // drawn earlier, it would be dimmed by them. Embers come last and stay bright on top.
  draw_textured(game, arrays.glow, frames.atlas, blend_additive(), x, y);
  draw_textured(game, arrays.fog, base.fog.get(), alpha, x, y);
  draw_textured(game, arrays.fog_tint, base.fog.get(), blend_additive(), x, y);
  draw_textured(game, arrays.smoke, base.smoke.get(), alpha, x, y);
  draw_textured(game, arrays.smoke_tint, base.smoke.get(), blend_additive(), x, y);
  draw_textured(game, arrays.embers, frames.atlas, blend_additive(), x, y);
}

void draw_textured(CGame& game, const sf::VertexArray& array, const sf::Texture* texture, const sf::BlendMode& blend,
                   int x, int y) {
  if (game.renderer == nullptr || texture == nullptr || array.getVertexCount() == 0) return;
  qm::shared::render::SFMLRenderer* renderer = game.renderer->get_impl();
  if (renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  sf::RenderStates states(blend);
  // States built from a blend mode alone carry no texture, and the quads would show as plain
  // colour.
  states.texture = texture;
  qm::shared::render::draw_vertex_array_hd(*renderer, *target, array, states, static_cast<float>(x),
                                           static_cast<float>(y));
}

}  // namespace qm::client::viderid_fx
