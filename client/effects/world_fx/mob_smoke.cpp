/*
 * Simulates and draws smoke puffs and foot glows, kept as two particle lists in each slot.
 * Emitting, building sprites and drawing all go through mob_smoke_tick first, so whichever call
 * comes first in a given millisecond moves the particles and the later ones find them up to date.
 * Emission turns the slot's last step into fractional credit and spends one whole credit per
 * particle. The sprite builders turn live particles into plain records without touching the
 * target, and the draw functions pass those records to SFML. Both draws share one scratch list, so
 * its contents last only until the next draw.
 */
#include "client/effects/world_fx/mob_smoke.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

#include "client/effects/shaders/mob_fx.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// (next 32-bit output >> 8) / 2^24: 24 even steps in [0, 1).
float uniform(std::mt19937& rng) { return static_cast<float>(rng() >> 8) / 16777216.0f; }

// Shift 16 picks red, 8 green and 0 blue: 0xB03D06 at 16 gives 176.
std::uint8_t channel(std::uint32_t rgb, int shift) { return static_cast<std::uint8_t>((rgb >> shift) & 0xFF); }

// Blends one channel and rounds to nearest. Red from 0xB0 (176) to 0x48 (72) at t = 0.5 gives 124.
std::uint8_t mix(std::uint32_t from, std::uint32_t to, int shift, float t) {
  const float a = channel(from, shift);
  const float b = channel(to, shift);
  return static_cast<std::uint8_t>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}

void drop_finished(std::vector<MobSmokeParticle>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const MobSmokeParticle& p) { return p.age >= p.life; }),
             list.end());
}

// One sf::Sprite serves the whole list, so each property is set again for each record; otherwise
// it would carry over from the one before.
void draw_sprites(const std::vector<MobSmokeSprite>& sprites, sf::RenderTarget& target) {
  const MobFx::PuffTexture& puff = MobFx::puff_texture();
  sf::Sprite sprite;
  for (const MobSmokeSprite& s : sprites) {
    const sf::Texture* texture = s.from_strip ? puff.sheet.get() : puff.generated.get();
    if (texture == nullptr) continue;
    sprite.setTexture(*texture);
    sprite.setTextureRect({s.src_x, s.src_y, s.src_w, s.src_h});
    sprite.setOrigin(s.origin_x, s.origin_y);
    sprite.setPosition(s.x, s.y);
    sprite.setScale(s.scale_x, s.scale_y);
    sprite.setRotation(s.rotation_degrees);
    sprite.setColor(sf::Color(s.r, s.g, s.b, s.a));
    target.draw(sprite, MobFx::particle_states(s.x, s.y, s.height));
  }
}

MobPuffShape current_shape() {
  const MobFx::PuffTexture& puff = MobFx::puff_texture();
  MobPuffShape shape;
  shape.generated_ready = puff.generated_ok && puff.generated != nullptr;
  shape.generated_side = MobFx::kPuffSide;
  shape.strip_loaded = puff.sheet_ok && puff.sheet != nullptr && puff.frame_count > 0;
  shape.frame_side = puff.frame_size;
  shape.frame_count = puff.frame_count;
  return shape;
}

// Scratch for the draws, kept so a frame does not allocate.
std::vector<MobSmokeSprite>& scratch() {
  static std::vector<MobSmokeSprite> sprites;
  return sprites;
}

}  // namespace

void mob_smoke_slot_init(MobSmokeSlot& slot) {
  slot = MobSmokeSlot{};
  slot.smoke.reserve(kMobSmokeCap);
  slot.glows.reserve(kMobGlowCap);
}

// Position moves with the old velocity before the damping shrinks it. The negated test also turns
// away a NaN step.
void mob_smoke_advance(MobSmokeSlot& slot, float dt) {
  if (!(dt > 0.0f)) return;
  for (MobSmokeParticle& p : slot.smoke) {
    p.age += dt;
    p.x += p.vx * dt;
    p.vx *= 0.985f;
    p.y += p.vy * dt;
    p.vy *= 0.992f;
    p.angle += p.spin * dt;
  }
  // Glows never get a velocity or spin, so ageing is all they need.
  for (MobSmokeParticle& p : slot.glows) p.age += dt;
  drop_finished(slot.smoke);
  drop_finished(slot.glows);
}

void mob_smoke_tick(MobSmokeSlot& slot, std::uint32_t now_ms) {
  // The first tick has no earlier time to measure from, so it only records the clock.
  if (slot.last_ms == 0) {
    slot.last_ms = now_ms;
    return;
  }
  // A repeated time leaves step as it was, so several monsters emitting in the same millisecond
  // each earn credit for the full step.
  if (now_ms <= slot.last_ms) return;
  // From 1000 to 1016 ms the step is 0.016 s. A gap of 200 ms is cut to 0.05 s and the rest is
  // dropped, not caught up later.
  slot.step = std::clamp(static_cast<float>(now_ms - slot.last_ms) / 1000.0f, 0.0f, kMobSmokeMaxStep);
  slot.last_ms = now_ms;
  mob_smoke_advance(slot, slot.step);
}

void MobSmokeSlot::advance(std::uint32_t now_ms) { mob_smoke_tick(*this, now_ms); }

void mob_smoke_emit(MobSmokeSlot& slot, const MobSmokeProfile& profile, float x, float y, float w, float h,
                    std::uint32_t now_ms) {
  // Emission depends on the generated puff even when the strip is loaded.
  if (!MobFx::puff_texture().generated_ok) return;
  mob_smoke_tick(slot, now_ms);
  const float s = slot.step;
  if (!(s > 0.0f)) return;

  // Credit carries fractions between calls. At 18 puffs a second and a 0.05 s step each call adds
  // 0.9: the first emits nothing, the second reaches 1.8, emits one puff and keeps 0.8.
  slot.smoke_credit += s * profile.smoke_rate;
  while (slot.smoke_credit >= 1.0f && slot.smoke.size() < kMobSmokeCap) {
    slot.smoke_credit -= 1.0f;
    // Each draw has its own statement because C++ leaves the evaluation order within one
    // expression largely open. Reordering or adding draws changes everything later taken from the
    // slot's generator.
    const float u1 = uniform(slot.rng);
    const float u2 = uniform(slot.rng);
    const float u3 = uniform(slot.rng);
    const float u4 = uniform(slot.rng);
    const float u5 = uniform(slot.rng);
    const float u6 = uniform(slot.rng);
    const float u7 = uniform(slot.rng);
    const float u8 = uniform(slot.rng);
    const float theta = kTwoPi * u1;
    MobSmokeParticle p;
    // Puffs start on an ellipse around a point 0.45 h above the feet; the minimums keep it open
    // for tiny sprites. For w = 40 the sideways reach is 16 * 0.75 = 12 pixels.
    p.x = x + std::cos(theta) * std::max(0.4f * w, 6.0f) * 0.75f;
    p.y = y - 0.45f * h + std::sin(theta) * std::max(0.42f * h, 10.0f) * 0.55f;
    p.vx = (u3 - 0.5f) * 6.0f + (8.0f * u2 + 6.0f) * std::cos(theta);
    // Screen y grows downwards, so rising is negative. A rise of 16 gives speeds from 8 to just
    // under 19.2 pixels a second.
    p.vy = -profile.rise * (0.7f * u4 + 0.5f);
    p.size = profile.size_min + (profile.size_max - profile.size_min) * u5;
    p.angle = kTwoPi * u6;
    p.spin = (u7 - 0.5f) * 0.8f;
    p.age = 0.0f;
    // Lifetimes spread from 0.75 to just under 1.25 times the profile's life, so puffs born
    // together do not vanish together.
    p.life = (0.5f * u8 + 0.75f) * profile.life;
    p.spawn_y = y;
    slot.smoke.push_back(p);
  }

  slot.glow_credit += s * profile.glow_rate;
  while (slot.glow_credit >= 1.0f && slot.glows.size() < kMobGlowCap) {
    slot.glow_credit -= 1.0f;
    const float u = uniform(slot.rng);
    const float u_size = uniform(slot.rng);
    MobSmokeParticle p;
    p.x = x + (u - 0.5f) * w * 0.35f;
    p.y = y;
    p.size = 4.0f + 7.0f * u_size;
    p.life = profile.glow_life;
    p.spawn_y = y;
    slot.glows.push_back(p);
  }
}

void mob_smoke_sprites(MobSmokeSlot& slot, const MobSmokeProfile& profile, const MobPuffShape& puff, float view_x,
                       float view_y, std::uint32_t now_ms, std::vector<MobSmokeSprite>& out) {
  out.clear();
  // Ticking comes before the early return, so particles go on ageing when no texture is ready to
  // show them.
  mob_smoke_tick(slot, now_ms);
  const bool strip = puff.strip_loaded && puff.frame_count > 0 && puff.frame_side > 0;
  if (slot.smoke.empty() || (!strip && !puff.generated_ready)) return;
  // The floor keeps a zero tint_time from dividing by zero below.
  const float tint_span = std::max(profile.tint_time, 0.01f);
  for (const MobSmokeParticle& p : slot.smoke) {
    // m is the share of life used, 0 at birth. A particle with no lifetime counts as finished.
    const float m = p.life > 0.0f ? p.age / p.life : 1.0f;
    // Opacity ramps up over the first 12 percent of life, then falls to zero. With alpha 0.8, m =
    // 0.5 gives about 0.406 * 0.8 = 0.325, stored as 82. A newborn puff has opacity 0 and is
    // skipped.
    const float a = std::clamp(std::pow(1.0f - m, 1.3f) * std::min(m / 0.12f, 1.0f) * profile.alpha, 0.0f, 1.0f);
    if (!(a > 0.004f)) continue;
    MobSmokeSprite s;
    if (strip) {
      // Life is spread evenly over the strip: with 8 frames, m = 0.5 shows frame 4. The upper
      // clamp keeps m = 1 from reading past the last frame.
      const int frame =
          std::clamp(static_cast<int>(std::floor(static_cast<float>(puff.frame_count) * m)), 0, puff.frame_count - 1);
      s.from_strip = true;
      s.src_x = frame * puff.frame_side;
      s.src_w = s.src_h = puff.frame_side;
      s.scale_x = s.scale_y = p.size;
    } else {
      s.src_w = s.src_h = puff.generated_side;
      // The generated puff is a single picture, so it grows by scale, from 1 to 3.2 times its
      // size.
      s.scale_x = s.scale_y = (1.0f + 2.2f * m) * p.size;
    }
    s.origin_x = s.origin_y = static_cast<float>(s.src_w) * 0.5f;
    // Drawn 0 to 6.3 degrees: the puffs only sway, they do not whirl.
    s.rotation_degrees = p.angle;
    s.x = p.x - view_x;
    s.y = p.y - view_y;
    // The tint finishes early: with a tint_time of 0.22 the end colour is reached at 22 percent of
    // life and then held.
    const float t = std::min(m / tint_span, 1.0f);
    s.r = mix(profile.tint_start, profile.tint_end, 16, t);
    s.g = mix(profile.tint_start, profile.tint_end, 8, t);
    s.b = mix(profile.tint_start, profile.tint_end, 0, t);
    s.a = static_cast<std::uint8_t>(a * 255.0f);
    // A small sprite can spawn a puff below the feet line; with h = 10 it may start 1 pixel under
    // it. Such a puff counts as on the ground.
    s.height = std::max(p.spawn_y - p.y, 0.0f);
    out.push_back(s);
  }
}

void mob_glow_sprites(MobSmokeSlot& slot, const MobSmokeProfile& profile, const MobPuffShape& puff, float view_x,
                      float view_y, std::uint32_t now_ms, std::vector<MobSmokeSprite>& out) {
  out.clear();
  mob_smoke_tick(slot, now_ms);
  if (slot.glows.empty() || !puff.generated_ready || puff.generated_side <= 0) return;
  const float side = static_cast<float>(puff.generated_side);
  for (const MobSmokeParticle& p : slot.glows) {
    // k falls from 1 to 0 with age while o grows from one to two times the size, so a glow spreads
    // as it fades.
    const float k = p.life > 0.0f ? 1.0f - p.age / p.life : 0.0f;
    const float o = (2.0f - k) * p.size;
    MobSmokeSprite s;
    s.src_w = s.src_h = puff.generated_side;
    s.origin_x = s.origin_y = side * 0.5f;
    s.x = p.x - view_x;
    s.y = p.y - view_y;
    // Layer sizes are in pixels. A glow of size 10 at half its life has o = 15: the outer layer is
    // 45 by 18 with alpha 82, the inner 22.5 by 9 with alpha 100. The outer one goes first so that
    // the inner is drawn over it.
    const struct {
      float w, h;
      std::uint32_t rgb;
      float alpha;
    } layers[2] = {{3.0f * o, 1.2f * o, profile.glow_outer, 165.0f}, {1.5f * o, 0.6f * o, profile.glow_inner, 200.0f}};
    for (const auto& layer : layers) {
      // Dividing by the texture side makes the pixel size independent of the puff's resolution.
      s.scale_x = layer.w / side;
      s.scale_y = layer.h / side;
      s.r = channel(layer.rgb, 16);
      s.g = channel(layer.rgb, 8);
      s.b = channel(layer.rgb, 0);
      s.a = static_cast<std::uint8_t>(std::clamp(std::floor(layer.alpha * k), 0.0f, 255.0f));
      out.push_back(s);
    }
  }
}

void mob_smoke_draw(MobSmokeSlot& slot, const MobSmokeProfile& profile, sf::RenderTarget& target, float view_x,
                    float view_y, std::uint32_t now_ms) {
  std::vector<MobSmokeSprite>& sprites = scratch();
  mob_smoke_sprites(slot, profile, current_shape(), view_x, view_y, now_ms, sprites);
  draw_sprites(sprites, target);
}

void mob_glow_draw(MobSmokeSlot& slot, const MobSmokeProfile& profile, sf::RenderTarget& target, float view_x,
                   float view_y, std::uint32_t now_ms) {
  std::vector<MobSmokeSprite>& sprites = scratch();
  mob_glow_sprites(slot, profile, current_shape(), view_x, view_y, now_ms, sprites);
  draw_sprites(sprites, target);
}

// Unlike mob_smoke_slot_init, this leaves the generator where it is, so the random sequence runs
// on. Zeroing last_ms makes the next tick only record the time, so the gap across the reset moves
// nothing.
void mob_smoke_reset_all() {
  for (int i = 0; i < 2; ++i) {
    MobSmokeSlot& slot = MobFx::slot(i);
    slot.smoke.clear();
    slot.glows.clear();
    slot.last_ms = 0;
    slot.smoke_credit = 0.0f;
    slot.glow_credit = 0.0f;
  }
}
