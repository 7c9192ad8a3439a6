/*
 * Walks the local player's inventory and adds up the counts of each stack with the given id,
 * passing over null slots.
 */
#include "client/windows/items/item_totals.h"

#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

std::uint64_t total_item_quantity(const CGame& game, int item_id) {
  if (game.player == nullptr || item_id <= 0) return 0;
  std::uint64_t total = 0;
  for (const auto& slot : game.player->inventory) {
    if (slot != nullptr && slot->id == item_id) total += slot->count;
  }
  return total;
}
