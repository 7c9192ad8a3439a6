/*
 * Maps the screen's boss-event fields to readable names and derives from them the names, the
 * accents and the time window of the medal banner. The on-screen test combines the shown flag, the
 * boss kind and the elapsed time, so callers share one rule.
 */
#include "client/world/render/world_boss_banner_state.h"

#include "client/world/screen/screen_on_game.h"
#include "client/world/screen/screen_state.h"

// Filled by position, so the order must match the struct: two swapped fields of the same type
// would still compile. The members are references, valid only as long as the state itself.
WorldBossFields world_boss_fields(ScreenEventState& s) {
  return WorldBossFields{s.boss_event_active, s.boss_event_start_ms, s.boss_event_text,
                         s.boss_event_shown,  s.boss_event_end_ms,   s.boss_event_map,
                         s.boss_event_values[0], s.boss_event_ms,  s.boss_event_name};
}

bool is_medal_boss_kind(int kind) { return kind == 'B' || kind == 'I' || kind == 'e'; }

const char* world_boss_name(int kind) {
  switch (kind) {
    case 'B': return "Wyvern";
    case 'I': return "Fire Wyvern";
    case 'e': return "Mystic Wyvern";
    case 'i': return "Slime King";
    default: return "World Boss";
  }
}

qm::shared::render::RgbaColor world_boss_accent(int kind) {
  switch (kind) {
    case 'I': return {255, 122, 58, 255};
    case 'e': return {192, 140, 255, 255};
    default: return {191, 230, 255, 255};
  }
}

std::int32_t world_boss_banner_elapsed(std::uint64_t awakened_ms, std::uint32_t now_ms) {
  if (awakened_ms == 0) return -1;
  // Only the low 32 bits of the start count: 4294967000 and a clock of 704 give 1000. A start 10
  // ms ahead gives 4294967286, far past the limit, hence -1.
  const std::uint32_t elapsed = now_ms - static_cast<std::uint32_t>(awakened_ms);
  return elapsed < kWorldBossAwakenedMs ? static_cast<std::int32_t>(elapsed) : -1;
}

bool world_boss_medal_banner_on_screen(const Screen_OnGame& screen, std::uint32_t now_ms) {
  const ScreenEventState& s = screen;
  return s.boss_event_shown != 0 && is_medal_boss_kind(s.boss_event_values[0]) &&
         world_boss_banner_elapsed(s.boss_event_end_ms, now_ms) >= 0;
}
