// "/dev storm": a sandstorm front over the player's tile, so that the sand
// settles on the 3D map's houses and trees around them; "/dev storm off"
// ends it. The client lets a front lapse when the server stops sending it,
// so the server sends it again every few seconds while it blows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kStormLine = "/dev storm";
inline constexpr std::string_view kStormOffLine = "/dev storm off";
// The storm-front notice: mode at 6, centre in tenths of a tile at 7 and 9,
// radius and fall width in tiles at 11 and 12.
inline constexpr std::uint16_t kStormFrontNotice = 3241;
inline constexpr std::size_t kStormFrontSize = 17;
inline constexpr std::uint8_t kStormOff = 0;
inline constexpr std::uint8_t kStormOn = 1;
inline constexpr std::uint8_t kStormApproaching = 2;
inline constexpr std::uint8_t kStormRadius = 12;     // tiles
inline constexpr std::uint8_t kStormFallWidth = 6;   // tiles
// Well inside the client's 9 s before an unrefreshed front ends.
inline constexpr std::uint64_t kStormRefreshMs = 3000;

struct StormFront {
  bool on = false;
  Tile centre;
  std::uint64_t next_refresh_ms = 0;
};

struct StormAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

Bytes storm_front_bytes(std::uint8_t mode, Tile centre);

// The two lines; none for any other. The front starts over `player`.
std::optional<StormAnswer> answer_storm_line(std::string_view line, StormFront& storm, Tile player,
                                             std::uint64_t now_ms);

// The front again once its refresh is due, while it blows.
std::vector<Bytes> step_storm_front(StormFront& storm, std::uint64_t now_ms);

}  // namespace qm::dev_world
