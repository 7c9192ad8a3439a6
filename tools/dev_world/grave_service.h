// The development server's gravestones: an old one by the arrival on the
// demo map (already standing, weathered) and "/dev grave" in chat, which
// lays a fresh one beside the player (it rises with dust).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kGraveLine = "/dev grave";
inline constexpr std::uint16_t kNotifyGrave = 3217;
inline constexpr std::uint16_t kArrivalGraveId = 1;

struct GraveNotice {
  std::uint16_t id = 0;
  std::uint16_t tile_x = 0;
  std::uint16_t tile_y = 0;
  std::uint32_t age_ms = 0;
  std::uint32_t lifetime_ms = 0;
  std::uint8_t count = 1;
  std::uint8_t kind = 0;  // name colour: 1 red, 2 blue
  std::uint8_t variant = 1;
  std::uint8_t body = 1;
  std::uint8_t hair = 0;
  std::uint8_t hair_colour = 0;  // a palette index
  std::string name;              // at most 10 bytes are sent
};

Bytes grave_notice_bytes(const GraveNotice& grave);
// Three tiles south of the arrival (clear of the people, the week's top
// players and the ground items there), 1.5 s old (standing), a minute's life.
GraveNotice arrival_grave(std::uint16_t arrival_x, std::uint16_t arrival_y);
// Beside the player (south-east), new, two minutes' life.
GraveNotice fresh_grave(std::uint16_t id, std::uint16_t player_x, std::uint16_t player_y);
// "grave <id> <x> <y> <age>".
std::string grave_record(const GraveNotice& grave);

}  // namespace qm::dev_world
