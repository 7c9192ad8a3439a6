// Items placed into the trade window, by the player or the partner.
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/world/notify/item_loss_notices.h"
#include "client/world/notify/item_notices.h"

namespace {

// Null when the dialog is not there or is of another class; both callers test for it.
DialogBox_Exchange* trade_window(DialogManager& dialogs) {
  return dynamic_cast<DialogBox_Exchange*>(dialogs.get_dialog(DialogBox_Exchange::kId));
}

// The dialog is enabled before it is looked up and given the first placement.
void trade_opened(const NotifyReader& m) {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) return;
  dialogs->enable_dialog(DialogBox_Exchange::kId, 1, 0, 0, nullptr);
  if (DialogBox_Exchange* window = trade_window(*dialogs)) window->take_opening(read_trade_placement(m));
}

// Does not open the window: without a dialog to take it, the placement is dropped.
void trade_item_placed(const NotifyReader& m) {
  DialogManager* dialogs = get_dialog_manager();
  DialogBox_Exchange* window = dialogs != nullptr ? trade_window(*dialogs) : nullptr;
  if (window != nullptr) window->take_placement(read_trade_placement(m));
}

}  // namespace

// Returns true for a known sub-code even when no window took the item, so the result tells
// recognition and not success.
bool item_trade_entry_notice(CGame&, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2910: trade_opened(message); return true;
    case 2911: trade_item_placed(message); return true;
    default: return false;
  }
}
