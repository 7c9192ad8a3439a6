// The exchange window learns of the partner and of the outcome; the warehouse
// of what the server put into safekeeping.
#include "client/world/notify/exchange_notices.h"

#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/windows/commerce/trade_texts.h"
#include "client/world/notify/item_field_layout.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/player/player_record.h"

namespace exchange_notices {
namespace {

constexpr int kConfirmExchangeWindow = 41;
// Inventory slots 0 to 49 are the ones a cancelled exchange unlocks.
constexpr int kOfferedSlotLimit = 50;
constexpr int kExchangeSound = 23;
constexpr int kCancelSound = 24;
constexpr std::size_t kSlotAt = 6;
constexpr std::size_t kTabAt = 8;
constexpr std::size_t kUpdateOnlyAt = 9;
constexpr std::size_t kNameAt = 10;
constexpr std::size_t kNameWidth = 42;

DialogBox_Exchange* exchange_window() {
  DialogManager* dialogs = notify_post::windows();
  return dialogs != nullptr
             ? dynamic_cast<DialogBox_Exchange*>(dialogs->get_dialog(DialogBox_Exchange::kId))
             : nullptr;
}

// The exchange window when it is open.
DialogBox_Exchange* open_exchange_window() {
  DialogBox_Exchange* window = exchange_window();
  return window != nullptr && window->enabled ? window : nullptr;
}

void close_window(int id) {
  if (DialogManager* dialogs = notify_post::windows()) dialogs->disable_dialog(id);
}

}  // namespace

// Releases the player's offered items, then closes the confirmation and the exchange window.
void exchange_cancelled(CGame& game) {
  notify_post::effect_sound(kCancelSound);
  notify_post::line(game, trade_text::kCancelled);
  notify_post::line(game, trade_text::kMaybeCancelled);
  DialogBox_Exchange* window = exchange_window();
  // Uses the window even when it is not open, since its slots may still name locked items. The
  // slots are read before on_cancelled gets a chance to change them.
  if (window != nullptr) {
    // Walks only the player's own side; the partner's slots do not refer to this inventory.
    for (int i = DialogBox_Exchange::kOwnFirst; i < DialogBox_Exchange::kOwnFirst + DialogBox_Exchange::kPerSide; ++i) {
      const std::int32_t slot = window->slots[static_cast<std::size_t>(i)].inventory_slot;
      // Entries with a negative or too large slot number, such as an empty place, are passed over.
      if (slot >= 0 && slot < kOfferedSlotLimit) InventoryManager::instance().unlock_slot(slot);
    }
  }
  close_window(kConfirmExchangeWindow);
  // An open window is told of the outcome and left to finish by itself; otherwise the dialog is
  // just disabled by id.
  if (window != nullptr && window->enabled) {
    window->on_cancelled();
  } else {
    close_window(DialogBox_Exchange::kId);
  }
}

void exchange_completed(CGame& game) {
  notify_post::line(game, trade_text::kExchanged);
  close_window(kConfirmExchangeWindow);
  notify_post::effect_sound(kExchangeSound);
  if (DialogBox_Exchange* window = open_exchange_window()) {
    window->on_completed();
  } else {
    close_window(DialogBox_Exchange::kId);
  }
}

void partner_ready() {
  // With the window closed the notice is dropped and nothing is remembered for a later opening.
  if (DialogBox_Exchange* window = open_exchange_window()) window->set_partner_ready();
}

void partner_inventory(const NotifyReader& message) {
  if (DialogBox_Exchange* window = open_exchange_window()) window->set_partner_free_slots(message.i16(6));
}

void item_in_safekeeping(CGame& game, const NotifyReader& message) {
  const std::uint16_t slot = message.u16(kSlotAt);
  // The slot comes from the server and is unsigned, so the upper bound is the only one to test.
  if (game.player == nullptr || slot >= game.player->warehouse.size()) return;
  // A reference to the owning pointer, so the item made further down lands directly in the
  // warehouse.
  std::unique_ptr<CItem>& stored = game.player->warehouse[slot];
  if (stored != nullptr) {
    // For an occupied slot, a zero in byte 9 refreshes the stored item and any other value leaves
    // it as it is. Either way it returns early: no line is posted and an open bank window is not
    // rebuilt.
    if (message.u8(kUpdateOnlyAt) == 0) {
      read_item_fields(message, kSafekeepingItemLayout, *stored);
      stored->tab = message.u8(kTabAt);
    }
    return;
  }
  // An empty slot gets a new item whatever byte 9 says.
  stored = std::make_unique<CItem>();
  read_item_fields(message, kSafekeepingItemLayout, *stored);
  stored->tab = message.u8(kTabAt);
  const std::string name = message.text(kNameAt, kNameWidth);
  // The count is taken from the item just filled, so this must follow read_item_fields. Five of
  // "Arrow" read "Item 5 Arrow: put in safekeeping."; a single one leaves the number out.
  const std::string text = stored->count == 1
                               ? "Item " + name + ": put in safekeeping."
                               : "Item " + std::to_string(stored->count) + " " + name +
                                     ": put in safekeeping.";
  if (DialogManager* dialogs = notify_post::windows(); dialogs != nullptr &&
                                                        dialogs->is_enabled(DialogBox_Bank::kId)) {
    if (auto* bank = dynamic_cast<DialogBox_Bank*>(dialogs->get_dialog(DialogBox_Bank::kId))) {
      // The window follows the item to the tab it was filed under.
      bank->show_tab(stored->tab);
      // Done after the tab switch and after the item is stored, so the rebuilt view can include
      // it.
      bank->rebuild_view();
    }
  }
  notify_post::line(game, text.c_str());
}

}  // namespace exchange_notices

// The exchange handlers look up their window themselves, so a notice may arrive with no window
// open. Sub-codes not listed are ignored.
void notify_exchange(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  using namespace exchange_notices;
  switch (sub_code) {
    case kCancelled:
      exchange_cancelled(game);
      break;
    case kCompleted:
      exchange_completed(game);
      break;
    case kPartnerReady:
      partner_ready();
      break;
    case kPartnerInventory:
      partner_inventory(message);
      break;
    case kSafekeeping:
      item_in_safekeeping(game, message);
      break;
    case kWarehouseFull:
      notify_post::line(game, "You cannot deposit items any more.");
      break;
    case kMail:
      notify_new_mail(game, message);
      break;
    default:
      break;
  }
}
