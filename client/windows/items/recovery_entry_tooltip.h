// The tooltip of one recovery list entry: what the item is, its attribute
// lines, requirements, durability, buyback price and gem sockets.
#pragma once

#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_tooltip.h"

class CGame;
struct RecoveryEntry;

// The entry's attributes as the name builder reads them; the rest stay 0.
ItemAttributes recovery_attributes(const RecoveryEntry& entry);
// Empty when the entry's item has no definition.
ItemTooltip build_recovery_tooltip(const CGame& game, const RecoveryEntry& entry);
