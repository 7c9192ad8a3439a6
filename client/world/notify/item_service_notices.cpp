// Answers to selling, repairing and dyeing: notices, slot locks and the sell,
// repair and repair-all windows.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_service_windows.h"
#include "client/windows/npc/dialog_box_repair_all.h"
#include "client/windows/npc/dialog_box_repair_one.h"
#include "client/world/notify/item_loss_notices.h"
#include "client/world/notify/item_notices.h"

namespace {

constexpr std::size_t kRepairEntriesAt = 8;
// One byte for the slot, then four for the cost.
constexpr std::size_t kRepairEntrySize = 5;

// Slots come straight from messages, so a number outside 0 to 49 is ignored here and callers need
// not test it.
void unlock(int slot) {
  if (slot >= 0 && slot < kCarriedSlots) InventoryManager::instance().unlock_slot(slot);
}

// The slot is unlocked whatever the reason code, and even when no item is found in it, so a
// refusal cannot leave it locked.
void sale_refused(CGame& game, const NotifyReader& m) {
  const int slot = m.u16(6);
  if (const CItem* item = carried_item(game, slot)) {
    const std::string prefix = "Item " + display_name_of(*item) + ": ";
    switch (m.i16(8)) {
      case 1: post_item_notice(game, prefix + "You can't sell this item here."); break;
      case 2: post_item_notice(game, prefix + "You can't sell an exhausted item."); break;
      case 3:
        post_item_notice(game, prefix + "You can't sell this item.");
        post_item_notice(game, "You should get a citizenship to sell this item.");
        break;
      case 4:
        post_item_notice(game, "You can't sell anymore items because your bag is full.");
        post_item_notice(game, "Try again after removing weight off your bag.");
        break;
      case 5:
        post_item_notice(game,
                         prefix + "This item is soulbound and cannot be traded, sold or dropped.");
        break;
      default: break;
    }
  }
  unlock(slot);
}

// Follows the same pattern as a refused sale: an unknown reason posts nothing, yet the slot is
// still unlocked.
void repair_refused(CGame& game, const NotifyReader& m) {
  const int slot = m.u16(6);
  if (const CItem* item = carried_item(game, slot)) {
    const std::string prefix = "Item " + display_name_of(*item) + ": ";
    const std::int16_t reason = m.i16(8);
    if (reason == 1) post_item_notice(game, prefix + "You don't have to repair this item.");
    if (reason == 2) post_item_notice(game, prefix + "You can't repair this item here.");
  }
  unlock(slot);
}

// Shared opening step for both offers, with type 1 for a sale and 2 for a repair. It fills the
// fields the two have in common; each caller adds its own amounts afterwards.
void open_sell_or_repair(int type, const NotifyReader& m) {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) return;
  const auto slot = static_cast<std::int32_t>(m.u32(6));
  const std::int32_t durability = m.i32(10);
  dialogs->enable_dialog(dialog_id::kSellOrRepair, type, slot, durability, nullptr);
  SellOrRepairWindow& window = sell_or_repair_window();
  window.type = type;
  window.slot = slot;
  window.durability = durability;
}

void sell_offer(const NotifyReader& m) {
  open_sell_or_repair(1, m);
  sell_or_repair_window().value = m.i32(14);
  sell_or_repair_window().fourth_value = m.i32(18);
}

// The answer can belong to either of two windows. If the single-repair dialog is open and waiting
// for a cost, it gets the slot and the cost and the shared window stays untouched; otherwise the
// shared window opens as a repair.
void repair_offer(const NotifyReader& m) {
  DialogManager* dialogs = get_dialog_manager();
  auto* one = dialogs != nullptr ? dynamic_cast<DialogBox_RepairOne*>(dialogs->get_dialog(DialogBox_RepairOne::kId))
                                 : nullptr;
  if (one != nullptr && one->enabled && one->waiting_for_cost()) {
    one->set_cost(m.i32(6), m.i32(14));
    return;
  }
  open_sell_or_repair(2, m);
  sell_or_repair_window().cost = m.i32(14);
}

void close_sell_or_repair() {
  if (DialogManager* dialogs = get_dialog_manager()) {
    dialogs->disable_dialog(dialog_id::kSellOrRepair);
  }
}

void repaired(CGame& game, const NotifyReader& m) {
  const auto slot = m.u32(6);
  // The slot is compared while still unsigned, so a value such as 4294967295 is rejected before
  // the cast could make it negative.
  CItem* item = slot < kCarriedSlots ? carried_item(game, static_cast<int>(slot)) : nullptr;
  if (item == nullptr) return;
  const auto durability = static_cast<std::uint16_t>(m.u32(10));
  item->durability = durability;
  // The maximum only ever rises. A repair to 120 lifts a maximum of 100 to 120, while a repair to
  // 80 leaves it at 100.
  item->max_durability = std::max(item->max_durability, durability);
  unlock(static_cast<int>(slot));
  post_item_notice(game, "Item " + display_name_of(*item) + ": repaired.");
  close_sell_or_repair();
}

// This message carries the slot in a single byte, and the window closes whether or not that slot
// is valid.
void not_enough_gold(CGame& game, const NotifyReader& m) {
  close_sell_or_repair();
  post_item_notice(game, "Not enough Gold.");
  unlock(m.u8(6));
}

void repair_all_list(CGame& game, const NotifyReader& m) {
  // Only entries the message holds whole: a count past its end would read
  // costs that were never sent.
  const std::size_t whole = m.length() > kRepairEntriesAt ? (m.length() - kRepairEntriesAt) / kRepairEntrySize : 0;
  // A negative count becomes 0 and one beyond the list is cut to its size, so the indices below
  // stay in range. A message of 19 bytes holds (19 - 8) / 5 = 2 whole entries, so a declared 4 is
  // read as 2 and logged.
  const int declared = std::clamp<int>(m.i16(6), 0, static_cast<int>(game.repair_list.size()));
  const int count = std::min(declared, static_cast<int>(whole));
  if (count < declared && qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      "[notify] lista de reparación de " + std::to_string(m.length()) + " bytes: declara " +
                          std::to_string(declared) + " entradas y trae " + std::to_string(whole) + " enteras");
  }
  // Clears every entry first, or a shorter list would leave costs of the previous one behind it.
  game.repair_list.fill(RepairEntry{});
  // Summed wide and held at the 32-bit range: costs come from the server and
  // their sum may not fit, where a wrapped total would show a wrong price.
  std::int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    // Entries start at 8, 13, 18 and so on, each with its cost one byte after the slot.
    const std::size_t at = kRepairEntriesAt + kRepairEntrySize * static_cast<std::size_t>(i);
    RepairEntry& entry = game.repair_list[static_cast<std::size_t>(i)];
    entry.inventory_slot = m.u8(at);
    entry.cost = m.i32(at + 1);
    total += entry.cost;
  }
  game.repair_total = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
  game.repair_count = static_cast<std::int16_t>(count);
  if (DialogManager* dialogs = get_dialog_manager()) {
    // The dialog opens for an empty list too, with 1 instead of 0 as its first argument.
    dialogs->enable_dialog(DialogBox_RepairAll::kId, count == 0 ? 1 : 0, 0, 0, nullptr);
  }
}

void dyed(CGame& game, const NotifyReader& m) {
  CItem* item = carried_item(game, m.u16(6));
  if (item == nullptr) return;
  const std::int16_t colour = m.i16(8);
  // Tested before narrowing to a byte, where -1 would become 255 and look like an ordinary colour.
  if (colour == -1) {
    post_item_notice(game, "Item " + display_name_of(*item) + ": can not be dyed.");
    return;
  }
  set_colours(*item, static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(m.u16(10)));
  post_item_notice(game, "You dyed " + display_name_of(*item) + ".");
}

}  // namespace

// True means the sub-code belongs here, even if its handler found no item or window to act on.
// False lets the caller try the trade entries.
bool item_service_notice(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2860: sale_refused(game, message); return true;
    case 2862: repair_refused(game, message); return true;
    case 2861: sell_offer(message); return true;
    case 2863: repair_offer(message); return true;
    case 2864: repaired(game, message); return true;
    case 2865: close_sell_or_repair(); return true;
    case 2824: not_enough_gold(game, message); return true;
    case 3857: repair_all_list(game, message); return true;
    case 2917: dyed(game, message); return true;
    default: return false;
  }
}
