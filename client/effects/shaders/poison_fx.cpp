// The poisoned look's per-object entries, fade and pulse, and the body and
// rider draws through the tint.
#include "client/effects/shaders/poison_fx.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/character_canvas.h"
#include "client/effects/shaders/object_registry.h"
#include "client/effects/shaders/poison_fx_resources.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/object_overlays.h"

namespace poison_fx {
namespace {

constexpr std::uint32_t kRandomSeed = 0x6C8E9CF5u;

struct Globals {
  qm::effects::ObjectRegistry<state_t> registry = qm::effects::small_object_registry<state_t>();
  std::uint32_t frame = 0;
  std::uint32_t random = kRandomSeed;
};

Globals& globals() {
  static Globals g;
  return g;
}
// The seed goes back along with the rest, so bubbles after a reset follow the same random sequence
// as in a fresh run.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  globals().registry.clear();
  globals().frame = 0;
  globals().random = kRandomSeed;
});

bool poisoned(const CEntityRenderState& rs) {
  return (rs.status_icons_a & status_icon_bits::kIcon81) != 0;
}
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

std::unordered_map<std::uint16_t, state_t>& registry() { return globals().registry; }
std::uint32_t& frame_counter() { return globals().frame; }
std::uint32_t& random_state() { return globals().random; }

float draw_random() {
  return qm::shared::lcg_fraction(globals().random);
}

// Finds or makes the character's entry and records its position, mount and poison state. An
// unknown character that is neither poisoned nor forced gets null. The pointer survives the
// insertion of other entries, since unordered_map does not move its elements, but not the erasing
// in tick or the reset.
state_t* touch(CGame& game, const CEntityRenderState& rs, int x, int y, std::uint32_t now,
               bool force) {
  const bool active = force || poisoned(rs);
  auto& map = registry();
  auto found = map.find(rs.object_id);
  if (found == map.end()) {
    if (!active) return nullptr;
    found = map.emplace(rs.object_id, state_t{}).first;
    // Not drawn yet, even in a frame whose counter still equals the zero of
    // a new entry.
    found->second.body_frame = frame_counter() - 1u;
    found->second.overlay_frame = frame_counter() - 1u;
  }
  state_t& st = found->second;
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(&game, vx, vy);
  const float gx = static_cast<float>(x + vx);
  const float gy = static_cast<float>(y + vy);
  // World coordinates are compared, so scrolling the view does not by itself count as walking. On
  // first sight there is no earlier position, and the jump from the initial values must not count
  // either.
  if (st.last_seen_ms != 0 && std::fabs(gy - st.y) + std::fabs(gx - st.x) > 0.5f) {
    st.last_moved_ms = now;
  }
  st.x = gx;
  st.y = gy;
  st.last_seen_ms = now;
  st.mounted = mount_id_of(rs) != 0 ? 1 : 0;
  st.rider_offset = st.mounted != 0 ? mount_rider_offset(rs) : 0;
  // An active entry with end_ms set starts its fade-in anew. An inactive one gets end_ms once;
  // setting it on later calls would keep pushing the fade-out back.
  if (active && st.end_ms != 0) {
    st.start_ms = now;
    st.end_ms = 0;
    if (st.last_step_ms == 0) st.last_step_ms = now;
  } else if (!active && st.end_ms == 0) {
    st.end_ms = now;
  }
  return &st;
}

// Strength from 0 to 1. Once end_ms is set it falls evenly over 500 ms, reaching 0.5 after 250 ms.
// Otherwise it rises over 600 ms, fast at first: 300 ms gives 1 - 0.5 * 0.5 * 0.5 = 0.875.
float fade(const state_t& st, std::uint32_t now) {
  if (st.end_ms != 0) {
    return std::max(1.0f - static_cast<float>(now - st.end_ms) / 500.0f, 0.0f);
  }
  const float d = std::clamp(static_cast<float>(now - st.start_ms) / 600.0f, 0.0f, 1.0f);
  return 1.0f - (1.0f - d) * (1.0f - d) * (1.0f - d);
}

// One swing takes 2030 ms. At k = 1 the result runs between 0.658 * 0.45 = 0.296 and 0.45.
float pulse(float k, std::uint32_t now) {
  constexpr float kTwoPi = 6.28318530718f;
  const float phase = static_cast<float>(now % 2030u) / 2030.0f;
  const float wave = 0.5f + 0.5f * std::sin(kTwoPi * phase);
  return std::clamp((0.658f + 0.342f * wave) * 0.45f * k, 0.0f, 1.0f);
}

// Paints the body layers into a canvas texture and draws that once through the tint, so
// overlapping layers are coloured as one picture. Mounted characters are turned away here.
bool draw_body(CGame& game, const CEntityRenderState& rs, int x, int y, bool suppress,
               const DrawLayers& draw_layers, const DrawExtraLayer& extra_layer) {
  if (!qm::effects::is_player_owner(rs.owner_type) || suppress || mount_id_of(rs) != 0) return false;
  const std::uint32_t now = now_ms();
  state_t* st = touch(game, rs, x, y, now, false);
  if (st == nullptr) return false;
  const float k = fade(*st, now);
  if (k <= 0.0f) return false;
  qm::shared::render::SFMLRenderer* renderer = current_renderer(game);
  resources_t* res = resources(renderer);
  if (res == nullptr) return false;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return false;

  const qm::effects::CharacterCanvas canvas = qm::effects::character_canvas(*renderer);
  qm::effects::paint_character_canvas(*renderer, *canvas.texture, [&] {
    if (draw_layers) draw_layers(static_cast<int>(kFeetX), static_cast<int>(kFeetY), rs);
  });
  // Read again after the canvas pass, so the drawing below uses the target that is current now.
  target = renderer->current_target();
  if (target == nullptr) return false;

  apply_tint(*res, k, now);
  const qm::effects::CanvasPlacement placement = qm::effects::place_character_canvas(*renderer, *target, x, y);
  // Drawing order is from back to front: the extra layer, the bubbles behind, then the tinted
  // body.
  if (extra_layer) extra_layer();
  draw_bubbles(game, *st, x, y, true);
  target = renderer->current_target();
  if (target == nullptr) return false;
  qm::effects::draw_character_canvas(*renderer, *target, canvas, placement, x, y, &res->tint,
                                     premultiplied_blend());

  st->body_frame = frame_counter();
  return true;
}

void draw_front_bubbles(CGame& game, std::uint16_t object_id, int x, int y) {
  auto found = registry().find(object_id);
  if (found == registry().end()) return;
  state_t& st = found->second;
  // Motion advances here, so this check keeps a second call in the same frame from stepping the
  // bubbles twice.
  if (st.overlay_frame == frame_counter()) return;
  st.overlay_frame = frame_counter();
  update(st, now_ms());
  draw_bubbles(game, st, x, y, false);
}

void draw_back_bubbles(CGame& game, std::uint16_t object_id, int x, int y) {
  auto found = registry().find(object_id);
  if (found == registry().end()) return;
  draw_bubbles(game, found->second, x, y, true);
}

// Shares touch and fade with draw_body but leaves the drawing to the caller, and already marks the
// body as drawn. The tint shader belongs to the shared resources, so use it before the tint is
// applied for another character.
sf::Shader* composite_shader(CGame& game, const CEntityRenderState& rs, int x, int y) {
  if (!qm::effects::is_player_owner(rs.owner_type)) return nullptr;
  const std::uint32_t now = now_ms();
  state_t* st = touch(game, rs, x, y, now, false);
  if (st == nullptr) return nullptr;
  const float k = fade(*st, now);
  if (k <= 0.0f) return nullptr;
  resources_t* res = resources(current_renderer(game));
  if (res == nullptr) return nullptr;
  apply_tint(*res, k, now);
  st->body_frame = frame_counter();
  return &res->tint;
}

// Looks the entry up without touch, so asking changes neither its position nor its fade. The
// answer stays true while an existing entry is still fading out.
bool rider_poisoned(CGame& game, const CEntityRenderState& rs) {
  if (!qm::effects::is_player_owner(rs.owner_type) || resources(current_renderer(game)) == nullptr) return false;
  if (poisoned(rs)) return true;
  const auto found = registry().find(rs.object_id);
  return found != registry().end() && fade(found->second, now_ms()) > 0.0f;
}

bool drawn_this_frame(std::uint16_t object_id) {
  const auto found = registry().find(object_id);
  return found != registry().end() && found->second.body_frame == frame_counter();
}

// Meant to run once a frame: the new number lets draw_front_bubbles step again and makes
// drawn_this_frame false until the next body draw.
void tick() {
  ++frame_counter();
  const std::uint32_t now = now_ms();
  auto& map = registry();
  for (auto it = map.begin(); it != map.end();) {
    const state_t& st = it->second;
    // An entry not touched for more than 3 s goes together with its bubbles. A faded one waits for
    // its last bubble to expire, or the bubbles would vanish in mid-air.
    const bool unseen = now - st.last_seen_ms > 3000u;
    const bool over = st.end_ms != 0 && now - st.end_ms > 500u && st.bubbles.empty();
    it = unseen || over ? map.erase(it) : std::next(it);
  }
}

}  // namespace poison_fx
