// The house watch of the demo map's 3D copy: a lookout just behind the house
// nearest the player's arrival, where its roof hides the figure from the
// camera in the south, and a sentry just in front of it, in plain view.
#pragma once

#include <optional>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

struct HouseWatch {
  NpcPlace lookout;
  NpcPlace sentry;
};

// The watch at the house of `map` nearest `arrival` (the first in the map's
// order of those as near): the lookout on the row behind its back wall, the
// sentry on the row before its front, each on the walkable tile free of
// `taken` and of the arrival nearest the house's middle column. None when
// the map has no house, or that house no such tile on either side.
std::optional<HouseWatch> place_house_watch(const DemoMap& map, Tile arrival, const std::vector<NpcPlace>& taken);

}  // namespace qm::dev_world
