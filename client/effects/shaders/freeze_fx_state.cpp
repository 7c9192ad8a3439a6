// The frozen look's per-object entries, their fade curves and the flag the
// mount composition raises.
#include <SFML/Graphics/BlendMode.hpp>
#include <algorithm>
#include <utility>

#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/shaders/object_registry.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/render/entity_render_state.h"

namespace freeze_fx {
namespace {

// Keeps one state_t per object id in a process-wide registry, beside the frame counter, the random
// seed and the compose flag. touch creates an entry the first time an object is seen frozen,
// refreshes it on later calls and starts the burst or shatter when the frozen flag changes; fade
// then turns the entry's times into strengths. The frame counter lets body_frame and overlay_frame
// tell whether an entry was already drawn this frame.
struct Globals {
  qm::effects::ObjectRegistry<state_t> registry = qm::effects::small_object_registry<state_t>();
  std::uint32_t frame = 0;
  std::uint32_t random = 0x2545F491u;
  bool compose_flag = false;
};

Globals& globals() {
  static Globals g;
  return g;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  globals().registry.clear();
  globals().frame = 0;
  globals().random = 0x2545F491u;
  globals().compose_flag = false;
});

bool moving_action(int action) { return action == 1 || action == 2 || action == 7 || action == 8; }

}  // namespace

std::unordered_map<std::uint16_t, state_t>& registry() { return globals().registry; }
std::uint32_t& frame_counter() { return globals().frame; }
std::uint32_t& random_state() { return globals().random; }

float draw_random() {
  return qm::shared::lcg_fraction(globals().random);
}

// Returns null for an object that has no entry and is not frozen. The pointer survives later
// insertions, but not erasure by the tick or by the static reset.
state_t* touch(CGame& game, const CEntityRenderState& rs, int x, int y, std::uint32_t now) {
  auto& map = registry();
  auto found = map.find(rs.object_id);
  if (found == map.end()) {
    if (rs.frozen == 0) return nullptr;
    // Not drawn in the current frame, even before the first tick.
    state_t fresh;
    fresh.body_frame = frame_counter() - 1;
    fresh.overlay_frame = frame_counter() - 1;
    found = map.emplace(rs.object_id, std::move(fresh)).first;
  }
  state_t& st = found->second;
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(&game, vx, vy);
  // Adding the view origin stores world coordinates, so particles stay put while the view scrolls;
  // drawing subtracts it again.
  st.x = static_cast<float>(x + vx);
  st.y = static_cast<float>(y + vy);
  st.direction = rs.direction;
  st.moving = moving_action(rs.motion) ? 1 : 0;
  st.running = rs.motion == 2 ? 1 : 0;
  st.last_seen_ms = now;
  st.mounted = mount_id_of(rs) != 0 ? 1 : 0;
  st.rider_offset = st.mounted != 0 ? mount_rider_offset(rs) : 0;
  // A nonzero thaw_ms marks a thawing entry. Position and mount fields are set above because the
  // spawned particles start from them.
  if (rs.frozen != 0 && st.thaw_ms != 0) {
    st.start_ms = now;
    st.thaw_ms = 0;
    if (st.last_step_ms == 0) st.last_step_ms = now;
    spawn_burst(st);
  } else if (rs.frozen == 0 && st.thaw_ms == 0) {
    st.thaw_ms = now;
    spawn_shatter(st);
  }
  return &st;
}

fade_t fade(const state_t& st, std::uint32_t now) {
  fade_t f;
  if (st.thaw_ms != 0) {
    // The strength k falls three times as fast as w: after 150 ms k is 0 while w is still about
    // 0.67.
    const float c = static_cast<float>(now - st.thaw_ms) / 450.0f;
    f.k = std::max(1.0f - 3.0f * c, 0.0f);
    f.g = 1.0f;
    f.w = std::max(1.0f - c, 0.0f);
    f.frozen = false;
  } else {
    const float d = std::clamp(static_cast<float>(now - st.start_ms) / 900.0f, 0.0f, 1.0f);
    // Cubic ease-out: at 450 of 900 ms d is 0.5 and e is already 0.875.
    const float e = 1.0f - (1.0f - d) * (1.0f - d) * (1.0f - d);
    f.k = f.g = f.w = e;
    f.frozen = true;
  }
  return f;
}

bool drawn_this_frame(std::uint16_t object_id) {
  const auto found = registry().find(object_id);
  return found != registry().end() && found->second.body_frame == frame_counter();
}

// The caller holds the previous flag in saved and hands it to the restore, so nested pushes must
// unwind in reverse order.
void mount_compose_flag_push(std::uint8_t& saved, bool set) {
  saved = globals().compose_flag ? 1 : 0;
  globals().compose_flag = set;
}
void mount_compose_flag_restore(std::uint8_t saved) { globals().compose_flag = saved != 0; }
bool mount_compose_flag() { return globals().compose_flag; }

// Source colour is added unscaled, which suits the shader's output, already multiplied by alpha.
const sf::BlendMode& premultiplied_blend() {
  static const sf::BlendMode mode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add,
                                  sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);
  return mode;
}
const sf::BlendMode& additive_blend() {
  // The Zero and One alpha factors leave the target's alpha unchanged while light is added.
  static const sf::BlendMode mode(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                                  sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add);
  return mode;
}

}  // namespace freeze_fx
