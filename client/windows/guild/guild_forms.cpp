// The guild window's modal forms: which one draws and takes the click. Every
// click reaches the open form and is consumed, whatever it hits; only the
// member menu lets a click outside it close it.
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_confirm_forms.h"
#include "client/windows/guild/guild_create_form.h"
#include "client/windows/guild/guild_icon_forms.h"
#include "client/windows/guild/guild_input_forms.h"
#include "client/windows/guild/guild_list_forms.h"

namespace {

// The create form sits below the section header the frame draws.
constexpr int kCreateDx = 20;
constexpr int kCreateDy = 58;
// With the inset of 20 on the left, a width of 320 leaves the same 20 free on the right of a
// 360-pixel window.
constexpr int kCreateWidth = 320;
constexpr int kCreateHeight = 292;

}  // namespace

// Hands the open form the window's corner, its size and the mouse, all in the same coordinates. A
// mode added here needs its twin in click_form with the same origin, or the buttons drawn and the
// areas clicked drift apart.
void DialogBox_GuildMenu::draw_form(int mx, int my) {
  const int wx = x;
  const int wy = y;
  switch (mode) {
    case GuildMenuMode::CreateGuild:
      draw_create_form(*this, wx + kCreateDx, wy + kCreateDy, kCreateWidth, kCreateHeight, mx, my);
      break;
    case GuildMenuMode::ConfirmDisband: draw_confirm_disband(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::ConfirmLeave: draw_confirm_leave(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::Donate: draw_donate_form(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::DeclareWar: draw_declare_war_form(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::JoinRequests: draw_join_requests(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::JoinLog: draw_join_log(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::EditMotd: draw_motd_form(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::BankLog: draw_bank_log(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::SelectIcon: draw_icon_picker(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::SelectCustomLogo: draw_custom_logo_picker(*this, wx, wy, kWidth, kHeight, mx, my); break;
    // This one is a member function and gets only the mouse, so it works its place out from the
    // window's own members.
    case GuildMenuMode::MemberMenu: draw_member_menu(mx, my); break;
    case GuildMenuMode::ConfirmTransfer: draw_transfer_form(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::TopDonors: draw_top_donors(*this, wx, wy, kWidth, kHeight, mx, my); break;
    case GuildMenuMode::None: break;
  }
}

// Returns whether the click was used up, so the caller knows if it may still go to whatever lies
// under the form. The mode is read once, before the handler runs.
bool DialogBox_GuildMenu::click_form(int mx, int my) {
  const int wx = x;
  const int wy = y;
  switch (mode) {
    // The create form is the one form with a shifted origin; these offsets have to be the ones
    // draw_form adds.
    case GuildMenuMode::CreateGuild: click_create_form(*this, wx + kCreateDx, wy + kCreateDy, mx, my); break;
    case GuildMenuMode::ConfirmDisband: click_confirm_disband(*this, wx, wy, mx, my); break;
    case GuildMenuMode::ConfirmLeave: click_confirm_leave(*this, wx, wy, mx, my); break;
    case GuildMenuMode::Donate: click_donate_form(*this, wx, wy, mx, my); break;
    case GuildMenuMode::DeclareWar: click_declare_war_form(*this, wx, wy, kHeight, mx, my); break;
    case GuildMenuMode::JoinRequests: click_join_requests(*this, wx, wy, kHeight, mx, my); break;
    case GuildMenuMode::JoinLog: click_join_log(*this, wx, wy, kHeight, mx, my); break;
    case GuildMenuMode::EditMotd: click_motd_form(*this, wx, wy, mx, my); break;
    case GuildMenuMode::BankLog: click_bank_log(*this, wx, wy, kHeight, mx, my); break;
    // The pickers need the height because their row count and their Cancel button are measured
    // from the bottom edge.
    case GuildMenuMode::SelectIcon: click_icon_picker(*this, wx, wy, kHeight, mx, my); break;
    case GuildMenuMode::SelectCustomLogo: click_custom_logo_picker(*this, wx, wy, kHeight, mx, my); break;
    case GuildMenuMode::MemberMenu: return click_member_menu(mx, my);
    case GuildMenuMode::ConfirmTransfer: click_transfer_form(*this, wx, wy, mx, my); break;
    case GuildMenuMode::TopDonors: click_top_donors(*this, wx, wy, kHeight, mx, my); break;
    case GuildMenuMode::None: return false;
  }
  // The handler may have set the mode back to None by now, as Cancel in the icon picker does. The
  // click still counts as used, so it cannot also press something on the page that the closing
  // form uncovers.
  return true;
}
