// Hits are few and short-lived: a small vector scanned per flash query, kept
// in arrival order so the oldest goes first when a flood fills it.
#include "client/effects/world_fx/spell_fx.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect.h"
#include "client/effects/engine/effect_screen_point.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/world_fx/orbit_mark.h"
#include "client/ui/hud/guide_map_layers.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "common/easing.h"

namespace qm::client::spell_fx {
namespace {

using qm::shared::sprite::ISprite;
using qm::shared::sprite::SpriteDrawParams;

constexpr int kHitType = 166;
constexpr int kOtherType = 195;
// The server may aim effects at one object faster than they expire; hits
// past this many push out the oldest.
constexpr std::size_t kMaxHits = 256;

constexpr int kShadowSprite = 55;
constexpr int kShadowDrop = 35;
constexpr float kShadowAlpha = 0.7f;
// Sprite indexes for one effect type. Ground is multiplied and glow added beneath the world
// objects; main is added over them.
struct Layers {
  int ground;
  int glow;
  int main;
};
constexpr Layers kLayers166{kGroundSprite166, 254, 255};
constexpr Layers kLayers195{kGroundSprite195, 250, 251};

// The flash rises over 29..31 % of the hit's life, holds until 34 % and is
// gone by 60 %.
constexpr float kRiseFrom = 0.29f;
constexpr float kRiseTo = 0.31f;
constexpr float kFadeFrom = 0.34f;
constexpr float kFadeTo = 0.6f;
// For a life of 1300 ms the rise runs from 377 to 403 ms and the fade from 442 to 780 ms, so the
// view kick at 389 ms falls in the middle of the rise.
constexpr float kFlashPeak = 0.6f;
constexpr float kFlashGain = 1.35f;
constexpr std::int16_t kFlashRed = 255;
constexpr std::int16_t kFlashGreen = 156;
constexpr std::int16_t kFlashBlue = 97;
constexpr std::uint32_t kBlendAdditive = 1;
constexpr std::uint32_t kBlendMultiply = 5;

// One landed hit. Its start may still lie in the future, and kicked makes sure the view shakes
// once per hit rather than on each frame after it is due.
struct Hit {
  std::int32_t object_id = 0;
  std::int32_t start = 0;
  std::uint8_t local = 0;
  std::uint8_t kicked = 0;
};

std::vector<Hit> g_hits;

void reset_hits() { g_hits.clear(); }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_hits);

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Null for any other effect type, which makes both draw functions skip it.
const Layers* layers_of(const CEffect& effect) {
  if (effect.type == kHitType) return &kLayers166;
  if (effect.type == kOtherType) return &kLayers195;
  return nullptr;
}

ISprite* effect_sprite(const CGame& game, int index) {
  return &qm::hud::sprite_or_null(game.effect_sprites, static_cast<std::uint64_t>(index));
}

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

Point target_point(const CGame& game, const CEffect& effect) {
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(&game, vx, vy);
  return {qm::effects::tile_screen_offset(effect.dst_x, vx),
          qm::effects::tile_screen_offset(effect.dst_y, vy)};
}

SpriteDrawParams blended(std::uint32_t mode) {
  SpriteDrawParams p;
  p.blend_mode = mode;
  return p;
}

}  // namespace

void register_hit(CGame& game, const CEffect& effect) {
  if (effect.type != kHitType || game.map_data == nullptr) return;
  const MapCell* cell = game.map_data->cell_at(effect.dst_x, effect.dst_y);
  // A type or id of 0 counts as an empty tile. Id 0 must never be stored, since it names no
  // object.
  if (cell == nullptr || cell->object_type == 0 || cell->object_id == 0) return;
  const std::int32_t id = cell->object_id;
  const bool local = game.player != nullptr && game.player->object_id == cell->object_id;
  // Dropping the front entry before adding keeps the list at 256 or fewer, oldest first.
  if (g_hits.size() >= kMaxHits) g_hits.erase(g_hits.begin());
  const auto now = static_cast<std::int32_t>(qm::shared::get_time_ms());
  // The start lies one frame interval ahead. Until it is reached the hit has a negative age, so it
  // neither flashes nor kicks.
  g_hits.push_back({id, now + effect.frame_interval, static_cast<std::uint8_t>(local ? 1 : 0), 0});
}

bool any_hit() { return !g_hits.empty(); }

// Takes the strongest hit instead of a sum, so overlapping hits cannot push the flash past its
// peak. At 416 ms the hit is 32 % through its life: rise and fade are both 1, which gives 0.6.
// Returns 0 when the object has no running hit.
float hit_flash(std::int32_t object_id, std::int32_t now) {
  float best = 0.0f;
  for (const Hit& h : g_hits) {
    if (h.object_id != object_id) continue;
    // The subtraction is done in 64 bits because two 32-bit times far apart could overflow.
    const float c = static_cast<float>(static_cast<std::int64_t>(now) - h.start) / kHitLifeMs;
    if (c < 0.0f || c > 1.0f) continue;
    const float fade = 1.0f - qm::common::smooth_step(clamp01((c - kFadeFrom) / (kFadeTo - kFadeFrom)));
    const float rise = qm::common::smooth_step(clamp01((c - kRiseFrom) / (kRiseTo - kRiseFrom)));
    // The smaller curve wins: rise shapes the start, fade the end, and between them both are 1.
    best = std::max(best, std::min(fade, rise) * kFlashPeak);
  }
  return best;
}

SpriteDrawParams hit_flash_params(float strength) {
  SpriteDrawParams p;
  // The peak strength of 0.6 becomes an alpha of 0.81; strengths above about 0.74 are capped at 1.
  p.alpha = clamp01(strength * kFlashGain);
  p.tint = true;
  p.tint_r = kFlashRed;
  p.tint_g = kFlashGreen;
  p.tint_b = kFlashBlue;
  p.blend_mode = kBlendAdditive;
  p.flat_color = true;
  p.dissolve = -1.0f;
  return p;
}

// Kicks are handled before spent hits are erased, so after a long frame a hit that is both due and
// spent still shakes the view once.
void upkeep(CGame& game, std::int32_t now) {
  for (Hit& h : g_hits) {
    if (h.local == 0 || h.kicked != 0) continue;
    if (static_cast<std::int64_t>(now) - h.start <= kKickAfterMs) continue;
    h.kicked = 1;
    game.camera.start_shake(kKickStrength, kKickMs);
  }
  // A hit goes at an age of exactly 1300 ms, when its flash has long faded to 0.
  std::erase_if(g_hits, [now](const Hit& h) { return static_cast<std::int64_t>(now) - h.start >= kHitLifeMs; });
  orbit_mark::upkeep(now);
}

// Adds the elapsed part of the current frame to the frame number, so progress moves smoothly
// between frame changes. With frame_max 9, frame 4 and half the interval gone, it is 4.5 / 10 =
// 0.45.
float effect_progress(const CGame& game, const CEffect& effect) {
  const std::uint32_t now = qm::effects::effect_clock_now(&game);
  float within = 0.0f;
  if (effect.frame_interval > 0) {
    // The unsigned difference survives a clock wrap. Read as signed, a frame time slightly ahead
    // of now turns negative and clamps to 0.
    const auto since = static_cast<std::int32_t>(now - effect.last_frame_time);
    within = clamp01(static_cast<float>(since) / static_cast<float>(effect.frame_interval));
  }
  const int frames = effect.frame_max + 1;
  // A damaged frame count cannot divide: the animation counts as run.
  if (frames <= 0) return 1.0f;
  return clamp01((static_cast<float>(effect.frame) + within) / static_cast<float>(frames));
}

void draw_by_progress(ISprite* sprite, float progress, int x, int y, const SpriteDrawParams& params) {
  if (sprite == nullptr) return;
  const int count = sprite->frame_count();
  if (count <= 0) return;
  // Progress 1 would give an index equal to count, so it is clamped to the last frame. Ten frames
  // at 0.45 give frame 4.
  const int frame = std::clamp(static_cast<int>(static_cast<float>(count) * progress), 0, count - 1);
  sprite->draw(x, y, frame, &params);
}

void draw_ground(CGame& game, const CEffect& effect) {
  const Layers* layers = layers_of(effect);
  if (layers == nullptr || effect.frame < 0) return;
  const Point at = target_point(game, effect);
  const float p = effect_progress(game, effect);
  // Only 166 has a shadow. It is drawn first and 35 pixels lower, so the ground and glow layers
  // lie over it.
  if (effect.type == kHitType) {
    SpriteDrawParams shadow;
    shadow.alpha = kShadowAlpha;
    shadow.tint = true;
    draw_by_progress(effect_sprite(game, kShadowSprite), p, at.x,
                     qm::effects::clamp_to_i32(std::int64_t{at.y} + kShadowDrop), shadow);
  }
  // Multiply comes before add: the other way round, the ground layer would darken the glow as
  // well.
  draw_by_progress(effect_sprite(game, layers->ground), p, at.x, at.y, blended(kBlendMultiply));
  draw_by_progress(effect_sprite(game, layers->glow), p, at.x, at.y, blended(kBlendAdditive));
}

// Uses the same target point and progress rule as draw_ground, which keeps the layers aligned
// although world objects are drawn between them.
void draw_main(CGame& game, const CEffect& effect) {
  const Layers* layers = layers_of(effect);
  if (layers == nullptr || effect.frame < 0) return;
  const Point at = target_point(game, effect);
  draw_by_progress(effect_sprite(game, layers->main), effect_progress(game, effect), at.x, at.y,
                   blended(kBlendAdditive));
}

std::size_t hit_count() { return g_hits.size(); }

void clear_hits() { g_hits.clear(); }

}  // namespace qm::client::spell_fx
