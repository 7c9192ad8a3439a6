// "/dev portal": a small Abyss Rift portal opens two tiles from the player;
// walking into it takes the player to the arena copy of the ground.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kPortalLine = "/dev portal";
inline constexpr std::uint16_t kPortalTilesNotice = 2874;
// Only a notice this long carries the kind bytes.
inline constexpr std::size_t kPortalTilesNoticeSize = 520;
inline constexpr std::uint8_t kDevPortalKind = 2;
inline constexpr int kPortalDistance = 2;
inline constexpr int kPortalFarthest = 5;

// The portal a connection opened: its tiles on the map it stands on.
struct DevPortal {
  std::string map_key;
  std::vector<Tile> tiles;
  bool contains(const std::string& map, Tile tile) const;
};

struct PortalAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// A 2×2 block whose nearest column lies two tiles east of `player`, else
// west, else one tile farther each way up to five; `open` tells which tiles
// can be walked.
std::vector<Tile> portal_tiles(Tile player, const std::function<bool(Tile)>& open);

// The portal's tile notice with the reset flag, the tiles, their destination
// names and their kind bytes.
Bytes portal_tiles_notice(const std::vector<Tile>& tiles);

// A gate's tile notice: the reset flag, the tiles and their one destination,
// no kind bytes (the client's plain teleport tiles). The client reads ahead
// the 3D map of the destination nearest the player.
Bytes gate_tiles_notice(const std::vector<Tile>& tiles, std::string_view destination);

// "/dev portal" opens the portal (kept in `portal`); any other line is not
// this one's.
std::optional<PortalAnswer> answer_portal_line(std::string_view line, const std::string& map_key,
                                               Tile player, const std::function<bool(Tile)>& open,
                                               DevPortal& portal);

}  // namespace qm::dev_world
