// The Server tab: mirrors the server's login state, closes the login after a
// countdown with a reason and a text for players, cancels or reopens it, and
// keeps the invitation list of those who may still log in while it is closed.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "client/assets/clock.h"
#include "client/gm/gm_reply_routing.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/notice_preview.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/render/backend.h"
#include "client/render/text/font_table.h"
#include "client/ui/title_text.h"
#include "common/message_reader.h"

using namespace tester_menu;

namespace {

// Sends fixed-length requests, reads the server's replies into the shared server_tab_state and
// draws the tab from that state. Control runs in a loop: draw_server polls, or a button sends
// through send_server_request, and handle_server_reply later overwrites the state that the next
// drawing shows. A click therefore changes no login state by itself. Until an accepted reply sets
// server_state_known, drawing stops at a waiting label. Closing the login and removing an
// invitation each take two clicks, tracked by armed_key and previous_key.
constexpr std::uint16_t kServerRequest = 37;
// The three text fields follow each other without a gap: the name fills bytes 14 to 34, the reason
// 35 to 58 and the text 59 to 302. Widening one means moving those after it.
constexpr std::size_t kRequestLength = 306;
constexpr std::size_t kRequestOperationAt = 6;
constexpr std::size_t kRequestValueAt = 10;
constexpr std::size_t kRequestNameAt = 14;
constexpr std::size_t kRequestNameWidth = 21;
constexpr std::size_t kRequestReasonAt = 35;
constexpr std::size_t kRequestReasonWidth = 24;
constexpr std::size_t kRequestTextAt = 59;
constexpr std::size_t kRequestTextWidth = 244;

constexpr std::size_t kReplyLength = 390;
constexpr std::size_t kReplyStatusAt = 6;
constexpr std::size_t kReplyShowLineAt = 7;
constexpr std::size_t kReplyStateAt = 8;
constexpr std::size_t kReplySecondsAt = 10;
constexpr std::size_t kReplyOnlineAt = 18;
constexpr std::size_t kReplyStayingAt = 20;
constexpr std::size_t kReplyInvitedCountAt = 22;
constexpr std::size_t kReplyReasonAt = 26;
constexpr std::size_t kReplyReasonWidth = 24;
constexpr std::size_t kReplyTextAt = 50;
constexpr std::size_t kReplyTextWidth = 244;
constexpr std::size_t kReplyLineAt = 294;
constexpr std::size_t kReplyLineWidth = 96;
// The online byte sits right behind the 21-byte name, at offset 21; the last two bytes of an entry
// are not read.
constexpr std::size_t kInvitedEntryLength = 24;
constexpr std::size_t kInvitedNameWidth = 21;

constexpr std::uint8_t kStatusRequest = 0;
constexpr std::uint8_t kCloseRequest = 1;
constexpr std::uint8_t kCancelRequest = 2;
constexpr std::uint8_t kOpenRequest = 3;
constexpr std::uint8_t kInviteRequest = 4;
constexpr std::uint8_t kUninviteRequest = 5;
constexpr std::uint8_t kNotGameMaster = 1;

constexpr int kStateOpen = 0;
constexpr int kStateClosing = 1;
constexpr int kStateClosed = 2;

// A regular poll, and the quicker one while an expired countdown waits for
// the server to report the closed login.
constexpr std::int64_t kPollMs = 5000;
constexpr std::int64_t kExpiredPollMs = 1000;
constexpr int kCustomFieldId = 22;
constexpr int kBroadcastFieldId = 23;
constexpr int kBroadcastMax = 240;
constexpr int kLeftWidth = 360;
constexpr int kPanelOffset = 374;
constexpr int kRowHeight = 20;
constexpr int kChipHeight = 15;
constexpr int kChipGap = 3;
constexpr int kCustomMax = 9999;

constexpr char kCloseKey[] = "close";
constexpr char kInviteKeyPrefix[] = "inv:";

constexpr std::uint32_t kOpenColour = rgba(143, 224, 138, 255);
constexpr std::uint32_t kClosingColour = rgba(255, 179, 107, 255);
constexpr std::uint32_t kClosedColour = rgba(255, 138, 120, 255);
constexpr std::uint32_t kNameColour = rgba(230, 220, 203, 255);
constexpr std::uint32_t kOnlineColour = rgba(159, 232, 154, 255);

void fill(const rect& r, std::uint32_t colour) { tester_menu::fill(r.x, r.y, r.w, r.h, colour); }

// Writes no terminator, so the target must already be zeroed, as the request buffer is. A 30-byte
// name in the 21-byte field is cut to 20. A width of 0 would wrap width - 1 to a huge limit.
void put_text(std::uint8_t* at, std::size_t width, std::string_view text) {
  const std::size_t n = std::min(text.size(), width - 1);
  std::memcpy(at, text.data(), n);
}

// Writes the low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void put_u32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Brings a stored option into the table's range: -1 reads the first entry, a number past the end
// the last.
int option_index(std::int32_t option) {
  return std::clamp<int>(option, 0, static_cast<int>(std::size(close_countdown_options)) - 1);
}

std::string countdown_label(std::int32_t seconds) {
  if (seconds > 59) return format_minutes_seconds(seconds);
  return std::to_string(seconds) + " s";
}

// Folds only A to Z, independent of the locale. Being unsigned, bytes above 127 sort after the
// ASCII letters instead of turning negative.
unsigned char lower_ascii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

namespace tester_menu {

// Matches case-sensitively. A reason without an entry gives an empty string, so picking it clears
// an unedited announcement.
std::string default_broadcast_text(std::string_view reason) {
  if (reason == "Maintenance") return texts::kMaintenanceText;
  if (reason == "Update") return texts::kUpdateText;
  if (reason == "Restart") return texts::kRestartText;
  if (reason == "Event") return texts::kEventText;
  return {};
}

// Negative input counts as 0, and minutes are not split into hours: 125 gives "2:05", 3600 gives
// "60:00".
std::string format_minutes_seconds(std::int32_t seconds) {
  const std::int32_t s = std::max(seconds, 0);
  char out[24];
  std::snprintf(out, sizeof(out), "%d:%02d", s / 60, s % 60);
  return out;
}

// A negative table entry marks the custom choice, read from the typed text. The result is in
// seconds: "90" gives 90, or 5400 when close_unit is 1.
std::int32_t selected_close_seconds(const server_tab_state& state) {
  const std::int32_t seconds = close_countdown_options[option_index(state.close_option)].seconds;
  if (seconds >= 0) return seconds;
  // The field takes digits only, at most four, so the leading number is the
  // whole text or nothing.
  long n = 0;
  const std::string& text = state.close_custom_text;
  std::size_t i = 0;
  // The test on n ends the loop before a long text could overflow it; n is at most 99999 here.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n <= kCustomMax) {
    n = n * 10 + (text[i] - '0');
    ++i;
  }
  // An empty box or "0" becomes 1, so a custom countdown is never zero.
  const auto clamped = static_cast<std::int32_t>(std::clamp<long>(n, 1, kCustomMax));
  return state.close_unit == 1 ? clamped * 60 : clamped;
}

// Ignores ASCII case, so "bob" falls between "Anna" and "Carl". Names that differ only in case
// count as equal, and the stable sort leaves those in the server's order.
bool invited_name_less(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return lower_ascii(x) < lower_ascii(y); });
}

}  // namespace tester_menu

// Every operation uses the same layout, so the reason and the text go along even with a poll. From
// this tab, value is the countdown for a close and 0 otherwise.
void DialogBox_TesterMenu::send_server_request(std::uint8_t operation, std::int32_t value,
                                               std::string_view name) {
  std::array<std::uint8_t, kRequestLength> m{};
  put_u32(m.data(), gm_message::kRequestId);
  m[4] = static_cast<std::uint8_t>(kServerRequest & 0xFF);
  m[5] = static_cast<std::uint8_t>(kServerRequest >> 8);
  m[kRequestOperationAt] = operation;
  put_u32(m.data() + kRequestValueAt, static_cast<std::uint32_t>(value));
  put_text(m.data() + kRequestNameAt, kRequestNameWidth, name);
  put_text(m.data() + kRequestReasonAt, kRequestReasonWidth, server.close_reason);
  put_text(m.data() + kRequestTextAt, kRequestTextWidth, server.broadcast_text);
  send_message(m.data(), m.size(), true);
  // Any request restarts the poll timer, so a click also postpones the next poll.
  server.server_request_ms = qm::shared::get_time_ms();
}

// Requires the whole fixed part, so the offsets below can be read without further checks. The
// refusal for non game masters returns before the state is touched; other status values still
// refresh it.
void DialogBox_TesterMenu::handle_server_reply(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kReplyLength) return;
  const qm::common::MessageReader reply(message, length);
  const std::uint8_t status = reply.u8(kReplyStatusAt);
  if (status == kNotGameMaster) {
    show_line(texts::kServerTabGmsOnly, 40);
    return;
  }
  const std::string line = reply.text(kReplyLineAt, kReplyLineWidth);
  if (reply.u8(kReplyShowLineAt) != 0 && !line.empty()) {
    show_line(ui_text(line.c_str()), status == 0 ? 1 : 40);
  }
  server_tab_state& s = server;
  s.server_state_known = true;
  s.login_state = reply.u8(kReplyStateAt);
  s.close_seconds_left = reply.i32(kReplySecondsAt);
  s.online_count = reply.u16(kReplyOnlineAt);
  s.staying_count = reply.u16(kReplyStayingAt);
  s.server_reason = reply.text(kReplyReasonAt, kReplyReasonWidth);
  s.server_text = reply.text(kReplyTextAt, kReplyTextWidth);
  // draw_server counts down from this moment, so it must be stored together with
  // close_seconds_left.
  s.server_reply_ms = qm::shared::get_time_ms();

  // Limits the announced count to the entries that really arrived: 438 bytes leave 48 after the
  // fixed part, so two are read even if the count says five.
  const std::size_t present = (length - kReplyLength) / kInvitedEntryLength;
  const std::size_t count = std::min<std::size_t>(reply.u16(kReplyInvitedCountAt), present);
  s.invited_players.clear();
  s.invited_players.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t entry = kReplyLength + k * kInvitedEntryLength;
    s.invited_players.push_back(
        {reply.text(entry, kInvitedNameWidth), reply.u8(entry + kInvitedNameWidth) != 0});
  }
  std::stable_sort(s.invited_players.begin(), s.invited_players.end(),
                   [](const InvitedPlayer& a, const InvitedPlayer& b) {
                     return invited_name_less(a.name, b.name);
                   });

  // Outside the open state the server's reason and text replace the local ones, so the tab shows
  // the close in force, whoever started it. An empty reason leaves the local choice alone.
  if (s.login_state != kStateOpen && !s.server_reason.empty()) {
    s.close_reason = s.server_reason;
    s.broadcast_text = s.server_text;
  }
}

// The box is emptied on sending; the name enters the list only when a reply brings it.
void DialogBox_TesterMenu::add_invitation() {
  if (server.invite_name.empty()) return;
  send_server_request(kInviteRequest, 0, server.invite_name);
  server.invite_name.clear();
}

void DialogBox_TesterMenu::pick_close_reason(const std::string& reason) {
  server_tab_state& s = server;
  // Must run before close_reason changes, because the text is compared with the old reason's
  // default. Going from "Update" to "Restart" swaps an untouched default but keeps the tester's
  // own wording. An emptied text counts as unedited and gets the new default.
  s.broadcast_edited =
      !s.broadcast_text.empty() && s.broadcast_text != default_broadcast_text(s.close_reason);
  s.close_reason = reason;
  if (!s.broadcast_edited) s.broadcast_text = default_broadcast_text(reason);
}

void DialogBox_TesterMenu::draw_server(const rect& content) {
  const int X = content.x;
  const int Y = content.y;
  const int W = content.w;
  const int H = content.h;
  server_tab_state& s = server;

  if (s.broadcast_text.empty() && !s.broadcast_edited) {
    s.broadcast_text = default_broadcast_text(s.close_reason);
  }

  const std::int64_t now = qm::shared::get_time_ms();
  // Counts down locally between replies: 10 s reported 3400 ms ago gives 7. The 64-bit sum and the
  // clamp keep extreme values from overflowing.
  const std::int64_t left_wide = static_cast<std::int64_t>(s.close_seconds_left) -
                                 (now - s.server_reply_ms) / 1000;
  const auto left = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(left_wide, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
  const std::int64_t since_request = now - s.server_request_ms;
  // Stands before the early return below, so polling goes on while the state is still unknown.
  // left has to fall below 0, so 0:00 shows for about a second before the quicker poll can start.
  if (since_request > kPollMs || (s.server_state_known && s.login_state == kStateClosing &&
                                  left < 0 && since_request > kExpiredPollMs)) {
    send_server_request(kStatusRequest, 0, {});
  }

  section_title(X, Y, kLeftWidth, texts::kLoginSection);
  if (!s.server_state_known) {
    draw_label(X, Y + 20, ui_text(texts::kWaitingForServer), kMutedText, 10, -4);
    return;
  }

  const int state = s.login_state;
  std::string state_text;
  std::uint32_t state_colour = kMutedText;
  const char* hint = nullptr;
  if (state == kStateOpen) {
    state_text = ui_text(texts::kLoginOpen);
    state_colour = kOpenColour;
    hint = texts::kLoginOpenHint;
  } else if (state == kStateClosing) {
    state_text = format_text(texts::kLoginClosingIn, {format_minutes_seconds(std::max(left, 0))});
    state_colour = kClosingColour;
    hint = texts::kLoginClosingHint;
  } else if (state == kStateClosed) {
    state_text = ui_text(texts::kLoginClosed);
    state_colour = kClosedColour;
    hint = texts::kLoginClosedHint;
  }
  if (hint != nullptr) {
    draw_label(X, Y + 16, state_text, state_colour, 16, -3);
    draw_label(X + text_width(state_text, 16, -3) + 10, Y + 21, ui_text(hint), kMutedText, 8, -4);
  }

  // Chips change the choices only while the login is open; otherwise they
  // show the close in force.
  const bool choosing = state == kStateOpen;
  draw_label(X, Y + 40, to_upper_title(texts::kCloseIn), kDimLabel, 8, -3);
  int cx = X;
  for (int i = 0; i < static_cast<int>(std::size(close_countdown_options)); ++i) {
    Action pick;
    if (choosing) pick = [this, i] { server.close_option = i; };
    cx += chip(cx, Y + 52, close_countdown_options[i].label, i == s.close_option, std::move(pick),
               kChipHeight) +
          kChipGap;
  }
  if (close_countdown_options[option_index(s.close_option)].seconds < 0) {
    field({cx + 2, Y + 52, 40, kChipHeight}, kCustomFieldId, s.close_custom_text, nullptr, 4,
          "0123456789");
    Action seconds;
    Action minutes;
    if (choosing) {
      seconds = [this] { server.close_unit = 0; };
      minutes = [this] { server.close_unit = 1; };
    }
    const int sec_width =
        chip(cx + 46, Y + 52, texts::kSecondsUnit, s.close_unit == 0, std::move(seconds),
             kChipHeight);
    chip(cx + 46 + sec_width + kChipGap, Y + 52, texts::kMinutesUnit, s.close_unit == 1,
         std::move(minutes), kChipHeight);
  }

  draw_label(X, Y + 74, to_upper_title(texts::kReason), kDimLabel, 8, -3);
  cx = X;
  for (const char* reason : close_reasons) {
    Action pick;
    if (choosing) pick = [this, reason] { pick_close_reason(reason); };
    cx += chip(cx, Y + 86, reason, s.close_reason == reason, std::move(pick), kChipHeight) +
          kChipGap;
  }

  note_field({X, Y + 106, kLeftWidth, 48}, kBroadcastFieldId, s.broadcast_text, kBroadcastMax);
  // Checked only while this box is being edited, so a text taken over from the server is not
  // marked as edited. Typing the default back in clears the mark.
  if (edit_field_id == kBroadcastFieldId) {
    s.broadcast_edited = s.broadcast_text != default_broadcast_text(s.close_reason);
  }

  const rect main_button{X, Y + 160, 190, 22};
  if (state == kStateOpen) {
    const std::int32_t secs = selected_close_seconds();
    // Only the armed key confirms at the next click; a spent key (the one
    // just confirmed or disarmed) no longer asks for one.
    const bool armed = armed_key == kCloseKey;
    const std::string label = armed ? ui_text(texts::kClickAgainToClose)
                                    : format_text(texts::kCloseLoginIn, {countdown_label(secs)});
    // The first click arms the key, the second sends the close with the length chosen when this
    // frame was drawn. The handler reads previous_key where the label reads armed_key; the two are
    // not interchangeable.
    button(main_button, label.c_str(),
           [this, secs] {
             if (previous_key == kCloseKey) {
               send_server_request(kCloseRequest, secs, {});
             } else {
               armed_key = kCloseKey;
             }
           },
           true, 2);
  } else if (state == kStateClosing) {
    button(main_button, texts::kCancelClose, [this] { send_server_request(kCancelRequest, 0, {}); },
           true, 1);
  } else if (state == kStateClosed) {
    button(main_button, texts::kOpenLogin, [this] { send_server_request(kOpenRequest, 0, {}); },
           true, 1);
  }
  button({X + 196, Y + 160, 120, 22}, texts::kPlayersScreen,
         [this, state] {
           end_edit();
           preview_mode = state == kStateClosed ? kPreviewClosedCard : kPreviewClosingBanner;
         },
         true, 0);

  // The middle number is the online players without the staying ones: 12 and 3 give 9. It stops at
  // 0 if more are staying than online.
  draw_label(X, Y + 190,
             format_text(texts::kOnlineNow,
                         {std::to_string(s.online_count),
                          std::to_string(std::max(s.online_count - s.staying_count, 0)),
                          std::to_string(s.staying_count)}),
             kMutedText, 8, -4);
  draw_label(X, Y + 202, ui_text(texts::kNobodyElse), kMutedText, 8, -4);

  const int px = X + kPanelOffset;
  const int pw = W - kPanelOffset;
  fill({X + 367, Y, 1, H}, kColumnRule);
  const int count = static_cast<int>(s.invited_players.size());
  const std::string title = ui_text(texts::kInvitedPlayers) + " (" + std::to_string(count) + ")";
  section_title(px, Y, pw, title.c_str());
  field({px, Y + 16, pw - 56, 17}, kInviteFieldId, s.invite_name, texts::kInvitePlaceholder, 20,
        {});
  button({px + pw - 52, Y + 15, 52, 19}, texts::kAdd, [this] { add_invitation(); },
         !s.invite_name.empty(), 0);

  const rect list{px, Y + 39, pw, H - 53};
  scroll_by_wheel(list, s.invite_scroll, kRowHeight * count, 60);
  fill(list, kListFill);
  push_clip(list);
  for (int k = 0; k < count; ++k) {
    const rect row{px, list.y + kRowHeight * k - s.invite_scroll, pw - 5, kRowHeight};
    // Skipping hidden rows also keeps their remove areas from being added outside the list. A
    // partly visible row is drawn and cut by the clip.
    if (row.y + row.h <= list.y || row.y >= list.y + list.h) continue;
    const InvitedPlayer& invited = s.invited_players[static_cast<std::size_t>(k)];
    if (is_hovered(row)) fill(row, kRowHover);
    fill({row.x, row.y + kRowHeight - 1, row.w, 1}, kRowRule);
    draw_label_in_rect({px + 4, row.y, pw - 85, kRowHeight}, to_upper_title(invited.name.c_str()),
                       kNameColour, 9, -3, 4);
    draw_label_in_rect({px, row.y, pw - 27, kRowHeight},
                       ui_text(invited.online ? texts::kOnline : texts::kOffline),
                       invited.online ? kOnlineColour : kMutedText, 8, 0, 6);
    // Built from the name, not the row number, so a reply that reorders the list between two
    // clicks cannot move the confirmation to another player.
    const std::string key = kInviteKeyPrefix + invited.name;
    const rect remove{px + pw - 23, row.y + 3, 14, 14};
    std::uint32_t x_colour = is_hovered(remove) ? kBrightText : kDimLabel;
    if (armed_key == key) x_colour = kClosedColour;
    draw_label_in_rect(remove, "x", x_colour, 9, 0, 5);
    // Key and name are captured by value because the next reply clears the list they come from.
    add_hit(remove, [this, key, name = invited.name] {
      if (previous_key == key) {
        send_server_request(kUninviteRequest, 0, name);
      } else {
        armed_key = key;
        show_line(texts::kClickXAgain, 16);
      }
    });
  }
  pop_clip();
  draw_scrollbar(px + pw - 3, list.y, list.h, list.h, kRowHeight * count, s.invite_scroll);
  if (count == 0) {
    draw_label(px + 6, list.y + 6, ui_text(texts::kNobodyInvited), kMutedText, 9, -4);
  }
  draw_label(px, Y + H - 11, ui_text(texts::kGmsAlwaysLogIn), kMutedText, 8, -4);
}
