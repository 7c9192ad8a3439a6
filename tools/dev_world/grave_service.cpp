/*
 * Builds the gravestone notice and its short text record, and supplies two preset graves that can
 * be passed to either. One function holds the byte layout, so both presets go out in the same
 * 36-byte form.
 */
#include "tools/dev_world/grave_service.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

Bytes grave_notice_bytes(const GraveNotice& g) {
  qm::test::MessageBuilder m(qm::shared::net::kMsgNotify, kNotifyGrave);
  // The name starts at byte 26 and has 10 bytes, which ends it exactly at the message length of
  // 36.
  m.u16(6, g.id)
      .u16(8, g.tile_x)
      .u16(10, g.tile_y)
      .u32(12, g.age_ms)
      .u32(16, g.lifetime_ms)
      .u8(20, g.count)
      .u8(21, g.kind)
      .u8(22, g.variant)
      .u8(23, g.body)
      .u8(24, g.hair)
      .u8(25, g.hair_colour)
      .text(26, g.name, 10)
      .length(36);
  return m.bytes();
}

GraveNotice arrival_grave(std::uint16_t arrival_x, std::uint16_t arrival_y) {
  GraveNotice g;
  g.id = kArrivalGraveId;
  g.tile_x = arrival_x;
  // The sum is an int, so the cast wraps past 65535: 65534 + 3 becomes tile 1.
  g.tile_y = static_cast<std::uint16_t>(arrival_y + 3);
  g.age_ms = 1500;
  g.lifetime_ms = 60000;
  g.count = 3;
  g.kind = 2;
  g.body = 2;
  g.hair = 1;
  g.hair_colour = 3;
  g.name = "Old Bram";
  return g;
}

GraveNotice fresh_grave(std::uint16_t id, std::uint16_t player_x, std::uint16_t player_y) {
  GraveNotice g;
  g.id = id;
  g.tile_x = static_cast<std::uint16_t>(player_x + 1);
  g.tile_y = static_cast<std::uint16_t>(player_y + 1);
  g.age_ms = 0;
  g.lifetime_ms = 120000;
  g.count = 1;
  g.kind = 1;
  g.body = 1;
  g.hair = 2;
  g.hair_colour = 1;
  g.name = "Wanderer";
  return g;
}

std::string grave_record(const GraveNotice& g) {
  return "grave " + std::to_string(g.id) + " " + std::to_string(g.tile_x) + " " + std::to_string(g.tile_y) +
         " " + std::to_string(g.age_ms);
}

}  // namespace qm::dev_world
