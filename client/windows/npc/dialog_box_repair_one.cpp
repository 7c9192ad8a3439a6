/*
 * Holds one inventory item at a time, asks the server what its repair costs and, once the price is
 * in, sends the repair command on a click. A dropped item goes through offer_item, which sends the
 * query and locks the slot; set_cost takes the answer. Slot -1 means nothing is held, while
 * cost_known and awaiting_cost tell a priced item from one still waiting, and drawing and clicking
 * choose their buttons from this state. The window returns to empty through release_item, which
 * also gives up the lock.
 */
#include "client/windows/npc/dialog_box_repair_one.h"

#include <array>
#include <string>

#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/npc/service_window_texts.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;

constexpr int kHeaderH = 30;
constexpr int kHeldItem = 2;
constexpr std::size_t kLongCommandBytes = 69;
constexpr IntRect kRepairButton{32, 204, 90, 24};
constexpr IntRect kCancelButton{138, 204, 90, 24};
constexpr IntRect kOnlyCancelButton{85, 204, 90, 24};

constexpr RgbaColor kBoxFill = rgba(0xDC120C0C);
constexpr RgbaColor kBoxEdge = rgba(0xC8142D37);
constexpr RgbaColor kGrey = rgba(0xFFA09696);
constexpr RgbaColor kEpic = rgba(0xFFB65FEE);
constexpr RgbaColor kHighlighted = rgba(0xFFCCB844);
constexpr RgbaColor kName = rgba(0xFF37A8C8);
constexpr RgbaColor kDurability = rgba(0xFFE6DCDC);
constexpr RgbaColor kCost = rgba(0xFF78DC78);

// One line centred across the window; `size` 0 is the default size.
void centred(const IDialogBox& w, int dy, const std::string& text, const RgbaColor& colour, int size) {
  // A size of 0 can't serve as the height of the text's box, so 16 replaces it there; the text
  // call itself still receives 0.
  constexpr int kDefaultLine = 16;
  service_draw::text_in_rect(w.x, w.y + dy, DialogBox_RepairOne::kWidth, size > 0 ? size : kDefaultLine, text,
                             colour, size, service_draw::kCentred, 0);
}

}  // namespace

DialogBox_RepairOne::DialogBox_RepairOne(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(497, 57, kWidth, kHeight);
}

bool DialogBox_RepairOne::on_enable(int, std::int64_t value1, int, const char*) {
  // Every item dropped here opens the window again: what it holds stays.
  if (enabled) return true;
  // Kept for the whole opening, because each cost query sends it back; release_item leaves it
  // alone. Only the low 16 bits of value1 survive.
  opener_value = static_cast<std::uint16_t>(value1);
  release_item();
  return true;
}

bool DialogBox_RepairOne::on_disable() {
  release_item();
  return true;
}

// The unlock has to come before slot becomes -1, as that number is the only record of which slot
// is locked. Clearing awaiting_cost makes set_cost ignore a price that arrives after the item was
// given up.
void DialogBox_RepairOne::release_item() {
  InventoryManager::instance().unlock_slot(slot);
  slot = -1;
  cost = 0;
  cost_known = 0;
  awaiting_cost = 0;
  instance = 0;
}

// Gives the item only while the very one that was offered is still in its slot. Comparing
// instance_id catches a different item that has since taken the same place, which a check for an
// empty slot would miss.
const CItem* DialogBox_RepairOne::held_item() const {
  if (slot < 0 || slot >= InventoryManager::kSlots || game == nullptr || game->player == nullptr) return nullptr;
  const CItem* item = game->player->inventory[static_cast<std::size_t>(slot)].get();
  return item != nullptr && item->instance_id == instance ? item : nullptr;
}

bool DialogBox_RepairOne::on_item_drop() {
  if (mouse_cursor::selected_type() != kHeldItem) return false;
  return offer_item(mouse_cursor::selected_id());
}

// Every refusal comes before the message and the first change of state, so a false result leaves
// the window as it was. A second item is refused until the first is released.
bool DialogBox_RepairOne::offer_item(int offered) {
  if (slot != -1 || offered < 0 || offered >= InventoryManager::kSlots || game == nullptr || game->player == nullptr) {
    return false;
  }
  const CItem* item = game->player->inventory[static_cast<std::size_t>(offered)].get();
  const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
  // Items whose definition is missing or has equip position 0 can't be offered.
  if (definition == nullptr || definition->equip_position == 0) return false;
  InventoryManager& rules = InventoryManager::instance();
  // A slot already in use elsewhere is turned down before the server is asked about it.
  if (rules.check_slot_in_use(offered)) return false;
  std::array<std::uint8_t, kLongCommandBytes> message{};
  make_long_common_command(message.data(), kCostQuery, game->player->tile_x, game->player->tile_y, 0, offered,
                           kBlacksmithKind, 0, definition->name, opener_value);
  send_message(message.data(), message.size(), true);
  slot = offered;
  cost = 0;
  cost_known = 0;
  awaiting_cost = 1;
  // Remembered so that held_item can later tell this item from another one in the same slot.
  instance = item->instance_id;
  rules.lock_slot(offered);
  return true;
}

void DialogBox_RepairOne::set_cost(int priced_slot, std::int32_t priced_cost) {
  // Takes just one answer, and only for the slot being waited for. If slot 7 was released and slot
  // 9 offered, a late price for 7 is dropped; a repeated price for 9 is ignored too, because the
  // first one cleared awaiting_cost.
  if (awaiting_cost == 0 || priced_slot != slot) return;
  cost = priced_cost;
  cost_known = 1;
  awaiting_cost = 0;
}

void DialogBox_RepairOne::on_draw() {
  if (game == nullptr || !game->ensure_config_table(0)) return;
  // The priced item left its slot: nothing is held any more.
  if (slot != -1 && held_item() == nullptr) release_item();
  set_rect(x, y, kWidth, kHeight);
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, service_text::kRepairTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my), kHeaderH, true, nullptr);
  service_draw::fill(x + 98, y + 45, 64, 64, kBoxFill);
  service_draw::frame(x + 98, y + 45, 64, 64, kBoxEdge);

  // Asked again after the possible release above, so null covers both a window that was empty and
  // one that has just lost its item.
  const CItem* item = held_item();
  const auto button = [&](const IntRect& r, const char* label) { service_draw::button(*this, r, label, mx, my); };
  if (item == nullptr) {
    centred(*this, 119, service_text::kDropToRepair, kGrey, 16);
    centred(*this, 137, service_text::kDragFrom, kGrey, 16);
    button(kOnlyCancelButton, service_text::kCancel);
    return;
  }
  const CItem* definition = game->get_item_config(item->id);
  // A missing definition costs only the picture; the name is still drawn, and the maximum
  // durability below shows as 0.
  if (definition != nullptr) {
    const ItemDraw picture = game->get_item_draw(definition->display_id, 2, definition->gender == 2 ? 1 : 0);
    if (picture.sprite != nullptr) {
      const auto params = service_draw::palette_tinted(*game, item->colour);
      picture.sprite->draw(x + 130, y + 83, picture.frame, &params);
    }
  }
  const ItemNameText name = ItemTextBuilder::instance().item_display_name(*item);
  // Epic wins over highlighted when a name is both.
  centred(*this, 117, name.text, name.epic ? kEpic : name.highlighted ? kHighlighted : kName, 16);
  // Tests the flag and not the amount, so a price of 0 still counts as known and brings up the
  // Repair button.
  if (cost_known != 0) {
    const std::uint16_t most = definition != nullptr ? definition->max_durability : 0;
    centred(*this, 135,
            item_text::fill(service_text::kDurability, {std::to_string(item->durability), std::to_string(most)}),
            kDurability, 14);
    draw_currency_text_centered(game, 0, x, y + 151, kWidth,
                                item_text::fill(service_text::kCost, {std::to_string(cost)}).c_str(),
                                service_draw::style(kCost, 0, 0));
    button(kRepairButton, service_text::kRepair);
    button(kCancelButton, service_text::kCancel);
  } else {
    centred(*this, 135, service_text::kCalculating, kGrey, 0);
    button(kOnlyCancelButton, service_text::kCancel);
  }
}

bool DialogBox_RepairOne::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::close_button_clicked(*this, kHeaderH, mx, my)) return true;
  // With a price known, only the Repair and Cancel pair may react. The false at the end of this
  // block keeps the click from reaching the single Cancel below, whose region, x 85 to 175,
  // overlaps both.
  if (slot != -1 && cost_known != 0) {
    if (service_draw::hit(*this, kRepairButton, mx, my)) {
      // The item may have left its slot since the last draw. In that case no command is sent, but
      // the window is still emptied.
      const CItem* item = held_item();
      const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
      if (definition != nullptr && game->player != nullptr) {
        std::array<std::uint8_t, kLongCommandBytes> message{};
        // The command names the item by slot and definition name; the price shown is not part of
        // it.
        make_long_common_command(message.data(), kRepairCommand, game->player->tile_x, game->player->tile_y, 0, slot,
                                 0, 0, definition->name, 0);
        game->send_message(message.data(), message.size());
      }
      // The item is let go without waiting for the server's answer, and the window stays open,
      // ready for the next one.
      release_item();
      return true;
    }
    if (service_draw::hit(*this, kCancelButton, mx, my)) {
      // Cancel on a priced item only puts that item back; it takes the single Cancel of the empty
      // or waiting window to close it.
      release_item();
      return true;
    }
    return false;
  }
  if (service_draw::hit(*this, kOnlyCancelButton, mx, my)) {
    close();
    return true;
  }
  return false;
}
