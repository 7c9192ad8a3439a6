// Where the development world lets the fishing key work: the client casts
// only on "2ndmiddle", so that name gets a copy of the demo map, pond, people
// and all. "/dev fish" takes the player there onto the same tile and, typed
// again, back to the demo map.
#pragma once

#include <string_view>

namespace qm::dev_world {

inline constexpr std::string_view kFishLine = "/dev fish";
inline constexpr const char* kFishingMapKey = "2ndmiddle";
inline constexpr const char* kFishingMapPath = "mapdata/2ndmiddle.amd";

}  // namespace qm::dev_world
