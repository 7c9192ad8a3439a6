// The aura's draw entry points: a player's aura and its burst animation, and
// the aura a monster borrows. The particles themselves are the step's.
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "client/assets/sprite.h"
#include "client/core/frame_sections.h"
#include "client/core/game.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/world/render/entity_render_state.h"

namespace qm::shared::effects {

namespace {

// Shows auras for two owners: players, whose state is looked up by name, and monsters, whose state
// is keyed by object id. Both paths work out an opacity from their timers and hand it to step,
// which moves and draws the particles. A player's burst animation is drawn separately, as a back
// and a front layer taken from the same frame pair. The timers live in AuraState between calls, so
// a fade advances only while the owner keeps being drawn.
constexpr int kStatsSection = 4;
constexpr std::uint32_t kBurstMs = 3000;
constexpr std::uint32_t kBurstFrameMs = 33;
constexpr std::uint32_t kFadeMs = 900;
constexpr std::uint32_t kBurstAuraMs = 45000;
constexpr float kBurstFadeMs = 5000.0f;
constexpr float kBurstScale = 0.5f;
constexpr float kMonsterFrameUnit = 61.0f;
constexpr int kMonsterKind = 3;

// Cut to 32 bits; the elapsed times below are unsigned differences, so they stay right when the
// counter wraps.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(get_time_ms()); }

// Looks up and never creates an entry, so null means no aura state exists yet. The name is a
// fixed-size buffer that may lack a terminator, hence the bounded length.
AuraState* entry_of(const CEntityRenderState& object) {
  if (object.owner_type < 1 || object.owner_type > 6) return nullptr;
  const std::string name(object.name.data(), strnlen(object.name.data(), object.name.size()));
  if (name.empty()) return nullptr;
  const auto it = HeroAura::states().find(name);
  return it != HeroAura::states().end() ? &it->second : nullptr;
}

// Falls linearly from 1 at the start to 0.5 after 450 ms. Callers check for less than kFadeMs
// first, so the result stays above zero, which step needs for its square root.
float fade_alpha(std::uint32_t since_ms) {
  return 1.0f - static_cast<float>(since_ms) / static_cast<float>(kFadeMs);
}

}  // namespace

// Rectangles come in pairs, back layer at the even index and front layer at the odd one. At 100 ms
// the frame is 100 / 33 = 3, so the front layer is rectangle 7. A frame without its full pair
// gives -1, which also ends the animation when the sheet runs out.
int HeroAura::burst_rect_index(std::size_t rect_count, std::uint32_t elapsed_ms, int layer) {
  const std::size_t frame = elapsed_ms / kBurstFrameMs;
  if (2 * frame + 1 >= rect_count) return -1;
  return static_cast<int>(2 * frame) + (layer != 0 ? 1 : 0);
}

// A body 122 pixels high gives scale 2 and bias 0.3; 61 or lower gives 1 and no bias, and 244 or
// higher stops at 4. The scale raises birth rates and list caps, not particle size, while the bias
// spreads more births over the whole silhouette.
float HeroAura::monster_emitter_scale(int frame_height, float& bias) {
  const float scale = std::clamp(static_cast<float>(frame_height) / kMonsterFrameUnit, 1.0f, 4.0f);
  bias = scale > 1.0f ? 0.3f : 0.0f;
  return scale;
}

bool HeroAura::draw(CGame& game, const CEntityRenderState& object, int x, int y, int body_sprite,
                    bool draw) {
  const FrameSectionScope timing(kStatsSection);
  AuraState* s = nullptr;
  bool waiting = false;
  const std::uint8_t kind = query(object, s, waiting);
  if (s == nullptr || !sprite_set().loaded) return false;
  const std::uint32_t now = now_ms();

  // The burst runs on its own clock, whatever kind query returned. Zeroing burst_kind at the end
  // also stops draw_burst_back.
  if (s->burst_kind != 0) {
    if (now - s->burst_start <= kBurstMs) {
      draw_burst_frame(game, s->burst_kind, now - s->burst_start, 1, static_cast<float>(x),
                       static_cast<float>(y));
    } else {
      s->burst_kind = 0;
    }
  }

  if (kind != 0) {
    s->shown_kind = kind;
    s->fade_start = 0;
    float alpha = 1.0f;
    if (s->burst_on != 0) {
      // Signed: past the end the difference is negative, not a huge number.
      const auto left = static_cast<std::int32_t>(s->burst_time + kBurstAuraMs - now);
      // Full opacity until the last five seconds: 42500 ms after burst_time, 2500 ms are left and
      // alpha is 0.5.
      alpha = std::clamp(static_cast<float>(left) / kBurstFadeMs, 0.0f, 1.0f);
    }
    // Kept so that a later fade-out starts from the opacity last shown instead of jumping back to
    // full.
    s->last_alpha = alpha;
    if (draw) step(game, *s, kind, alpha, true, x, y, body_sprite, object.frame, now, 1.0f, 0.0f);
    return true;
  }

  // The fade clock starts once, on the first call without a kind. A set berserk flag keeps it from
  // starting, so the aura is then cleared at once below.
  if (s->shown_kind != 0 && object.berserk == 0 && s->fade_start == 0) s->fade_start = now;
  if (s->shown_kind != 0 && s->fade_start != 0 && now - s->fade_start < kFadeMs && draw) {
    const float alpha = fade_alpha(now - s->fade_start) * s->last_alpha;
    step(game, *s, s->shown_kind, alpha, false, x, y, body_sprite, object.frame, now, 1.0f, 0.0f);
    return true;
  }
  // Reached with no fade to draw. Forgetting shown_kind keeps the next call from starting another
  // fade.
  clear_particles(*s);
  s->shown_kind = 0;
  return waiting;
}

// Leaves burst_kind alone when the time is up; ending the burst is draw's job.
void HeroAura::draw_burst_back(CGame& game, const CEntityRenderState& object, int x, int y) {
  const AuraState* s = entry_of(object);
  if (s == nullptr || s->burst_kind == 0) return;
  draw_burst_frame(game, s->burst_kind, now_ms() - s->burst_start, 0, static_cast<float>(x),
                   static_cast<float>(y));
}

void HeroAura::draw_burst_frame(CGame& game, int kind, std::uint32_t elapsed_ms, int layer, float x,
                                float y) {
  const HeroAuraSpriteSet& set = sprite_set();
  if (!set.loaded || kind == 0 || game.renderer == nullptr) return;
  render::SFMLRenderer* renderer = game.renderer->get_impl();
  if (renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  // Kind 2 has its own sheet; any other kind uses the first.
  const std::size_t sheet = kind == 2 ? 1 : 0;
  const sf::Texture* texture = set.burst_texture[sheet].get();
  const auto& rects = set.burst_rects[sheet];
  const int index = burst_rect_index(rects.size(), elapsed_ms, layer);
  if (texture == nullptr || index < 0) return;
  const qm::shared::sprite::FrameRect& r = rects[static_cast<std::size_t>(index)];
  if (r.width == 0 || r.height == 0) return;
  sf::Sprite sprite(*texture, sf::IntRect(r.x, r.y, r.width, r.height));
  sprite.setScale(kBurstScale, kBurstScale);
  // The pivot offset shrinks with the frame, so a pivot of -100 moves the sprite by -50 pixels.
  sprite.setPosition(x + static_cast<float>(r.pivot_x) * kBurstScale,
                     y + static_cast<float>(r.pivot_y) * kBurstScale);
  // The sheets are premultiplied.
  const sf::RenderStates states(
      sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add));
  render::draw_vertex_array_hd(*renderer, *target, sprite, states, x, y);
}

void HeroAura::draw_monster_aura(CGame& game, std::uint16_t object_id, int x, int y, int sprite,
                                 int frame, bool active) {
  const FrameSectionScope timing(kStatsSection);
  auto& map = monster_states();
  auto it = map.find(object_id);
  if (it == map.end()) {
    if (!active) return;
    // An entry is created only for an active aura, so inactive monsters cost one lookup.
    it = map.emplace(object_id, AuraState{}).first;
  }
  AuraState& s = it->second;
  const std::uint32_t now = now_ms();
  float alpha = 1.0f;
  if (active) {
    s.fade_start = 0;
  } else {
    if (s.fade_start == 0) s.fade_start = now;
    if (now - s.fade_start >= kFadeMs) {
      // Erasing invalidates s, so nothing may touch it afterwards. This bookkeeping comes before
      // the loaded check, so fades also expire while the sprites are missing.
      map.erase(it);
      return;
    }
    alpha = fade_alpha(now - s.fade_start);
  }
  if (!sprite_set().loaded) return;
  float scale = 1.0f;
  float bias = 0.0f;
  qm::shared::sprite::ISprite* body =
      sprite >= 0 ? game.sprites.get(static_cast<std::uint64_t>(sprite)) : nullptr;
  // The frame index is checked before its rectangle is read; without a valid body frame the
  // emitter keeps scale 1 and no bias.
  if (body != nullptr && frame >= 0 && frame < body->frame_count()) {
    scale = monster_emitter_scale(body->frame_rect(frame).height, bias);
  }
  step(game, s, kMonsterKind, alpha, active, x, y, sprite, frame, now, scale, bias);
}

}  // namespace qm::shared::effects
