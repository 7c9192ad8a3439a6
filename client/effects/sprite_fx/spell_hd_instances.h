// The high-definition spell effects that are playing, the recent casts that
// pick a burning tile's variant, and the own preview's state. Main thread
// only; times are milliseconds of qm::shared::get_time_ms as 32-bit values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spell_hd {

struct instance {
  std::int32_t spell = 0;
  std::int32_t caster_x = 0;  // tiles
  std::int32_t caster_y = 0;
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  std::int32_t start = 0;
  std::int32_t target_id = 0;  // object on the target tile at the start, 0 none
  std::int32_t caster_id = 0;
  bool pending = false;  // waits for its sprites; not drawn
  bool own = false;      // the player's own preview of spell 12
};

struct recent_cast {
  std::int32_t spell = 0;  // 40 or 41
  std::int32_t x = 0;      // target tile
  std::int32_t y = 0;
  std::int32_t time = 0;
};

struct playback_state {
  std::vector<instance> instances;  // in start order, drawn in this order
  std::vector<recent_cast> recent_casts;
  std::int32_t preview_x = 0;
  std::int32_t preview_y = 0;
  std::int32_t preview_start = 0;
  bool preview_ever = false;  // never cleared once set
  bool awaiting_echo = false;
  std::string held_line;
  bool preload_done = false;
  std::int32_t preload_last = 0;
  std::string current_map;
};

playback_state& playback();
inline std::vector<instance>& instances() { return playback().instances; }
inline std::vector<recent_cast>& recent_casts() { return playback().recent_casts; }
inline bool any_active() { return !playback().instances.empty(); }

// The clock the playback and drawing read, narrowed the way their stamps are.
std::int32_t now_ms();

}  // namespace spell_hd
