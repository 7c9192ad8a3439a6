/*
 * Equips the bag item held on the mouse cursor when it is dropped on the character window,
 * refusing other selections, slots out of range and items already worn.
 */
#include "client/windows/character/dialog_box_character.h"

#include "client/core/game.h"
#include "client/windows/items/inventory_manager.h"
#include "client/world/commands/mouse_cursor.h"

bool DialogBox_Character::on_item_drop() {
  constexpr int kBagItem = 2;
  if (game == nullptr || mouse_cursor::selected_type() != kBagItem) return false;
  const int slot = mouse_cursor::selected_id();
  if (slot < 0 || slot >= InventoryManager::kSlots) return false;
  if (game->equipped[static_cast<std::size_t>(slot)] != 0) return false;
  InventoryManager::instance().equip_item(slot);
  return true;
}
