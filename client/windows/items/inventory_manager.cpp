#include "client/windows/items/inventory_manager.h"

#include "client/base/static_reset.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

bool valid_slot(int slot) { return slot >= 0 && slot < InventoryManager::kSlots; }

}  // namespace

InventoryManager& InventoryManager::instance() {
  static InventoryManager service;
  return service;
}

bool InventoryManager::is_slot_locked(int slot) const {
  return valid_slot(slot) && locked_[static_cast<std::size_t>(slot)];
}

void InventoryManager::lock_slot(int slot) {
  if (valid_slot(slot)) locked_[static_cast<std::size_t>(slot)] = true;
}

void InventoryManager::unlock_slot(int slot) {
  if (valid_slot(slot)) locked_[static_cast<std::size_t>(slot)] = false;
}

void InventoryManager::use_item_slot(int slot) {
  if (valid_slot(slot)) last_used_slot_ = slot;
}

namespace {
[[maybe_unused]] const bool kUsedSlotReset = qm::shared::register_static_reset(
    [] { InventoryManager::instance().forget_used_slot(); });
}  // namespace

int InventoryManager::count_warehouse_items(const CPlayer& player) {
  int count = 0;
  for (const auto& item : player.warehouse) count += item != nullptr ? 1 : 0;
  return count;
}
