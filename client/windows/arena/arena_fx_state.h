// The client-side effects of an arena fight, kept beside the server's arena
// records: who hit last, flash, shake and glow timers, smoothed health bars,
// floating damage numbers and the match banner's latch. Data only; the arena
// overlay writes it each frame, the scoreboard and portraits read it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kArenaFxSlots = 4;
inline constexpr int kArenaFxTeams = 2;
inline constexpr int kArenaFxPopups = 12;

struct ArenaDamagePopup {
  std::uint32_t time = 0;
  std::int32_t target_slot = 0;
  std::int32_t amount = 0;
  std::uint8_t emphasised = 0;
  std::uint8_t active = 0;
};

struct ArenaBannerLatch {
  std::uint8_t phase = 0;
  std::int32_t rounds_played = 0;
  std::uint32_t start_time = 0;
  std::uint32_t last_seen = 0;
  std::uint8_t fight = 0;
};

struct ArenaSecondsTracking {
  std::int32_t last_timer = 0;
  std::uint32_t changed_at = 0;
};

struct ArenaFxState {
  // The fight block: from here through last_frame_time, reset together at
  // every frame of the preparation phase.
  std::array<std::int32_t, kArenaFxTeams> last_attacker = {-1, -1};
  std::array<std::uint32_t, kArenaFxSlots> attack_flash_until{};
  std::array<std::uint32_t, kArenaFxSlots> hit_shake_until{};
  std::array<std::uint32_t, kArenaFxSlots> strong_hit_glow_until{};
  std::array<std::uint32_t, kArenaFxSlots> last_attack_time{};
  std::array<std::uint32_t, kArenaFxTeams> team_combo_until{};
  std::array<std::uint8_t, kArenaFxSlots> health_started{};
  std::array<float, kArenaFxSlots> shown_health{};
  // Never below the shown health; shows recent damage.
  std::array<float, kArenaFxSlots> trailing_health{};
  std::array<std::uint32_t, kArenaFxSlots> trail_hold_until{};
  std::array<ArenaDamagePopup, kArenaFxPopups> popups{};
  std::uint32_t last_frame_time = 0;

  // Outside the fight block: updated by the overlay on every frame it runs.
  ArenaBannerLatch banner_latch;
  ArenaSecondsTracking seconds_tracking;

  // Last attackers -1, the rest of the block 0; the latch and the seconds
  // tracking stay.
  void reset_fight_block();
};

// The process's fight effects.
ArenaFxState& arena_fx_state();
