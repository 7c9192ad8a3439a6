// What the static-data synchronisation keeps in the game object: request
// states, running counts, readiness, the balance formulas and the game-side
// bookkeeping of the item list (the items themselves live in the player record).
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "client/core/static_data/balance_formulas.h"

inline constexpr int kInventorySlots = 50;
inline constexpr int kWarehouseSlots = 1000;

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

  std::array<std::int8_t, kInventorySlots> inventory_order{};
  std::array<std::int16_t, 16> pending_equip_requests{};
  // Bonuses of the equipped accessories 1108..1111 and 4995..4997, in that order.
  std::array<std::int32_t, 7> accessory_bonuses{};
};

// Sprite type -> monster family 0..8, shared by the guide and the name labels.
std::unordered_map<std::uint16_t, std::uint8_t>& npc_family_by_type();
