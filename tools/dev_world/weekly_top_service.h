// The week's top players the development world publishes (notify 3218): two
// figures standing beside the arrival on the demo map, ranks 1 and 2, each
// with its own body, colours, badge and numbers.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kWeeklyTopNotice = 3218;
inline constexpr const char* kWeeklyTopNames[2] = {"Brannoc", "Isolde"};

// Two side-by-side open tiles two to six tiles from the arrival, clear of
// everybody else by a tile so each figure is seen on its own; none when the
// map leaves no room.
std::optional<std::pair<Tile, Tile>> place_weekly_top(const DemoMap& map, Tile arrival,
                                                       const std::vector<NpcPlace>& taken);

// The notice with the two figures on `map_key`.
Bytes weekly_top_bytes(const std::pair<Tile, Tile>& tiles, const char* map_key);

// "weekly-top X,Y X,Y": what the record says of them.
std::string weekly_top_record(const std::pair<Tile, Tile>& tiles);

}  // namespace qm::dev_world
