/*
 * Fills in the drop-amount dialog's position and target, then opens it through the opener. The
 * fields are set before enable_dialog, so they are in place when the dialog opens. Without a
 * player record nothing happens, because the target cell is taken from it.
 */
#include "client/windows/commerce/stack_amount_prompt.h"

#include <algorithm>

#include "client/ui/dialogs/window_scale.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kPromptDx = 140;
constexpr int kPromptDy = 70;

}  // namespace

void open_stack_amount_prompt(IDialogBox& opener, std::int32_t purpose, int inventory_slot, const CItem& stack) {
  const CPlayer* record = opener.player();
  if (record == nullptr) return;
  if (auto* prompt = dynamic_cast<DialogBox_ItemDropAmount*>(opener.get_dialog(DialogBox_ItemDropAmount::kId))) {
    prompt->x = static_cast<std::int16_t>(scaled_mouse_x() - kPromptDx);
    prompt->y = static_cast<std::int16_t>(std::max(0, scaled_mouse_y() - kPromptDy));
    prompt->target_x = record->tile_x + 1;
    prompt->target_y = record->tile_y + 1;
    prompt->target_type = purpose;
    prompt->target_id = inventory_slot;
    prompt->target_name[0] = '\0';
  }
  // The stack count is 64-bit unsigned; it is capped at the largest signed 32-bit value before it
  // is handed on as the amount.
  const auto count = static_cast<std::int64_t>(std::min<std::uint64_t>(stack.count, 0x7FFFFFFF));
  opener.enable_dialog(DialogBox_ItemDropAmount::kId, inventory_slot, count, 0, nullptr);
}
