// What the server last told of the player's class talents, the notice the
// talent banner shows, and when the active ability is ready again.
#pragma once

#include <array>
#include <cstdint>

struct ClassTalentState {
  std::uint8_t received = 0;
  std::uint8_t values_received = 0;
  // Ids are kept as the server sent them; readers check their own range.
  std::uint8_t equipped = 0;
  std::uint8_t class_id = 0;
  std::uint8_t dormant = 0;
  std::array<std::uint8_t, 13> levels{};
  std::uint16_t unspent_points = 0;
  std::uint32_t exp_progress = 0;
  std::uint32_t exp_needed = 0;
  std::uint32_t exp_today = 0;
  std::uint32_t exp_daily_cap = 0;
  std::uint16_t soul_crystals = 0;
  std::uint16_t staff_item = 0;
  std::uint32_t values_header = 0;
  // Points to reach level n, at index n.
  std::array<std::uint8_t, 6> level_costs{};
  // [talent][ability][param][level][low, high], hundredths.
  std::int32_t param_values[12][2][4][5][2]{};
};

struct ClassTalentNotice {
  std::int32_t start_time = 0;
  // 0 none, 1 points gained, 2 level up, 3 class talent at V, 4 tree talent at V.
  std::uint8_t kind = 0;
  std::uint8_t talent = 0;
  std::uint8_t level = 0;
  std::uint8_t points = 0;
};

// The class talent fields of the game object. The talent tree's state has
// fields of the same names, so this one sits under its own member name.
struct ClassTalentFields {
  ClassTalentState class_talent;
  // The equipped talent as the HUD reads it.
  std::uint8_t talent_id = 0;
  ClassTalentNotice talent_notice;
  // get_time_ms when the active ability is ready again.
  std::int32_t talent_cooldown_end = 0;
};
