// The green bubbles around a poisoned character: emission, motion and their
// draw as green silhouettes of the bubble sheet.
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/effects/shaders/poison_fx_resources.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"

namespace poison_fx {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kEmitPerSecond = 4.55f;
constexpr int kMaxSpawnsPerStep = 10;
constexpr int kBubbleSheet = 78;

struct SpitOffset {
  float x;
  float y;
};
// The entries run clockwise from straight up, y growing downwards, on an ellipse of 146.7 by 84.1.
// The diagonals are those radii times about 0.707, as in 146.7 * 0.707 = 103.7.
constexpr SpitOffset kSpitOffsets[8] = {{0.0f, -84.1f},  {103.7f, -59.5f}, {146.7f, 0.0f},
                                        {103.7f, 59.5f}, {0.0f, 84.1f},    {-103.7f, 59.5f},
                                        {-146.7f, 0.0f}, {-103.7f, -59.5f}};

// Turns a fractional rate into whole bubbles: amounts add up in acc, and a full unit spawns one.
// From acc = 0.7, an amount of 0.5 spawns one and leaves 0.2. Whatever exceeds the loop limit
// stays in acc for the next step.
void emit(float& acc, float amount, const spawn_context_t& context, bool absolute) {
  acc += amount;
  for (int n = 0; acc >= 1.0f && n < kMaxSpawnsPerStep; ++n) {
    acc -= 1.0f;
    spawn_bubble(context, absolute);
  }
}

}  // namespace

void update(state_t& st, std::uint32_t now) {
  float dt = 0.0f;
  // A zero last_step_ms means there was no earlier step, so that call just stores the time. Later
  // steps are capped at 100 ms, so a long pause neither throws bubbles far nor releases a burst.
  if (st.last_step_ms != 0) dt = std::min(static_cast<float>(now - st.last_step_ms), 100.0f);
  st.last_step_ms = now;
  if (dt <= 0.0f) return;
  const float e = dt / 1000.0f;
  const float k = fade(st, now);
  // Emission stops once end_ms is set, but the code below goes on moving and ageing the existing
  // bubbles until they expire.
  if (st.end_ms == 0 && k > 0.0f) {
    spawn_context_t context;
    context.state = &st;
    float rate = 1.0f;
    if (st.aura != 0) {
      context.spread = 5.82f;
      context.height = 2.425f;
      context.size = 0.873f;
      rate = 4.0f;
    } else {
      context.spread = st.mounted != 0 ? 1.6f : 1.0f;
    }
    const float h = kEmitPerSecond * k * e * rate;
    emit(st.still_acc, h, context, false);
    // A character that moved within the last 150 ms also sheds bubbles fixed in the world, which
    // stay behind as a trail. The separate accumulator keeps the two streams from using up each
    // other's fractions.
    if (now - st.last_moved_ms < 150u) emit(st.moving_acc, h, context, true);
  }
  for (bubble_t& b : st.bubbles) {
    b.age_ms += dt;
    b.x += b.vx * e;
    b.y += b.vy * e;
  }
  st.bubbles.erase(std::remove_if(st.bubbles.begin(), st.bubbles.end(),
                                  [](const bubble_t& b) { return b.age_ms >= b.life_ms; }),
                   st.bubbles.end());
}

void spawn_bubble(const spawn_context_t& context, bool absolute) {
  if (context.state == nullptr) return;
  state_t& st = *context.state;
  // Separate statements fix the order of the seven draws, which C++ would leave open inside one
  // expression. Adding or swapping a draw changes the bubbles that follow from the same seed.
  const float r1 = draw_random();
  const float r2 = draw_random();
  const float r3 = draw_random();
  const float r4 = draw_random();
  const float r5 = draw_random();
  const float r6 = draw_random();
  const float r7 = draw_random();
  const float theta = kTwoPi * r1;
  const float radius = (8.0f + 22.0f * r2) / 2.0f * context.spread;
  const float off = static_cast<float>(st.rider_offset);
  bubble_t b;
  b.x = radius * std::cos(theta) + (absolute ? st.x : 0.0f);
  b.vx = 2.0f * std::cos(theta);
  // The 0.4 flattens the ring into an ellipse, and the second term lifts the bubble. For draws
  // from 0 to 1 the lift is 4 to 44 pixels times context.height; a rider offset of 10 raises the
  // 44 to 54.
  b.y = 0.4f * radius * std::sin(theta) -
        (8.0f + r3 * (2.0f * off + 80.0f)) / 2.0f * context.height + (absolute ? st.y : 0.0f);
  b.vy = -(5.0f + 7.0f * r4) / 2.0f;
  b.life_ms = 2000.0f + 1000.0f * r5;
  b.scale = (0.35f + 0.25f * r6) * context.size;
  b.rotation = kTwoPi * r7;
  // The upper half of the ellipse lies behind the body.
  b.behind = std::sin(theta) < 0.0f ? 1 : 0;
  b.absolute = absolute ? 1 : 0;
  st.bubbles.push_back(b);
}

// Releases eight bubbles at once around a point beside the character. Directions count from 1, and
// values outside 1 to 8 do nothing. The positions are in the world, so the bubbles stay there when
// the character walks on.
void spawn_spit(state_t& st, int direction) {
  if (direction < 1 || direction > 8) return;
  const SpitOffset o = kSpitOffsets[direction - 1];
  for (int i = 0; i < 8; ++i) {
    const float r1 = draw_random();
    const float r2 = draw_random();
    const float r3 = draw_random();
    const float r4 = draw_random();
    const float r5 = draw_random();
    const float r6 = draw_random();
    const float r7 = draw_random();
    const float theta = kTwoPi * r1;
    const float g = 18.0f * 0.9f * 0.97f * r2;
    bubble_t b;
    b.x = st.x + 0.97f * o.x + g * std::cos(theta);
    b.y = st.y + 0.97f * o.y - 14.0f * 0.97f * r3 + 0.4f * g * std::sin(theta);
    b.vx = 6.0f * std::cos(theta);
    b.vy = -(5.0f + 7.0f * r4) / 2.0f;
    b.life_ms = 2000.0f + 1000.0f * r5;
    b.scale = (0.35f + 0.25f * r6) * 0.9f * 0.97f * 1.3f;
    b.rotation = kTwoPi * r7;
    // Directions 8, 1 and 2 have a negative y and go behind the body; the level ones, 3 and 7, go
    // in front.
    b.behind = o.y < 0.0f ? 1 : 0;
    b.absolute = 1;
    st.bubbles.push_back(b);
  }
}

void draw_bubbles(CGame& game, const state_t& st, int x, int y, bool behind) {
  if (st.bubbles.empty()) return;
  qm::shared::render::SFMLRenderer* renderer = current_renderer(game);
  resources_t* res = resources(renderer);
  if (res == nullptr) return;
  auto* sheet = dynamic_cast<qm::shared::sprite::SFMLSprite*>(
      game.effect_sprites.get(static_cast<std::uint64_t>(kBubbleSheet)));
  if (sheet == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  sheet->ensure_loaded();
  const sf::Texture* texture = sheet->texture();
  if (texture == nullptr) return;

  sf::RenderStates base(sf::BlendAlpha);
  float depth = -1.0f;
  bool non_affine = false;
  sf::RenderStates probe;
  if (qm::shared::render::try_draw_hd(*renderer, *target, static_cast<float>(x),
                                      static_cast<float>(y), probe, depth, false, non_affine)) {
    base.transform = probe.transform;
  } else {
    depth = -1.0f;
  }
  base.texture = texture;
  base.shader = &res->silhouette;
  const float f = static_cast<float>(std::max(sheet->hd_scale(), 1));
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(&game, vx, vy);
  // The early returns all lie above this line, so a depth state enabled here is turned off again
  // after the loop.
  const bool depth_on = qm::shared::render::enable_depth(*renderer, depth);
  const int frames = sheet->frame_count();
  for (const bubble_t& b : st.bubbles) {
    if ((b.behind != 0) != behind) continue;
    const float l = b.life_ms > 0.0f ? b.age_ms / b.life_ms : 1.0f;
    // Spreads the even frames 0 to 14 over the bubble's life: l = 0.5 gives 2 * 4 = 8, and the min
    // holds l = 1 at 14.
    const int frame = 2 * std::min(static_cast<int>(8.0f * l), 7);
    if (frame >= frames) continue;
    const qm::shared::sprite::FrameRect rect = sheet->frame_rect(frame);
    if (rect.width == 0 || rect.height == 0) continue;
    // Opacity climbs during the first 15% of the life and then falls; at l = 0.15 it is about
    // 0.823 * 0.585 = 0.48.
    const float a =
        std::pow(std::max(1.0f - l, 0.0f), 1.2f) * std::min(l / 0.15f, 1.0f) * 0.65f * 0.9f;
    if (a <= 0.003f) continue;
    const float tw = static_cast<float>(rect.width) * f;
    const float th = static_cast<float>(rect.height) * f;
    sf::Sprite quad(*texture,
                    sf::IntRect(rect.x, rect.y, static_cast<int>(tw), static_cast<int>(th)));
    quad.setOrigin(tw / 2.0f, th / 2.0f);
    if (b.absolute != 0) {
      quad.setPosition(b.x - static_cast<float>(vx), b.y - static_cast<float>(vy));
    } else {
      quad.setPosition(static_cast<float>(x) + b.x, static_cast<float>(y) + b.y);
    }
    quad.setRotation(b.rotation * 180.0f / 3.14159265359f);
    // Dividing by f undoes the texel size of the quad. The bubble grows towards 1.8 times its
    // starting size as it ages.
    const float grow = (1.0f + 0.8f * l) * b.scale / f;
    quad.setScale(grow, grow);
    quad.setColor(
        sf::Color(255, 255, 255, static_cast<sf::Uint8>(std::clamp(a, 0.0f, 1.0f) * 255.0f)));
    target->draw(quad, base);
  }
  if (depth_on) qm::shared::render::disable_depth(depth);
  sheet->touch();
}

}  // namespace poison_fx
