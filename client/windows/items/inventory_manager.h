// The carried items, equipping and the equipment notices.
#pragma once

#include <array>

#include "client/core/game_link.h"

class InventoryManager : public GameLink {
 public:
  static InventoryManager& instance();

  // The in-use mark of an inventory entry 0..49 (other entries: never locked).
  bool is_slot_locked(int slot) const;
  void lock_slot(int slot);
  void unlock_slot(int slot);
  void unlock_all() { locked_.fill(false); }

  static constexpr int kSlots = 50;

 private:
  InventoryManager() = default;
  std::array<bool, kSlots> locked_{};
};
