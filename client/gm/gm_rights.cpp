// The rights check at the two doors of the game-master message: the send
// path and the reply routing.
#include "client/gm/gm_rights.h"

#include <cstdio>

#include "client/base/logger.h"
#include "client/core/player_flags.h"
#include "client/gm/gm_reply_routing.h"
#include "client/net/messages.h"

namespace gm_rights {

namespace {

// Tells game-master traffic from the rest by its first six bytes and checks it against the
// player's rights. may_send asks is_gm_request first and held second, so ordinary messages pass
// without a rights check; on the reply side the caller combines held with reaches_every_player and
// logs what it drops.
constexpr std::uint16_t kTesterCommand = 2678;
constexpr std::uint16_t kMapListCommand = 2681;
constexpr std::uint16_t kModerationReply = 26;
constexpr std::uint16_t kServerCloseReply = 39;
constexpr std::uint16_t kMapClosedReply = 59;

// Reads four bytes with no bounds check; callers must first know the length, as is_gm_request
// does.
std::uint32_t u32_at(const std::uint8_t* b) {
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
std::uint16_t u16_at(const std::uint8_t* b) { return static_cast<std::uint16_t>(b[0] | (b[1] << 8)); }

}  // namespace

bool held(const CPlayer* player) { return player_is_game_master(player); }

bool is_gm_request(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || length < gm_message::kEnvelopeLength) return false;
  const std::uint32_t id = u32_at(bytes);
  if (id == gm_message::kRequestId) return true;
  if (id != qm::shared::net::kMsgCommonCommand) return false;
  // A common command keeps its number at the same offset as a game-master sub-command.
  const std::uint16_t command = u16_at(bytes + gm_message::kSubCommandAt);
  // Both ends count, so 2678, 2679, 2680 and 2681 are requests and 2682 is not.
  return command >= kTesterCommand && command <= kMapListCommand;
}

bool reaches_every_player(std::uint16_t sub_command) {
  return sub_command == kModerationReply || sub_command == kServerCloseReply || sub_command == kMapClosedReply;
}

void log_reply_dropped(std::uint16_t sub_command) {
  char line[96];
  std::snprintf(line, sizeof line, kReplyDropped, static_cast<unsigned>(sub_command));
  qm::logger::write(0, qm::logger::warn, line);
}

void log_reply_for_closed_window(int window, std::uint16_t sub_command) {
  char line[96];
  std::snprintf(line, sizeof line, kReplyForClosedWindow, window, static_cast<unsigned>(sub_command));
  qm::logger::write(0, qm::logger::warn, line);
}

bool may_send(const CPlayer* player, const std::uint8_t* bytes, std::size_t length) {
  // A null or too short message is no request and returns here, so the reads of offsets 0 to 5
  // below have their bytes.
  if (!is_gm_request(bytes, length) || held(player)) return true;
  char line[128];
  std::snprintf(line, sizeof line, kRequestDropped, static_cast<unsigned>(u32_at(bytes)),
                static_cast<unsigned>(u16_at(bytes + gm_message::kSubCommandAt)));
  qm::logger::write(0, qm::logger::warn, line);
  return false;
}

}  // namespace gm_rights
