// SKELETON: temporary bodies the lighting helper replaces and deletes.
#include "client/core/game.h"
#include "client/effects/carried_light.h"
#include "client/effects/effect_manager.h"
#include "client/effects/map_darkness.h"
#include "client/effects/world_lights.h"

namespace {
// Gives the light and darkness calls fixed answers: no lights, no dark maps, no carried light. The
// world and halo lists are one shared static vector that the push calls leave empty, so a
// reference to either stays valid between frames and iterates over nothing.
std::vector<WorldLight>& stub_lights() {
  static std::vector<WorldLight> lights;
  return lights;
}
}  // namespace

const std::vector<WorldLight>& world_lights() { return stub_lights(); }
const std::vector<WorldLight>& halo_lights() { return stub_lights(); }
// Pushing adds nothing, so callers need no matching clear_light_lists call to keep the lists from
// growing.
void push_light(int, int, int, int, int, int, int, float, float) {}
void push_projected_light(float, float, float, int, int, int, int, float, float) {}
void push_projected_light_with_halo(float, float, float, int, int, int, int, float, float, float) {}
void clear_light_lists() {}
void splat_light(std::uint8_t*, int, int, const WorldLight&) {}
void draw_light_halos(float) {}

int map_darkness_kind(const std::string&) { return 0; }
bool darkness_active(int) { return false; }
bool is_current_map_dark(const CGame*) { return false; }
void set_cave_darkness_off(bool) {}
bool is_cave_darkness_off() { return false; }
void apply_light_level_for_map(const std::string&) {}
void approach_night_level(const std::string&, float) {}
float night_level() { return 0.0f; }
std::uint32_t tracked_map_hash() { return 0; }
// Every name hashes to 0, the same value tracked_map_hash returns, so comparing the two finds no
// map change.
std::uint32_t map_name_hash(const std::string&) { return 0; }
float smoothstep() { return 0.0f; }

float carried_light_factor(std::int64_t) { return 0.0f; }
bool carried_light_on(std::int64_t) { return false; }
// Reports true while carried_light_on reports false, so the two answers are independent and one
// can't be inferred from the other.
bool carried_light_incomplete(std::int64_t) { return true; }
void set_carried_light(bool, int, std::int64_t) {}
// The result is null for all arguments, so a caller must test it before reading pixels.
const std::uint8_t* carried_light_flare(int, int, int, int, float, float, std::int64_t) { return nullptr; }
void cut_carried_light(std::uint8_t*, int, int, int, int, float, float, std::int64_t) {}
float explored_fade() { return 0.0f; }

void EffectManager::draw_lights() {}
void CGame::add_effect_light(float, float, float, float, float, float, float) {}
