// Party notifications: the party's membership and the party window, the
// invitations, and the markers party members share (pings, target marks,
// member positions).
#include <algorithm>
#include <array>
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/notify/party_notice_texts.h"
#include "client/world/notify/party_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace text = party_text;

namespace {

constexpr std::uint16_t kPartyRequestCommand = 2609;
constexpr std::uint16_t kPartyAcceptCommand = 2608;
constexpr std::int32_t kRequestValue = 2;
constexpr std::int32_t kAcceptValue = 1;
constexpr std::int32_t kStateNone = 0;
constexpr std::int32_t kStateRequested = 1;
constexpr std::int32_t kStateMember = 2;
constexpr std::int32_t kMaxMembers = kPartyListSize;
constexpr std::size_t kNameListAt = 12;
constexpr std::int32_t kInvitationPage = 2;
constexpr int kPingSound = 55;
constexpr std::size_t kPositionEntrySize = 16;
// Wide enough for any name a command can carry.
constexpr std::size_t kInviterWidth = 64;

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

DialogBox_Party* party_window() {
  DialogManager* dialogs = notify_post::windows();
  return dialogs != nullptr ? dynamic_cast<DialogBox_Party*>(dialogs->get_dialog(kPartyWindowId)) : nullptr;
}

// Opens the window (type 0, no values), then sets its mode byte.
void show_party_mode(std::uint8_t mode) {
  DialogManager* dialogs = notify_post::windows();
  DialogBox_Party* window = party_window();
  if (dialogs == nullptr || window == nullptr) return;
  dialogs->enable_dialog(kPartyWindowId, 0, 0, 0, nullptr);
  window->mode_byte = mode;
}

void leave_party(Screen_OnGame& screen) {
  screen.party_value = kStateNone;
  screen.party_count = 0;
  screen.party_list.clear();
}

void add_member(Screen_OnGame& screen, const std::string& name) {
  screen.party_count = std::min(screen.party_count + 1, kMaxMembers);
  if (screen.party_list.size() < static_cast<std::size_t>(kPartyListSize)) screen.party_list.push_back(name);
}

bool remove_member(Screen_OnGame& screen, const std::string& name) {
  auto& list = screen.party_list;
  const auto it = std::find(list.begin(), list.end(), name);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void on_request(CGame& game, Screen_OnGame& screen, std::int16_t result) {
  if (result == 0) {
    show_party_mode(9);
  } else if (result == 1) {
    screen.party_value = kStateRequested;
    screen.party_count = 0;
    show_party_mode(8);
    send_party_command(game, kPartyRequestCommand, kRequestValue, game.party_target_name);
  }
}

void on_joined(CGame& game, Screen_OnGame& screen, std::int16_t result, const std::string& name) {
  if (result == 0) {
    show_party_mode(9);
    return;
  }
  if (result != 1) return;
  if (!is_own_name(game, name)) {
    notify_post::line(game, name + text::kJoined);
  } else {
    screen.party_value = kStateMember;
    show_party_mode(8);
  }
  add_member(screen, name);
}

void on_member_list(Screen_OnGame& screen, const NotifyReader& message) {
  const std::int32_t count = std::clamp<std::int32_t>(message.i16(10), 0, kMaxMembers);
  screen.party_count = count;
  screen.party_list.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    screen.party_list.push_back(message.text(kNameListAt + static_cast<std::size_t>(i) * kNoticeNameWidth,
                                             kNoticeNameWidth));
  }
  if (DialogBox_Party* window = party_window()) window->leader = message.i16(8) != 0 ? 1 : 0;
}

void on_withdrawn(CGame& game, Screen_OnGame& screen, std::int16_t result, const std::string& name) {
  if (result == 0) {
    show_party_mode(7);
    return;
  }
  if (result != 1) return;
  if (!is_own_name(game, name)) {
    notify_post::line(game, name + text::kWithdrew);
  } else {
    screen.party_value = kStateNone;
    screen.party_list.clear();
    show_party_mode(6);
  }
  if (remove_member(screen, name)) screen.party_count = std::max(screen.party_count - 1, 0);
}

std::uint8_t* ping_slot(Screen_OnGame& screen) {
  const std::int32_t count = screen.trap_count;
  const int at = ((count % party_ping::kRingSize) + party_ping::kRingSize) % party_ping::kRingSize;
  screen.trap_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1U);
  return screen.traps[static_cast<std::size_t>(at)].bytes;
}

void write_ping(std::uint8_t* record, std::int16_t x, std::int16_t y, std::uint8_t kind) {
  using qm::shared::net::put_u16;
  using qm::shared::net::put_u32;
  put_u16(record + party_ping::kX, static_cast<std::uint16_t>(x));
  put_u16(record + party_ping::kY, static_cast<std::uint16_t>(y));
  record[party_ping::kKind] = kind;
  put_u32(record + party_ping::kTime, now_ms());
  record[party_ping::kShown] = 1;
}

}  // namespace

bool is_own_name(const CGame& game, const std::string& name) {
  if (game.player == nullptr) return false;
  return name.substr(0, kNoticeNameWidth) == game.player->name.substr(0, kNoticeNameWidth);
}

void send_party_command(CGame& game, std::uint16_t command, std::int32_t value, const std::string& name) {
  if (game.player == nullptr) return;
  std::array<std::uint8_t, qm::shared::net::kPositionCommandSize> message{};
  qm::shared::net::make_long_command(message.data(), command, game.player->x, game.player->y, value, name);
  game.send_message(message.data(), message.size());
}

void notice_party_event(CGame& game, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const std::int16_t result = message.i16(8);
  const std::string name = message.text(kNameListAt, kNoticeNameWidth);
  switch (message.i16(6)) {
    case 1:
      on_request(game, *screen, result);
      break;
    case 2:
      leave_party(*screen);
      show_party_mode(10);
      break;
    case 4:
      on_joined(game, *screen, result, name);
      break;
    case 5:
      on_member_list(*screen, message);
      break;
    case 6:
      on_withdrawn(game, *screen, result, name);
      break;
    case 7:
      show_party_mode(9);
      break;
    case 8:
      leave_party(*screen);
      break;
    default:
      break;
  }
}

void notice_party_mode(CGame&, const NotifyReader& message) {
  if (DialogBox_Party* window = party_window()) window->mode_byte = message.i16(6) == 0 ? 3 : 2;
}

void notice_party_invitation(CGame& game, const NotifyReader& message) {
  DialogBox_Party* window = party_window();
  if (window == nullptr) return;
  const std::string inviter = message.text(6, kInviterWidth);
  window->set_inviter(inviter);
  if (window->auto_accept) {
    send_party_command(game, kPartyAcceptCommand, kAcceptValue, inviter);
    notify_post::line(game, text::kAutoAccepted + inviter);
    return;
  }
  window->add_invitation(inviter);
  if (DialogManager* dialogs = notify_post::windows()) dialogs->enable_dialog(kPartyWindowId, 0, 0, 0, nullptr);
  window->page = kInvitationPage;
}

void notice_party_ping(CGame&, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  write_ping(ping_slot(*screen), message.i16(6), message.i16(8), message.u8(10));
  notify_post::effect_sound(kPingSound);
}

void notice_party_call(CGame&, const NotifyReader& message) {
  static constexpr std::array<std::uint8_t, 4> kCallKinds = {1, 2, 0, 1};
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const std::size_t call = std::min<std::size_t>(message.u8(6), kCallKinds.size() - 1);
  std::uint8_t* record = ping_slot(*screen);
  write_ping(record, message.i16(7), message.i16(9), kCallKinds[call]);
  qm::shared::net::write_text_field(record + party_ping::kText, party_ping::kTextWidth, text::kCalls[call]);
  notify_post::effect_sound(kPingSound);
}

void notice_target_mark(CGame&, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const std::uint8_t mark = message.u8(10);
  if (mark == 0) {
    screen->target_markers.fill(TargetMarker{});
  } else if (mark <= kTargetMarkerCount) {
    screen->target_markers[mark - 1U] = TargetMarker{message.i32(6), mark, now_ms()};
  }
}

void notice_member_positions(CGame& game, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  screen->map_markers.fill(ScreenMapMarker{});
  screen->map_marker_count = 0;
  game.party_member_hp.clear();
  const std::size_t count = std::min<std::size_t>(message.u8(6), kScreenMapMarkers);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = 7 + i * kPositionEntrySize;
    const std::string name = message.text(at, kNoticeNameWidth);
    game.party_member_hp[name] = message.u8(at + 15);
    if (is_own_name(game, name)) continue;
    ScreenMapMarker& marker = screen->map_markers[static_cast<std::size_t>(screen->map_marker_count++)];
    marker.x = message.i16(at + 11);
    marker.y = message.i16(at + 13);
    std::memcpy(marker.name, name.data(), std::min(name.size(), sizeof marker.name));
    marker.active = 1;
  }
}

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
