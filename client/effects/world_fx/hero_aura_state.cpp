// Which players show which aura, and the per-player timers that decide when:
// the burst-enabling cast, the burst report, the berserk flag as it is seen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/base/static_reset.h"
#include "client/core/armour_sets.h"
#include "client/core/game.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/media/audio_manager.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/render_state_blocks.h"

namespace qm::shared::effects {

namespace {

// Beyond this many entries a cast first drops the long-idle ones.
constexpr std::size_t kPruneAbove = 256;
constexpr std::uint32_t kIdleMs = 60000;
// A burst report counts only if the enabling cast is less than this old.
constexpr std::uint32_t kCastWindowMs = 15000;
// How long a freshly seen berserk is held back for its burst report.
constexpr std::uint32_t kBurstWaitMs = 1500;
// A report can arrive before the berserk flag is seen; its result is kept this long for the flag
// to follow.
constexpr std::uint32_t kEarlyBurstMs = 6000;
constexpr int kBurstSound = 5;

// Cut to 32 bits, so it wraps after about 49.7 days. Ages must be unsigned differences: from
// 4294967000 to 200 gives 496 ms.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(get_time_ms()); }

bool is_player(int owner_type) { return owner_type >= 1 && owner_type <= 6; }

// The name field need not end in a zero.
std::string name_of(const CEntityRenderState& object) {
  return std::string(object.name.data(), strnlen(object.name.data(), object.name.size()));
}

bool burst_spell(int spell) { return spell == 50 || spell == 52 || spell == 68; }

// Ages an entry by the later of its cast and its resolved start. Entries with berserk seen or a
// burst kind set stay whatever their age.
void prune(std::unordered_map<std::string, AuraState>& map, std::uint32_t now) {
  for (auto it = map.begin(); it != map.end();) {
    const AuraState& s = it->second;
    // Differences, so a wrapped clock still ages the entry correctly.
    const std::uint32_t idle = std::min(now - s.cast_time, now - s.active_time);
    if (s.berserk_seen == 0 && s.burst_kind == 0 && idle > kIdleMs) {
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

// Fills a temporary render state from the map cell so that the same armour lookup serves here and
// in query.
int set_code_of_cell(const MapCell& cell) {
  CEntityRenderState state;
  load_render_state_blocks(state, cell.drawing, cell.appearance);
  return qm::client::armour::armour_set_code(state);
}

void play_burst_sound(const CGame& game, int tile_x, int tile_y) {
  const render::ScreenLayout& screen = render::get_screen_layout();
  const int width = screen.logical_width;
  const int height = screen.logical_height;
  const int cx = game.camera.x / 32 + width / 64;
  const int cy = game.camera.y / 32 + (height - 53) / 64 + 1;
  // The larger of the two axis offsets from the tile at the screen's centre, in tiles.
  const int distance = std::max(std::abs(cx - tile_x), std::abs(cy - tile_y));
  const int half = width / 2;
  // The tile's middle relative to the screen's middle, in percent of half the width: at width 800,
  // an offset of 800 pixels from the left edge gives 100, and 0 gives -100. The test avoids
  // dividing by zero.
  const int pan = half < 1 ? 0 : (tile_x * 32 - game.camera.x - half + 16) * 100 / half;
  AudioManager::instance().play_sound(2, kBurstSound, distance, pan);
}

[[maybe_unused]] const bool kReset = register_static_reset([] {
  HeroAura::states().clear();
  HeroAura::monster_states().clear();
});

}  // namespace

// Codes 1, 2 and 7 give kind 1; 3, 4 and 8 kind 2; 5 and 6 kind 3. Code 0 and codes outside the
// table give 0, no aura.
std::uint8_t HeroAura::kind_for_set(int set_code) {
  static constexpr std::array<std::uint8_t, 9> kKinds = {0, 1, 1, 2, 2, 3, 3, 1, 2};
  if (set_code < 0 || set_code >= static_cast<int>(kKinds.size())) return 0;
  return kKinds[static_cast<std::size_t>(set_code)];
}

void HeroAura::note_cast(std::string_view name, int spell) {
  if (name.empty()) return;
  const bool pending = burst_spell(spell);
  const std::uint32_t now = now_ms();
  auto& map = states();
  // Pruning erases entries, so it must run before the lookup whose iterator is used below.
  if (map.size() > kPruneAbove) prune(map, now);
  auto it = map.find(std::string(name));
  if (it == map.end()) {
    // Other spells create no entry, but for a known player they withdraw a pending burst.
    if (!pending) return;
    it = map.emplace(std::string(name), AuraState{}).first;
  }
  it->second.pending = pending ? 1 : 0;
  it->second.cast_time = now;
}

// Returns true only when a burst starts. The player on the tile must already have an entry, made
// by note_cast or query.
bool HeroAura::start_burst(CGame& game, int tile_x, int tile_y) {
  if (game.map_data == nullptr) return false;
  std::string name;
  std::int16_t type = 0;
  std::uint16_t id = 0;
  if (!game.map_data->get_object_at(tile_x, tile_y, name, type, nullptr, id)) return false;
  if (name.empty() || !is_player(type)) return false;
  const auto it = states().find(name);
  if (it == states().end()) return false;
  const MapCell* cell = game.map_data->cell_at(tile_x, tile_y);
  if (cell == nullptr) return false;

  AuraState& s = it->second;
  const std::uint8_t kind = kind_for_set(set_code_of_cell(*cell));
  const std::uint32_t now = now_ms();
  const bool granted =
      s.pending != 0 && now - s.cast_time < kCastWindowMs && kind != 0 && sprite_set().loaded;
  // Used up even when refused, so one cast serves one report. A refusal still marks the start as
  // resolved, with kind 0, and query then shows no aura for that berserk.
  s.pending = 0;
  s.active = 1;
  s.active_kind = granted ? kind : 0;
  s.active_time = now;
  if (!granted) return false;
  s.burst_kind = kind;
  s.burst_start = now;
  s.burst_on = 1;
  s.burst_time = now;
  play_burst_sound(game, tile_x, tile_y);
  return true;
}

// Returns the kind to draw, 0 for none. It also advances the timers and may add an entry, so it is
// more than a lookup; entry can be set even when the result is 0.
std::uint8_t HeroAura::query(const CEntityRenderState& object, AuraState*& entry, bool& waiting) {
  waiting = false;
  entry = nullptr;
  const std::string name = name_of(object);
  if (!is_player(object.owner_type) || name.empty()) return 0;
  const std::uint8_t kind = kind_for_set(qm::client::armour::armour_set_code(object));
  auto& map = states();
  auto it = map.find(name);
  const bool berserk = object.berserk != 0;
  if (it == map.end()) {
    // A player not yet known gets an entry here only when berserk and wearing a set that has a
    // kind.
    if (!berserk || kind == 0) return 0;
    it = map.emplace(name, AuraState{}).first;
  }
  AuraState& s = it->second;
  entry = &s;
  const std::uint32_t now = now_ms();
  if (berserk) {
    if (s.berserk_seen == 0) {
      s.berserk_seen = 1;
      s.berserk_since = now;
    }
    if (kind == 0) return 0;
    // The stored kind decides whether an aura shows, the armour worn now decides which.
    if (s.active != 0) return s.active_kind != 0 ? kind : 0;
    // Never seen without berserk, so its start was missed and there is no report to wait for: show
    // the aura at once.
    if (s.seen_without == 0) return kind;
    // Berserk first seen at 10000 waits through 11499; from 11500 it is settled as having no aura.
    // A later report can still overwrite that in start_burst.
    if (now - s.berserk_since < kBurstWaitMs) {
      waiting = true;
      return 0;
    }
    s.active = 1;
    s.active_kind = 0;
    s.active_time = now;
    return 0;
  }
  // Berserk has ended: forget how it was resolved, so the next one is decided afresh.
  if (s.berserk_seen != 0) {
    s.berserk_seen = 0;
    s.active = 0;
    s.burst_on = 0;
  }
  if (s.active != 0 && now - s.active_time > kEarlyBurstMs) s.active = 0;
  s.seen_without = 1;
  return 0;
}

// Waiting counts as active, though nothing is to be drawn yet.
bool HeroAura::is_active(const CEntityRenderState& object) {
  AuraState* entry = nullptr;
  bool waiting = false;
  return query(object, entry, waiting) != 0 || waiting;
}

std::unordered_map<std::string, AuraState>& HeroAura::states() {
  static std::unordered_map<std::string, AuraState> map;
  return map;
}

std::unordered_map<std::uint16_t, AuraState>& HeroAura::monster_states() {
  static std::unordered_map<std::uint16_t, AuraState> map;
  return map;
}

}  // namespace qm::shared::effects
