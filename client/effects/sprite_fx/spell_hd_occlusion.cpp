/*
 * Decides whether map points are hidden in the 3D view, places sprites there and fades the
 * see-through highlight in and out. For effects, anchor_3d takes the cached answer and hands it to
 * place_3d, which overwrites shared view options; the caller's placement_holder puts them back
 * when it is destroyed. Highlights keep one table entry per key, retested at intervals and faded
 * by the time between calls. Probes, anchor cache and fade table are process state that the static
 * reset empties.
 */
#include "client/effects/sprite_fx/spell_hd_occlusion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/base/static_reset.h"
#include "client/effects/sprite_fx/spell_hd_instances.h"
#include "client/map3d/map3d.h"

namespace spell_hd {

namespace {

// Stamps wrap with the 32-bit clock: differences are taken modulo 2^32.
std::uint32_t since(std::int32_t now, std::int32_t then) {
  // Subtracting as unsigned makes the wrap well defined, where a signed subtraction could
  // overflow. A stamp ahead of now reads as a huge age here, and as a negative one in
  // signed_since.
  return static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(then);
}
std::int32_t signed_since(std::int32_t now, std::int32_t then) {
  return static_cast<std::int32_t>(since(now, then));
}
std::int32_t later(std::int32_t now, std::uint32_t by) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + by);
}

constexpr std::uint32_t kAnchorRetestMs = 100;
constexpr std::uint32_t kForgetMs = 2000;
constexpr std::uint32_t kFadeStepCapMs = 100;
constexpr float kFadeMs = 250.0f;

occlusion_probes g_probes;

bool point_hidden(float x, float y, float z, bool short_object, bool test_relief) {
  if (g_probes.hidden) return g_probes.hidden(x, y, z, short_object, test_relief);
  return map3d::is_point_occluded(x, y, z, short_object, test_relief);
}

// Keyed by the map point rounded to whole pixels, so x = 9.8 and x = 10.2 share an entry.
// tested_at paces the occlusion tests, while used_at decides when the point is forgotten.
struct anchor_entry {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool hidden = false;
  std::int32_t tested_at = 0;
  std::int32_t used_at = 0;
};

// FNV-1a over the key's four bytes, low byte first.
struct key_hash {
  std::size_t operator()(std::int32_t key) const {
    auto k = static_cast<std::uint32_t>(key);
    std::uint32_t h = 2166136261u;
    for (int i = 0; i < 4; ++i) {
      h ^= k & 0xFFu;
      h *= 16777619u;
      k >>= 8;
    }
    return h;
  }
};

struct fade_entry {
  float fade = 0.0f;
  bool occluded = false;
  std::int32_t next_check = 0;
  std::int32_t last_seen = 0;
};

struct fade_table {
  std::unordered_map<std::int32_t, fade_entry, key_hash> entries;
  std::int32_t last_sweep = 0;
  bool made = false;
};

std::vector<anchor_entry> g_anchors;
fade_table g_fades;

void reset_state() {
  g_probes = occlusion_probes{};
  g_anchors.clear();
  g_anchors.shrink_to_fit();
  g_fades = fade_table{};
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_state);

// A reset replaces the whole table and with it clears made, so the bucket setup runs again on the
// next use.
fade_table& fades() {
  if (!g_fades.made) {
    g_fades.entries.max_load_factor(1.0f);
    g_fades.entries.rehash(8);
    g_fades.made = true;
  }
  return g_fades;
}

}  // namespace

placement_holder::~placement_holder() {
  if (saved_) qm::shared::render::restore_sprite_draw_state(state_);
}

// Has to run before the first change to the view options. Later calls keep the first saved state,
// so several placements under one holder still end with what was there before all of them.
void placement_holder::save_once() {
  if (saved_) return;
  state_ = qm::shared::render::save_sprite_draw_state();
  saved_ = true;
}

bool map3d_view_active() {
  if (g_probes.view_active) return g_probes.view_active();
  return qm::shared::render::hd_sprites_enabled();
}

void set_occlusion_probes(occlusion_probes probes) { g_probes = std::move(probes); }
std::size_t anchor_cache_size() { return g_anchors.size(); }
std::size_t highlight_table_size() { return g_fades.entries.size(); }

void anchor_3d(placement_holder& holder, float screen_x, float screen_y, float world_x, float world_y,
               std::int32_t now) {
  if (!map3d_view_active()) return;
  const bool hidden = map3d_hidden_cached(world_x, world_y, now);
  place_3d(holder, screen_x, screen_y, hidden);
}

void place_3d(placement_holder& holder, float screen_x, float screen_y, bool hidden) {
  holder.save_once();
  qm::shared::render::ViewOptions& o = qm::shared::render::view_projection_state().options;
  o.anchor_locked = true;
  o.anchor_lock_request = false;
  o.height_ramp = false;
  o.ground_aligned = false;
  o.scale_override = false;
  o.terrain_lift = false;
  // A hidden anchor asks for the depth test, pulled a little toward the eye
  // so the ground it stands on does not swallow it.
  o.depth_refinement = hidden;
  // The pull shrinks as the map scale grows: 1.6 at scale 1, 0.8 at scale 2.
  o.depth_bias = hidden ? 1.6f / map3d::scale() : 0.0f;
  o.anchor_x = screen_x;
  o.anchor_y = screen_y;
  o.point_offset_x = 0.0f;
  o.point_offset_y = 0.0f;
}

bool map3d_hidden_cached(float x, float y, std::int32_t now) {
  const auto xi = static_cast<std::int32_t>(std::lround(x));
  const auto yi = static_cast<std::int32_t>(std::lround(y));
  auto found = std::find_if(g_anchors.rbegin(), g_anchors.rend(),
                            [&](const anchor_entry& e) { return e.x == xi && e.y == yi; });
  anchor_entry* entry = nullptr;
  if (found != g_anchors.rend()) {
    entry = &*found;
  } else {
    // Points unused for more than 2000 ms go only when a new one comes in. No entry is held at
    // this moment, so the erase and the push_back below cannot leave a dangling pointer.
    std::erase_if(g_anchors, [&](const anchor_entry& e) { return since(now, e.used_at) > kForgetMs; });
    // Due for a test at once.
    const auto due = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - kAnchorRetestMs);
    g_anchors.push_back({xi, yi, false, due, now});
    entry = &g_anchors.back();
  }
  entry->used_at = now;
  if (since(now, entry->tested_at) < kAnchorRetestMs) return entry->hidden;
  entry->hidden = point_hidden(x, y, map3d::ground_height(x, y) + 1.0f / map3d::scale(), false, false);
  entry->tested_at = now;
  return entry->hidden;
}

highlight xray_fade(std::int32_t key, std::uint32_t colour, float x, float y, bool low, std::int32_t now) {
  fade_table& table = fades();
  // The signed difference matters: a now slightly behind the last sweep gives a negative age, not
  // a huge one that would empty the table.
  if (signed_since(now, table.last_sweep) > static_cast<std::int32_t>(kForgetMs)) {
    table.last_sweep = now;
    std::erase_if(table.entries, [&](const auto& item) {
      return signed_since(now, item.second.last_seen) > static_cast<std::int32_t>(kForgetMs);
    });
  }
  // A new key is due for its test at once, but its elapsed time is 0, so the first call returns no
  // highlight even when the point is hidden.
  auto [it, made] = table.entries.try_emplace(key, fade_entry{0.0f, false, now, now});
  fade_entry& e = it->second;
  if (signed_since(now, e.next_check) >= 0) {
    e.occluded = point_hidden(x, y, map3d::ground_height(x, y), low, true);
    // The key's share spreads the tests of many objects over frames.
    e.next_check = later(now, static_cast<std::uint32_t>(key) % 17u + 100u);
  }
  // With the cap, one call moves the fade by at most 100 / 250 = 0.4, so an object seen again
  // after a long gap does not jump to full strength.
  const std::uint32_t dt = std::min(since(now, e.last_seen), kFadeStepCapMs);
  e.last_seen = now;
  const float step = static_cast<float>(dt) / kFadeMs;
  e.fade = std::clamp(e.fade + (e.occluded ? step : -step), 0.0f, 1.0f);
  highlight out;
  if (!(e.fade > 0.0f)) return out;
  const float rest = 1.0f - e.fade;
  // Eases out: a fade of 0.5 gives 1 - 0.125 = 0.875, so the highlight appears quickly and settles
  // slowly.
  out.strength = 1.0f - rest * rest * rest;
  out.red = static_cast<std::uint8_t>(colour >> 16);
  out.green = static_cast<std::uint8_t>(colour >> 8);
  out.blue = static_cast<std::uint8_t>(colour);
  return out;
}

highlight xray_for_character(std::int32_t object_id, bool is_player, float world_x, float world_y) {
  if (!map3d_view_active()) return {};
  return xray_fade(object_id, is_player ? 0xFFFFFFu : 0xFF6A5Au, world_x, world_y, false, now_ms());
}

highlight xray_for_ground_item(std::int32_t tile_x, std::int32_t tile_y, float world_x, float world_y) {
  if (!map3d_view_active()) return {};
  return xray_fade(ground_item_key(tile_x, tile_y), 0xFFFFFFu, world_x, world_y, true, now_ms());
}

}  // namespace spell_hd
