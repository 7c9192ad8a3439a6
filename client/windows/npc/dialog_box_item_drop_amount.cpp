/*
 * Holds one stack and its receiver while the player types an amount. The receiver is written first
 * and the window opened after it; OK leaves the hand-over to the game screen. The state then tells
 * on_disable what to give back: the slot's lock, a trade reservation, or nothing once the stack
 * was handed over.
 */
#include "client/windows/npc/dialog_box_item_drop_amount.h"

#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/npc/amount_prompt.h"
#include "client/windows/npc/service_window_texts.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/world/screen/screen_on_game.h"

DialogBox_ItemDropAmount::DialogBox_ItemDropAmount(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, amount_prompt::kStackW, amount_prompt::kStackH);
}

bool DialogBox_ItemDropAmount::on_enable(int type, std::int64_t value1, int, const char*) {
  amount_prompt::centre(*this, amount_prompt::kStackW, amount_prompt::kStackH);
  if (!enabled) {
    state = kTyping;
    slot = static_cast<std::int16_t>(type);
    text_input_manager::end_input();
    if (game != nullptr) game->input_text() = std::to_string(value1);
  } else {
    // Paused typing is the game screen's to resume.
    if (state != kTyping) return true;
    // Typing is ended and started again so that the input field is bound at the window's present
    // position; the typed text and the slot stay.
    text_input_manager::end_input();
  }
  if (game != nullptr) {
    amount_prompt::start_typing(*game, x + amount_prompt::kStackInputDx, y + amount_prompt::kStackInputDy);
  }
  return true;
}

bool DialogBox_ItemDropAmount::on_disable() {
  if (state == kTyping) {
    text_input_manager::end_input();
    InventoryManager::instance().unlock_slot(slot);
  }
  // A trade offer that was not confirmed gives back the own slot it held.
  if (state != kHandedOver && target_type == DialogBox_Exchange::kPromptPurpose) {
    if (auto* trade = dynamic_cast<DialogBox_Exchange*>(get_dialog(DialogBox_Exchange::kId))) {
      trade->release_reservation(slot);
    }
  }
  return true;
}

void DialogBox_ItemDropAmount::aim_for_window(std::int32_t purpose, int inventory_slot, int mouse_x, int mouse_y,
                                              int tile_x, int tile_y) {
  constexpr int kAboveLeftX = 140;
  constexpr int kAboveLeftY = 70;
  x = static_cast<std::int16_t>(mouse_x - kAboveLeftX);
  // With the mouse at height 50 the result would be -20, so the window starts at 0.
  y = static_cast<std::int16_t>(std::max(0, mouse_y - kAboveLeftY));
  // The step of 1 also keeps target_x from being 0 for a player on column 0, which would mean a
  // drop on the ground.
  target_x = tile_x + 1;
  target_y = tile_y + 1;
  target_type = purpose;
  target_id = inventory_slot;
  target_name[0] = '\0';
}

void open_amount_prompt_for(IDialogBox& opener, std::int32_t purpose, int inventory_slot, std::uint64_t count,
                            int tile_x, int tile_y) {
  // Aimed before opening, because on_enable sets only the slot, the state and the text, and leaves
  // the receiver as it finds it.
  if (auto* prompt = dynamic_cast<DialogBox_ItemDropAmount*>(opener.get_dialog(DialogBox_ItemDropAmount::kId))) {
    prompt->aim_for_window(purpose, inventory_slot, scaled_mouse_x(), scaled_mouse_y(), tile_x, tile_y);
  }
  // Capped to the largest signed 32-bit value before the cast: a count of 5,000,000,000 is offered
  // as 2,147,483,647.
  const auto shown = static_cast<std::int64_t>(std::min<std::uint64_t>(count, 0x7FFFFFFF));
  opener.enable_dialog(DialogBox_ItemDropAmount::kId, inventory_slot, shown, 0, nullptr);
}

void DialogBox_ItemDropAmount::close_handed_over() {
  // Must be set before close(), or on_disable would still see kTyping and unlock a slot that now
  // belongs to the receiver.
  state = kHandedOver;
  close();
}

void DialogBox_ItemDropAmount::on_draw() {
  set_rect(x, y, amount_prompt::kStackW, amount_prompt::kStackH);
  // Only the prompt's own box is moved onto its field, never the chat line.
  const bool box_here = game != nullptr && text_input_manager::instance().is_bound_to(game->input_text());
  amount_prompt::draw_stack_prompt(*this, slot, service_text::kToDrop, box_here);
}

bool DialogBox_ItemDropAmount::on_click() {
  if (amount_prompt::hovered(*this, amount_prompt::kStackOk)) {
    // The window is not closed here; that is left to the game screen's confirmation. Without a
    // game screen the click is still taken.
    if (Screen_OnGame* screen = get_game_screen()) screen->confirm_item_amount();
    return true;
  }
  return amount_prompt::cancel_clicked(*this);
}
