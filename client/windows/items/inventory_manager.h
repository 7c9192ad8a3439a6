// The carried items, equipping and the equipment notices.
#pragma once

#include <array>

#include "client/core/game_link.h"

class CPlayer;

class InventoryManager : public GameLink {
 public:
  static InventoryManager& instance();

  // The in-use mark of an inventory entry 0..49 (other entries: never locked).
  bool is_slot_locked(int slot) const;
  void lock_slot(int slot);
  void unlock_slot(int slot);
  void unlock_all() { locked_.fill(false); }
  // Uses the item of entry 0..49. The use request is not built yet: the
  // entry is only remembered (-1 before any use).
  void use_item_slot(int slot);
  int last_used_slot() const { return last_used_slot_; }
  void forget_used_slot() { last_used_slot_ = -1; }
  // Occupied warehouse entries of the player record.
  static int count_warehouse_items(const CPlayer& player);

  static constexpr int kSlots = 50;

 private:
  InventoryManager() = default;
  std::array<bool, kSlots> locked_{};
  int last_used_slot_ = -1;
};
