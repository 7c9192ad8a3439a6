#include "client/windows/items/inventory_manager.h"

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
