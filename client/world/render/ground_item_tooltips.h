// The two tooltips a dropped item under the mouse leaves for the end of the
// world pass: its server label, or its full description while Shift is held.
#pragma once

#include <cstdint>
#include <string>

#include "client/windows/items/item_tooltip.h"

struct ItemNameText;

namespace world_layers {

struct HoverItem;

// Drawn this far below the mouse.
inline constexpr int kItemTooltipDrop = 25;

ItemTooltip item_label_tooltip(const std::string& text);
// The description of the item with its 56-byte record, from its described
// name (title, highlight marks and attribute lines).
ItemTooltip item_description_tooltip(std::int16_t item_id, const std::uint8_t* record,
                                     const ItemNameText& name);
ItemTooltip ground_item_tooltip(const HoverItem& item);

}  // namespace world_layers
