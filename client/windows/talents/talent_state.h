// What the server last told of the player's talent tree (3223) and of its
// talent configuration (3224), with the rules every talent view reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct TalentCost {
  std::array<std::int32_t, 5> amounts{};
};

struct TalentState {
  std::uint8_t received = 0;
  std::uint8_t config_received = 0;
  // Index 0 is stored but means nothing.
  std::array<std::uint8_t, 19> levels{};
  std::int32_t gold = 0;
  std::int32_t majestic = 0;
  std::int32_t enemy_kills = 0;
  std::int32_t contribution = 0;
  std::int32_t character_level = 0;
  // Bit n for talent n.
  std::uint32_t chosen_mask = 0;
  // While any are left only the character level bars a level.
  std::uint8_t free_levels = 0;
  std::uint8_t max_chosen = 2;
  std::uint16_t min_choose_level = 475;
  // 0 none yet, 89 Hell Fire, 93 Fiery Shock Wave.
  std::uint8_t granted_spell = 0;
  // The configuration, kept as the server sent it.
  std::array<std::uint8_t, 18> level_masks{};
  std::int32_t level_values[18][5][3]{};
  std::int32_t level_costs[3][5][5]{};
  std::int32_t ziruzi_hp_price = 400;

  bool is_chosen(int talent) const;
  int chosen_count() const;
  bool can_choose(int talent) const;
  bool is_level_available(int talent, int level) const;
  // Divided by 100; 0 for a bad talent, level or index.
  float level_value(int talent, int level, int index) const;
  // All zero for a bad talent or level.
  TalentCost level_cost(int talent, int level) const;
  std::int32_t requirement_value(int kind) const;
  // Why the next step of the talent is barred; empty when it can be taken.
  std::string requirement_status(int talent) const;
  float max_hp_percent_bonus() const;
};

// The talent tree's fields of the game object. The class talents use the
// same field names, hence the tree's own member name.
struct TalentTreeFields {
  TalentState talent_tree;
  std::uint8_t talent_levelup_talent = 0;
  std::uint8_t talent_levelup_level = 0;
  // get_time_ms of the last level-up, 0 none.
  std::int32_t talent_levelup_time = 0;
  std::uint8_t talent_request_pending = 0;
  std::int32_t talent_request_time = 0;
};
