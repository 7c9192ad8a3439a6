/*
 * Runs the amount prompt for one stack on its way to the guild bank. Opening stores the slot and
 * the limit and puts the count in the game's shared input text; confirm reads that text back,
 * limits it and sends the deposit. Placing, drawing and the hit tests come from the amount_prompt
 * helpers, and on_disable ends the text input.
 */
#include "client/windows/npc/dialog_box_guild_bank_deposit_amount.h"

#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/npc/amount_prompt.h"
#include "client/windows/npc/service_window_texts.h"
#include "client/world/commands/mouse_cursor.h"

DialogBox_GuildBankDepositAmount::DialogBox_GuildBankDepositAmount(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, amount_prompt::kStackW, amount_prompt::kStackH);
}

bool DialogBox_GuildBankDepositAmount::on_enable(int type, std::int64_t value1, int value2, const char*) {
  // An item dropped here opens the window again: the stack and its text stay.
  if (enabled) return true;
  amount_prompt::centre(*this, amount_prompt::kStackW, amount_prompt::kStackH);
  slot = static_cast<std::int16_t>(type);
  // With value1 80 and value2 50 the box starts at 80 but at most 50 are sent; with value2 0 the
  // limit is 80.
  count_limit = value2 > 0 ? value2 : static_cast<std::int32_t>(value1);
  text_input_manager::end_input();
  if (game != nullptr) {
    game->input_text() = std::to_string(value1);
    amount_prompt::start_typing(*game, x + amount_prompt::kStackInputDx, y + amount_prompt::kStackInputDy);
  }
  return true;
}

bool DialogBox_GuildBankDepositAmount::on_disable() {
  text_input_manager::end_input();
  return true;
}

void DialogBox_GuildBankDepositAmount::on_draw() {
  set_rect(x, y, amount_prompt::kStackW, amount_prompt::kStackH);
  const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
  amount_prompt::draw_stack_prompt(*this, slot, service_text::kToDeposit, on_top);
}

bool DialogBox_GuildBankDepositAmount::on_click() {
  if (amount_prompt::hovered(*this, amount_prompt::kStackOk)) {
    confirm();
    return true;
  }
  return amount_prompt::cancel_clicked(*this);
}

void DialogBox_GuildBankDepositAmount::confirm() {
  if (game == nullptr) return;
  const std::int32_t typed = std::max(1, amount_prompt::read_typed_amount(game->input_text()));
  // With a limit of 80, a typed 0 is sent as 1 and a typed 200 as 80.
  const std::int32_t amount = std::min(count_limit, typed);
  GuildCommand deposit(kDeposit);
  // The slot is narrowed to one byte at 6; the amount is a 32-bit value at 10.
  deposit.u8(6, static_cast<std::uint8_t>(slot)).i32(10, amount);
  send_message(deposit.data(), deposit.size(), false);
  text_input_manager::end_input();
  close();
  mouse_cursor::clear_selection();
  const GuildCommand request(kContentsRequest);
  send_message(request.data(), request.size(), false);
}
