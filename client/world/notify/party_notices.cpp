// Party notifications: the party's membership and the party window, the
// invitations, and the markers party members share (pings, target marks,
// member positions).
#include <algorithm>
#include <array>
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/base/logger.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/windows/social/party_texts.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/notify/party_notice_texts.h"
#include "client/world/notify/party_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace text = party_text;

namespace {

constexpr std::int32_t kListRequest = 2;
constexpr std::int32_t kAcceptValue = 1;
// Values of the screen's party_status: none after leaving or a disband, formed when the player's
// own request made the party, joined when the player's name arrives in a join event.
constexpr std::int32_t kStateNone = 0;
constexpr std::int32_t kStateFormed = 1;
constexpr std::int32_t kStateJoined = 2;
// In a party event the name field starts here, after the event at 6 and the result at 8. The
// member list event uses the same offset for the first of its packed names.
constexpr std::size_t kNameAt = 12;
constexpr std::size_t kInviterAt = 6;
// Wide enough for any name a command can carry.
constexpr std::size_t kInviterWidth = 64;
constexpr std::int32_t kInvitesPage = 2;
constexpr int kPingSound = 55;
// One member's entry: 11 bytes of name, x at 11, y at 13 and one hit point byte at 15. The offsets
// in notice_member_positions have to change together with this size.
constexpr std::size_t kPositionEntrySize = 16;

// The clock is cut to 32 bits and starts again from 0 after about 49.7 days, so compare two stamps
// by unsigned subtraction, not by which is larger.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Gives null when there is no dialog manager or when the dialog under this id is of another type,
// so callers test the result before they use it.
DialogBox_Party* party_window() {
  DialogManager* dialogs = notify_post::windows();
  return dialogs != nullptr ? dynamic_cast<DialogBox_Party*>(dialogs->get_dialog(kPartyWindowId)) : nullptr;
}

// Opens the window (type 0, no values), then sets its modal.
void open_with_modal(std::uint8_t modal) {
  DialogManager* dialogs = notify_post::windows();
  DialogBox_Party* window = party_window();
  if (dialogs == nullptr || window == nullptr) return;
  dialogs->enable_dialog(kPartyWindowId, 0, 0, 0, nullptr);
  window->modal_state = modal;
}

// The screen's status and count are reset even when the window cannot be found; they do not depend
// on it.
void leave_party(Screen_OnGame& screen) {
  screen.party_status = kStateNone;
  screen.party_member_count = 0;
  if (DialogBox_Party* window = party_window()) window->clear_party();
}

void on_formed(CGame& game, Screen_OnGame& screen, std::int16_t result) {
  if (result == 0) {
    open_with_modal(PartyModal::AlreadyInParty);
  } else if (result == 1) {
    screen.party_status = kStateFormed;
    // The count starts from zero here; the member list event later replaces it with the number of
    // names listed.
    screen.party_member_count = 0;
    open_with_modal(PartyModal::Joined);
    send_party_command(game, party_command::kRequest, kListRequest, game.hover_name);
  }
}

// Result 0 is a refusal and shows a modal, 1 is a join, and other values change nothing. A join
// adds the name to the window whether it is the player's own or another's; what differs is the
// line posted or the status set.
void on_joined(CGame& game, Screen_OnGame& screen, std::int16_t result, const std::string& name) {
  if (result == 0) {
    open_with_modal(PartyModal::AlreadyInParty);
    return;
  }
  if (result != 1) return;
  if (!is_own_name(game, name)) {
    notify_post::line(game, name + text::kJoined);
  } else {
    screen.party_status = kStateJoined;
    open_with_modal(PartyModal::Joined);
  }
  // The cap keeps the count within the member slots however many join notices arrive.
  screen.party_member_count = std::min(screen.party_member_count + 1, kPartyMemberSlots);
  if (DialogBox_Party* window = party_window()) window->add_member(name);
}

void on_member_list(Screen_OnGame& screen, const NotifyReader& message) {
  // A negative count becomes 0 and one above the slots is cut to the slots, so the cast to an
  // unsigned size below cannot turn a negative number into a huge one.
  const std::int32_t count = std::clamp<std::int32_t>(message.i16(10), 0, kPartyMemberSlots);
  // The count is the server's word; only the names the message carries are
  // read.
  const std::size_t carried = message.length() > kNameAt ? message.length() - kNameAt : 0;
  // The division rounds up, so a last name cut short still counts. A 46-byte message carries 34
  // bytes of names: (34 + 10) / 11 gives 4. If the server claimed 5, 4 are listed and the
  // difference is logged.
  const auto listed = static_cast<std::int32_t>(
      std::min<std::size_t>(static_cast<std::size_t>(count), (carried + kNoticeNameWidth - 1) / kNoticeNameWidth));
  if (listed < count) {
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error, format_fields(party_texts::kLogShortList, {count, listed}));
    }
  }
  screen.party_member_count = listed;
  DialogBox_Party* window = party_window();
  if (window == nullptr) return;
  std::string names(carried, '\0');
  message.copy(kNameAt, names.data(), names.size());
  window->set_member_list(listed, names, kNoticeNameWidth);
  // This event carries the kick lock in the field at 8, where the other events carry their result.
  window->kick_locked = message.i16(8) != 0;
}

void on_withdrawn(CGame& game, Screen_OnGame& screen, std::int16_t result, const std::string& name) {
  if (result == 0) {
    open_with_modal(PartyModal::Full);
    return;
  }
  if (result != 1) return;
  DialogBox_Party* window = party_window();
  if (!is_own_name(game, name)) {
    notify_post::line(game, name + text::kWithdrew);
  } else {
    screen.party_status = kStateNone;
    if (window != nullptr) window->clear_party();
    open_with_modal(PartyModal::Left);
  }
  // The count goes down only when the window reports that it removed the name, and it stops at 0.
  // Without a window the count stays as it was.
  if (window != nullptr && window->remove_member(name)) {
    screen.party_member_count = std::max(screen.party_member_count - 1, 0);
  }
}

// Hands out map ping entries in a ring, with the screen's trap_count as the running cursor. Server
// pings, calls and add_map_ping all draw from it, so a new ping overwrites the oldest entry once
// the ring is full.
MapPing& ping_slot(Screen_OnGame& screen) {
  const std::int32_t count = screen.trap_count;
  // The remainder of a negative cursor is negative in C++, so the size is added and the remainder
  // taken again. With N entries, a cursor of -1 gives -1, then N - 1, which is a valid index.
  const int at = ((count % kMapPingCount) + kMapPingCount) % kMapPingCount;
  // Adding in unsigned arithmetic avoids signed overflow: the largest positive cursor turns into
  // the lowest negative one, which the index calculation above accepts.
  screen.trap_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1U);
  return screen.map_pings[static_cast<std::size_t>(at)];
}

// A reused entry must not keep the label of the ping it held before.
void write_ping(MapPing& ping, std::int16_t x, std::int16_t y, std::uint8_t kind, std::string_view label = {}) {
  ping.x = x;
  ping.y = y;
  ping.kind = kind;
  ping.time = now_ms();
  ping.active = 1;
  qm::shared::net::write_text_field(reinterpret_cast<std::uint8_t*>(ping.text), sizeof ping.text, label);
}

}  // namespace

void add_map_ping(std::int16_t x, std::int16_t y, std::uint8_t kind, std::string_view label) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  write_ping(ping_slot(*screen), x, y, kind, label);
}

// Both names are cut to the field width before comparing, because a longer local name arrives
// shortened: "ABCDEFGHIJKL" matches a received "ABCDEFGHIJK". Without a player record no name is
// the player's own.
bool is_own_name(const CGame& game, const std::string& name) {
  if (game.player == nullptr) return false;
  return name.substr(0, kNoticeNameWidth) == game.player->name.substr(0, kNoticeNameWidth);
}

void send_party_command(CGame& game, std::uint16_t command, std::int32_t value, std::string_view name) {
  if (game.player == nullptr) return;
  const auto message = DialogBox_Party::party_command_bytes(*game.player, command, value, name);
  game.send_message(message.data(), message.size());
}

// Result and name are read before the switch, although some events use neither. An event number
// without a case, such as 3, changes nothing.
void notice_party_event(CGame& game, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const std::int16_t result = message.i16(8);
  const std::string name = message.text(kNameAt, kNoticeNameWidth);
  switch (message.i16(6)) {
    case 1: on_formed(game, *screen, result); break;
    case 2:
      leave_party(*screen);
      open_with_modal(PartyModal::Disbanded);
      break;
    case 4: on_joined(game, *screen, result, name); break;
    case 5: on_member_list(*screen, message); break;
    case 6: on_withdrawn(game, *screen, result, name); break;
    case 7: open_with_modal(PartyModal::AlreadyInParty); break;
    // Clears the party like event 2 but opens no window and shows no modal.
    case 8: leave_party(*screen); break;
    default: break;
  }
}

void notice_party_mode(CGame&, const NotifyReader& message) {
  if (DialogBox_Party* window = party_window()) {
    // Changes the modal and leaves the window open or closed as it was.
    window->modal_state = message.i16(6) != 0 ? PartyModal::PickPlayer : PartyModal::Waiting;
  }
}

void notice_party_invitation(CGame& game, const NotifyReader& message) {
  DialogBox_Party* window = party_window();
  if (window == nullptr) return;
  const std::string inviter = message.text(kInviterAt, kInviterWidth);
  // The pending name is set before the auto-accept decision, so it is recorded on both paths.
  window->set_pending_name(inviter);
  // Someone the player ignores never pulls them into a party unasked.
  if (window->auto_accept && !ChatManager::instance().is_ignored(inviter)) {
    send_party_command(game, party_command::kAnswer, kAcceptValue, inviter);
    notify_post::line(game, text::kAutoAccepted + inviter);
    // An accepted invitation ends here: it is not added to the invite list and the window does not
    // open.
    return;
  }
  window->add_invite(inviter);
  if (DialogManager* dialogs = notify_post::windows()) dialogs->enable_dialog(kPartyWindowId, 0, 0, 0, nullptr);
  window->page = kInvitesPage;
}

void notice_party_ping(CGame&, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  // Tile at 6 and 8, kind at 10. No label is passed, so the empty default wipes whatever text the
  // reused entry held.
  write_ping(ping_slot(*screen), message.i16(6), message.i16(8), message.u8(10));
  notify_post::effect_sound(kPingSound);
}

void notice_party_call(CGame&, const NotifyReader& message) {
  static constexpr std::array<std::uint8_t, 4> kCallKinds = {1, 2, 0, 1};
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  // An unknown call number falls back to the last one: 9 becomes 3, which shows "ATTACK!" with
  // kind 1. The two tables must keep the same length, as one index reads both.
  const std::size_t call = std::min<std::size_t>(message.u8(6), kCallKinds.size() - 1);
  write_ping(ping_slot(*screen), message.i16(7), message.i16(9), kCallKinds[call], text::kCalls[call]);
  notify_post::effect_sound(kPingSound);
}

void notice_target_mark(CGame&, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const std::uint8_t mark = message.u8(10);
  // Mark 0 clears all markers at once. Marks from 1 to the marker count go into slot mark - 1,
  // replacing what was there, and higher ones are ignored.
  if (mark == 0) {
    screen->target_markers.fill(TargetMarker{});
  } else if (mark <= kTargetMarkerCount) {
    screen->target_markers[mark - 1U] = TargetMarker{message.i32(6), mark, now_ms()};
  }
}

void notice_member_positions(CGame& game, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  // Each message replaces the whole picture: markers and hit points are emptied first, so a member
  // missing from the new list does not linger.
  screen->map_markers.fill(ScreenMapMarker{});
  screen->map_marker_count = 0;
  game.party_member_hp.clear();
  const std::size_t count = std::min<std::size_t>(message.u8(6), kScreenMapMarkers);
  for (std::size_t i = 0; i < count; ++i) {
    // Entries follow the count byte at 6. For i = 2 the entry starts at 39: name from 39, x at 50,
    // y at 52, hit points at 54.
    const std::size_t at = 7 + i * kPositionEntrySize;
    const std::string name = message.text(at, kNoticeNameWidth);
    game.party_member_hp[name] = message.u8(at + 15);
    // The player's hit points are stored above, but their own position gets no marker. Skipped
    // entries leave no gap, because the marker index advances separately from i.
    if (is_own_name(game, name)) continue;
    ScreenMapMarker& marker = screen->map_markers[static_cast<std::size_t>(screen->map_marker_count++)];
    marker.x = message.i16(at + 11);
    marker.y = message.i16(at + 13);
    std::memcpy(marker.name, name.data(), std::min(name.size(), sizeof marker.name));
    marker.active = 1;
  }
}

// A sub-code without a case goes on to notice_social, so a new party sub-code needs its own case
// here to reach a party handler. The two crusade structure sub-codes share a handler and differ in
// the final_part flag.
void notify_party_social(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2978:
      notice_party_event(game, message);
      break;
    case 2944:
      notice_party_mode(game, message);
      break;
    case 2945:
      notice_party_invitation(game, message);
      break;
    case 2987:
      notice_party_ping(game, message);
      break;
    case 2989:
      notice_party_call(game, message);
      break;
    case 2988:
      notice_target_mark(game, message);
      break;
    case 2990:
      notice_member_positions(game, message);
      break;
    case 3069:
      notice_title_counters(game, message);
      break;
    case 2967:
      notice_crusade_structures(game, message, false);
      break;
    case 2968:
      notice_crusade_structures(game, message, true);
      break;
    default:
      notice_social(game, sub_code, message);
      break;
  }
}
