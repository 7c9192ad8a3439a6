// Reply 45 read from the server's bytes into plain values, never past the
// length received: the record count is cut to the whole records present.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/gm/tester_menu/bots_messages.h"
#include "client/gm/tester_menu/bots_state.h"
#include "client/net/messages.h"

namespace tester_menu {

inline constexpr std::uint8_t kBotsNotGameMaster = 1;
// No message can carry more records than this.
inline constexpr std::size_t kMostBotRecords =
    (qm::shared::net::kMaxMessageSize - kBotsReplyHeadLength) / kBotRecordLength;

struct BotsReply {
  // 0 success, 1 not a game master, anything else a failed request.
  std::uint8_t status = 0;
  // False for a reply shorter than its head: only the status is known.
  bool has_state = false;
  bool show_line = false;
  bool enabled = false;
  std::int32_t aggression = 0;
  std::int32_t server_flags = 0;
  std::int32_t in_game = 0;
  std::string line;
  // In the server's order; `name_lower` filled.
  std::vector<BotEntry> records;
};

// None for a message of 6 bytes or fewer.
std::optional<BotsReply> read_bots_reply(const std::uint8_t* message, std::size_t length);

}  // namespace tester_menu
