// The house watch of the demo map's 3D copy: a lookout just behind the house
// nearest the player's arrival, where its roof hides the figure from the
// camera in the south, and a sentry just in front of it, in plain view. A
// Slime lurks behind the house beside the lookout, so that its monster
// effect can be seen hidden by the house too.
#pragma once

#include <optional>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

// The lurking Slime's object id, apart from the demo map's own Slime.
inline constexpr std::uint16_t kLurkerObjectId = kFirstDemoNpcId + 50;

struct HouseWatch {
  NpcPlace lookout;
  NpcPlace sentry;
  // None when the row behind has no second free tile.
  std::optional<NpcPlace> lurker;
};

// The watch at the house of `map` nearest `arrival` (the first in the map's
// order of those as near): the lookout on the row behind its back wall, the
// sentry on the row before its front, each on the walkable tile free of
// `taken` and of the arrival nearest the house's middle column, the lurker
// on the lookout's row next nearest. None when the map has no house, or
// that house no such tile on either side.
std::optional<HouseWatch> place_house_watch(const DemoMap& map, Tile arrival, const std::vector<NpcPlace>& taken);

}  // namespace qm::dev_world
