/*
 * Combines the stored light level, the kind of map and a timed night level into the answer to
 * whether a scene is dark. set_light_level only stores a value; apply_light_level_for_map turns it
 * into time of day and night level at once, while approach_night_level moves the night level
 * gradually with repeated calls. Both record the map and the time, which the next step measures
 * from, and the map's hash is kept alongside for other lighting code.
 */
#include "client/effects/lighting/map_darkness.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/lighting/map_exploration.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/world_fx/fire_torch.h"

namespace {

// A function-local static exists from its first use, so code running during static initialisation
// can reach it too.
int& stored_light_level() {
  static int level = 0;
  return level;
}
[[maybe_unused]] const bool kLevelReset =
    qm::shared::register_static_reset([] { stored_light_level() = 0; });

// level, stamp and map belong together: a step is valid only for the map and time recorded here.
struct NightState {
  bool cave_darkness_off = false;
  float level = 0.0f;
  // Client ms of the last night-level step; 0 never.
  std::int64_t stamp = 0;
  std::string map;
  std::uint32_t map_hash = 0;
};

NightState& night() {
  static NightState s;
  return s;
}
[[maybe_unused]] const bool kNightReset =
    qm::shared::register_static_reset([] { night() = NightState{}; });

constexpr std::array<std::string_view, 3> kDungeonMaps = {"deathzone", "deathzone1", "viderid"};
constexpr std::array<std::string_view, 9> kOutdoorMaps = {
    "zazuvi", "vuzariv", "zuviruvo", "middleland", "2ndmiddle",
    "icebound", "serpent1", "default", "ziraz"};

// Folds ASCII letters only; other bytes pass unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(),
                     [&name](std::string_view entry) { return same_name(entry, name); });
}

void track_map(const std::string& name, std::int64_t now) {
  NightState& s = night();
  s.map = name;
  s.map_hash = map_name_hash(name);
  s.stamp = now;
}

}  // namespace

void set_light_level(std::uint32_t level) {
  if (level >= 1 && level <= 3) stored_light_level() = static_cast<int>(level);
}

int light_level() { return stored_light_level(); }

int map_darkness_kind(const std::string& name) {
  if (name.empty()) return 0;
  if (listed(kDungeonMaps, name)) return 2;
  if (listed(kOutdoorMaps, name)) return 1;
  return 0;
}

bool darkness_active(int kind) {
  switch (kind) {
    case 0:
      return false;
    case 2:
      // Dungeon darkness needs all three: not switched off, the torch check asking for it, and a
      // reveal that has not yet reached 1.
      if (night().cave_darkness_off) return false;
      if (!fire_torch_darkness_needed(static_cast<std::uint32_t>(qm::shared::get_time_ms()))) {
        return false;
      }
      return MapExploration::reveal_progress() < 1.0f;
    case 1:
      // The night level keeps the map dark while it fades out, even after the day phase has left
      // 2.
      return WeatherFx::instance().day_phase() == 2 || night().level > 0.0f;
    default:
      return true;
  }
}

bool is_current_map_dark(const CGame* game) {
  if (game == nullptr || game->renderer == nullptr) return false;
  return darkness_active(map_darkness_kind(game->map_key));
}

void set_cave_darkness_off(bool off) { night().cave_darkness_off = off; }
bool is_cave_darkness_off() { return night().cave_darkness_off; }

void apply_light_level_for_map(const std::string& map_name) {
  const int level = light_level();
  // With no level received, the time of day and the night state stay as they are.
  if (level == 0) return;
  WeatherFx::instance().set_time_of_day(level == 1 ? 1 : 2);
  // Only outdoor maps get a night level; a dungeon map gets 0 even at level 2 or 3.
  night().level = level >= 2 && map_darkness_kind(map_name) == 1 ? 1.0f : 0.0f;
  // Recording the map and time makes a later approach_night_level on this map step from here
  // instead of snapping.
  track_map(map_name, qm::shared::get_time_ms());
}

void approach_night_level(const std::string& map_name, float target) {
  const std::int64_t now = qm::shared::get_time_ms();
  NightState& s = night();
  target = std::clamp(target, 0.0f, 1.0f);
  // This comparison is case-sensitive, unlike the hash and the map lists, so the same name in
  // another case snaps to the target.
  if (s.stamp != 0 && map_name == s.map) {
    // A clock that went back moves nothing.
    const float step = static_cast<float>(std::max<std::int64_t>(now - s.stamp, 0)) / 8000.0f;
    // min and max stop the level at the target. After 2000 ms the step is 0.25, so 0.5 moves to
    // 0.75 on the way to 1.
    s.level = s.level < target ? std::min(s.level + step, target) : std::max(s.level - step, target);
    s.stamp = now;
    return;
  }
  s.level = target;
  track_map(map_name, now);
}

float night_level() { return night().level; }
std::uint32_t tracked_map_hash() { return night().map_hash; }

std::uint32_t map_name_hash(const std::string& name) {
  std::uint32_t hash = 0x811C9DC5u;
  for (char c : name) {
    // The cast to an unsigned byte keeps a negative char from flipping the upper bits, so the hash
    // does not depend on the signedness of char.
    hash ^= static_cast<std::uint8_t>(lower(c));
    hash *= 16777619u;
  }
  return hash;
}

float smoothstep() {
  // A night level of 0.25 gives 2.5 × 0.0625 = 0.15625; 0 and 1 map to themselves.
  const float n = night().level;
  return (3.0f - 2.0f * n) * n * n;
}
