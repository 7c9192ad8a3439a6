/*
 * Draws the guild window's confirmation forms and turns a press of Confirm into a request. Each
 * form has a draw and a click function that share one button height, so what is seen and what is
 * hit stay together. Disband and leave send a bare sub-type through a common click path, while the
 * transfer builds a message with the member's name. Either button closes the form; a click
 * elsewhere leaves it open.
 */
#include "client/windows/guild/guild_confirm_forms.h"

#include <cstdio>
#include <string>

#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"

namespace t = guild_menu_text;
namespace palette = guild_palette;

namespace {

constexpr std::uint16_t kDisband = 3;
constexpr std::uint16_t kLeave = 5;
constexpr std::uint16_t kTransfer = 67;
// The transfer request is 20 bytes: the name takes bytes 6 to 15 and the last four stay zero.
constexpr std::size_t kMemberNameChars = 10;
constexpr int kConfirmDx = 90;
constexpr int kCancelDx = 190;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 22;
constexpr int kDisbandButtons = 198;
constexpr int kLeaveButtons = 158;
constexpr int kTransferButtons = 184;

// Uses the same offsets as pressed(): Confirm spans 90 to 170 and Cancel 190 to 270 from the
// form's left edge.
void draw_buttons(int x, int top, int mx, int my) {
  guild_form::button(x + kConfirmDx, top, kButtonWidth, kButtonHeight, t::kConfirm, mx, my);
  guild_form::button(x + kCancelDx, top, kButtonWidth, kButtonHeight, t::kCancel, mx, my);
}

// 1 Confirm, 2 Cancel, 0 neither.
int pressed(int x, int top, int mx, int my) {
  if (guild_form::hit(mx, my, x + kConfirmDx, top, kButtonWidth, kButtonHeight)) return 1;
  if (guild_form::hit(mx, my, x + kCancelDx, top, kButtonWidth, kButtonHeight)) return 2;
  return 0;
}

// Serves requests that need nothing but their sub-type. The request goes out before the form
// closes, and Cancel goes straight to closing.
void click_confirm(DialogBox_GuildMenu& window, int x, int top, int mx, int my, std::uint16_t request) {
  const int button = pressed(x, top, mx, my);
  if (button == 1) window.send_guild_request(request);
  if (button != 0) window.close_form();
}

}  // namespace

void draw_confirm_disband(DialogBox_GuildMenu&, int x, int y, int, int, int mx, int my) {
  guild_form::centred(x, y + 128, t::kDisbandTitle, palette::kWarningTitle);
  guild_form::centred(x, y + 148, t::kDisbandWarning, palette::kText);
  guild_form::centred(x, y + 168, t::kDisbandBankEmpty, palette::kDimText);
  draw_buttons(x, y + kDisbandButtons, mx, my);
}

void click_confirm_disband(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  click_confirm(window, x, y + kDisbandButtons, mx, my, kDisband);
}

void draw_confirm_leave(DialogBox_GuildMenu&, int x, int y, int, int, int mx, int my) {
  guild_form::centred(x, y + 128, t::kLeaveTitle, palette::kWarningTitle);
  draw_buttons(x, y + kLeaveButtons, mx, my);
}

void click_confirm_leave(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  click_confirm(window, x, y + kLeaveButtons, mx, my, kLeave);
}

void draw_transfer_form(DialogBox_GuildMenu& window, int x, int y, int, int, int mx, int my) {
  guild_form::centred(x, y + 118, t::kTransferTitle, palette::kWarningTitle);
  const GuildMember* member = window.selected_guild_member();
  // The selected member can be missing from the current list, in which case the question is asked
  // with a substitute text.
  const std::string name = member != nullptr ? std::string(guild_field_text(member->name)) : t::kTransferUnknown;
  char question[64];
  // A question longer than 63 characters is cut to fit the buffer.
  std::snprintf(question, sizeof question, t::kTransferQuestion, name.c_str());
  guild_form::centred(x, y + 142, question, palette::kText);
  guild_form::centred(x, y + 158, t::kTransferNote, palette::kDimText);
  draw_buttons(x, y + kTransferButtons, mx, my);
}

void click_transfer_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  // click_confirm is not used here because this request carries a name.
  const int button = pressed(x, y + kTransferButtons, mx, my);
  if (button == 1) {
    // The member is looked up by name in the newest list, so a list that
    // changed since the menu opened never hands the guild to someone else.
    if (const GuildMember* member = window.selected_guild_member()) {
      GuildCommand transfer(kTransfer);
      transfer.text(6, guild_field_text(member->name), kMemberNameChars);
      window.send_message(transfer.data(), transfer.size(), false);
    }
  }
  // Confirm closes the form even when the member was not found and nothing was sent.
  if (button != 0) window.close_form();
}
