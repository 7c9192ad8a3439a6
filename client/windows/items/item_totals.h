// Counts over the local player's inventory.
#pragma once

#include <cstdint>

class CGame;

// The summed counts of the inventory items with this id; 0 without a player
// or for an id of 0 or below.
std::uint64_t total_item_quantity(const CGame& game, int item_id);
