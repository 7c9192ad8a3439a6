// The world boss as the banners see it: the game screen's boss-event fields
// under the names of what they hold, the boss kinds and the rule for when the
// medal banner covers the top of the screen (the top notice waits, without
// expiring, while it does).
#pragma once

#include <cstdint>
#include <string>

#include "client/render/render_types.h"

class Screen_OnGame;
struct ScreenEventState;

// The world boss notification fills these fields in this order; the banners
// read them (and drop the upcoming flag once its warning has run out).
struct WorldBossFields {
  std::uint8_t& upcoming;
  std::uint64_t& appear_ms;
  std::string& upcoming_place;
  std::uint8_t& awakened;
  // 0: awake without a banner.
  std::uint64_t& awakened_ms;
  std::string& awakened_place;
  // A character code: 'B', 'I', 'e' the wyverns, 'i' the Slime King.
  std::int16_t& kind;
  // 0: no defeat banner.
  std::uint64_t& defeat_end_ms;
  std::string& defeat_text;
};

WorldBossFields world_boss_fields(ScreenEventState& state);

inline constexpr std::uint32_t kWorldBossAwakenedMs = 11500;

// The three wyverns announce themselves with the medal banner.
bool is_medal_boss_kind(int kind);
// "Wyvern", "Fire Wyvern", "Mystic Wyvern", "Slime King" or "World Boss".
const char* world_boss_name(int kind);
// The medal banner's accent; a non-medal kind gets the plain wyvern's.
qm::shared::render::RgbaColor world_boss_accent(int kind);

// Milliseconds since the boss awoke while its banner runs: an awakened time
// of 0 or in the future, or an elapsed time of 11500 ms or more, gives -1.
// Unsigned 32-bit difference, so the clock's wrap does not end it early.
std::int32_t world_boss_banner_elapsed(std::uint64_t awakened_ms, std::uint32_t now_ms);

bool world_boss_medal_banner_on_screen(const Screen_OnGame& screen, std::uint32_t now_ms);
