// "/dev rift": the ground rift opens three tiles from the player, so its
// rise, its open form and the return can be watched without the boss fight.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kRiftLine = "/dev rift";
inline constexpr std::uint16_t kRiftNotice = 3144;
inline constexpr std::size_t kRiftNoticeSize = 12;
inline constexpr int kRiftDistance = 3;
inline constexpr std::uint8_t kRiftRiseType = 0;
inline constexpr std::uint8_t kRiftReturnType = 1;
inline constexpr std::uint8_t kRiftOpenType = 2;

struct RiftAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// The rift's tile: three tiles west of `player` on its row, east when that
// would leave the map's left edge.
Tile rift_tile(Tile player);

// "/dev rift" the rise (type 0), "/dev rift 2" the open form, "/dev rift 1"
// the return: one 3144 at rift_tile, its figure facing the player. Any other
// line is not this one's.
std::optional<RiftAnswer> answer_rift_line(std::string_view line, Tile player);

}  // namespace qm::dev_world
