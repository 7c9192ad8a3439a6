#include "client/windows/items/inventory_manager.h"

InventoryManager& InventoryManager::instance() {
  static InventoryManager service;
  return service;
}

bool InventoryManager::is_slot_locked(int slot) const {
  return slot >= 0 && slot < static_cast<int>(locked_.size()) && locked_[static_cast<std::size_t>(slot)];
}

void InventoryManager::lock_slot(int slot) {
  if (slot >= 0 && slot < static_cast<int>(locked_.size())) locked_[static_cast<std::size_t>(slot)] = true;
}

void InventoryManager::unlock_slot(int slot) {
  if (slot >= 0 && slot < static_cast<int>(locked_.size())) locked_[static_cast<std::size_t>(slot)] = false;
}
