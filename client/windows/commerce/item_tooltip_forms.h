// The item tooltips of the warehouse, the trade window, the rare-drop log and
// the mailbox: one scheme of lines, a few lines and the placement apart.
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

// What the guild vault keeps of an item.
struct VaultTooltipItem {
  std::int16_t item_id = 0;
  std::int32_t durability = 0;
  std::int32_t amount = 0;
  ItemAttributes attributes;
};

// The lines of each form; empty when the item id has no definition.
ItemTooltip build_warehouse_item_tooltip(const CGame& game, const CItem& item);
ItemTooltip build_trade_item_tooltip(const CGame& game, const TradeSlot& slot);
ItemTooltip build_drop_log_item_tooltip(const CGame& game, const DropLogTooltipItem& item);
// The guild vault's detail lines after the name, which the bank page draws
// itself: kind, main values, segments, restores, level, weight, durability
// and amount. Without a definition only the amount.
ItemTooltip build_vault_item_lines(const CGame& game, const VaultTooltipItem& item, const ItemNameText& name);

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

// The mailbox's two forms: an inventory item attached to the mail being
// written (`amount` below 1 for the whole item), and an item of a mail being
// read, built from its record with its epic byte.
ItemTooltip build_mail_compose_item_tooltip(const CGame& game, const CItem& item, std::int32_t amount);
ItemTooltip build_mail_read_item_tooltip(const CGame& game, const CItem& item);
// Placed from the mailbox's corner (window_x, window_y): beside the form
// from the hovered row's top, and around the read view's hovered entry.
void draw_mail_compose_item_tooltip(const CGame& game, const CItem& item, std::int32_t amount, int window_x,
                                    int window_y, int row_top);
void draw_mail_read_item_tooltip(const CGame& game, const CItem& item, int window_x, int window_y, int entry_x,
                                 int entry_y);
