// The caster's effects on screen: the ground layer before the world pass,
// the breath and the circling orbs around the caster's body, the falling
// orbs after the effect pass.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/caster_fx.h"
#include "client/effects/sprite_fx/viderid_fog.h"
#include "client/effects/sprite_fx/viderid_resources.h"
#include "client/effects/world_fx/world_fx_geometry.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/map3d/view/camera_input.h"
#include "client/world/render/entity_render_state.h"

namespace qm::client::viderid_fx {
namespace {

namespace render = qm::shared::render;
namespace effects = qm::shared::effects;

constexpr float kPi = 3.14159265358979f;
// Orb sprites are numbered from here by variant, so variant 3 draws sprite 157.
constexpr int kFirstOrbSprite = 154;
constexpr int kDiscSide = 64;

// `tried` records the attempt and not its success: a null texture with `tried` set means the build
// failed and is not repeated until the reset.
struct SoftDisc {
  bool tried = false;
  std::unique_ptr<sf::Texture> texture;
};
SoftDisc g_disc;

// Assigning a fresh record frees the texture and clears `tried` together, so the next draw builds
// the disc again.
void reset_statics() { g_disc = SoftDisc{}; }
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_statics);

// Opacity at distance r from the centre, where 1 is the rim. The two slopes meet at r = 0.5, where
// both give 0.45, so no ring shows at the join; the second reaches 0 at r = 1.
float disc_profile(float r) {
  if (r < 0.5f) return 1.0f - 1.1f * r;
  if (r <= 1.0f) return 0.45f * (1.0f - 2.0f * (r - 0.5f));
  return 0.0f;
}

// Made on the first draw only, never on a path without a window.
const sf::Texture* soft_disc_texture() {
  if (g_disc.tried) return g_disc.texture.get();
  // Set before any work, so that a failed upload costs one attempt and not one per draw.
  g_disc.tried = true;
  sf::Image image;
  image.create(kDiscSide, kDiscSide, sf::Color::Transparent);
  for (int j = 0; j < kDiscSide; ++j) {
    for (int i = 0; i < kDiscSide; ++i) {
      // Samples the pixel's middle, mapped to -1..1: column 0 gives -0.984 and column 63 gives
      // 0.984, which keeps the disc symmetric. The corners lie beyond r = 1 and stay transparent.
      const float x = (static_cast<float>(i) + 0.5f) / kDiscSide * 2.0f - 1.0f;
      const float y = (static_cast<float>(j) + 0.5f) / kDiscSide * 2.0f - 1.0f;
      const float a = std::clamp(disc_profile(std::sqrt(x * x + y * y)), 0.0f, 1.0f);
      // Pure white with the shape in alpha alone, so each quad's vertex colour sets the tint.
      image.setPixel(static_cast<unsigned>(i), static_cast<unsigned>(j),
                     sf::Color(255, 255, 255, static_cast<std::uint8_t>(std::lround(255.0f * a))));
    }
  }
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->loadFromImage(image)) return nullptr;
  texture->setSmooth(true);
  g_disc.texture = std::move(texture);
  return g_disc.texture.get();
}

// The whole disc in texture pixels; its 64s must change together with `kDiscSide`.
const sf::FloatRect kDiscRect(0.0f, 0.0f, 64.0f, 64.0f);

// Size and opacity of a flame tongue over its life, 0 to 1. Both tables have three keys, the count
// written out at the `interpolate_curve` calls.
constexpr effects::CurveKey kSizeCurve[] = {{0.0f, 0.47f, 0.6f, 0.6f}, {0.9f, 0.92f, 0.6f, 0.6f}, {1.0f, 1.08f, 1.6f, 1.6f}};
constexpr effects::CurveKey kAlphaCurve[] = {{0.0f, 0.01f, 4.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.3f, -1.3f}};

// Mixed ranges: the colour channels run 0 to 255, while alpha runs 0 to 1.
sf::Color rgba(float r, float g, float b, float alpha) {
  return make_color_from_floats(r / 255.0f, g / 255.0f, b / 255.0f, alpha);
}

void quad_into(sf::VertexArray& list, float x, float y, float half_w, float half_h, float angle,
               const sf::FloatRect& rect, const sf::Color& colour) {
  effects::append_rotated_quad(list, {x, y}, half_w, half_h, angle, rect, colour);
}

sf::VertexArray triangles() { return sf::VertexArray(sf::Triangles); }

// Saves the sprite placement on entry and puts it back on every way out.
class PlacementScope {
 public:
  PlacementScope() : saved_(render::save_sprite_draw_state()) {}
  ~PlacementScope() { render::restore_sprite_draw_state(saved_); }
  PlacementScope(const PlacementScope&) = delete;
  PlacementScope& operator=(const PlacementScope&) = delete;
  const render::SpriteDrawState& saved() const { return saved_; }

 private:
  render::SpriteDrawState saved_;
};

// Only a real target may draw: the disc texture needs a window's context.
bool can_draw(const CGame& game) {
  if (game.renderer == nullptr) return false;
  render::SFMLRenderer* renderer = game.renderer->get_impl();
  return renderer != nullptr && renderer->current_target() != nullptr;
}

// True from 30% to 86% of the breath, that is 540 to 1548 ms after its start. The subtraction is
// unsigned, so a start later than `now` wraps to a huge share and gives false.
bool spraying(const CasterFx& r, std::uint32_t now) {
  const float b = static_cast<float>(now - r.breath_start_ms) / static_cast<float>(kBreathMs);
  return r.breath_active && b >= 0.3f && b <= 0.86f;
}

// The flame area is a grid of 8 by 8 cells counted row by row: cell 13 is column 5, row 1. Expects
// 0 to 63; the caller wraps its number with % 64.
sf::FloatRect flame_cell(const BossAuraFrames& frames, int cell) {
  const float w = frames.flame.width / 8.0f;
  const float h = frames.flame.height / 8.0f;
  return {frames.flame.left + static_cast<float>(cell % 8) * w, frames.flame.top + static_cast<float>(cell / 8) * h,
          w, h};
}

// Takes a world position and subtracts the camera itself. Nearly invisible orbs, absent sprites
// and empty frames return before the placement is touched.
void draw_orb(CGame& game, int variant, int frame, float x, float y, float height, float alpha) {
  if (alpha <= 0.01f) return;
  qm::shared::sprite::ISprite* orb = game.effect_sprites.get(kFirstOrbSprite + variant);
  if (orb == nullptr || orb->frame_count() <= 0) return;
  // The clamp needs the frame count check above it: with no frames its upper bound would fall
  // below its lower one.
  frame = std::clamp(frame, 0, orb->frame_count() - 1);
  const qm::shared::sprite::FrameRect rect = orb->frame_rect(frame);
  if (rect.width == 0) return;
  const float sx = x - static_cast<float>(game.camera.x);
  const float sy = y - static_cast<float>(game.camera.y);
  const PlacementScope scope;
  render::SpriteDrawState anchored = scope.saved();
  anchored.options.anchor_locked = true;
  // The anchor is the ground point under the orb, without `height`; only the drawn position is
  // raised.
  anchored.options.anchor_x = sx;
  anchored.options.anchor_y = sy;
  anchored.options.depth_refinement = true;
  render::restore_sprite_draw_state(anchored);
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = std::min(alpha, 1.0f);
  params.blend_mode = 1;
  params.scale = 0.65f;
  // 0.35 is 1 - 0.65, the part of the pivot offset lost to the scale. A pivot_x of -40 moves the
  // draw point 14 pixels to the right.
  orb->draw(static_cast<int>(std::lround(sx - 0.35f * static_cast<float>(rect.pivot_x))),
            static_cast<int>(std::lround(sy - height - 0.35f * static_cast<float>(rect.pivot_y))), frame, &params);
}

// Fills one vertex list per texture and blend mode, drawn as smoke, then flames with sparks, then
// spray, so the additive light lands on top of the dark smoke. Particles hold world positions with
// z as height; x and y are the body's screen point, passed on as the placement of every batch.
void draw_breath_particles(CGame& game, const CasterFx& r, int x, int y) {
  const BossAuraFrames& frames = aura_frames();
  const sf::Texture* disc = soft_disc_texture();
  const float cx = static_cast<float>(game.camera.x);
  const float cy = static_cast<float>(game.camera.y);

  sf::VertexArray smoke = triangles();
  for (const SmokePuff& s : r.smoke) {
    // A puff grows from 1 to 2.6 times its size, and its opacity follows half a sine wave: 0 at
    // birth, 0.3 at half life, 0 at the end.
    const float e = s.age / s.life;
    const float half = (1.6f * e + 1.0f) * s.size;
    quad_into(smoke, s.x - cx, s.y - cy - s.z, half, half, 0.0f, kDiscRect,
              rgba(26, 18, 10, std::clamp(0.3f * std::sin(kPi * e), 0.0f, 1.0f)));
  }
  draw_textured(game, smoke, disc, sf::BlendAlpha, x, y);

  sf::VertexArray flames = triangles();
  if (frames.atlas != nullptr) {
    for (const FlameTongue& t : r.tongues) {
      // Capped at 1 so that an age past the life cannot run beyond the last curve key.
      const float e = std::min(t.age / t.life, 1.0f);
      const float m = effects::interpolate_curve(kSizeCurve, 3, e);
      // Runs through the 64 cells twice in a life, starting from the tongue's own cell: cell 10 at
      // half life is (10 + 64) % 64, so 10 again.
      const int cell = (t.cell + static_cast<int>(std::floor(128.0f * e))) % 64;
      // Colour changes in four steps and not smoothly: e = 0.4 rounds to step 1, v = 1/3, which
      // lowers green from 173 to about 139.
      const float v = std::min(std::round(3.0f * e), 3.0f) / 3.0f;
      const sf::Color colour =
          rgba(255, (0.68f - 0.4f * v) * 255.0f, (0.4f - 0.35f * v) * 255.0f,
               effects::interpolate_curve(kAlphaCurve, 3, e) * 0.8f);
      quad_into(flames, t.x - cx, t.y - cy - t.z, 0.5f * m * t.size, 2.2f * m * t.size, t.angle,
                flame_cell(frames, cell), colour);
    }
    // The middle fifth of the spark picture in each direction, enough for a quad 1.5 pixels wide.
    // Sparks use the atlas too, so they share the flames' list and its null check.
    const sf::FloatRect dot(frames.spark.left + frames.spark.width * 0.4f, frames.spark.top + frames.spark.height * 0.4f,
                            frames.spark.width * 0.2f, frames.spark.height * 0.2f);
    for (const BreathSpark& s : r.sparks) {
      const float a = std::clamp((0.4f * std::sin(2.0f * s.phase) + 0.6f) * (1.0f - s.age / s.life) * 0.9f, 0.0f, 1.0f);
      quad_into(flames, s.x - cx, s.y - cy - s.z, 0.75f, 0.75f, 0.0f, dot, rgba(255, 217, 140, a));
    }
  }
  draw_textured(game, flames, frames.atlas, blend_additive(), x, y);

  static constexpr float kRamp[4][3] = {{255, 246, 200}, {255, 200, 90}, {255, 120, 30}, {200, 50, 15}};
  sf::VertexArray spray = triangles();
  for (const SprayDrop& p : r.spray) {
    const float e = p.age / p.life;
    // The spray cools through four colours: e = 0.6 picks index 2. At e = 1 the floor gives 4, and
    // the minimum keeps the index inside the table.
    const auto& c = kRamp[std::min(static_cast<int>(std::floor(4.0f * e)), 3)];
    // Fades in over the first 8% of the life, then out. It counts on age not exceeding life, as a
    // negative base raised to 1.3 is not a number.
    const float a = std::clamp(std::pow(1.0f - e, 1.3f) * 0.85f * std::min(e / 0.08f, 1.0f), 0.0f, 1.0f);
    const float half = (1.1f * std::sqrt(e) + 0.35f) * p.size;
    quad_into(spray, p.x - cx, p.y - cy - p.z, half, half, 0.0f, kDiscRect, rgba(c[0], c[1], c[2], a));
  }
  // A glow at the mouth, added last to the spray's list so that it needs no draw of its own.
  if (r.emitting) {
    quad_into(spray, r.mouth_x - cx, r.mouth_y - r.mouth_h - cy, 26.25f, 26.25f, 0.0f, kDiscRect,
              sf::Color(255, 200, 90, 107));
  }
  draw_textured(game, spray, disc, blend_additive(), x, y);
}

// Runs once behind the body and once in front; `ring_orb` assigns each orb a side, and the other
// side's orbs are skipped here.
void draw_orb_ring(CGame& game, const CasterFx& r, std::uint32_t now, bool front) {
  for (int i = 0; i < kOrbCount; ++i) {
    const RingOrb orb = ring_orb(r, i, now);
    if (!orb.visible || orb.front != front) continue;
    draw_orb(game, r.orb_variant[static_cast<std::size_t>(i)], orb.look.frame, orb.x, orb.y, orb.look.height,
             orb.look.alpha);
  }
}

void draw_body_layers(CGame& game, const CEntityRenderState& object, int x, int y, bool front) {
  const CasterFx* r = body_layer_record(object);
  if (r == nullptr || !can_draw(game)) return;
  if (!front) {
    // The pass behind the body stores the ring's centre, taking the body's screen point back to
    // world pixels. The ground layer is drawn before the bodies, so it uses the centre left by the
    // previous frame. The check above ensures a record exists before this lookup, which would
    // otherwise create one.
    CasterFx& ring = caster_fx().records[object.object_id];
    ring.ring_x = static_cast<float>(x + game.camera.x);
    ring.ring_y = static_cast<float>(y + game.camera.y);
  }
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const bool behind = breath_behind_body(map3d::camera_relative_direction(r->direction));
  // Holds in exactly one of the two passes: the one behind when the caster faces away, otherwise
  // the one in front.
  if (behind != front) draw_breath_particles(game, *r, x, y);
  draw_orb_ring(game, *r, now, front);
}

}  // namespace

// Collects scorch marks, the breath's light and the ring's glow into three lists, then draws them
// under one ground placement. The dark marks go first so that the glow adds light over them.
void draw_ground_layer(CGame* game, const CasterFx& r, std::uint32_t now) {
  if (game == nullptr || !can_draw(*game)) return;
  const sf::Texture* disc = soft_disc_texture();
  const BossAuraFrames& frames = aura_frames();
  const float cx = static_cast<float>(game->camera.x);
  const float cy = static_cast<float>(game->camera.y);
  sf::VertexArray dark = triangles();
  sf::VertexArray glow = triangles();
  sf::VertexArray fire = triangles();
  for (const Scorch& s : r.scorches) {
    // Full strength until the last second of life, then a linear fade: with life 2.4 and age 1.9,
    // f is 0.5.
    const float f = 1.0f - std::clamp(s.age - s.life + 1.0f, 0.0f, 1.0f);
    quad_into(dark, s.x - cx, s.y - cy, s.size, 0.6f * s.size, 0.0f, kDiscRect, rgba(12, 8, 6, 0.5f * f));
    // Swings between 0.4 and 1; adding the mark's x shifts the phase, so marks in different
    // columns flicker out of step.
    const float pulse = 0.3f * std::sin(static_cast<float>(now) / 90.0f + s.x) + 0.7f;
    quad_into(glow, s.x - cx, s.y - cy, 0.7f * s.size, 0.4f * s.size, 0.0f, kDiscRect,
              rgba(255, 130, 45, pulse * 0.3f * f));
  }
  if (frames.atlas != nullptr && spraying(r, now)) {
    const int screen = map3d::camera_relative_direction(r.direction);
    // Turns the breath's angle by the camera's rotation in steps of 45 degrees. Adding 8 keeps the
    // remainder from going negative: screen direction 1 with world direction 7 gives 2 steps, 90
    // degrees.
    const float a = r.breath_angle + static_cast<float>((screen - r.direction + 8) % 8) * kPi / 4.0f;
    quad_into(fire, r.origin_x + 105.6f * std::cos(a) - cx, r.origin_y + 105.6f * std::sin(a) - cy, 95.04f, 47.52f,
              0.0f, frames.glow, sf::Color(255, 140, 51, 89));
  }
  if (r.ring_active) {
    quad_into(glow, r.ring_x - cx, r.ring_y - cy, 95.0f, 40.0f, 0.0f, kDiscRect,
              rgba(120, 190, 255, 0.2f * (0.5f * std::sin(static_cast<float>(now) / 260.0f) + 0.5f) + 0.3f));
  }
  const PlacementScope scope;
  render::SpriteDrawState ground = scope.saved();
  // Starts from default options, so an anchor or flag left by an earlier draw does not carry over
  // to the ground.
  ground.options = render::ViewOptions{};
  ground.options.depth_refinement = true;
  ground.options.ground_aligned = true;
  render::restore_sprite_draw_state(ground);
  // All three lists share one placement point: the ring's centre while a volley runs, otherwise
  // the breath's origin.
  const float ax = r.ring_active ? r.ring_x : r.origin_x;
  const float ay = r.ring_active ? r.ring_y : r.origin_y;
  const int x = static_cast<int>(std::lround(ax - cx));
  const int y = static_cast<int>(std::lround(ay - cy));
  draw_textured(*game, dark, disc, sf::BlendAlpha, x, y);
  draw_textured(*game, glow, disc, blend_additive(), x, y);
  draw_textured(*game, fire, frames.atlas, blend_additive(), x, y);
}

void draw_behind(CGame& game, const CEntityRenderState& object, int x, int y) {
  draw_body_layers(game, object, x, y, false);
}

void draw_in_front(CGame& game, const CEntityRenderState& object, int x, int y) {
  draw_body_layers(game, object, x, y, true);
}

// Strikes keep their own world positions and times, so they are drawn from the records alone,
// whether or not the caster's body is drawn.
void draw_strikes(CGame& game) {
  if (caster_fx().records.empty() || !can_draw(game)) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  for (const auto& [id, r] : caster_fx().records) {
    for (const OrbStrike& s : r.strikes) {
      const OrbLook look = strike_look(s, now);
      if (look.visible) draw_orb(game, s.variant, look.frame, s.x, s.y, look.height, look.alpha);
    }
  }
}

}  // namespace qm::client::viderid_fx
