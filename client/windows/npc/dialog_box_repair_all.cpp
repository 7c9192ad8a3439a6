/*
 * Shows the game's repair list as scrolling rows with a price each, and sends a single command to
 * have the whole list repaired. The list, its count and its total live in the game object and must
 * be filled before the window opens, because on_enable locks the slots it finds there. Those locks
 * are noted in held, and release gives back exactly these when the window is disabled or enabled
 * anew. Drawing and clicking both ask entry_count whether the list is empty, so the buttons on
 * screen and the regions that react stay the same.
 */
#include "client/windows/npc/dialog_box_repair_all.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/npc/service_window_texts.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;

constexpr int kHeaderH = 30;
constexpr int kWheelNotch = 120;
constexpr int kTrackX = 306;
constexpr int kTrackY = 40;
constexpr int kTrackW = 8;
constexpr int kTrackH = 252;
constexpr int kMinThumb = 14;
constexpr IntRect kRepairButton{62, 344, 90, 24};
constexpr IntRect kCancelButton{168, 344, 90, 24};
constexpr IntRect kOnlyCancelButton{115, 344, 90, 24};

constexpr RgbaColor kGrey = rgba(0xFFA09696);
constexpr RgbaColor kRowFill = rgba(0xB4141E23);
constexpr RgbaColor kNameHovered = rgba(0xFFE6DCDC);
constexpr RgbaColor kName = rgba(0xFF37A8C8);
constexpr RgbaColor kCost = rgba(0xFF78DC78);
constexpr RgbaColor kTrack = rgba(0xB40C0808);
constexpr RgbaColor kTrackEdge = rgba(0xB419323C);
constexpr RgbaColor kThumb = rgba(0xFF2D82A0);
constexpr RgbaColor kRule = rgba(0xB4163041);

}  // namespace

DialogBox_RepairAll::DialogBox_RepairAll(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(497, 57, kWidth, kHeight);
}

// The count is kept within the array, so a negative or too large repair_count can't lead an index
// out of it. A null game gives 0, which is what lets the loop in on_enable use game without a
// check of its own.
int DialogBox_RepairAll::entry_count() const {
  if (game == nullptr) return 0;
  return std::clamp<int>(game->repair_count, 0, static_cast<int>(game->repair_list.size()));
}

// With 20 entries the last allowed top row is 6, which puts entry 19 on the bottom row; 14 or
// fewer entries can't scroll.
int DialogBox_RepairAll::largest_scroll() const { return std::max(0, entry_count() - kRowsShown); }

// The thumb takes the share of the track that the visible rows take of the list: 28 entries give
// 14 * 252 / 28 = 126, half the track. The lower bound of 14 pixels matters only above 252
// entries. Below 14 entries the result exceeds the track, but on_draw shows no bar then.
int DialogBox_RepairAll::thumb_height() const {
  const int count = entry_count();
  return count > 0 ? std::max(kMinThumb, kRowsShown * kTrackH / count) : kTrackH;
}

// Spreads the scroll range over the track left free by the thumb. With 28 entries, scroll 7 of 14
// gives 7 * 126 / 14 = 63, and scroll 14 gives 126, where the thumb ends exactly at the track's
// bottom. The test for 0 also prevents a division by zero.
int DialogBox_RepairAll::thumb_offset() const {
  const int largest = largest_scroll();
  return largest > 0 ? scroll * (kTrackH - thumb_height()) / largest : 0;
}

// Unlocks only slots marked in held, so a lock taken elsewhere is left alone. Clearing the marks
// makes a second call do nothing.
void DialogBox_RepairAll::release() {
  InventoryManager& rules = InventoryManager::instance();
  for (std::size_t slot = 0; slot < held.size(); ++slot) {
    if (held[slot] != 0) rules.unlock_slot(static_cast<int>(slot));
  }
  held.fill(0);
}

bool DialogBox_RepairAll::on_enable(int, std::int64_t, int, const char*) {
  // Locks from an earlier opening go first; otherwise a slot that is no longer listed could stay
  // locked.
  release();
  scroll = 0;
  InventoryManager& rules = InventoryManager::instance();
  for (int i = 0; i < entry_count(); ++i) {
    const int slot = game->repair_list[static_cast<std::size_t>(i)].inventory_slot;
    // The bound is tested first because held has just 50 places. If the lock is refused the mark
    // stays 0 and release won't touch the slot, though the entry is still listed.
    if (slot < static_cast<int>(held.size()) && rules.try_lock_slot(slot)) held[static_cast<std::size_t>(slot)] = 1;
  }
  return true;
}

bool DialogBox_RepairAll::on_disable() {
  release();
  return true;
}

void DialogBox_RepairAll::on_draw() {
  if (game == nullptr || !game->ensure_config_table(0)) return;
  set_rect(x, y, kWidth, kHeight);
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, service_text::kRepairTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my), kHeaderH, true, nullptr);
  const int count = entry_count();
  if (count == 0) {
    service_draw::text_in_rect(x, y + 180, kWidth, 16, service_text::kNothingToRepair, kGrey, 0,
                               service_draw::kCentred, 0);
    service_draw::button(*this, kOnlyCancelButton, service_text::kCancel, mx, my, true, false);
    return;
  }

  // The wheel is read and reset only when this window is on top and has something to scroll;
  // otherwise the movement is left for others.
  if (count > kRowsShown && manager != nullptr && manager->get_top_dialog_id() == kId) {
    if (auto* input = qm::shared::render::get_input(); input != nullptr && input->get_wheel() != 0) {
      // One notch is 120 and moves one row, with positive values going up: 240 takes scroll from 5
      // to 3. Without the reset the same movement would count again on the next draw.
      scroll = static_cast<std::int16_t>(scroll - input->get_wheel() / kWheelNotch);
      input->reset_wheel();
    }
  }
  // Needed on each draw, since the wheel step above is unbounded and the list may have become
  // shorter.
  scroll = static_cast<std::int16_t>(std::clamp<int>(scroll, 0, largest_scroll()));

  for (int i = 0; i < kRowsShown && scroll + i < count; ++i) {
    const RepairEntry& entry = game->repair_list[static_cast<std::size_t>(scroll + i)];
    // The item is looked up afresh in the player's inventory, so a slot emptied since the list was
    // made leaves a blank row.
    const CItem* item = entry.inventory_slot < InventoryManager::kSlots && game->player != nullptr
                            ? game->player->inventory[entry.inventory_slot].get()
                            : nullptr;
    if (item == nullptr) continue;
    const int row_y = y + kRowsTop + kRowStep * i;
    // The band runs from row_y - 3 to row_y + 14, 18 pixels like the row step, so neighbouring
    // rows meet without overlapping.
    const bool hovered = mx > x + 8 && mx < x + 300 && my >= row_y - 3 && my < row_y + 15;
    if (hovered) service_draw::fill(x + 4, row_y - 3, 312, 18, kRowFill);
    const CItem* definition = game->get_item_config(item->id);
    service_draw::text(x + 14, row_y, definition != nullptr ? definition->name : service_text::kUnknownName,
                       hovered ? kNameHovered : kName);
    draw_currency_text_right(game, 0, x + 300, row_y,
                             item_text::fill(service_text::kGold, {std::to_string(entry.cost)}).c_str(), service_draw::style(kCost));
  }

  if (count > kRowsShown) {
    service_draw::fill(x + kTrackX, y + kTrackY, kTrackW, kTrackH, kTrack);
    service_draw::frame(x + kTrackX, y + kTrackY, kTrackW, kTrackH, kTrackEdge);
    service_draw::fill(x + kTrackX + 1, y + kTrackY + thumb_offset(), 6, thumb_height(), kThumb);
  }
  service_draw::line(x + 14, y + 304, x + 306, y + 304, kRule);
  // The total is the game's own figure, not a sum of the rows, so it doesn't change with scrolling
  // or blank rows.
  draw_currency_text_centered(game, 0, x, y + 310, kWidth,
                              item_text::fill(service_text::kTotalCost, {std::to_string(game->repair_total)}).c_str(),
                              service_draw::style(kCost));
  service_draw::button(*this, kRepairButton, service_text::kRepair, mx, my, true, false);
  service_draw::button(*this, kCancelButton, service_text::kCancel, mx, my, true, false);
}

bool DialogBox_RepairAll::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::close_button_clicked(*this, kHeaderH, mx, my)) return true;
  // This case must be settled before the other buttons: the single Cancel spans x 115 to 205 and
  // overlaps both the Repair and the Cancel regions.
  if (entry_count() == 0) {
    if (!service_draw::hit(*this, kOnlyCancelButton, mx, my)) return false;
    close();
    return true;
  }
  if (service_draw::hit(*this, kRepairButton, mx, my)) {
    // The message carries the player's tile but no slots or prices, so which items are meant is
    // not stated in it. The window closes without waiting for an answer.
    if (game != nullptr && game->player != nullptr) {
      std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
      make_common_command(message.data(), kRepairCommand, game->player->tile_x, game->player->tile_y, 0);
      send_message(message.data(), message.size(), true);
    }
    close();
    return true;
  }
  if (service_draw::hit(*this, kCancelButton, mx, my)) {
    close();
    return true;
  }
  return false;
}
