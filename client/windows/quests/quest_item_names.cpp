// The game's item catalogue as the quest offer's name lookup.
#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/windows/quests/quest_giver_offer.h"

ItemNameLookup game_item_names(const CGame& game) {
  return [&game](std::int32_t item_id) -> const char* {
    const CItem* item = game.get_item_config(item_id);
    return item != nullptr ? item->name.c_str() : nullptr;
  };
}
