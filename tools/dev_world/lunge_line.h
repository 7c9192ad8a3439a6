// "/dev lunge": two figures, Bram and Cora, stand beside the player and the
// player's strike around itself follows, so its afterimages and the
// figures' flashes can be watched without a fight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kLungeLine = "/dev lunge";
inline constexpr std::uint16_t kStrikeNotice = 3142;
inline constexpr std::size_t kStrikeNoticeSize = 10;
inline constexpr std::uint16_t kBramFigureId = 903;
inline constexpr std::uint16_t kCoraFigureId = 904;

struct LungeAnswer {
  std::vector<Bytes> messages;
  std::string record;
  // The figures where they stay standing.
  std::vector<NpcPlace> stood;
};

// "/dev lunge": Bram and Cora each on a tile beside `player` that `free`
// allows (east and west first), facing it, then one 3142 at the player's
// tile. Without room a figure is left out; the strike is sent all the same.
// Any other line is not this one's.
std::optional<LungeAnswer> answer_lunge_line(std::string_view line, Tile player,
                                             const std::function<bool(Tile)>& free);

}  // namespace qm::dev_world
