// The body both the recovery list and the arena wager show for one item:
// its name, what it is, damage or defence, attribute lines, requirements,
// weight, durability and gem sockets.
#pragma once

#include <array>
#include <cstdint>

#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_tooltip.h"

class CGame;
struct CItem;

struct ItemTooltipBody {
  std::int32_t item_id = -1;
  ItemAttributes attributes;
  // 0 or less shows the item's maximum.
  int durability = 0;
  // Taken off the stat requirements (the Light attribute's share).
  int requirement_reduction = 0;
  std::array<std::int16_t, 3> gem_ids{};
  std::array<std::uint8_t, 3> gem_levels{};
};

// Adds the body's lines to `tip`; the item's definition, or null (nothing
// added) when the id has none.
const CItem* add_item_tooltip_body(const CGame& game, const ItemTooltipBody& body, ItemTooltip& tip,
                                   const char* unknown_gem);
