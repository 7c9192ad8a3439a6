// Game-message dispatch: the current screen first, then what concerns the
// session as a whole; and the citizenship answer.
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/net/messages.h"
#include "client/net/net_session.h"

namespace qm::shared::net {

namespace {

// Offers a game message to the current screen and handles it here only when the screen declines.
// Keep-alives then update the ping in the session state, the session token goes to the UDP
// channel, and init data, map, notification and static-data messages go to the host; an unmatched
// id is ignored. The citizenship answer is a separate entry that sets the city hall page and, when
// granted, the town name and flags.
constexpr std::size_t kKeepAliveTimeOffset = 6;
constexpr std::size_t kSessionTokenMinLength = 39;
constexpr std::size_t kTownNameWidth = 10;
constexpr std::uint8_t kCityHallPageGranted = 3;
constexpr std::uint8_t kCityHallPageRefused = 4;

struct TownFlags {
  const char* prefix;
  std::uint8_t side;
  std::uint8_t citizen;
  std::uint8_t civilian;
};

// Tried in order; the first prefix that matches wins.
constexpr TownFlags kTownFlags[] = {
    {"vuzariv", 1, 1, 0},
    {"vururevid", 1, 1, 1},
    {"zazuvi", 0, 1, 0},
    {"zarurodur", 0, 1, 1},
};
constexpr TownFlags kNoTown = {"", 1, 0, 1};

// Three of these ids, the balance, palette and attribute tables, also arrive on the login socket,
// where on_login_message hands them to a different host call.
bool is_static_data_id(std::uint32_t id) {
  switch (id) {
    case kMsgItemTable:
    case kMsgMagicTable:
    case kMsgSkillTable:
    case kMsgNpcTable:
    case kMsgMapNameTable:
    case kMsgBalanceConfig:
    case kMsgColorPalette:
    case kMsgAttributeTypes:
    case kMsgCacheCheck:
    case kMsgReloadNotice:
      return true;
    default:
      return false;
  }
}

}  // namespace

void NetSession::on_game_message(std::size_t length, const std::uint8_t* bytes) {
  if (bytes == nullptr) return;
  std::uint8_t header[kMessageHeaderSize] = {};
  std::memcpy(header, bytes, std::min(length, kMessageHeaderSize));
  const std::uint32_t id = get_u32(header);
  const std::uint16_t type = get_u16(header + 4);
  if (host_.screen_on_game_message(id, type, bytes, length)) return;

  if (id == kMsgKeepAlive) {
    // The game poll stamps m_last_recv_ms just before dispatch, so time the screen spent on the
    // message is not counted as ping.
    const std::uint32_t now = state_.m_last_recv_ms != 0
                                  ? state_.m_last_recv_ms
                                  : static_cast<std::uint32_t>(qm::shared::get_time_ms());
    // A short echo reads a sent time of 0, as the zero tail of a received message would give.
    const std::uint32_t sent =
        length >= kKeepAliveTimeOffset + 4 ? get_u32(bytes + kKeepAliveTimeOffset) : 0;
    // Received at 5200 and sent at 5140 gives 60. A sent time ahead of ours keeps the previous
    // ping; 5000 - 5010 would otherwise store -10.
    if (now >= sent) state_.m_ping_ms = static_cast<std::int32_t>(now - sent);
  } else if (id == kMsgInitData) {
    host_.on_init_data(bytes, length);
  } else if (id == kMsgUdpSessionToken) {
    if (length >= kSessionTokenMinLength && state_.m_game_socket != nullptr) {
      const std::string token = read_text_field(bytes + 6, length - 6);
      host_.udp_channel_set_session_token(token, *state_.m_game_socket);
    }
  } else if (id == kMsgNotify) {
    host_.notify_dispatch(id, bytes, length);
  } else if (id == kMsgMapEnter) {
    host_.on_map_enter(bytes, length);
  } else if (is_static_data_id(id)) {
    host_.on_static_data_message(id, bytes, length);
  }
}

void NetSession::on_citizenship_answer(const std::uint8_t* bytes) {
  if (bytes == nullptr) return;
  const std::uint16_t type = get_u16(bytes + 4);
  if (type == 0) {
    host_.set_city_hall_page(kCityHallPageRefused);
    return;
  }
  // Any other type leaves page, town name and flags untouched.
  if (type != 1) return;
  host_.set_city_hall_page(kCityHallPageGranted);
  state_.m_town_name = read_text_field(bytes + 6, kTownNameWidth);
  const TownFlags* flags = &kNoTown;
  for (const TownFlags& row : kTownFlags) {
    // rfind from position 0 can only match at the start, so "zazuvi2" takes the third row: side 0,
    // citizen 1, civilian 0.
    if (state_.m_town_name.rfind(row.prefix, 0) == 0) {
      flags = &row;
      break;
    }
  }
  host_.set_player_town_flags(flags->side, flags->citizen, flags->civilian);
}

}  // namespace qm::shared::net
