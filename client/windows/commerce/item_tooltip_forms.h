// The item tooltips of the warehouse, the trade window and the rare-drop log:
// one scheme of lines, three sources, a few lines and the placement apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_tooltip.h"

class CGame;
class CItem;
struct TradeSlot;

// What the drop log keeps of an item.
struct DropLogTooltipItem {
  std::int16_t item_id = 0;
  ItemAttributes attributes;
  std::array<std::uint16_t, 3> gem_ids{};
  std::array<std::uint8_t, 3> gem_levels{};
  std::int32_t durability = 0;
  std::uint8_t colour = 0;
  std::string mob_name;
};

// The lines of each form; empty when the item id has no definition.
ItemTooltip build_warehouse_item_tooltip(const CGame& game, const CItem& item);
ItemTooltip build_trade_item_tooltip(const CGame& game, const TradeSlot& slot);
ItemTooltip build_drop_log_item_tooltip(const CGame& game, const DropLogTooltipItem& item);

// Where the warehouse puts the tooltip's top left corner: right of the mouse,
// or left of it where the tooltip would pass the screen's right edge; above
// the mouse, or below it where the top would leave the screen.
struct TooltipSpot {
  int x = 0;
  int y = 0;
};
TooltipSpot warehouse_tooltip_spot(int mouse_x, int mouse_y, int width, int height);

// Built and drawn at the mouse (UI coordinates), each placed as its window
// places it; nothing without a definition.
void draw_warehouse_item_tooltip(const CGame& game, const CItem& item, int mouse_x, int mouse_y);
void draw_trade_item_tooltip(const CGame& game, const TradeSlot& slot, int mouse_x, int mouse_y);
void draw_drop_log_item_tooltip(const CGame& game, const DropLogTooltipItem& item, int mouse_x, int mouse_y);
