// The party window's drawing inside the character window: the tab strip, the
// MAIN, MEMBERS and INVITES pages and the modal box over them. Every button
// drawn registers its rectangle and action; a modal keeps only its own.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/windows/social/party_texts.h"
#include "client/windows/upgrade/window_drawing.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;
namespace texts = party_texts;

constexpr RgbaColor kGrey{0xac, 0xb2, 0xba, 255};
constexpr RgbaColor kDim{0x8c, 0x86, 0x78, 255};
constexpr RgbaColor kGreen{0x3a, 0xd5, 0x58, 255};
constexpr RgbaColor kGold{0xd4, 0xa6, 0x4a, 255};
constexpr RgbaColor kName{0xf0, 0xec, 0xe2, 255};
constexpr RgbaColor kLine{0xdc, 0xde, 0xe2, 255};
constexpr RgbaColor kToggleHover{0xec, 0xe4, 0xd2, 255};
constexpr RgbaColor kToggleText{0xc8, 0xc8, 0xcc, 255};
constexpr RgbaColor kRule{0x54, 0x42, 0x28, 255};
constexpr RgbaColor kRowHover{0x1d, 0x18, 0x10, 245};
constexpr RgbaColor kRow{0x0d, 0x0c, 0x0b, 235};
constexpr RgbaColor kDimmer{0, 0, 0, 170};
constexpr RgbaColor kBox{0x0e, 0x0d, 0x0c, 250};
constexpr RgbaColor kPingSelectedFill{0x22, 0x1d, 0x16, 245};
constexpr RgbaColor kPingFill{0x12, 0x11, 0x0f, 245};
constexpr RgbaColor kPingHoverBorder{0xb8, 0x87, 0x3d, 255};
constexpr RgbaColor kPingLabel{0xce, 0xb2, 0x78, 255};
constexpr RgbaColor kHintFill{0x08, 0x08, 0x0a, 245};
constexpr RgbaColor kHintBorder{0x6a, 0x56, 0x36, 255};
// Ping buttons in order: attack, on my way, fall back.
constexpr std::uint8_t kPingKinds[] = {1, 2, 0};
// Indexed by button position, not by ping kind: the red first entry belongs to kind 1.
constexpr RgbaColor kPingColours[] = {{0xdc, 0x32, 0x32, 255}, {0x3a, 0xda, 0x58, 255}, {0xc8, 0xa8, 0x37, 255}};

constexpr int kTabTop = 62;
constexpr int kInset = 8;
constexpr int kInner = 344;
constexpr int kButtonLeft = 60;
constexpr int kButtonWidth = 240;
constexpr int kButtonHeight = 24;
// Row 15 is filled from y + 448 to y + 470; a further row would start 24 pixels lower.
constexpr int kMaxRows = 15;
constexpr std::uint8_t kCentred = 1 | 4;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// The right and bottom edges lie outside, so rectangles that touch never both claim the cursor.
bool inside(int px, int py, int left, int top, int width, int height) {
  return px >= left && px < left + width && py >= top && py < top + height;
}

// Four below the configured size, held between 8 and 26: 14 gives 10, 10 gives 8 and 40 gives 26.
int small_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 4, 8, 26); }

qm::shared::text::TextStyle style(RgbaColor colour, int size = 0) {
  qm::shared::text::TextStyle s;
  s.color = colour;
  s.size = size;
  return s;
}

void text_at(int x, int y, const std::string& text, RgbaColor colour, int size = 0) {
  const auto s = style(colour, size);
  qm::shared::text::draw_text(0, x, y, text.c_str(), &s);
}

void centred(int x, int y, int width, const std::string& text, RgbaColor colour, int size = 0) {
  const auto s = style(colour, size);
  qm::shared::text::draw_text_in_rect(0, x, y, width, 16, text.c_str(), &s, kCentred);
}

void fill(int x, int y, int w, int h, const RgbaColor& colour) {
  // Without a renderer the shape is skipped; the code that lays out the page need not check.
  if (auto* r = renderer()) r->fill_rect(x, y, w, h, &colour);
}

void frame(int x, int y, int w, int h, const RgbaColor& colour) {
  if (auto* r = renderer()) r->draw_rect(x, y, w, h, &colour, 1);
}

}  // namespace

// One rectangle serves for drawing, hover and click, so what is seen is what can be pressed. The
// active flag goes to the drawing alone: the area is registered either way. It lasts until the
// next clear, so a button must be drawn again each frame to stay clickable.
void DialogBox_Party::button(int bx, int by, int bw, int bh, const char* label, int action, bool active, int mx,
                             int my) {
  draw_skin_button(renderer(), {bx, by, bw, bh}, label, inside(mx, my, bx, by, bw, bh), true, active);
  hit_areas.push_back({bx, by, bw, bh, action});
}

void DialogBox_Party::toggle(int tx, int ty, const char* label, bool checked, int action, int mx, int my) {
  // These sizes hide the kWidth and kHeight that the constructor uses. The whole 240 by 18 strip
  // reacts to the mouse, label included, not just the 12-pixel box.
  constexpr int kWidth = 240;
  constexpr int kHeight = 18;
  const bool hovered = inside(mx, my, tx, ty, kWidth, kHeight);
  draw_skin_checkbox(renderer(), tx, ty + 2, 12, checked, hovered, hovered && ui_left_mouse_down());
  text_at(tx + 18, ty, label, hovered ? kToggleHover : kToggleText);
  hit_areas.push_back({tx, ty, kWidth, kHeight, action});
}

void DialogBox_Party::draw_in_host() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Last frame's rectangles go first, or buttons of a page no longer shown could still be clicked.
  hit_areas.clear();
  window_drawing::draw_tab_strip(renderer(), x, y, texts::kTabs.data(), static_cast<int>(texts::kTabs.size()), page,
                                 mx, my, kTabTop, true);
  switch (page) {
    case static_cast<int>(PartyPage::Main): draw_main_page(mx, my); break;
    case static_cast<int>(PartyPage::Members): draw_members_page(mx, my); break;
    case static_cast<int>(PartyPage::Invites): draw_invites_page(mx, my); break;
    default: break;
  }
  if (!no_modal()) {
    // The page stays visible under the box, but its rectangles are dropped before the modal adds
    // its own. Doing this after draw_modal would remove the modal's buttons as well.
    hit_areas.clear();
    draw_modal(mx, my);
  }
}

void DialogBox_Party::draw_main_page(int mx, int my) {
  const Screen_OnGame* screen = get_game_screen();
  // No game screen is treated like no party, which also makes the uses of screen further down
  // valid.
  if (screen == nullptr || screen->party_status == 0) {
    centred(x + kInset, y + 100, kInner, texts::kNotInParty, kGrey);
    centred(x + kInset, y + 118, kInner, texts::kMakeParty1, kDim, small_size());
    centred(x + kInset, y + 132, kInner, texts::kMakeParty2, kDim, small_size());
    button(x + kButtonLeft, y + 164, kButtonWidth, kButtonHeight, texts::kJoin, party_action::kJoin, true, mx, my);
    button(x + kButtonLeft, y + 196, kButtonWidth, kButtonHeight, texts::kJoinMassive, party_action::kJoinMassive,
           false, mx, my);
    fill(x + kInset, y + 232, kInner, 1, kRule);
    // Same action and flag as the toggle on the invites page. This one is drawn outside a party
    // and that one inside, so the setting can be reached in both cases.
    toggle(x + kButtonLeft, y + 240, auto_accept ? texts::kAutoAcceptPartyOn : texts::kAutoAcceptPartyOff,
           auto_accept, party_action::kAutoAccept, mx, my);
    return;
  }
  centred(x + kInset, y + 100, kInner, texts::kInParty, kGreen);
  button(x + kButtonLeft, y + 128, kButtonWidth, kButtonHeight, texts::kWithdraw, party_action::kWithdraw, false, mx,
         my);
  // Drawn for any party member, leader or not, because it just opens the members page; may_kick
  // decides there whether the rows get kick buttons.
  button(x + kButtonLeft, y + 158, kButtonWidth, kButtonHeight, texts::kKickPlayer, party_action::kKickPlayer, false,
         mx, my);
  fill(x + kInset, y + 188, kInner, 1, kRule);
  toggle(x + kButtonLeft, y + 194, texts::kTogglePings, screen->party_pings_enabled != 0, party_action::kPings, mx,
         my);
  toggle(x + kButtonLeft, y + 216, texts::kToggleHpBars, screen->party_hp_bars != 0, party_action::kHpBars, mx, my);
  text_at(x + 10, y + 248, texts::kPing, kGold);
  fill(x + kInset, y + 265, kInner, 1, kRule);
  // Must follow the toggles and the heading above, because the hint box it may draw covers part of
  // them.
  draw_ping_buttons(mx, my);
  text_at(x + 10, y + 302, texts::kPingHelp1, kDim, small_size());
  text_at(x + 10, y + 316, texts::kPingHelp2, kDim, small_size());
}

void DialogBox_Party::draw_ping_buttons(int mx, int my) {
  const Screen_OnGame* screen = get_game_screen();
  const int label_size = std::max(ConfigManager::get().display.uiFontSize - 3, 9);
  int hovered_button = -1;
  for (int i = 0; i < 3; ++i) {
    // Buttons are 112 wide at a pitch of 116, which leaves gaps of 4: they start at x + 8, x + 124
    // and x + 240, and the last ends at x + 352, level with the rule above.
    const int bx = x + kInset + 116 * i;
    const int by = y + 272;
    const bool hovered = inside(mx, my, bx, by, 112, 22);
    const bool selected = screen != nullptr && screen->party_ping_mode == kPingKinds[i];
    if (hovered) hovered_button = i;
    fill(bx, by, 112, 22, selected ? kPingSelectedFill : kPingFill);
    // Selection wins over hover: the chosen ping keeps its own colour under the cursor, while
    // another button gets the hover border.
    frame(bx, by, 112, 22, selected ? kPingColours[i] : hovered ? kPingHoverBorder : kRule);
    const auto s = style(selected || hovered ? kPingColours[i] : kPingLabel, label_size);
    qm::shared::text::draw_text_in_rect(0, bx, by, 112, 22, texts::kPingLabels[static_cast<std::size_t>(i)], &s,
                                        kCentred);
    // The offset i comes back in act_without_modal, which looks up the ping kind with it.
    hit_areas.push_back({bx, by, 112, 22, party_action::kPingFirst + i});
  }
  if (hovered_button < 0) return;
  // Centres the 190-wide hint over its button, then keeps it inside the window. The middle button
  // gives x + 85; the first would give x - 31 and is held at x + 2, and the third would give x +
  // 201 and is held at x + 168.
  const int bx = std::clamp(x + 116 * hovered_button - 31, x + 2, x + 168);
  // The box spans y + 212 to y + 266 and so ends above the buttons at y + 272. It never covers the
  // button whose hover keeps it open.
  fill(bx, y + 212, 190, 54, kHintFill);
  frame(bx, y + 212, 190, 54, kHintBorder);
  const auto& hint = texts::kPingHints[static_cast<std::size_t>(hovered_button)];
  for (int line = 0; line < 3; ++line) {
    text_at(bx + 8, y + 216 + 15 * line, hint[static_cast<std::size_t>(line)], kLine, small_size() + 1);
  }
}

void DialogBox_Party::draw_members_page(int mx, int my) {
  const std::vector<PartyRow> rows = display_order();
  // The header counts all rows, while the loop below stops at kMaxRows.
  window_drawing::draw_section_header(renderer(), x + kInset, y + 88, kInner, texts::kMembers,
                                      std::to_string(rows.size()).c_str());
  if (rows.empty()) {
    centred(x + kInset, y + 220, kInner, texts::kNoMembers, kGrey);
    return;
  }
  // Asked once for the whole page, since the answer does not depend on the row. kick_row asks
  // again at the click.
  const bool kick = may_kick();
  const int shown = std::min(static_cast<int>(rows.size()), kMaxRows);
  for (int i = 0; i < shown; ++i) {
    const PartyRow& row = rows[static_cast<std::size_t>(i)];
    const int ry = y + 115 + 24 * i;
    // Rows are 22 high at a pitch of 24, so 2 pixels stay free between them and no two light up
    // together.
    fill(x + kInset, ry - 3, kInner, 22, inside(mx, my, x + kInset, ry - 3, kInner, 22) ? kRowHover : kRow);
    text_at(x + 16, ry, member(row.slot), row.leader ? kGreen : kName);
    if (row.leader) text_at(x + 158, ry, texts::kLeader, kGold, small_size());
    if (kick && !row.leader) {
      // The action carries the displayed row, not the slot, and kick_row maps it back through
      // display_order(). The leader's row gets no button, and kick_row refuses that row too.
      button(x + 282, ry - 2, 66, 20, texts::kKick, party_action::kKickRow + i, false, mx, my);
    }
  }
}

void DialogBox_Party::draw_invites_page(int mx, int my) {
  window_drawing::draw_section_header(renderer(), x + kInset, y + 88, kInner, texts::kInvites,
                                      std::to_string(invite_count).c_str());
  // There is no return after this message, because the auto-accept toggle further down must appear
  // with an empty list too.
  if (invite_count == 0) {
    centred(x + kInset, y + 220, kInner, texts::kNoInvites, kGrey);
  }
  for (int i = 0; i < invite_count; ++i) {
    const int ry = y + 113 + 24 * i;
    fill(x + kInset, ry - 1, kInner, 22, inside(mx, my, x + kInset, ry - 1, kInner, 22) ? kRowHover : kRow);
    text_at(x + 16, ry + 2, invites[static_cast<std::size_t>(i)], kName);
    // Both buttons carry the index of the invitation. answer_invite closes the gap after each
    // answer, so the indices hold until the list changes and the next draw registers them anew.
    button(x + 204, ry, 72, 20, texts::kAccept, party_action::kAccept + i, true, mx, my);
    button(x + 280, ry, 68, 20, texts::kDecline, party_action::kDecline + i, false, mx, my);
  }
  const Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->party_status == 0) return;
  fill(x + kInset, y + 455, kInner, 1, kRule);
  toggle(x + kButtonLeft, y + 463, auto_accept ? texts::kAutoAcceptOn : texts::kAutoAcceptOff, auto_accept,
         party_action::kAutoAccept, mx, my);
}

void DialogBox_Party::draw_modal(int mx, int my) {
  // The dimmer starts at y + 58, above the tab strip at y + 62, so the tabs look as inactive as
  // click_in_host makes them.
  fill(x + 2, y + 58, 356, 433, kDimmer);
  fill(x + 30, y + 150, 300, 150, kBox);
  frame(x + 30, y + 150, 300, 150, kGold);
  // The offset dy counts from the window's top, not the box's: the box runs from 150 to 300, so
  // text belongs between those values and above the buttons at 266.
  const auto line = [&](int dy, const std::string& text, RgbaColor colour = kLine) {
    centred(x + 30, y + dy, 300, text, colour);
  };
  const std::string name(pending());
  // A 90-wide button from x + 135 has its middle at x + 180, the middle of the box.
  const auto single = [&](const char* label, int action, bool active) {
    button(x + 135, y + 266, 90, 22, label, action, active, mx, my);
  };
  // The pair lies evenly about the same middle, with 10 pixels between. do_action compares with
  // kYes alone, so the second button needs no case of its own there.
  const auto yes_no = [&] {
    button(x + 85, y + 266, 90, 22, texts::kYes, party_action::kYes, true, mx, my);
    button(x + 185, y + 266, 90, 22, texts::kNo, party_action::kNo, false, mx, my);
  };
  switch (modal_state) {
    case PartyModal::Invitation:
      line(166, format_fields(texts::kWantsYou, {name}));
      line(182, texts::kJoinTheirParty);
      line(206, texts::kAcceptQuestion, kGold);
      yes_no();
      break;
    case PartyModal::PickPlayer:
      line(180, texts::kClickPlayer);
      line(196, texts::kToInvite);
      single(texts::kCancel, party_action::kCancel, false);
      break;
    case PartyModal::Waiting:
      line(180, format_fields(texts::kWaitingFor, {name}));
      line(196, texts::kRespond);
      single(texts::kCancel, party_action::kCancel, false);
      break;
    // No button on purpose of the state: the leave request is already sent, and do_action has no
    // case that waits for a click here.
    case PartyModal::Leaving:
      line(190, texts::kWithdrawing);
      line(206, texts::kPleaseWait, kDim);
      break;
    case PartyModal::Left:
    case PartyModal::Full:
    case PartyModal::AlreadyInParty:
      // The three notices differ in this one line, so they share their position and the OK button.
      line(190, modal_state == PartyModal::Left   ? texts::kYouLeft
                : modal_state == PartyModal::Full ? texts::kPartyFull
                                                  : texts::kAlreadyInParty);
      single(texts::kOk, party_action::kOk, true);
      break;
    case PartyModal::Joined:
      line(166, texts::kYouJoined, kGreen);
      line(188, texts::kExpShared);
      line(204, texts::kWithMembers);
      single(texts::kOk, party_action::kOk, true);
      break;
    case PartyModal::Disbanded:
      line(180, texts::kDisbanded1);
      line(196, texts::kDisbanded2);
      single(texts::kOk, party_action::kOk, true);
      break;
    case PartyModal::ConfirmLeave:
      line(190, texts::kLeaveQuestion, kGold);
      yes_no();
      break;
    // Yes sends the massive request and no sends nothing; do_action closes the box in both cases
    // without waiting for an answer.
    case PartyModal::ConfirmMassive:
      line(166, texts::kMassiveQuestion, kGold);
      line(188, texts::kUpTo200);
      line(204, texts::kNoExpSharing);
      yes_no();
      break;
    default: break;
  }
}
