// Builds the tooltip of one item instance of the local player.
#pragma once

#include <array>
#include <functional>

#include "client/windows/items/item_tooltip.h"
#include "client/windows/items/item_text_builder.h"

class CGame;
class CItem;

using ItemNameSource = std::function<ItemNameText(const CItem&)>;

// An empty tooltip when the item's id has no definition.
ItemTooltip build_item_tooltip(const CGame& game, const CItem& item);
// The same with the Shift state and the name texts given, which the drawing
// callers take from the input and the item text builder.
ItemTooltip build_item_tooltip(const CGame& game, const CItem& item, bool details,
                               const ItemNameSource& name_of);

// The three gem sockets of an instance as tooltip socket entries.
std::array<TooltipSocketEntry, 3> gem_socket_entries(const CGame& game, const CItem& item);
// The same from the gems' ids and levels. A gem the gem table does not know
// is named `unknown_name`, or when that is null by its item definition.
std::array<TooltipSocketEntry, 3> gem_socket_entries(const CGame& game, const std::array<std::uint16_t, 3>& ids,
                                                     const std::array<std::uint8_t, 3>& levels,
                                                     const char* unknown_name);

// Shift (left or right) held, no Windows key held, the input active.
bool tooltip_details_requested();
