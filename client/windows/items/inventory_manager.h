// The carried items, equipping and the equipment notices.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/game_link.h"

class InventoryManager : public GameLink {
 public:
  static InventoryManager& instance();

  // The in-use marks of the 50 inventory entries: an item placed in another
  // window or already being used. Entries outside 0..49 are never in use.
  bool is_slot_locked(int slot) const;
  void lock_slot(int slot);
  void unlock_slot(int slot);

  static constexpr int kSlots = 50;

 private:
  InventoryManager() = default;
  std::array<std::uint8_t, kSlots> in_use_{};
};
