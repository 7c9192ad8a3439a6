// The trade window's eight entries (0..3 the player's offer, 4..7 the
// partner's) and what it knows of the partner, as the server fills them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/windows/items/item_fields.h"

struct ExchangeEntry {
  // The offered inventory slot; -1 none.
  int inventory_slot = -1;
  bool taken = false;
  std::uint32_t count = 0;
  std::uint8_t colour = 0;
  std::int16_t durability = 0;
  std::int16_t max_durability = 0;
  std::int16_t value = 0;
  std::int16_t item_id = 0;
  std::string owner;  // at most 11 characters
  std::string name;
  ItemFields view;
  std::uint32_t changed_ms = 0;
};

struct ExchangePartner {
  std::uint8_t present = 0;
  std::array<std::uint8_t, 64> block{};
  std::int32_t value = 0;
  std::string name;
};

struct ExchangeEntries {
  static constexpr int kOwnFirst = 0;
  static constexpr int kPartnerFirst = 4;
  static constexpr int kPerSide = 4;

  std::array<ExchangeEntry, 8> entries{};
  ExchangePartner partner;

  void reset() { entries.fill(ExchangeEntry{}); }
  // The first free entry of a side; -1 when the side is full.
  int first_free(int side_first) const {
    for (int i = side_first; i < side_first + kPerSide; ++i) {
      if (!entries[static_cast<std::size_t>(i)].taken) return i;
    }
    return -1;
  }
};

ExchangeEntries& exchange_entries();
