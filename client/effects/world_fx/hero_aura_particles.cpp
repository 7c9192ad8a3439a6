// The aura's particle simulation: one step per draw of a character, born on
// its silhouette, aged and moved in world pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/effects/world_fx/hero_aura.h"

namespace qm::shared::effects {

namespace {

// Advances one aura by the time since its last step and then draws it. The step finds the body's
// silhouette, drops the particles after a long gap or a big jump, moves and ages the rest, adds
// new ones and passes the state to render_particles. Positions are kept in world pixels, screen
// plus camera, so scrolling does not drag particles along. A last_update of zero means there is no
// earlier step to measure from.
constexpr float kMaxStepSeconds = 0.25f;
constexpr float kMaxJumpPixels = 160.0f;
constexpr float kTurn = 6.283f;
constexpr float kSizeScale = 0.82f;

float r() { return qm::shared::rand_fraction(); }
float in_range(const AuraRange& range) { return range.min + r() * (range.max - range.min); }

// The list must not be empty, since its size is the divisor; the callers check this.
AuraPoint uniform_of(const std::vector<AuraPoint>& points) {
  return points[static_cast<std::size_t>(qm::shared::rand_value()) % points.size()];
}

// A region by its weight among the non-empty ones, then a pixel of it.
AuraPoint region_point(const AuraKindParams& params, const AuraShape& shape) {
  float total = 0.0f;
  int last = -1;
  for (int i = 0; i < 4; ++i) {
    if (shape.regions[static_cast<std::size_t>(i)].empty()) continue;
    // Only non-empty regions count towards the total, so their weights need not add up to 1. With
    // the first kind and region 0 empty the total is 0.64; a roll of 0.5 leaves 0.32, then 0.02,
    // then a negative value, which picks region 2.
    total += params.region_weights[static_cast<std::size_t>(i)];
    last = i;
  }
  if (last < 0) return HeroAura::pick_outline_point(shape);
  float remainder = r() * total;
  // Rounding can leave a small remainder after the last region; starting from the last non-empty
  // one covers that.
  int chosen = last;
  for (int i = 0; i < 4; ++i) {
    if (shape.regions[static_cast<std::size_t>(i)].empty()) continue;
    remainder -= params.region_weights[static_cast<std::size_t>(i)];
    if (remainder <= 0.0f) {
      chosen = i;
      break;
    }
  }
  return uniform_of(shape.regions[static_cast<std::size_t>(chosen)]);
}

AuraPoint spawn_point(int list, const AuraKindParams& params, const AuraShape& shape, float bias) {
  if (list == 4 || (list == 2 && params.l2_from_outline)) return HeroAura::pick_outline_point(shape);
  const float pick = r();
  // One roll is split into bands: whole body, region, outline. With bias 0.3 and the second kind
  // they end at 0.45, 0.83 and 1, so a roll of 0.5 picks a region.
  const float uniform_below = bias + params.uniform_probability;
  if (pick < uniform_below) return uniform_of(shape.pixels);
  if (params.region_probability > 0.0f && pick < params.region_probability + uniform_below) {
    return region_point(params, shape);
  }
  return HeroAura::pick_outline_point(shape);
}

AuraParticle spawn(int list, const AuraKindParams& params, const AuraShape& shape, float world_x,
                   float world_y, float bias) {
  const AuraPoint at = spawn_point(list, params, shape, bias);
  AuraParticle p;
  p.x = p.anchor_x = world_x + at.x;
  p.y = world_y + at.y;
  // Anchored at the bottom of the body, not at the birth height, so flames from head and feet can
  // share one ground point when drawn.
  p.anchor_y = world_y + shape.bottom;
  p.angle = r() * kTurn;
  p.phase = r() * kTurn;
  switch (list) {
    case 0:
      p.vx = (r() - 0.5f) * 0.25f;
      // Y grows downwards, so a negative speed rises. Speeds are in body units per second and
      // become pixels in age_and_move.
      p.vy = -in_range(params.l0_rise);
      p.life = in_range(params.l0_life);
      p.size = in_range(params.l0_size) * params.l0_size_factor * kSizeScale;
      p.angle = (r() - 0.5f) * 0.7f;
      p.cell = qm::shared::rand_value() % 64;
      break;
    case 1:
      p.vx = (r() - 0.5f) * 0.2f;
      p.vy = -(0.4f + r() * 0.5f);
      p.life = 0.6f + r() * 0.6f;
      p.size = (0.5f + r() * 0.3f) * kSizeScale;
      break;
    case 2:
      p.vx = (r() - 0.5f) * (params.l2_glow_sprites ? 0.5f : 1.2f);
      p.vy = -in_range(params.l2_rise);
      p.life = in_range(params.l2_life);
      p.size = in_range(params.l2_size) * kSizeScale;
      break;
    case 3:
      p.life = in_range(params.l3_life);
      p.size = in_range(params.l3_size) * kSizeScale;
      p.cell = qm::shared::rand_value() % 4;
      break;
    default:
      p.vx = (r() - 0.5f) * 0.1f;
      p.vy = -(0.1f + r() * 0.3f);
      p.life = 0.25f + r() * 0.2f;
      p.size = in_range(params.l4_size) * kSizeScale;
      break;
  }
  return p;
}

void age_and_move(AuraParticle& p, float dt) {
  p.age += dt;
  p.x += p.vx * dt * kAuraBodyUnit;
  p.y += p.vy * dt * kAuraBodyUnit;
}

}  // namespace

void HeroAura::step(CGame& game, AuraState& state, int kind, float alpha, bool emit, int x, int y,
                    int sprite, int frame, std::uint32_t now, float emitter_scale,
                    float uniform_bias) {
  qm::shared::sprite::ISprite* sheet =
      sprite < 0 ? nullptr : game.sprites.get(static_cast<std::uint64_t>(sprite));
  const AuraShape* shape = shape_for(sheet, frame);
  // Returns before last_update changes, so a stretch without a shape counts as a gap on the next
  // good step.
  if (shape == nullptr || shape->pixels.empty()) return;

  AuraParticles& particles = state.particles;
  const float wx = static_cast<float>(x) + static_cast<float>(game.camera.x);
  const float wy = static_cast<float>(y) + static_cast<float>(game.camera.y);
  float dt = 0.0f;
  if (particles.last_update != 0) {
    dt = static_cast<float>(now - particles.last_update) / 1000.0f;
    // After a pause the old particles would leap ahead, so the aura starts afresh.
    if (dt > kMaxStepSeconds) {
      clear_particles(state);
      dt = 0.0f;
    }
  }
  if (std::fabs(wx - particles.last_x) > kMaxJumpPixels ||
      std::fabs(wy - particles.last_y) > kMaxJumpPixels) {
    clear_particles(state);
    dt = 0.0f;
  }
  const AuraKindParams& params = aura_kind_params(kind);
  // Shifts list 3 by the body's own movement. It must run before last_x and last_y are
  // overwritten, and a zero dt skips it because the stored position may then be stale.
  if (params.l3_follows && dt > 0.0f) {
    const float dx = wx - particles.last_x, dy = wy - particles.last_y;
    for (AuraParticle& p : particles.lists[3]) {
      p.x += dx;
      p.y += dy;
      p.anchor_x += dx;
      p.anchor_y += dy;
    }
  }
  particles.last_x = wx;
  particles.last_y = wy;
  particles.last_update = now;
  // Scales both birth rate and opacity, so together they follow alpha: 0.25 gives 0.5 for each.
  const float a = std::sqrt(alpha);
  if (dt > 0.0f) {
    // Ageing comes before emitting, so newborn particles are drawn once at their birth point.
    advance(state, dt);
    if (emit) HeroAura::emit(state, params, *shape, a * dt, wx, wy, emitter_scale, uniform_bias);
  }
  render_particles(game, state, kind, *shape, x, y, now, a);
}

void HeroAura::advance(AuraState& state, float dt) {
  auto& lists = state.particles.lists;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    for (AuraParticle& p : lists[i]) {
      if (i == 2) {
        // Sparks wander on two out-of-step waves and slow down.
        p.phase += 9.0f * dt;
        // With dt held to 0.25 the factor is at least 0.7, so drag never reverses a spark.
        const float drag = 1.0f - 1.2f * dt;
        p.vx = (p.vx + std::sin(p.phase) * 3.5f * dt) * drag;
        p.vy = (p.vy + std::cos(1.3f * p.phase) * 2.0f * dt) * drag;
      }
      age_and_move(p, dt);
    }
    // Removal follows ageing, so no particle past its life reaches the drawing.
    std::erase_if(lists[i], [](const AuraParticle& p) { return p.age >= p.life; });
  }
}

void HeroAura::emit(AuraState& state, const AuraKindParams& params, const AuraShape& shape,
                    float amount, float world_x, float world_y, float scale, float bias) {
  if (shape.pixels.empty()) return;
  AuraParticles& particles = state.particles;
  for (int i = 0; i < kAuraLists; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    std::vector<AuraParticle>& list = particles.lists[slot];
    const float cap = static_cast<float>(kAuraListCaps[slot]) * scale;
    float& owed = particles.owed[slot];
    // Fractions carry over between frames: a rate of 220 over 0.016 s owes 3.52, so three are born
    // and 0.52 waits.
    owed += scale * params.rate[slot] * amount;
    while (owed >= 1.0f) {
      owed -= 1.0f;
      // A full list still pays off its debt; otherwise the backlog would burst out as soon as room
      // appeared.
      if (static_cast<float>(list.size()) >= cap) continue;
      // Reserved whole once, so a steady aura allocates nothing per frame.
      if (list.capacity() == list.size()) list.reserve(static_cast<std::size_t>(std::ceil(cap)));
      list.push_back(spawn(i, params, shape, world_x, world_y, bias));
    }
  }
}

// The lists keep their memory for reuse, and the owed fractions stay. Zeroing last_update gives
// the next step a dt of zero.
void HeroAura::clear_particles(AuraState& state) {
  for (auto& list : state.particles.lists) list.clear();
  state.particles.last_update = 0;
}

}  // namespace qm::shared::effects
