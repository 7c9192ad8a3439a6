/*
 * Matches a text line to a rift type first, so any other line leaves before a tile or message is
 * built. The message and the record text are then filled from the same type and tile and cannot
 * disagree.
 */
#include "tools/dev_world/rift_line.h"

#include "client/net/messages.h"
#include "tools/dev_world/monster_magic.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

std::optional<std::uint8_t> rift_type(std::string_view line) {
  if (line == kRiftLine) return kRiftRiseType;
  if (line.substr(0, kRiftLine.size()) != kRiftLine) return std::nullopt;
  // The space belongs to the match: "/dev rift2", "/dev rift 0" and a trailing blank all end in
  // nullopt.
  const std::string_view rest = line.substr(kRiftLine.size());
  if (rest == " 2") return kRiftOpenType;
  if (rest == " 1") return kRiftReturnType;
  return std::nullopt;
}

}  // namespace

Tile rift_tile(Tile player) {
  // Column 0 still counts as on the map: a player at x 3 gives 0, one at x 2 gives 5.
  if (player.x - kRiftDistance >= 0) return {player.x - kRiftDistance, player.y};
  return {player.x + kRiftDistance, player.y};
}

std::optional<RiftAnswer> answer_rift_line(std::string_view line, Tile player) {
  const std::optional<std::uint8_t> type = rift_type(line);
  if (!type) return std::nullopt;
  const Tile at = rift_tile(player);
  RiftAnswer answer;
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kRiftNotice)
                                .i16(6, static_cast<std::int16_t>(at.x))
                                .i16(8, static_cast<std::int16_t>(at.y))
                                .u8(10, *type)
                                .u8(11, direction_toward(at, player))
                                .length(kRiftNoticeSize)
                                .bytes());
  answer.record = "rift " + std::to_string(*type) + " at " + std::to_string(at.x) + "," + std::to_string(at.y);
  return answer;
}

}  // namespace qm::dev_world
