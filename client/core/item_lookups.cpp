// Item and NPC lookups of the game object.
#include "client/core/game.h"
#include "client/windows/items/item.h"

CItem* CGame::get_item_config(int item_id) const {
  if (item_id < 1 || item_id >= 7000 || static_cast<std::size_t>(item_id) >= item_table.size()) {
    return nullptr;
  }
  return item_table[static_cast<std::size_t>(item_id)].get();
}

std::uint16_t CGame::find_item_id_by_name(const char*) const { return 0; }

ItemDraw CGame::get_item_draw(std::int16_t, int, int) const { return {}; }

std::string CGame::get_npc_name(std::int16_t) const { return "Unknown"; }
