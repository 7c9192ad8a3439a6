// Decoding the item list (inventory, warehouse, learned spells, skill levels)
// into the player record.
#pragma once

#include <cstddef>
#include <cstdint>

class CPlayer;
struct CoreGameState;
struct StaticDataState;

namespace qm::shared::net {

// Where an accessory's bonus goes in the game's bonus list (1108..1111,
// 4995..4997 in that order); -1 for other items.
int accessory_bonus_index(std::int16_t id);

// Replaces inventory and warehouse from the message; false, with nothing
// changed, when the message is shorter than the records it announces.
bool apply_item_list(CoreGameState& core, StaticDataState& data, CPlayer& player,
                     const std::uint8_t* bytes, std::size_t length);

}  // namespace qm::shared::net
