// Decoding the item list (inventory, warehouse, learned spells, skill levels)
// into the player record.
#pragma once

#include <cstddef>
#include <cstdint>

class CPlayer;
struct CoreGameState;
struct StaticDataState;

namespace qm::shared::net {

// Replaces inventory and warehouse from the message; false, with nothing
// changed, when the message is shorter than the records it announces.
bool apply_item_list(CoreGameState& core, StaticDataState& data, CPlayer& player,
                     const std::uint8_t* bytes, std::size_t length);

}  // namespace qm::shared::net
