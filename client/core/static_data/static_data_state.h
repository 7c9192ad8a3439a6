// What the static-data synchronisation keeps in the game object: request
// states, running counts, readiness, the balance formulas and, until the player
// record owns them, the carried items the item list fills.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "client/core/static_data/balance_formulas.h"

class CItem;

inline constexpr int kInventorySlots = 50;
inline constexpr int kWarehouseSlots = 1000;

// The player's values the derived statistics read.
struct PlayerStatInputs {
  std::int32_t strength = 0, vitality = 0, intelligence = 0, magic = 0, charisma = 0;
  std::int32_t angelic_strength = 0, angelic_vitality = 0, angelic_intelligence = 0,
               angelic_magic = 0, angelic_charisma = 0;
  std::int32_t level = 0;
  std::int32_t equipment_hp_bonus = 0;
  std::int32_t equipment_mp_bonus = 0;
  // The talent state's maximum-HP percentage.
  float talent_max_hp_percent = 0.0f;
};

struct StaticDataState {
  StaticDataState();
  ~StaticDataState();
  StaticDataState(const StaticDataState&) = delete;
  StaticDataState& operator=(const StaticDataState&) = delete;

  std::array<std::uint8_t, 5> config_request_state{};
  std::uint32_t config_request_ms = 0;
  std::int32_t npc_type_count = 0;
  std::int32_t map_name_count = 0;
  // Running counts of the item and palette tables, which also travel in
  // several messages: a table is saved once all its records arrived, whatever
  // the number of records per message.
  std::int32_t item_record_count = 0;
  std::int32_t palette_entry_count = 0;
  bool static_data_complete = false;
  bool map_entered = false;
  BalanceFormulas formulas;

  // The local player record as far as these Parts read and write it.
  bool player_present = false;
  bool player_game_master = false;
  PlayerStatInputs player_stats;
  std::array<std::unique_ptr<CItem>, kInventorySlots> inventory;
  std::array<std::unique_ptr<CItem>, kWarehouseSlots> warehouse;
  std::array<std::int8_t, kInventorySlots> inventory_order{};
  std::array<std::int16_t, 16> pending_equip_requests{};
  std::array<std::uint8_t, 100> learned_spells{};
  std::array<std::uint8_t, 60> skill_levels{};
  // Bonuses of the equipped accessories 1108..1111 and 4995..4997, in that order.
  std::array<std::int32_t, 7> accessory_bonuses{};
};

// Sprite type -> monster family 0..8, shared by the guide and the name labels.
std::unordered_map<std::uint16_t, std::uint8_t>& npc_family_by_type();
