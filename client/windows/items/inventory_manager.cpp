#include "client/windows/items/inventory_manager.h"

InventoryManager& InventoryManager::instance() {
  static InventoryManager service;
  return service;
}
