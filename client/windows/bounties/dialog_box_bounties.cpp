#include "client/windows/bounties/dialog_box_bounties.h"

DialogBox_Bounties::DialogBox_Bounties(CGame* owner) : IDialogBox(kId, owner) { set_rect(137, 61, 525, 416); }

void DialogBox_Bounties::on_draw() {}

bool DialogBox_Bounties::on_click() { return false; }

void DialogBox_Bounties::prefill_target(const char*) {}

void on_bounty_board_notify(DialogBox_Bounties&, const std::uint8_t*, std::size_t, const std::uint8_t*) {}

void DialogBox_Bounties::on_enter() {}

bool is_bounty_input_active(const DialogBox_Bounties&) { return false; }
